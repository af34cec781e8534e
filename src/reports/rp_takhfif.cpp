#include "reports/rp_takhfif.h"

#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/invoice_filters.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_takhfif::describe()
{
    namespace f = invoiceReport;
    const QString sale = QString::number(kindCode(InvoiceKind::Sale));
    ReportDescription d;
    d.formName = u"fr_rp_takhfif"_s;
    d.title = u"گزارش تخفيفات فاکتور ها"_s;
    d.menuCode = 154;
    d.helpCaption = u"راهنماي کليد هاي ميانبر"_s;
    d.rows = u"SELECT BSarFact.SFact01, BSarFact.SFact02, BSarFact.SFact03, BSarFact.SFact04, "
             "BSarFact.SFact05, BSarFact.SFact13, BSarFact.SFact15, BSarFact.SFact18, "
             "BSarFact.SFact19, BCustomer.Cust01, BCustomer.Cust02, "
             "cash.Cust01 AS CodeCashier, cash.Cust02 AS Cashier, BSaleTitle.SaleT02 "
             "FROM BSarFact "
             "LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04 "
             "LEFT OUTER JOIN BCustomer cash ON cash.Cust01 = BSarFact.SFact15 "
             "LEFT OUTER JOIN BSaleTitle ON BSaleTitle.SaleT01 = BSarFact.SFact13 "
             "WHERE BSarFact.SFact02 = "_s +
             sale;
    d.totalsFrom = u"FROM BSarFact WHERE SFact02 = "_s + sale;
    d.dateColumn = u"SFact03"_s;
    d.filters = {
        f::number(),
        f::cashier(),
        f::customer(),
        f::amounts(u"SFact05"_s, u"chb_kol"_s, u"مبلغ فاکتور :"_s, u"ed_kol"_s),
        f::amounts(u"SFact19"_s, u"chb_takhifi"_s, u"مبلغ تخفيف :"_s, u"ed_takh"_s),
        f::saleKind(),
    };
    d.columns = {
        {u"SFact01"_s, u"شماره فاکتور"_s, 90},       {u"SFact03"_s, u"تاريخ"_s, 90},
        {u"SFact04"_s, u"کد مشتري"_s, 70},           {u"Cust02"_s, u"نام مشتري"_s, 160},
        {u"SaleT02"_s, u"مدل فروش"_s, 100},          {u"Cashier"_s, u"صندوقدار"_s, 120},
        {u"SFact05"_s, u"مبلغ فاکتور"_s, 110, true}, {u"SFact18"_s, u"درصد"_s, 60},
        {u"SFact19"_s, u"مبلغ تخفيف"_s, 110, true},
    };
    d.totals = {
        {u"ed_sum_kol"_s, u"مجموع  مبلغ کل :"_s, u"Sum(SFact05)"_s},
        {u"ed_sum_takhfi"_s, u"مجموع  مبلغ  تخفيف :"_s, u"Sum(SFact19)"_s},
    };
    // The print shows the party's own code where the grid shows the invoice's.
    d.print = {.title = u".:: گزارش تخفيف هاي فاکتورهاي فروش"_s,
               .sums = {u"SFact05"_s, u"SFact19"_s},
               .columns = {
                   {u"SFact01"_s, u"شماره فاکتور"_s, 0, false, {}, 22},
                   {u"SFact03"_s, u"تاريخ "_s, 0, false, {}, 20},
                   {u"Cust01"_s, u"کد"_s, 0, false, {}, 11},
                   {u"Cust02"_s, u"نام مشتري"_s, 0, false, {}, 30},
                   {u"SaleT02"_s, u"مدل فروش"_s, 0, false, {}, 19},
                   {u"Cashier"_s, u"صندوقدار"_s, 0, false, {}, 22},
                   {u"SFact05"_s, u"مبلغ فاکتور"_s, 0, true, {}, 22},
                   {u"SFact18"_s, u"درصد"_s, 0, false, {}, 10},
                   {u"SFact19"_s, u"مبلغ تخفيف"_s, 0, true, {}, 22},
               }};
    d.sheet = {.title = u"تخفيف فاکتور فروش"_s,
               .sheetName = u"گزارش تخفيف فاکتورهاي فروش"_s,
               .columns = {{u"SFact01"_s, u"شماره فاکتور"_s, 17},
                           {u"SFact03"_s, u"تاريخ"_s, 12},
                           {u"Cust01"_s, u"کد مشتري"_s, 10},
                           {u"Cust02"_s, u"نام مشتري"_s, 20},
                           {u"SaleT02"_s, u"مدل فروش"_s, 20},
                           {u"Cashier"_s, u"صندوقدار"_s, 20},
                           {u"SFact05"_s, u"مبلغ فاکتور"_s, 25},
                           {u"SFact18"_s, u"درصد"_s, 10},
                           {u"SFact19"_s, u"مبلغ تخفيف"_s, 25}},
               .totalColumns = {'G', 'I'}};
    d.fileStem = u"takhfif"_s;
    return d;
}

Tfr_rp_takhfif::Tfr_rp_takhfif(QWidget *parent) : ReportFrame(describe(), parent) {}

void registerTakhfifReport()
{
    FormRegistration(u"Tfr_rp_takhfif"_s, modalForm<Tfr_rp_takhfif>());
}
