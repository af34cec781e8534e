#include "treasury/sandogh.h"

#include "core/dm.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "shell/form_registry.h"
#include "treasury/list_print.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_sandogh::Tfr_sandogh(QWidget *parent) : RegisterForm(101, Prints::Yes, parent)
{
    setObjectName(u"fr_sandogh"_s);
    setTitle(u"تعريف صندوق              "_s);
    N5->setText(u"راهنماي کليد هاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    FieldGrid rows(bodyLayout());
    ed_code = rows.number(u"کد صندوق :"_s, u"ed_code"_s);
    ed_code->setMaxLength(9);
    ed_amount = rows.amount(u"موجودي اوليه :"_s, u"ed_amount"_s);
    ed_title = rows.edit(u"عنوان صندوق :"_s, u"ed_title"_s, 150);

    DBGrid1->setColumns({{u"Acct01"_s, u"کد صندوق"_s, 80, StripedGrid::Number},
                         {u"Acct02"_s, u"عنوان صندوق"_s, 170},
                         {u"mojodi"_s, u"موجودي فعلي"_s, 120, StripedGrid::Amount}});
    bodyLayout()->addWidget(DBGrid1, 1);

    FieldGrid totals(bodyLayout());
    ed_total = totals.edit(u"مجموع موجودي فعلي صندوق ها :"_s, u"ed_total"_s);
    ed_total->setReadOnly(true);
}

void Tfr_sandogh::openList()
{
    const TreasuryList list = qry_sandogh();
    DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

void Tfr_sandogh::listChanged()
{
    double total = 0;
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        total += DBGrid1->value(row, u"mojodi"_s).toDouble();
    ed_total->setText(formatAmount(total));
}

void Tfr_sandogh::clearBoxes()
{
    ed_title->clear();
    ed_amount->setAmount(0);
    ed_code->setReadOnly(false);
    ed_code->setNumber(m_store.proposeCode());
    ed_code->setFocus();
}

void Tfr_sandogh::loadRow(const QSqlRecord &row)
{
    ed_code->setText(row.value(u"Acct01"_s).toString());
    ed_title->setText(row.value(u"Acct02"_s).toString());
    ed_amount->setAmount(row.value(u"Acct03"_s).toDouble());
    ed_code->setReadOnly(true);
}

Refusable Tfr_sandogh::saveRow()
{
    Account account;
    if (!ed_code->text().isEmpty())
        account.code = int(ed_code->number());
    account.title = ed_title->text();
    account.amount = ed_amount->amount();
    return m_store.save(account, inserting());
}

QString Tfr_sandogh::rowName() const
{
    return ed_title->text();
}

DeleteRequest Tfr_sandogh::deleteRequest()
{
    const int code = int(ed_code->number());
    return {.guard = u"SP_D_Account"_s,
            .code = code,
            .kind = kindCode(m_store.partyKind()),
            .allowedUses = m_store.allowedUses(),
            .remove = [this, code](const QSqlDatabase &) { m_store.remove(code); }};
}

report::Layout Tfr_sandogh::printLayout() const
{
    return listPrintLayout(u".:: ليست صندوق ها"_s,
                           {{u"کـد صندوق"_s, u"Acct01"_s, 25},
                            {u"نام صندوق"_s, u"Acct02"_s, 60},
                            {u"موجودي اوليه"_s, u"Acct03"_s, 35, true},
                            {u"موجودي فعلي"_s, u"mojodi"_s, 35, true}},
                           {u"جمع موجودي فعلي :"_s, u"mojodi"_s});
}

void Tfr_sandogh::exportToExcel()
{
    exportGrid(u"Sandogh"_s, [this](QAbstractItemModel &model, const QString &path) {
        return ExportCashBoxesToExcel(model, path, ed_total->text());
    });
}

void registerSandogh()
{
    FormRegistration(u"Tfr_sandogh"_s, modalForm<Tfr_sandogh>());
}
