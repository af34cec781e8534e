/*
 * Lists the cash boxes with their current balances and adds those balances up under the grid. The
 * frame calls openList() and then listChanged(), so the total is taken from the rows just loaded.
 * The Excel export reuses the total as shown.
 */
#include "treasury/sandogh.h"

#include "core/dm.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/list_print.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_sandogh::Tfr_sandogh(QWidget *parent) : AccountRegisterForm(101, AccountType::CashBox, parent)
{
    setObjectName(u"fr_sandogh"_s);
    setTitle(u"تعريف صندوق              "_s);
    N5->setText(u"راهنماي کليد هاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    addAccountBoxes(u"کد صندوق :"_s, u"موجودي اوليه :"_s, u"عنوان صندوق :"_s);

    DBGrid1->setColumns({{u"Acct01"_s, u"کد صندوق"_s, 80, StripedGrid::Number},
                         {u"Acct02"_s, u"عنوان صندوق"_s, 170},
                         {u"mojodi"_s, u"موجودي فعلي"_s, 120, StripedGrid::Amount}});
    bodyLayout()->addWidget(DBGrid1, 1);

    FieldGrid totals(bodyLayout());
    // Must exist before the form is shown, since the first refresh writes the total into it.
    ed_total = totals.edit(u"مجموع موجودي فعلي صندوق ها :"_s, u"ed_total"_s);
    ed_total->setReadOnly(true);
}

void Tfr_sandogh::openList()
{
    const TreasuryList list = qry_sandogh();
    DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    // Rows count from 0, so with three boxes row 2 is selected.
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

void Tfr_sandogh::listChanged()
{
    // Summed from the grid, not by a query: balances of 100 and 250 give 350, and an empty list
    // gives 0.
    double total = 0;
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        total += DBGrid1->value(row, u"mojodi"_s).toDouble();
    ed_total->setText(formatAmount(total));
}

report::Layout Tfr_sandogh::printLayout() const
{
    // Acct03 is printed but has no grid column, so the query behind the grid has to keep returning
    // it.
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
