#include "reports/rp_tasvie_factor.h"

#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/invoice_filters.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_tasvie_factor::describe()
{
    namespace f = invoiceReport;
    const QString sale = QString::number(kindCode(InvoiceKind::Sale));
    // What is still open: the payable without the VAT, less what was settled.
    const QString open = invoiceOpen(false);
    ReportDescription d;
    d.formName = u"fr_rp_tasvie_factor"_s;
    d.title = u"گزارش از اطلاعات تسويه فاکتور ها"_s;
    d.menuCode = 156;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    d.rows = u"SELECT BSarFact.*, BCustomer.Cust01, BCustomer.Cust02, "
             "cash.Cust01 AS CodeCashier, cash.Cust02 AS Cashier, "
             "BAccount.Acct01, BAccount.Acct02, "_s +
             open +
             u" AS MandeFactor "
             "FROM BSarFact "
             "LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04 "
             "LEFT OUTER JOIN BCustomer cash ON cash.Cust01 = BSarFact.SFact15 "
             "LEFT OUTER JOIN BAccount ON BAccount.Acct01 = BSarFact.SFact16 "
             "AND BAccount.Acct04 = 1 "
             "WHERE BSarFact.SFact02 = "_s +
             sale;
    d.totalsFrom = u"FROM BSarFact WHERE SFact02 = "_s + sale;
    d.dateColumn = u"SFact03"_s;
    d.filters = {
        f::number(),
        f::cashier(),
        f::customer(),
        f::cashBox(),
        f::amounts(u"SFact05"_s, u"chb_kol"_s, u"مبلغ فاکتور :"_s, u"ed_kol"_s),
        f::amounts(u"SFact10"_s, u"chb_naghd"_s, u"مبلغ نقدي :"_s, u"ed_naghd"_s),
        f::amounts(u"SFact11"_s, u"chb_cheque"_s, u"مبلغ چک ها :"_s, u"ed_cheque"_s),
        f::amounts(u"SFact12"_s, u"chb_pos"_s, u"مبلغ پايانه :"_s, u"ed_pos"_s),
        f::amounts(u"SFact24"_s, u"chb_peik"_s, u"مبلغ پيک :"_s, u"ed_peik"_s),
    };
    d.columns = {
        {u"SFact01"_s, u"شماره فاکتور"_s, 90},
        {u"SFact03"_s, u"تاريخ"_s, 90},
        {u"Cust01"_s, u"کد مشتري"_s, 70},
        {u"Cust02"_s, u"نام مشتري"_s, 150},
        {u"SFact05"_s, u"مبلغ فاکتور"_s, 100, true},
        {u"SFact10"_s, u"مبلغ نقدي"_s, 100, true},
        {u"SFact11"_s, u"مبلغ چک ها"_s, 100, true},
        {u"SFact12"_s, u"مبلغ از پايانه"_s, 100, true},
        {u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 110, true},
        {u"MandeFactor"_s, u"مانده"_s, 100, true},
        {u"Cashier"_s, u"صندوقدار"_s, 120},
    };
    // Five boxes in one row, without labels; the open amount has no total.
    d.totals = {
        {u"ed_kol"_s, {}, u"Sum(SFact05)"_s},    {u"ed_naghd"_s, {}, u"Sum(SFact10)"_s},
        {u"ed_cheque"_s, {}, u"Sum(SFact11)"_s}, {u"ed_pos"_s, {}, u"Sum(SFact12)"_s},
        {u"ed_peik"_s, {}, u"Sum(SFact24)"_s},
    };
    d.print = {.title = u".:: گزارش اطلاعات تسويه فاکتورهاي فروش"_s,
               .landscape = true,
               .sums = {u"SFact05"_s, u"SFact10"_s, u"SFact11"_s, u"SFact12"_s, u"SFact24"_s},
               .columns = {
                   {u"SFact01"_s, u"شماره فاکتور"_s, 0, false, {}, 22},
                   {u"SFact03"_s, u"تاريخ "_s, 0, false, {}, 20},
                   {u"Cust01"_s, u"کد"_s, 0, false, {}, 12},
                   {u"Cust02"_s, u"نام مشتري"_s, 0, false, {}, 32},
                   {u"Cashier"_s, u"صندوقدار"_s, 0, false, {}, 24},
                   {u"MandeFactor"_s, u"مبلغ مانده"_s, 0, true, {}, 24},
                   {u"SFact05"_s, u"مبلغ فاکتور"_s, 0, true, {}, 24},
                   {u"SFact10"_s, u"مبلغ نقدي"_s, 0, true, {}, 24},
                   {u"SFact11"_s, u"مبلغ چک ها"_s, 0, true, {}, 24},
                   {u"SFact12"_s, u"مبلغ از پايانه"_s, 0, true, {}, 26},
                   {u"SFact24"_s, u"مبلغ متعلق به پيک"_s, 0, true, {}, 33},
               }};
    d.sheet = {.title = u"اطلاعات تسويه فاکتورها"_s,
               .sheetName = u"اطلاعات تسويه فاکتورها"_s,
               .columns = {{u"SFact01"_s, u"شماره فاکتور"_s, 20},
                           {u"SFact03"_s, u"تاريخ"_s, 12},
                           {u"Cust01"_s, u"کد مشتري"_s, 10},
                           {u"Cust02"_s, u"نام مشتري"_s, 20},
                           {u"SFact05"_s, u"مبلغ فاکتور"_s, 20},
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

Tfr_rp_tasvie_factor::Tfr_rp_tasvie_factor(QWidget *parent) : ReportFrame(describe(), parent) {}

void registerTasvieFactorReport()
{
    FormRegistration(u"Tfr_rp_tasvie_factor"_s, modalForm<Tfr_rp_tasvie_factor>());
}
