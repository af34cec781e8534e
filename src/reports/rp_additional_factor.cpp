/*
 * Describes a report that sets each sales invoice's amount beside its additions, deductions,
 * discount and courier cost, with a sum for each. Most of the pieces come from the invoiceReport
 * helpers, and describe() joins them with the parts that belong to this report; ReportFrame does
 * the rest. The five amounts run in the same order in the grid, the total boxes, the printed sums
 * and the workbook: SFact05, SFact07, SFact06, SFact19, SFact23. A change to that order has to be
 * made in all four.
 */
#include "reports/rp_additional_factor.h"

#include "core/form_registry.h"
#include "reports/invoice_reports.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_additional_factor::describe()
{
    namespace f = invoiceReport;
    ReportDescription d;
    d.formName = u"fr_rp_additional_factor"_s;
    d.title = u"گزارش اضافات و کسورات فاکتور هاي فروش"_s;
    d.menuCode = 155;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    // The statement is glued together from fragments, and the spaces between them matter. The text
    // after partyAndCashierJoins() starts directly with LEFT, so that helper's result has to end
    // in a space; the sale kind's join ends in one for salesOnly(), which closes the statement.
    d.rows = u"SELECT BSarFact.SFact01, BSarFact.SFact02, BSarFact.SFact03, BSarFact.SFact04, "
             "BSarFact.SFact05, BSarFact.SFact06, BSarFact.SFact07, BSarFact.SFact13, "
             "BSarFact.SFact15, BSarFact.SFact19, BSarFact.SFact23, "_s +
             f::partyAndCashier() + u", BSaleTitle.SaleT02 FROM BSarFact "_s +
             f::partyAndCashierJoins() +
             u"LEFT OUTER JOIN BSaleTitle ON BSaleTitle.SaleT01 = BSarFact.SFact13 "_s +
             f::salesOnly();
    // The sums have a FROM part of their own, and the five Sum() expressions below have to be
    // valid against it as well as against the tables of the list.
    d.totalsFrom = f::salesTotalsFrom();
    d.dateColumn = u"SFact03"_s;
    // Adding lists appends them, so the filters keep this order: the shared leading ones, the
    // invoice amount, the sale kind, then the four adjustments.
    d.filters =
        f::leadingFilters() +
        QList<SearchFilter>{
            f::amounts(u"SFact05"_s, u"chb_kol"_s, u"مبلغ فاکتور :"_s, u"ed_kol"_s),
            f::saleKind(),
            f::amounts(u"SFact07"_s, u"chb_ezafat"_s, u"مبلغ اضافات :"_s, u"ed_ezafat"_s),
            f::amounts(u"SFact06"_s, u"chb_kosorat"_s, u"مبلغ کسورات :"_s, u"ed_kasr"_s),
            f::amounts(u"SFact19"_s, u"chb_takhfif"_s, u"مبلغ تخفيف :"_s, u"ed_takh"_s),
            f::amounts(u"SFact23"_s, u"chb_hazine"_s, u"مبلغ هزينه پيک :"_s, u"ed_hazine"_s),
        };
    // The total boxes have no labels, so only their order tells which sum belongs to which of
    // these amount columns.
    d.columns = f::numberAndDate() + f::party() +
                QList<ReportColumn>{
                    f::amount(u"SFact05"_s, u"مبلغ فاکتور"_s),
                    f::amount(u"SFact07"_s, u"مبلغ اضافات"_s),
                    f::amount(u"SFact06"_s, u"مبلغ کسورات"_s),
                    f::amount(u"SFact19"_s, u"مبلغ تخفيف"_s),
                    f::amount(u"SFact23"_s, u"هزينه پيک"_s),
                    {u"SaleT02"_s, u"مدل فروش"_s, 100},
                    f::cashierColumn(),
                };
    // Five boxes in one row, without labels.
    d.totals = {
        {u"ed_kol"_s, {}, u"Sum(SFact05)"_s},     {u"ed_ezafat"_s, {}, u"Sum(SFact07)"_s},
        {u"ed_kosorat"_s, {}, u"Sum(SFact06)"_s}, {u"ed_takhfif"_s, {}, u"Sum(SFact19)"_s},
        {u"ed_hazine"_s, {}, u"Sum(SFact23)"_s},
    };
    // Paper has its own column list because its order differs from the grid's: the cashier and the
    // sale kind come before the amounts, not after them. The names in sums have to be among the
    // printed amounts.
    d.print = {.title = u".:: گزارش اضافات و کسورات فاکتورهاي فروش"_s,
               .landscape = true,
               .sums = {u"SFact05"_s, u"SFact07"_s, u"SFact06"_s, u"SFact19"_s, u"SFact23"_s},
               .columns = f::printedNumberAndDate() + f::printedParty(36) +
                          QList<ReportColumn>{
                              f::printedCashier(27),
                              {u"SaleT02"_s, u"مدل فروش"_s, 0, false, {}, 24},
                              f::printedAmount(u"SFact05"_s, u"مبلغ فاکتور"_s),
                              f::printedAmount(u"SFact07"_s, u"مبلغ اضافات"_s),
                              f::printedAmount(u"SFact06"_s, u"مبلغ کسورات"_s),
                              f::printedAmount(u"SFact19"_s, u"مبلغ تخفيف"_s),
                              f::printedAmount(u"SFact23"_s, u"هزينه پيک"_s),
                          }};
    // The letters G to K count from the first column of the sheet. SaleT02 and Cashier take E and
    // F and the amounts start at G, which holds as long as the two helpers together supply four
    // columns. One more column in either helper would shift all five letters.
    d.sheet = {.title = u"اضافات و کسورات فاکتور"_s,
               .sheetName = u"گزارش اضافات و کسورات فاکتور ها"_s,
               .columns = f::sheetNumberAndDate() + f::sheetParty() +
                          QList<ExportColumn>{{u"SaleT02"_s, u"مدل فروش"_s, 20},
                                              {u"Cashier"_s, u"صندوقدار"_s, 20},
                                              {u"SFact05"_s, u"مبلغ فاکتور"_s, 25},
                                              {u"SFact07"_s, u"مبلغ اضافات"_s, 25},
                                              {u"SFact06"_s, u"مبلغ کسورات"_s, 25},
                                              {u"SFact19"_s, u"مبلغ تخفيف"_s, 25},
                                              {u"SFact23"_s, u"هزينه پيک"_s, 25}},
               .totalColumns = {'G', 'H', 'I', 'J', 'K'}};
    d.fileStem = u"Additional"_s;
    return d;
}

Tfr_rp_additional_factor::Tfr_rp_additional_factor(QWidget *parent)
    : ReportFrame(describe(), parent)
{
}

void registerAdditionalFactorReport()
{
    FormRegistration(u"Tfr_rp_additional_factor"_s, modalForm<Tfr_rp_additional_factor>());
}
