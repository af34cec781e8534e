/*
 * Describes the discount report for the shared frame: the invoice amount, discount percent and
 * discount amount of each sales invoice, and the sums of both amounts. The rows add the customer,
 * cashier and sale kind through outer joins, while the totals use the FROM clause shared by the
 * invoice reports. The grid, print and sheet each list their own columns over the same rows. The
 * form adds no behaviour to the frame.
 */
#include "reports/rp_takhfif.h"

#include "core/form_registry.h"
#include "reports/invoice_reports.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_takhfif::describe()
{
    namespace f = invoiceReport;
    ReportDescription d;
    d.formName = u"fr_rp_takhfif"_s;
    d.title = u"گزارش تخفيفات فاکتور ها"_s;
    d.menuCode = 154;
    d.helpCaption = u"راهنماي کليد هاي ميانبر"_s;
    // The columns are named one by one, so a new column in the grid, print or sheet must be added
    // here too. The outer join keeps an invoice whose SFact13 matches no sale kind, with an empty
    // SaleT02.
    d.rows = u"SELECT BSarFact.SFact01, BSarFact.SFact02, BSarFact.SFact03, BSarFact.SFact04, "
             "BSarFact.SFact05, BSarFact.SFact13, BSarFact.SFact15, BSarFact.SFact18, "
             "BSarFact.SFact19, "_s +
             f::partyAndCashier() + u", BSaleTitle.SaleT02 FROM BSarFact "_s +
             f::partyAndCashierJoins() +
             u"LEFT OUTER JOIN BSaleTitle ON BSaleTitle.SaleT01 = BSarFact.SFact13 "_s +
             f::salesOnly();
    // Both sums are over the invoice's own columns, so the totals need no join to BSaleTitle for
    // them.
    d.totalsFrom = f::salesTotalsFrom();
    d.dateColumn = u"SFact03"_s;
    // The two amount filters test the same columns that are summed below, so a range on either
    // narrows the rows and the totals alike.
    d.filters = f::leadingFilters() +
                QList<SearchFilter>{
                    f::amounts(u"SFact05"_s, u"chb_kol"_s, u"مبلغ فاکتور :"_s, u"ed_kol"_s),
                    f::amounts(u"SFact19"_s, u"chb_takhifi"_s, u"مبلغ تخفيف :"_s, u"ed_takh"_s),
                    f::saleKind(),
                };
    // The grid shows the invoice's party code, the print the party's own.
    d.columns = f::numberAndDate() + QList<ReportColumn>{
                                         {u"SFact04"_s, u"کد مشتري"_s, 70},
                                         {u"Cust02"_s, u"نام مشتري"_s, 160},
                                         {u"SaleT02"_s, u"مدل فروش"_s, 100},
                                         f::cashierColumn(),
                                         f::amount(u"SFact05"_s, u"مبلغ فاکتور"_s, 110),
                                         {u"SFact18"_s, u"درصد"_s, 60},
                                         f::amount(u"SFact19"_s, u"مبلغ تخفيف"_s, 110),
                                     };
    // The percent in SFact18 has no box: percents of different invoices do not add up to anything.
    // Two invoices of 100 and 300 with discounts of 10 and 30 give 400 and 40.
    d.totals = {
        {u"ed_sum_kol"_s, u"مجموع  مبلغ کل :"_s, u"Sum(SFact05)"_s},
        {u"ed_sum_takhfi"_s, u"مجموع  مبلغ  تخفيف :"_s, u"Sum(SFact19)"_s},
    };
    // The sums are named by column and must be among the printed columns.
    d.print = {.title = u".:: گزارش تخفيف هاي فاکتورهاي فروش"_s,
               .sums = {u"SFact05"_s, u"SFact19"_s},
               .columns = f::printedNumberAndDate() + f::printedParty(30, 11) +
                          QList<ReportColumn>{
                              {u"SaleT02"_s, u"مدل فروش"_s, 0, false, {}, 19},
                              f::printedCashier(22),
                              f::printedAmount(u"SFact05"_s, u"مبلغ فاکتور"_s, 22),
                              {u"SFact18"_s, u"درصد"_s, 0, false, {}, 10},
                              f::printedAmount(u"SFact19"_s, u"مبلغ تخفيف"_s, 22),
                          }};
    // The letters go by position: with the four leading columns of number, date and party, SFact05
    // is G, the percent H and SFact19 I. A column added before them shifts the letters.
    d.sheet = {.title = u"تخفيف فاکتور فروش"_s,
               .sheetName = u"گزارش تخفيف فاکتورهاي فروش"_s,
               .columns = f::sheetNumberAndDate(17) + f::sheetParty() +
                          QList<ExportColumn>{{u"SaleT02"_s, u"مدل فروش"_s, 20},
                                              {u"Cashier"_s, u"صندوقدار"_s, 20},
                                              {u"SFact05"_s, u"مبلغ فاکتور"_s, 25},
                                              {u"SFact18"_s, u"درصد"_s, 10},
                                              {u"SFact19"_s, u"مبلغ تخفيف"_s, 25}},
               .totalColumns = {'G', 'I'}};
    d.fileStem = u"takhfif"_s;
    return d;
}

// The description is built before the base class, which is why describe() is static and uses no
// member.
Tfr_rp_takhfif::Tfr_rp_takhfif(QWidget *parent) : ReportFrame(describe(), parent) {}

// The name given here is the key by which the form is found, so it must stay the same as the one
// its callers use.
void registerTakhfifReport()
{
    FormRegistration(u"Tfr_rp_takhfif"_s, modalForm<Tfr_rp_takhfif>());
}
