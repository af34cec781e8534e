#include "reports/rp_Daily_Sale.h"

#include "core/amounts.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/register.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// What the customer has to pay, without the VAT: the sum under the grid and the
// amount filter. The grid's own column and the print add the VAT.
const QString paidWithoutVat =
    u"(COALESCE(SFact05, 0) + COALESCE(SFact07, 0) + COALESCE(SFact23, 0)) - "
    "(COALESCE(SFact06, 0) + COALESCE(SFact19, 0))"_s;

// At this sum and above the words are not worked out.
constexpr qint64 wordsLimit = 999999999999999;

} // namespace

ReportDescription Tfr_rp_Daily_Sale::describe()
{
    using F = SearchFilter;
    const QString sale = QString::number(kindCode(InvoiceKind::Sale));
    ReportDescription d;
    d.formName = u"fr_rp_Daily_Sale"_s;
    d.title = u"گزارش فروش روزانه"_s;
    d.menuCode = 153;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    d.rows = u"SELECT BSarFact.*, BCustomer.Cust01, BCustomer.Cust02, BSaleTitle.SaleT02, "
             "BAccount.Acct01, BAccount.Acct02, Cash.Cust01 AS code_cashier, "
             "Cash.Cust02 AS cashier, "
             "(COALESCE(SFact05, 0) + COALESCE(SFact07, 0) + COALESCE(SFact23, 0) "
             "+ COALESCE(SFact25, 0)) - (COALESCE(SFact06, 0) + COALESCE(SFact19, 0)) "
             "AS pardakhti "
             "FROM BSarFact "
             "LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04 "
             "LEFT OUTER JOIN BSaleTitle ON BSaleTitle.SaleT01 = BSarFact.SFact13 "
             "LEFT OUTER JOIN BAccount ON BAccount.Acct01 = BSarFact.SFact16 "
             "AND BAccount.Acct04 = 1 "
             "LEFT OUTER JOIN BCustomer Cash ON Cash.Cust01 = BSarFact.SFact15 "
             "WHERE BSarFact.SFact02 = "_s +
             sale;
    d.totalsFrom = u"FROM BSarFact WHERE SFact02 = "_s + sale;
    d.dateColumn = u"SFact03"_s;
    d.filters = {
        {F::NumberRange, u"SFact01"_s, u"chb_num"_s, u"شماره فاکتور :"_s,
         {u"ed_num1"_s, u"ed_num2"_s}},
        {F::Lookup, u"SFact15"_s, u"chb_cashier"_s, u"صندوقدار :"_s,
         {u"ed_code_cashier"_s, u"cmb_cashier"_s}, {}, ReportLookup::Cashier},
        {F::Lookup, u"SFact04"_s, u"chb_customer"_s, u"طرف حساب :"_s,
         {u"ed_code_cust"_s, u"cmb_customer"_s}, {}, ReportLookup::Party},
        {F::Lookup, u"SFact16"_s, u"chb_cash"_s, u"نام صندوق :"_s,
         {u"ed_code_cash"_s, u"cmb_cash"_s}, {}, ReportLookup::CashBox},
        {F::AmountRange, paidWithoutVat, u"chb_pardakhti"_s, u"مبلغ پرداختي :"_s,
         {u"ed_par1"_s, u"ed_par2"_s}},
        {.kind = F::Text, .column = u"SFact21"_s, .check = u"chb_sub_customer"_s,
         .caption = u"مشتري متفرقه :"_s, .boxes = {u"ed_sub_customer"_s},
         .emptyFindsAnyText = true},
        {F::Lookup, u"SFact13"_s, u"chb_sale"_s, u"مدل فروش :"_s, {u"cmb_sales"_s}, {},
         ReportLookup::SaleKind},
    };
    d.columns = {
        {u"SFact01"_s, u"شماره فاکتور"_s, 90, false, {}, 23},
        {u"SFact03"_s, u"تاريخ ثبت"_s, 90, false, {}, 20, u"تاريخ "_s},
        {u"Cust02"_s, u"نام مشتري"_s, 150, false, {}, 32},
        {u"SaleT02"_s, u"مدل فروش"_s, 100, false, {}, 25},
        {u"Acct02"_s, u"صندوق"_s, 100, false, {}, 25},
        {u"cashier"_s, u"صندوقدار"_s, 120, false, {}, 28},
        {u"pardakhti"_s, u"مبلغ پرداختي"_s, 110, true, {}, 25},
        {u"SFact05"_s, u"مبلغ کل"_s, 110, true},
        {u"SFact21"_s, u"نام مشتري متفرقه"_s, 150},
    };
    d.totals = {{u"ed_sum"_s, u"مجموع مبلغ پرداختي :"_s, u"Sum("_s + paidWithoutVat + u")"_s}};
    d.print = {u".:: ليست فاکتور هاي فروش"_s, false, {u"pardakhti"_s}};
    d.sheet = {.title = u"فاکتور فروش"_s,
               .sheetName = u"گزارش فروش روزانه"_s,
               .columns = {{u"SFact01"_s, u"شماره فاکتور"_s, 14},
                           {u"SFact03"_s, u"تاريخ"_s, 12},
                           {u"Cust02"_s, u"نام مشتري"_s, 25},
                           {u"SaleT02"_s, u"مدل فروش"_s, 20},
                           {u"Acct02"_s, u"صندوق"_s, 20},
                           {u"cashier"_s, u"صندوقدار"_s, 25},
                           {u"pardakhti"_s, u"مبلغ پرداختي"_s, 25}},
               .totalColumns = {'G'}};
    d.fileStem = u"DailySales"_s;
    return d;
}

Tfr_rp_Daily_Sale::Tfr_rp_Daily_Sale(QWidget *parent) : ReportFrame(describe(), parent)
{
    setObjectName(u"fr_rp_Daily_Sale"_s);
    lbl_horoof = new QLabel(u"-"_s, this);
    lbl_horoof->setObjectName(u"lbl_horoof"_s);
    totalsLayout()->insertWidget(totalsLayout()->count() - 1, lbl_horoof, 1);
}

void Tfr_rp_Daily_Sale::totalsFilled()
{
    QLineEdit *ed_sum = totalBox(u"ed_sum"_s);
    if (ed_sum->text().isEmpty())
        ed_sum->setText(u"0"_s);
    bool ok = false;
    const qint64 sum = RemoveCommas(ed_sum->text()).toLongLong(&ok);
    if (ok && sum < wordsLimit)
        lbl_horoof->setText(NumberToPersianWords(sum));
}

void registerDailySaleReport()
{
    FormRegistration(u"Tfr_rp_Daily_Sale"_s, modalForm<Tfr_rp_Daily_Sale>());
}
