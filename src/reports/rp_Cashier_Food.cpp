/*
 * Lists the food sales of one cashier: the customers-and-orders report, narrowed by a required
 * choice. describe() alters that report's description, the constructor puts the cashier's line
 * above the frame's filters, and the overrides carry the choice through the frame's steps, from
 * the check before a search to its condition and the name on the printed page.
 */
#include "reports/rp_Cashier_Food.h"

#include "core/desktop.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/report/report.h"
#include "core/widgets/code_pair.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "reports/register.h"
#include "reports/rp_CustomerOrders.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_Cashier_Food::describe()
{
    ReportDescription d = Tfr_rp_CustomerOrders::describe();
    d.formName = u"fr_rp_Cashier_Food"_s;
    d.title = u"گزارش فروش غذاها - صندوقدار"_s;
    // The help-page list is the customers-and-orders report's.
    d.menuCode = 160;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    // Adds the line total to the select list: 3 portions at 50000 give a Price_total of 150000.
    // The replacement depends on the exact text of the other report's query, trailing space
    // included; without a match nothing is added and the Price_total column has no field to read.
    d.rows.replace(
        u"BSaleTitle.SaleT02 "_s,
        u"BSaleTitle.SaleT02, BDetailFact.DFact07 * BDetailFact.DFact09 AS Price_total "_s);
    d.columns = {
        {u"SFact03"_s, u"تاريخ"_s, 90, false, {}, 20, u"تاريخ"_s},
        {u"DFact10"_s, u"نام غذا"_s, 170, false, {}, 36, u"نام غذا"_s},
        {u"Cust02"_s, u"نام مشتري"_s, 150, false, {}, 32, u"نام مشتري"_s},
        {u"DFact07"_s, u"تعداد خريداري شده"_s, 100, StripedGrid::Quantity, {}, 14, u"تعداد"_s},
        {u"DFact09"_s, u"مبلغ جزء"_s, 100, true, {}, 22, u"مبلغ جز"_s},
        {u"Price_total"_s, u"مبلغ كل"_s, 110, true, {}, 24, u"مبلغ كل"_s},
        {u"SaleT02"_s, u"مدل فروش"_s, 110, false, {}, 22, u"مدل فروش"_s},
    };
    d.print = {.title = u".:: گزارش فروش غذا ها - صندوقدار"_s,
               .sums = {u"Price_total"_s},
               .sumCaption = u"جمع مبلغ كل :"_s};
    d.sheet = ExportDescription();
    // The empty stem makes the frame hide the export button and action.
    d.fileStem.clear();
    // The frame's opening search would come before FormShow has filled the cashier combo.
    d.searchAtOpening = false;
    return d;
}

Tfr_rp_Cashier_Food::Tfr_rp_Cashier_Food(QWidget *parent) : ReportFrame(describe(), parent)
{
    // The cashier first, required, without a check box.
    auto *cashier = new QHBoxLayout;
    cashier->addWidget(new QLabel(u"صندوقدار"_s, pnl_search));
    ed_code_cashier = new DigitEdit(pnl_search);
    ed_code_cashier->setObjectName(u"ed_code_cashier"_s);
    ed_code_cashier->setMaximumWidth(70);
    cmb_cashier = new CodeCombo(pnl_search);
    cmb_cashier->setObjectName(u"cmb_cashier"_s);
    cmb_cashier->setMinimumWidth(180);
    pairCodeAndCombo(ed_code_cashier, cmb_cashier);
    cashier->addWidget(ed_code_cashier);
    cashier->addWidget(cmb_cashier);
    cashier->addStretch();
    // On a line of its own above the food and customer filters, so the three names
    // stand whole side by side with the search button.
    auto *lines = new QVBoxLayout;
    lines->addLayout(cashier);
    // The frame has already placed the filter panel in this layout. removeWidget() does not delete
    // it, so it can go back in below the cashier's line, with the same stretch of 1.
    searchLayout()->removeWidget(filters());
    lines->addWidget(filters());
    searchLayout()->insertLayout(0, lines, 1);

    // The food has its picker button beside its combo, as the customer has.
    SpeedButton3 = new QToolButton(pnl_search);
    SpeedButton3->setObjectName(u"SpeedButton3"_s);
    SpeedButton3->setText(u"..."_s);
    filters()->addToLine(u"chb_food"_s, SpeedButton3);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        FormRegistry::open(u"Tfr_search_menu"_s, {this, 0, {}});
    });

    // The panel is always shown.
    sp_search->hide();
    SpeedButton2->hide();
}

void Tfr_rp_Cashier_Food::FormShow()
{
    ReportFrame::FormShow();
    // Must follow the frame's FormShow, which hides the panel.
    pnl_search->setVisible(true);
    // This combo is not among the description's filters, so the frame's fillLookups() does not
    // cover it.
    guardedRun(objectName(), [this] { reportLookupFill(cmb_cashier, ReportLookup::Cashier); });
}

bool Tfr_rp_Cashier_Food::readyToSearch()
{
    if (cmb_cashier->hasChoice())
        return true;
    ShowMsg(u"پيام"_s, u"صندوقدار را انتخاب نمائيد"_s);
    cmb_cashier->setFocus();
    return false;
}

// Keeps a date change quiet while no cashier is chosen; otherwise readyToSearch() would show its
// message and take the focus out of the date box.
bool Tfr_rp_Cashier_Food::searchOnDateChange()
{
    return cmb_cashier->hasChoice();
}

// search() asks readyToSearch() first, so a cashier is chosen by the time it calls this. The
// condition narrows the rows and the totals alike.
void Tfr_rp_Cashier_Food::addConditions(ListQuery &where) const
{
    where.addChoice(u"BSarFact.SFact15"_s, cmb_cashier->code());
    ReportFrame::addConditions(where);
}

void Tfr_rp_Cashier_Food::fillPrint(report::Report &report)
{
    report.setText(u"Memo_sandoghdar"_s, cmb_cashier->currentText());
}

report::Layout Tfr_rp_Cashier_Food::printLayout() const
{
    // frameLayout() returns a new layout each time, so the header grows by 6 once per call and not
    // further with every print.
    report::Layout layout = frameLayout();
    for (report::Band &band : layout.bands) {
        if (band.kind == report::BandKind::PageHeader) {
            // The cashier's name under the title, where a period stands beside it.
            band.height += 6;
            band.objects << report::textObject(u"Memo_sandoghdar_caption"_s, {120, 24, 30, 5},
                                               u"نام صندوقدار :"_s, true)
                         << report::textObject(u"Memo_sandoghdar"_s, {60, 24, 60, 5}, {});
        }
    }
    return layout;
}

void registerCashierFoodReport()
{
    FormRegistration(u"Tfr_rp_Cashier_Food"_s, modalForm<Tfr_rp_Cashier_Food>());
}
