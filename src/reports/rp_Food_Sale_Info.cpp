/*
 * Counts the portions sold per food into a scratch table, lists that table, and shows the invoices
 * behind one row in a panel below the grid. A search goes through runSearch(), which first has
 * fillFoodSales() fill the table and then opens the list on it. N3Click() takes the food code from
 * the grid's row and loads the second grid; SpeedButton1Click() hides the panel again. The panel
 * stays with the food it was opened for until N3Click() runs again.
 */
#include "reports/rp_Food_Sale_Info.h"

#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "reports/register.h"
#include "reports/report_scratch.h"
#include "reports/stock_store.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The statement has no condition of its own: whatever the last fill left in the scratch table is
// what the list shows.
const QString foodSalesRows =
    u"SELECT TRep00, TRep01, TRep03, TRep06 FROM "_s + reportScratch::report;

} // namespace

ReportDescription Tfr_rp_Food_Sale_Info::describe()
{
    using F = SearchFilter;
    ReportDescription d;
    d.formName = u"fr_rp_Food_Sale_Info"_s;
    d.title = u"گزارش اطلاعات کلي از فروش غدا"_s;
    d.menuCode = 159;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    d.rows = foodSalesRows;
    d.orderBy = u" ORDER BY TRep00"_s;
    // The period and the food are the counting statement's (reports/stock_store.h).
    d.dateColumn = u"DFact03"_s;
    d.filters = {
        {F::Lookup,
         u"FoodM01"_s,
         u"chb_food"_s,
         u"نام غذا :"_s,
         {u"ed_foodID"_s, u"cmb_food"_s},
         {},
         ReportLookup::Food},
    };
    d.columns = {
        {u"TRep01"_s, u"کد غذا"_s, 90, false, {}, 30, u"کد غذا"_s},
        {u"TRep06"_s, u"نام غذا"_s, 250, false, {}, 90, u"نام غذا"_s},
        {u"TRep03"_s, u"تعداد کل فروش"_s, 120, StripedGrid::Quantity, {}, 40, u"تعداد فروش"_s},
    };
    d.print = {u".:: گزارش کلي از فروش غذا"_s, false, {}, false};
    // The number format has parts for positive, negative and zero values: 1250 shows as 1,250, -3
    // as (3), and 0 as a blank.
    d.sheet = {.title = u"اطلاعات فروش غذا"_s,
               .sheetName = u"گزارش کلي از فروش غذا"_s,
               .columns = {{u"TRep01"_s, u"کد غذا"_s, 25},
                           {u"TRep06"_s, u"نام غذا"_s, 25, u"0"_s},
                           {u"TRep03"_s, u"تعداد فروش"_s, 25, u"#,##0;(#,##0); "_s}}};
    d.fileStem = u"SaleInfo"_s;
    d.openingPreset = ThisMonth;
    return d;
}

Tfr_rp_Food_Sale_Info::Tfr_rp_Food_Sale_Info(QWidget *parent) : ReportFrame(describe(), parent)
{
    pnl_detail = new QFrame(this);
    pnl_detail->setObjectName(u"pnl_detail"_s);
    pnl_detail->setFrameShape(QFrame::StyledPanel);
    auto *detail = new QVBoxLayout(pnl_detail);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(u"فاکتور هايي که شامل غذاي : "_s, pnl_detail));
    lbl_food_name = new QLabel(pnl_detail);
    lbl_food_name->setObjectName(u"lbl_food_name"_s);
    head->addWidget(lbl_food_name, 1);
    SpeedButton1 = new QToolButton(pnl_detail);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"X"_s);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_rp_Food_Sale_Info::SpeedButton1Click);
    head->addWidget(SpeedButton1);
    detail->addLayout(head);
    DBGrid2 = new StripedGrid(pnl_detail);
    DBGrid2->setObjectName(u"DBGrid2"_s);
    DBGrid2->setColumns({{u"SFact01"_s, u"شماره فاکتور"_s, 90},
                         {u"SFact03"_s, u"تاريخ فاکتور"_s, 90},
                         {u"Cust02"_s, u"نام مشتري"_s, 160},
                         {u"SFact05"_s, u"مبلغ فاکتور"_s, 110, StripedGrid::Amount},
                         {u"SaleT02"_s, u"مدل فروش"_s, 110}});
    detail->addWidget(DBGrid2, 1);
    // The panel starts hidden and takes no room in the layout until N3Click() shows it.
    pnl_detail->hide();
    // The position is looked up from the main grid, so the panel lands directly under it whatever
    // else the body holds: with DBGrid1 at 2, the panel goes in at 3.
    bodyLayout()->insertWidget(bodyLayout()->indexOf(DBGrid1) + 1, pnl_detail, 1);

    // The shortcut and the menu entry share this one action, so both end in N3Click().
    act_show_detail = addCommand(u"act_show_detail"_s, QKeySequence(Qt::CTRL | Qt::Key_D),
                                 &Tfr_rp_Food_Sale_Info::N3Click);
    N3 = menuEntry("N3", u"نمايش جزئيات"_s, act_show_detail);
}

void Tfr_rp_Food_Sale_Info::runSearch(const ListQuery &where)
{
    // The condition names DFact03 and FoodM01, which the scratch table's statement does not
    // select. The period and the food are therefore read from the controls and passed to the fill.
    Q_UNUSED(where);
    SearchPanel *panel = filters();
    // The fill has to finish before openList(), or the list would show an earlier count. Box 1 of
    // the food filter is the second name in its description, cmb_food; box 0 is ed_foodID. The
    // check box goes along as a separate flag, since the combo is read even when the filter is
    // off.
    fillFoodSales(Tfr_dm::instance().connection(), ed_az->date(), ed_ta->date(),
                  panel->check(u"chb_food"_s)->isChecked(),
                  panel->box<CodeCombo>(u"chb_food"_s, 1)->code());
    openList(description().rows + description().orderBy);
}

void Tfr_rp_Food_Sale_Info::N3Click()
{
    if (DBGrid1->isEmpty())
        return;
    // Without a current row the record has no fields, and the first row is taken instead; the test
    // above guarantees that there is one.
    const QSqlRecord row =
        DBGrid1->currentRecord().isEmpty() ? DBGrid1->record(0) : DBGrid1->currentRecord();
    const qint64 food = row.value(u"TRep01"_s).toLongLong();
    const ListQuery invoices = foodInvoices(food);
    // Only the food code goes into this query, so the report's period does not limit the invoices.
    // If the read fails, the method returns before touching the heading or the panel's visibility.
    if (!guardedRun(objectName(), [&] {
            DBGrid2->open(Tfr_dm::instance().connection(), invoices.sql, invoices.params);
        }))
        return;
    lbl_food_name->setText(QString::number(food) + u" - "_s + row.value(u"TRep06"_s).toString());
    pnl_detail->show();
}

void Tfr_rp_Food_Sale_Info::SpeedButton1Click()
{
    pnl_detail->hide();
}

void registerFoodSaleInfoReport()
{
    FormRegistration(u"Tfr_rp_Food_Sale_Info"_s, modalForm<Tfr_rp_Food_Sale_Info>());
}
