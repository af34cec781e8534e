#include "reports/rp_additional_factor.h"

#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/invoice_filters.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_additional_factor::describe()
{
    namespace f = invoiceReport;
    const QString sale = QString::number(kindCode(InvoiceKind::Sale));
    ReportDescription d;
    d.formName = u"fr_rp_additional_factor"_s;
    d.title = u"گزارش اضافات و کسورات فاکتور هاي فروش"_s;
    d.menuCode = 155;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    d.rows = u"SELECT BSarFact.SFact01, BSarFact.SFact02, BSarFact.SFact03, BSarFact.SFact04, "
             "BSarFact.SFact05, BSarFact.SFact06, BSarFact.SFact07, BSarFact.SFact13, "
             "BSarFact.SFact15, BSarFact.SFact19, BSarFact.SFact23, "
             "BCustomer.Cust01, BCustomer.Cust02, "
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
        f::saleKind(),
        f::amounts(u"SFact07"_s, u"chb_ezafat"_s, u"مبلغ اضافات :"_s, u"ed_ezafat"_s),
        f::amounts(u"SFact06"_s, u"chb_kosorat"_s, u"مبلغ کسورات :"_s, u"ed_kasr"_s),
        f::amounts(u"SFact19"_s, u"chb_takhfif"_s, u"مبلغ تخفيف :"_s, u"ed_takh"_s),
        f::amounts(u"SFact23"_s, u"chb_hazine"_s, u"مبلغ هزينه پيک :"_s, u"ed_hazine"_s),
    };
    d.columns = {
        {u"SFact01"_s, u"شماره فاکتور"_s, 90},
        {u"SFact03"_s, u"تاريخ"_s, 90},
        {u"Cust01"_s, u"کد مشتري"_s, 70},
        {u"Cust02"_s, u"نام مشتري"_s, 150},
        {u"SFact05"_s, u"مبلغ فاکتور"_s, 100, true},
        {u"SFact07"_s, u"مبلغ اضافات"_s, 100, true},
        {u"SFact06"_s, u"مبلغ کسورات"_s, 100, true},
        {u"SFact19"_s, u"مبلغ تخفيف"_s, 100, true},
        {u"SFact23"_s, u"هزينه پيک"_s, 100, true},
        {u"SaleT02"_s, u"مدل فروش"_s, 100},
        {u"Cashier"_s, u"صندوقدار"_s, 120},
    };
    // Five boxes in one row, without labels.
    d.totals = {
        {u"ed_kol"_s, {}, u"Sum(SFact05)"_s},     {u"ed_ezafat"_s, {}, u"Sum(SFact07)"_s},
        {u"ed_kosorat"_s, {}, u"Sum(SFact06)"_s}, {u"ed_takhfif"_s, {}, u"Sum(SFact19)"_s},
        {u"ed_hazine"_s, {}, u"Sum(SFact23)"_s},
    };
    d.print = {.title = u".:: گزارش اضافات و کسورات فاکتورهاي فروش"_s,
               .landscape = true,
               .sums = {u"SFact05"_s, u"SFact07"_s, u"SFact06"_s, u"SFact19"_s, u"SFact23"_s},
               .columns = {
                   {u"SFact01"_s, u"شماره فاکتور"_s, 0, false, {}, 22},
                   {u"SFact03"_s, u"تاريخ "_s, 0, false, {}, 20},
                   {u"Cust01"_s, u"کد"_s, 0, false, {}, 12},
                   {u"Cust02"_s, u"نام مشتري"_s, 0, false, {}, 36},
                   {u"Cashier"_s, u"صندوقدار"_s, 0, false, {}, 27},
                   {u"SaleT02"_s, u"مدل فروش"_s, 0, false, {}, 24},
                   {u"SFact05"_s, u"مبلغ فاکتور"_s, 0, true, {}, 24},
                   {u"SFact07"_s, u"مبلغ اضافات"_s, 0, true, {}, 24},
                   {u"SFact06"_s, u"مبلغ کسورات"_s, 0, true, {}, 24},
                   {u"SFact19"_s, u"مبلغ تخفيف"_s, 0, true, {}, 24},
                   {u"SFact23"_s, u"هزينه پيک"_s, 0, true, {}, 24},
               }};
    d.sheet = {.title = u"اضافات و کسورات فاکتور"_s,
               .sheetName = u"گزارش اضافات و کسورات فاکتور ها"_s,
               .columns = {{u"SFact01"_s, u"شماره فاکتور"_s, 20},
                           {u"SFact03"_s, u"تاريخ"_s, 12},
                           {u"Cust01"_s, u"کد مشتري"_s, 10},
                           {u"Cust02"_s, u"نام مشتري"_s, 20},
                           {u"SaleT02"_s, u"مدل فروش"_s, 20},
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
