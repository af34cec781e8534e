/*
 * Lists sales invoices with the amount payable and spells out the total of that amount in words.
 * The description supplies one statement for the rows and a separate one for the total; once the
 * total's box is filled, totalsFilled() reads the figure back from its text and writes the words
 * into lbl_horoof. The box name ed_sum ties the description to that method, so both have to use
 * the same name.
 */
#include "reports/rp_Daily_Sale.h"

#include "core/amounts.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/invoice_reports.h"
#include "reports/register.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// At this sum and above the words are not worked out.
constexpr qint64 wordsLimit = 999999999999999;

} // namespace

ReportDescription Tfr_rp_Daily_Sale::describe()
{
    using F = SearchFilter;
    // BCustomer is joined twice, once for the buyer and once as Cash for the cashier. The aliases
    // code_cashier and cashier keep the second pair apart from the buyer's Cust01 and Cust02. The
    // account test Acct04 = 1 stands in the join, so an invoice with no matching account stays in
    // the list with an empty Acct02.
    const QString sale = QString::number(kindCode(InvoiceKind::Sale));
    ReportDescription d;
    d.formName = u"fr_rp_Daily_Sale"_s;
    d.title = u"گزارش فروش روزانه"_s;
    d.menuCode = 153;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    d.rows = u"SELECT BSarFact.*, BCustomer.Cust01, BCustomer.Cust02, BSaleTitle.SaleT02, "
             "BAccount.Acct01, BAccount.Acct02, Cash.Cust01 AS code_cashier, "
             "Cash.Cust02 AS cashier, "_s +
             // What the customer pays, with the VAT: the grid's column and the print.
             // The sum under the grid and the amount filter leave the VAT out.
             invoicePayable(true) +
             u" AS pardakhti "
             "FROM BSarFact "
             "LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04 "
             "LEFT OUTER JOIN BSaleTitle ON BSaleTitle.SaleT01 = BSarFact.SFact13 "
             "LEFT OUTER JOIN BAccount ON BAccount.Acct01 = BSarFact.SFact16 "
             "AND BAccount.Acct04 = 1 "
             "LEFT OUTER JOIN BCustomer Cash ON Cash.Cust01 = BSarFact.SFact15 "
             "WHERE BSarFact.SFact02 = "_s +
             sale;
    // The total is read from BSarFact without the joins, so its expression can use invoice columns
    // only; a field of BCustomer or BSaleTitle would make the statement fail.
    d.totalsFrom = u"FROM BSarFact WHERE SFact02 = "_s + sale;
    d.dateColumn = u"SFact03"_s;
    d.filters = {
        invoiceReport::number(),
        invoiceReport::cashier(),
        invoiceReport::customer(),
        invoiceReport::cashBox(),
        invoiceReport::amounts(invoicePayable(false), u"chb_pardakhti"_s,
                               u"مبلغ پرداختي :"_s, u"ed_par"_s),
        {.kind = F::Text, .column = u"SFact21"_s, .check = u"chb_sub_customer"_s,
         .caption = u"مشتري متفرقه :"_s, .boxes = {u"ed_sub_customer"_s},
         .emptyFindsAnyText = true},
        invoiceReport::saleKind(),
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
    d.totals = {{u"ed_sum"_s, u"مجموع مبلغ پرداختي :"_s, u"Sum("_s + invoicePayable(false) + u")"_s}};
    d.print = {u".:: ليست فاکتور هاي فروش"_s, false, {u"pardakhti"_s}};
    // Total columns are given by letter and follow the order of this list: SFact01 is A, SFact03
    // is B, and so on to pardakhti, the seventh, which is G. A column added before it moves the
    // letter.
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
    // The dash stands there until a first total has been put into words.
    lbl_horoof = new QLabel(u"-"_s, this);
    lbl_horoof->setObjectName(u"lbl_horoof"_s);
    // The index count() - 1 places the label before the last item of the row: with three items it
    // goes in at 2 and the last one moves to 3. The base constructor has to have built that row
    // already.
    totalsLayout()->insertWidget(totalsLayout()->count() - 1, lbl_horoof, 1);
}

void Tfr_rp_Daily_Sale::totalsFilled()
{
    QLineEdit *ed_sum = totalBox(u"ed_sum"_s);
    // Sum() over no invoices is null and leaves no text. The zero gives the box a figure and lets
    // the conversion below succeed, so an empty period gets words as well.
    if (ed_sum->text().isEmpty())
        ed_sum->setText(u"0"_s);
    bool ok = false;
    const qint64 sum = RemoveCommas(ed_sum->text()).toLongLong(&ok);
    // A text that is not a whole number leaves ok false and is not converted. The comparison is
    // strict: 999999999999998 is the largest sum that gets words.
    if (ok && sum < wordsLimit)
        lbl_horoof->setText(NumberToPersianWords(sum));
}

void registerDailySaleReport()
{
    FormRegistration(u"Tfr_rp_Daily_Sale"_s, modalForm<Tfr_rp_Daily_Sale>());
}
