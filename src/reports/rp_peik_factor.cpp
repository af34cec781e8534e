#include "reports/rp_peik_factor.h"

#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/invoice_filters.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_peik_factor::describe()
{
    namespace f = invoiceReport;
    // Only invoices that name a courier; the totals repeat the search's joins.
    const QString from =
        u"FROM BSarFact "
        "LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04 "
        "LEFT OUTER JOIN BCustomer cash ON cash.Cust01 = BSarFact.SFact15 "
        "LEFT OUTER JOIN BCustomer p ON p.Cust01 = BSarFact.SFact14 "
        "LEFT OUTER JOIN BAccount ON BAccount.Acct01 = BSarFact.SFact16 AND BAccount.Acct04 = 1 "
        "WHERE BSarFact.SFact02 = "_s +
        QString::number(kindCode(InvoiceKind::Sale)) + u" AND BSarFact.SFact14 IS NOT NULL"_s;
    ReportDescription d;
    d.formName = u"fr_rp_peik_factor"_s;
    d.title = u"گزارش فاکتور هاي ارسالي با پيک"_s;
    d.menuCode = 157;
    d.helpCaption = u"راهنماي کليد هاي ميانبر"_s;
    // The paid amount of a row counts the VAT; the total and its filter do not.
    d.rows = u"SELECT BSarFact.*, BCustomer.Cust01, BCustomer.Cust02, "
             "cash.Cust01 AS CodeCashier, cash.Cust02 AS Cashier, "
             "p.Cust01 AS CodePeik, p.Cust02 AS peikName, "
             "BAccount.Acct01, BAccount.Acct02, "_s +
             invoicePayable(true) + u" AS pardakhti "_s + from;
    d.totalsFrom = from;
    d.dateColumn = u"SFact03"_s;
    d.filters = {
        f::number(),
        f::cashier(),
        f::customer(),
        f::cashBox(),
        {SearchFilter::Lookup,
         u"SFact14"_s,
         u"chb_peik"_s,
         u"نام پيک :"_s,
         {u"ed_code_peik"_s, u"cmb_peik"_s},
         {},
         ReportLookup::Courier},
        f::amounts(invoicePayable(false), u"chb_pardakhti"_s, u"مبلغ پرداختي :"_s, u"ed_par"_s),
        f::amounts(u"SFact23"_s, u"chb_hazine"_s, u"هزينه پيک :"_s, u"ed_hazine"_s),
        f::amounts(u"SFact24"_s, u"chb_p_peik"_s, u"مبلغ پيک :"_s, u"ed_peik"_s),
    };
    d.columns = {
        {u"SFact01"_s, u"شماره فاکتور"_s, 90},
        {u"SFact03"_s, u"تاريخ"_s, 90},
        {u"CodePeik"_s, u"کد پيک"_s, 60},
        {u"peikName"_s, u"نام پيک"_s, 120},
        {u"Cust01"_s, u"کد مشتري"_s, 70},
        {u"Cust02"_s, u"نام مشتري"_s, 150},
        {u"pardakhti"_s, u"مبلغ پرداختي"_s, 110, true},
        {u"SFact23"_s, u"هزينه پيک"_s, 100, true},
        {u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 110, true},
        {u"Acct02"_s, u"صندوق"_s, 100},
        {u"Cashier"_s, u"صندوقدار"_s, 120},
    };
    // Three boxes in one row, without labels.
    d.totals = {
        {u"ed_pardakhti"_s, {}, u"Sum("_s + invoicePayable(false) + u")"_s},
        {u"ed_hazine"_s, {}, u"Sum(SFact23)"_s},
        {u"ed_peik"_s, {}, u"Sum(SFact24)"_s},
    };
    d.print = {.title = u".:: گزارش فاکتور هاي ارسالي با پيک"_s,
               .landscape = true,
               .sums = {u"pardakhti"_s, u"SFact23"_s, u"SFact24"_s},
               .columns = {
                   {u"SFact01"_s, u"شماره فاکتور"_s, 0, false, {}, 22},
                   {u"SFact03"_s, u"تاريخ "_s, 0, false, {}, 20},
                   {u"CodePeik"_s, u"کد پيک"_s, 0, false, {}, 12},
                   {u"peikName"_s, u"نام پيک"_s, 0, false, {}, 30},
                   {u"Cust01"_s, u"کد"_s, 0, false, {}, 12},
                   {u"Cust02"_s, u"نام مشتري"_s, 0, false, {}, 36},
                   {u"Acct02"_s, u"صندوق"_s, 0, false, {}, 24},
                   {u"Cashier"_s, u"صندوقدار"_s, 0, false, {}, 24},
                   {u"pardakhti"_s, u"مبلغ پرداختي"_s, 0, true, {}, 25},
                   {u"SFact23"_s, u"هزينه پيک"_s, 0, true, {}, 22},
                   {u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 0, true, {}, 30},
               }};
    // The sheet's paid-amount column holds the lines total, as the sheet always has.
    d.sheet = {.title = u"فاکتور هاي ارسالي"_s,
               .sheetName = u"گزارش فاکتورهاي ارسالي با پيک"_s,
               .columns = {{u"SFact01"_s, u"شماره فاکتور"_s, 20},
                           {u"SFact03"_s, u"تاريخ"_s, 12},
                           {u"CodePeik"_s, u"کد پيک"_s, 10},
                           {u"peikName"_s, u"نام پيک"_s, 20},
                           {u"Cust01"_s, u"کد مشتري"_s, 10},
                           {u"Cust02"_s, u"نام مشتري"_s, 20},
                           {u"Acct02"_s, u"صندوق"_s, 25},
                           {u"Cashier"_s, u"صندوقدار"_s, 25},
                           {u"SFact05"_s, u"مبلغ پرداختي"_s, 25},
                           {u"SFact23"_s, u"هزينه پيک"_s, 25},
                           {u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 25}},
               .totalColumns = {'I', 'J', 'K'}};
    d.fileStem = u"Factor_Peik"_s;
    return d;
}

Tfr_rp_peik_factor::Tfr_rp_peik_factor(QWidget *parent) : ReportFrame(describe(), parent) {}

void registerPeikFactorReport()
{
    FormRegistration(u"Tfr_rp_peik_factor"_s, modalForm<Tfr_rp_peik_factor>());
}
