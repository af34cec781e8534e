/*
 * Describes the settlement report for the shared frame: each sales invoice with its cash, cheque,
 * card terminal and courier amounts, and the part still open. The open amount is worked out in SQL
 * for each row under the alias MandeFactor; the other amounts are columns of the invoice. The rows
 * carry the joins for names, while the totals run over the shared sales clause. Grid, print and
 * sheet show the same amounts, each in its own order.
 */
#include "reports/rp_tasvie_factor.h"

#include "core/form_registry.h"
#include "reports/invoice_reports.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

// The open amount is an expression and not a stored column: an invoice payable at 500,000 with
// 300,000 settled shows 200,000. It follows any later change to the invoice the next time the
// report runs.
ReportDescription Tfr_rp_tasvie_factor::describe()
{
    namespace f = invoiceReport;
    // What is still open: the payable without the VAT, less what was settled.
    const QString open = invoiceOpen(false);
    ReportDescription d;
    d.formName = u"fr_rp_tasvie_factor"_s;
    d.title = u"گزارش از اطلاعات تسويه فاکتور ها"_s;
    d.menuCode = 156;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    // The account type is tested inside the join, so an invoice whose SFact16 matches no account
    // of that type still appears, with empty account columns.
    d.rows = u"SELECT BSarFact.*, "_s + f::partyAndCashier() +
             u", BAccount.Acct01, BAccount.Acct02, "_s + open +
             u" AS MandeFactor FROM BSarFact "_s + f::partyAndCashierJoins() +
             u"LEFT OUTER JOIN BAccount ON BAccount.Acct01 = BSarFact.SFact16 "
             "AND BAccount.Acct04 = 1 "_s +
             f::salesOnly();
    // The clause lacks the alias MandeFactor; a total of the open amount would need the whole
    // expression inside its Sum.
    d.totalsFrom = f::salesTotalsFrom();
    d.dateColumn = u"SFact03"_s;
    // Each amount filter tests a stored column of the invoice. The names of the boxes tie a filter
    // to its widgets and must be unique within the panel.
    d.filters = f::leadingFilters() +
                QList<SearchFilter>{
                    f::cashBox(),
                    f::amounts(u"SFact05"_s, u"chb_kol"_s, u"مبلغ فاکتور :"_s, u"ed_kol"_s),
                    f::amounts(u"SFact10"_s, u"chb_naghd"_s, u"مبلغ نقدي :"_s, u"ed_naghd"_s),
                    f::amounts(u"SFact11"_s, u"chb_cheque"_s, u"مبلغ چک ها :"_s, u"ed_cheque"_s),
                    f::amounts(u"SFact12"_s, u"chb_pos"_s, u"مبلغ پايانه :"_s, u"ed_pos"_s),
                    f::amounts(u"SFact24"_s, u"chb_peik"_s, u"مبلغ پيک :"_s, u"ed_peik"_s),
                };
    // The names must match columns of d.rows. The open amount comes after the amounts that settle
    // the invoice.
    d.columns = f::numberAndDate() + f::party() +
                QList<ReportColumn>{
                    f::amount(u"SFact05"_s, u"مبلغ فاکتور"_s),
                    f::amount(u"SFact10"_s, u"مبلغ نقدي"_s),
                    f::amount(u"SFact11"_s, u"مبلغ چک ها"_s),
                    f::amount(u"SFact12"_s, u"مبلغ از پايانه"_s),
                    f::amount(u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 110),
                    f::amount(u"MandeFactor"_s, u"مانده"_s),
                    f::cashierColumn(),
                };
    // Five boxes in one row, without labels; the open amount has no total.
    d.totals = {
        {u"ed_kol"_s, {}, u"Sum(SFact05)"_s},    {u"ed_naghd"_s, {}, u"Sum(SFact10)"_s},
        {u"ed_cheque"_s, {}, u"Sum(SFact11)"_s}, {u"ed_pos"_s, {}, u"Sum(SFact12)"_s},
        {u"ed_peik"_s, {}, u"Sum(SFact24)"_s},
    };
    // Here the open amount is printed before the others, and it is left out of the sums as in the
    // boxes under the grid. The many amount columns are the reason for the landscape page.
    d.print = {.title = u".:: گزارش اطلاعات تسويه فاکتورهاي فروش"_s,
               .landscape = true,
               .sums = {u"SFact05"_s, u"SFact10"_s, u"SFact11"_s, u"SFact12"_s, u"SFact24"_s},
               .columns = f::printedNumberAndDate() + f::printedParty(32) +
                          QList<ReportColumn>{
                              f::printedCashier(24),
                              f::printedAmount(u"MandeFactor"_s, u"مبلغ مانده"_s),
                              f::printedAmount(u"SFact05"_s, u"مبلغ فاکتور"_s),
                              f::printedAmount(u"SFact10"_s, u"مبلغ نقدي"_s),
                              f::printedAmount(u"SFact11"_s, u"مبلغ چک ها"_s),
                              f::printedAmount(u"SFact12"_s, u"مبلغ از پايانه"_s, 26),
                              f::printedAmount(u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 33),
                          }};
    // With four leading columns for number, date and party, the five summed amounts fall on E to
    // I. The open amount is J and has no total; moving it before them would put the totals under
    // the wrong columns.
    d.sheet = {.title = u"اطلاعات تسويه فاکتورها"_s,
               .sheetName = u"اطلاعات تسويه فاکتورها"_s,
               .columns = f::sheetNumberAndDate() + f::sheetParty() +
                          QList<ExportColumn>{{u"SFact05"_s, u"مبلغ فاکتور"_s, 20},
                                              {u"SFact10"_s, u"مبلغ نقدي"_s, 20},
                                              {u"SFact11"_s, u"مبلغ چک ها"_s, 25},
                                              {u"SFact12"_s, u"مبلغ پايانه"_s, 25},
                                              {u"SFact24"_s, u"مبلغ پيک"_s, 25},
                                              {u"MandeFactor"_s, u"مبلغ مانده"_s, 25},
                                              {u"Cashier"_s, u"صندوقدار"_s, 25}},
               .totalColumns = {'E', 'F', 'G', 'H', 'I'}};
    d.fileStem = u"Tasvie"_s;
    return d;
}

// All that sets this report apart is in the description; the frame does the searching, printing
// and export.
Tfr_rp_tasvie_factor::Tfr_rp_tasvie_factor(QWidget *parent) : ReportFrame(describe(), parent) {}

// The form is created through modalForm when it is asked for by this name; registering it opens
// nothing.
void registerTasvieFactorReport()
{
    FormRegistration(u"Tfr_rp_tasvie_factor"_s, modalForm<Tfr_rp_tasvie_factor>());
}
