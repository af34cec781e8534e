/*
 * Describes the courier invoice report as data: SQL, filters, columns, totals, print and sheet,
 * which the constructor passes to the shared frame. One FROM clause with the courier condition
 * serves both the rows and the totals, so both cover the same invoices. The pieces common to the
 * invoice reports come from invoiceReport, and what concerns the courier is added between them.
 * The form has no behaviour of its own beyond this description.
 */
#include "reports/rp_peik_factor.h"

#include "core/form_registry.h"
#include "reports/invoice_reports.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

// Couriers are rows of BCustomer too, so they are joined under the alias p and their columns
// renamed to CodePeik and peikName. The account type is tested in the join and not in the WHERE:
// an invoice without a matching account stays in the list with an empty cash box. The courier
// condition begins with AND and so must follow salesOnly().
ReportDescription Tfr_rp_peik_factor::describe()
{
    namespace f = invoiceReport;
    // Only invoices that name a courier; the totals repeat the search's joins.
    const QString from =
        u"FROM BSarFact "_s + f::partyAndCashierJoins() +
        u"LEFT OUTER JOIN BCustomer p ON p.Cust01 = BSarFact.SFact14 "
        "LEFT OUTER JOIN BAccount ON BAccount.Acct01 = BSarFact.SFact16 AND BAccount.Acct04 = 1 "_s +
        f::salesOnly() + u" AND BSarFact.SFact14 IS NOT NULL"_s;
    ReportDescription d;
    d.formName = u"fr_rp_peik_factor"_s;
    d.title = u"گزارش فاکتور هاي ارسالي با پيک"_s;
    d.menuCode = 157;
    d.helpCaption = u"راهنماي کليد هاي ميانبر"_s;
    // The paid amount of a row counts the VAT; the total and its filter do not.
    d.rows =
        u"SELECT BSarFact.*, "_s + f::partyAndCashier() +
        u", p.Cust01 AS CodePeik, p.Cust02 AS peikName, BAccount.Acct01, BAccount.Acct02, "_s +
        invoicePayable(true) + u" AS pardakhti "_s + from;
    // The sums need the courier condition as much as the rows do; without it they would count
    // invoices that the grid leaves out.
    d.totalsFrom = from;
    d.dateColumn = u"SFact03"_s;
    // The paid-amount filter takes the whole expression, because a WHERE cannot use the alias
    // pardakhti. With a payable of 100 and a VAT of 9 the row shows 109, while the filter compares
    // 100.
    d.filters = f::leadingFilters() +
                QList<SearchFilter>{
                    f::cashBox(),
                    {SearchFilter::Lookup,
                     u"SFact14"_s,
                     u"chb_peik"_s,
                     u"نام پيک :"_s,
                     {u"ed_code_peik"_s, u"cmb_peik"_s},
                     {},
                     ReportLookup::Courier},
                    f::amounts(invoicePayable(false), u"chb_pardakhti"_s, u"مبلغ پرداختي :"_s,
                               u"ed_par"_s),
                    f::amounts(u"SFact23"_s, u"chb_hazine"_s, u"هزينه پيک :"_s, u"ed_hazine"_s),
                    f::amounts(u"SFact24"_s, u"chb_p_peik"_s, u"مبلغ پيک :"_s, u"ed_peik"_s),
                };
    // The names here must match columns or aliases of d.rows: pardakhti, CodePeik and peikName
    // exist only as aliases.
    d.columns =
        f::numberAndDate() +
        QList<ReportColumn>{{u"CodePeik"_s, u"کد پيک"_s, 60}, {u"peikName"_s, u"نام پيک"_s, 120}} +
        f::party() +
        QList<ReportColumn>{
            f::amount(u"pardakhti"_s, u"مبلغ پرداختي"_s, 110),
            f::amount(u"SFact23"_s, u"هزينه پيک"_s),
            f::amount(u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 110),
            {u"Acct02"_s, u"صندوق"_s, 100},
            f::cashierColumn(),
        };
    // Three boxes in one row, without labels.
    d.totals = {
        {u"ed_pardakhti"_s, {}, u"Sum("_s + invoicePayable(false) + u")"_s},
        {u"ed_hazine"_s, {}, u"Sum(SFact23)"_s},
        {u"ed_peik"_s, {}, u"Sum(SFact24)"_s},
    };
    // The sums name columns of the rows, so each must also be in the printed list. The print puts
    // the cash box and cashier before the amounts, unlike the grid.
    d.print = {.title = u".:: گزارش فاکتور هاي ارسالي با پيک"_s,
               .landscape = true,
               .sums = {u"pardakhti"_s, u"SFact23"_s, u"SFact24"_s},
               .columns = f::printedNumberAndDate() +
                          QList<ReportColumn>{{u"CodePeik"_s, u"کد پيک"_s, 0, false, {}, 12},
                                              {u"peikName"_s, u"نام پيک"_s, 0, false, {}, 30}} +
                          f::printedParty(36) +
                          QList<ReportColumn>{
                              {u"Acct02"_s, u"صندوق"_s, 0, false, {}, 24},
                              f::printedCashier(24),
                              f::printedAmount(u"pardakhti"_s, u"مبلغ پرداختي"_s, 25),
                              f::printedAmount(u"SFact23"_s, u"هزينه پيک"_s, 22),
                              f::printedAmount(u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 30),
                          }};
    // The sheet's paid-amount column holds the lines total, as the sheet always has.
    d.sheet = {.title = u"فاکتور هاي ارسالي"_s,
               .sheetName = u"گزارش فاکتورهاي ارسالي با پيک"_s,
               .columns = f::sheetNumberAndDate() +
                          QList<ExportColumn>{{u"CodePeik"_s, u"کد پيک"_s, 10},
                                              {u"peikName"_s, u"نام پيک"_s, 20}} +
                          f::sheetParty() +
                          QList<ExportColumn>{{u"Acct02"_s, u"صندوق"_s, 25},
                                              {u"Cashier"_s, u"صندوقدار"_s, 25},
                                              {u"SFact05"_s, u"مبلغ پرداختي"_s, 25},
                                              {u"SFact23"_s, u"هزينه پيک"_s, 25},
                                              {u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 25}},
               .totalColumns = {'I', 'J', 'K'}};
    // The stem is plain Latin text, unlike the Persian titles.
    d.fileStem = u"Factor_Peik"_s;
    return d;
}

// describe() is static because it runs as the base class's argument, before the object exists.
Tfr_rp_peik_factor::Tfr_rp_peik_factor(QWidget *parent) : ReportFrame(describe(), parent) {}

// The temporary registers the form in its constructor; the form can be opened by this name only
// after this function has run.
void registerPeikFactorReport()
{
    FormRegistration(u"Tfr_rp_peik_factor"_s, modalForm<Tfr_rp_peik_factor>());
}
