/*
 * Builds the filters, SQL fragments and column lists that the sales-invoice reports put together;
 * each function returns a fresh value and keeps no state. The pieces fit by name:
 * partyAndCashierJoins() sets up the tables partyAndCashier() selects from, and the party and
 * cashier columns name the fields that select list yields. Renaming a field in one of them means
 * renaming it in the others.
 */
#include "reports/invoice_reports.h"

#include "core/kinds.h"

using namespace Qt::StringLiterals;

namespace invoiceReport {

SearchFilter number()
{
    return {SearchFilter::NumberRange,
            u"SFact01"_s,
            u"chb_num"_s,
            u"شماره فاکتور :"_s,
            {u"ed_num1"_s, u"ed_num2"_s}};
}

SearchFilter cashier()
{
    return {SearchFilter::Lookup,
            u"SFact15"_s,
            u"chb_cashier"_s,
            u"صندوقدار :"_s,
            {u"ed_code_cashier"_s, u"cmb_cashier"_s},
            {},
            ReportLookup::Cashier};
}

SearchFilter customer()
{
    return {SearchFilter::Lookup,
            u"SFact04"_s,
            u"chb_customer"_s,
            u"طرف حساب :"_s,
            {u"ed_code_cust"_s, u"cmb_customer"_s},
            {},
            ReportLookup::Party};
}

SearchFilter cashBox()
{
    return {SearchFilter::Lookup,
            u"SFact16"_s,
            u"chb_cash"_s,
            u"نام صندوق :"_s,
            {u"ed_code_cash"_s, u"cmb_cash"_s},
            {},
            ReportLookup::CashBox};
}

SearchFilter saleKind()
{
    return {SearchFilter::Lookup, u"SFact13"_s, u"chb_sale"_s,         u"مدل فروش :"_s,
            {u"cmb_sales"_s},     {},           ReportLookup::SaleKind};
}

// The box names grow from the prefix: "ed_x" gives "ed_x1" and "ed_x2", so two amount filters on
// one panel need different prefixes.
SearchFilter amounts(const QString &column, const QString &check, const QString &caption,
                     const QString &prefix)
{
    return {SearchFilter::AmountRange, column, check, caption, {prefix + u"1"_s, prefix + u"2"_s}};
}

QList<SearchFilter> leadingFilters()
{
    return {number(), cashier(), customer()};
}

// Ends without a space, so a condition added after it must start with one. The column carries its
// table's name, so the query must not give BSarFact an alias.
QString salesOnly()
{
    return u"WHERE BSarFact.SFact02 = "_s + QString::number(kindCode(InvoiceKind::Sale));
}

QString salesTotalsFrom()
{
    return u"FROM BSarFact WHERE SFact02 = "_s + QString::number(kindCode(InvoiceKind::Sale));
}

// BCustomer is read twice, for the party and, as cash, for the cashier. The cashier's columns get
// names of their own; otherwise the result would hold two Cust01 and two Cust02.
QString partyAndCashier()
{
    return u"BCustomer.Cust01, BCustomer.Cust02, cash.Cust01 AS CodeCashier, "
           "cash.Cust02 AS Cashier"_s;
}

// Outer joins keep an invoice whose party or cashier has no BCustomer row, with nulls for the
// name. The closing space lets salesOnly() follow directly.
QString partyAndCashierJoins()
{
    return u"LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04 "
           "LEFT OUTER JOIN BCustomer cash ON cash.Cust01 = BSarFact.SFact15 "_s;
}

QList<ReportColumn> numberAndDate()
{
    return {{u"SFact01"_s, u"شماره فاکتور"_s, 90}, {u"SFact03"_s, u"تاريخ"_s, 90}};
}

QList<ReportColumn> party()
{
    return {{u"Cust01"_s, u"کد مشتري"_s, 70}, {u"Cust02"_s, u"نام مشتري"_s, 150}};
}

ReportColumn cashierColumn()
{
    return {u"Cashier"_s, u"صندوقدار"_s, 120};
}

ReportColumn amount(const QString &field, const QString &caption, int width)
{
    return {field, caption, width, true};
}

// The screen width stays 0 here; the last value carries the width on paper.
QList<ReportColumn> printedNumberAndDate()
{
    return {{u"SFact01"_s, u"شماره فاکتور"_s, 0, false, {}, 22},
            {u"SFact03"_s, u"تاريخ "_s, 0, false, {}, 20}};
}

QList<ReportColumn> printedParty(double nameWidth, double codeWidth)
{
    return {{u"Cust01"_s, u"کد"_s, 0, false, {}, codeWidth},
            {u"Cust02"_s, u"نام مشتري"_s, 0, false, {}, nameWidth}};
}

ReportColumn printedCashier(double width)
{
    return {u"Cashier"_s, u"صندوقدار"_s, 0, false, {}, width};
}

ReportColumn printedAmount(const QString &field, const QString &caption, double width)
{
    return {field, caption, 0, true, {}, width};
}

QList<ExportColumn> sheetNumberAndDate(int numberWidth)
{
    return {{u"SFact01"_s, u"شماره فاکتور"_s, numberWidth}, {u"SFact03"_s, u"تاريخ"_s, 12}};
}

QList<ExportColumn> sheetParty()
{
    return {{u"Cust01"_s, u"کد مشتري"_s, 10}, {u"Cust02"_s, u"نام مشتري"_s, 20}};
}

} // namespace invoiceReport
