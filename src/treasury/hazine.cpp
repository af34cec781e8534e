#include "treasury/hazine.h"

#include "core/dm.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "shell/form_registry.h"
#include "treasury/list_print.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_hazine::Tfr_hazine(QWidget *parent) : RegisterForm(100, Prints::Yes, parent)
{
    setObjectName(u"fr_hazine"_s);
    setTitle(u"تعريف هزينه             "_s);
    N5->setText(u"راهنماي دکمه هاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    FieldGrid rows(bodyLayout());
    ed_code = rows.number(u"کد هزينه :"_s, u"ed_code"_s);
    ed_code->setMaxLength(9);
    ed_amount = rows.amount(u"مبلغ هزينه :"_s, u"ed_amount"_s);
    ed_title = rows.edit(u"عنوان هزينه :"_s, u"ed_title"_s, 150);

    DBGrid1->setColumns({{u"Acct01"_s, u"کد هزينه"_s, 80, StripedGrid::Number},
                         {u"Acct02"_s, u"عنوان هزينه"_s, 170},
                         {u"Acct03"_s, u"مبلغ هزينه"_s, 120, StripedGrid::Amount}});
    bodyLayout()->addWidget(DBGrid1, 1);
}

void Tfr_hazine::openList()
{
    const TreasuryList list = qry_Hazine();
    DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

void Tfr_hazine::clearBoxes()
{
    ed_title->clear();
    ed_amount->setAmount(0);
    ed_code->setReadOnly(false);
    ed_code->setNumber(m_store.proposeCode());
    ed_code->setFocus();
}

void Tfr_hazine::loadRow(const QSqlRecord &row)
{
    ed_code->setText(row.value(u"Acct01"_s).toString());
    ed_title->setText(row.value(u"Acct02"_s).toString());
    ed_amount->setAmount(row.value(u"Acct03"_s).toDouble());
    ed_code->setReadOnly(true);
}

Refusable Tfr_hazine::saveRow()
{
    Account account;
    if (!ed_code->text().isEmpty())
        account.code = int(ed_code->number());
    account.title = ed_title->text();
    account.amount = ed_amount->amount();
    return m_store.save(account, inserting());
}

QString Tfr_hazine::rowName() const
{
    return ed_title->text();
}

DeleteRequest Tfr_hazine::deleteRequest()
{
    const int code = int(ed_code->number());
    return {.guard = u"SP_D_Account"_s,
            .code = code,
            .kind = kindCode(m_store.partyKind()),
            .allowedUses = m_store.allowedUses(),
            .remove = [this, code](const QSqlDatabase &) { m_store.remove(code); }};
}

report::Layout Tfr_hazine::printLayout() const
{
    return listPrintLayout(u".:: ليست هـزينه هـا"_s, {{u"کـد هزينه"_s, u"Acct01"_s, 30},
                                                      {u"نام هزينه"_s, u"Acct02"_s, 80},
                                                      {u"مبلغ هزينه "_s, u"Acct03"_s, 40, true}});
}

void Tfr_hazine::exportToExcel()
{
    exportGrid(u"Hazine"_s, [](QAbstractItemModel &model, const QString &path) {
        return ExportExpensesToExcel(model, path);
    });
}

void registerHazine()
{
    FormRegistration(u"Tfr_hazine"_s, modalForm<Tfr_hazine>());
}
