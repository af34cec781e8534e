/*
 * Lets the user keep a list of bank names with one text box and a grid. RegisterForm drives the
 * work through the overrides: a grid row is loaded into the box, and saving or deleting passes the
 * box and the remembered Bank01 to BankStore.
 */
#include "treasury/bank.h"

#include "core/dm.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/form_registry.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_bank::Tfr_bank(QWidget *parent) : RegisterForm(103, Prints::No, parent)
{
    setObjectName(u"fr_bank"_s);
    setTitle(u"تعريف بانک               "_s);
    N1->setVisible(false);
    N2->setVisible(false);
    N5->setText(u"راهنماي کليد هاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    FieldGrid rows(bodyLayout());
    ed_title = rows.edit(u"نام بانک :"_s, u"ed_title"_s, 100);
    DBGrid1->setColumns({{u"Bank02"_s, u"نام بانک"_s, 300}});
    bodyLayout()->addWidget(DBGrid1, 1);
}

void Tfr_bank::openList()
{
    const TreasuryList list = qry_bank();
    DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    // Selects the last row; on an empty list the index passed is -1.
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

void Tfr_bank::clearBoxes()
{
    // Forgets the loaded row, so its key does not linger behind an empty box.
    m_picked = 0;
    ed_title->clear();
    ed_title->setFocus();
}

void Tfr_bank::loadRow(const QSqlRecord &row)
{
    m_picked = row.value(u"Bank01"_s).toInt();
    ed_title->setText(row.value(u"Bank02"_s).toString());
}

Refusable Tfr_bank::saveRow()
{
    return m_store.save(ed_title->text(), inserting(), m_picked);
}

QString Tfr_bank::rowName() const
{
    return ed_title->text();
}

DeleteRequest Tfr_bank::deleteRequest()
{
    // The key is copied into the lambda, so the deletion keeps to this bank even if m_picked
    // changes before it runs.
    const int id = m_picked;
    return {.guard = u"SP_D_Bank"_s, .code = id, .remove = [this, id](const QSqlDatabase &) {
                return m_store.remove(id);
            }};
}

void registerBank()
{
    FormRegistration(u"Tfr_bank"_s, modalForm<Tfr_bank>());
}
