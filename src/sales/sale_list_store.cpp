#include "sales/sale_list_store.h"

#include "core/db/query.h"
#include "core/kinds.h"
#include "sales/invoice_amounts.h"
#include "sales/invoice_header.h"
#include "treasury/money_in_hand.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// The payable and the balance, as the grid shows them and as the filters compare
// them: the same figure the user reads is the one he filters on.
QString payableExpression()
{
    return u"("_s + invoicePayable(true) + u")"_s;
}

QString balanceExpression()
{
    return u"("_s + invoiceOpen(true) + u")"_s;
}

// The invoice's time of day: its stamp is the date, "--" and the time.
const QString timeOfDay = u"SUBSTR(SFact09, 13, 5)"_s;

const QString noTime = u"00:00"_s;

bool isSet(const QString &date)
{
    return !isOpenLowerDate(date);
}

// The sales of the list, with the conditions that follow.
ListQuery withConditions(const QString &select, const ListQuery &conditions)
{
    return {select + u" WHERE SFact02 = :sale"_s + conditions.sql,
            SqlParams{{"sale", kindCode(InvoiceKind::Sale)}} + conditions.params};
}

} // namespace

QList<SearchFilter> saleListFilters()
{
    using F = SearchFilter;
    const FilterLookup party(SaleListLookup::Party);
    const FilterLookup saleKind(SaleListLookup::SaleKind);
    return {
        {F::NumberRange,
         u"SFact01"_s,
         u"chb_num"_s,
         u"شماره فاکتور :"_s,
         {u"ed_num1"_s, u"ed_num2"_s}},
        {F::Lookup,
         u"SFact04"_s,
         u"chb_customer"_s,
         u"طرف حساب :"_s,
         {u"ed_code_cust"_s, u"cmb_customer"_s},
         {},
         party},
        {F::AmountRange,
         u"SFact07"_s,
         u"chb_ezafat"_s,
         u"اضافات :"_s,
         {u"ed_ezafat1"_s, u"ed_ezafat2"_s}},
        {F::Lookup, u"SFact13"_s, u"chb_sale"_s, u"مدل فروش :"_s, {u"cmb_sales"_s}, {}, saleKind},
        {F::Text, u"SFact08"_s, u"chb_exp"_s, u"توضيحات :"_s, {u"ed_exp"_s}},
        {F::AmountRange,
         payableExpression(),
         u"chb_pardakhti"_s,
         u"مبلغ پرداختي :"_s,
         {u"ed_par1"_s, u"ed_par2"_s}},
        {F::AmountRange,
         u"SFact06"_s,
         u"chb_kosorat"_s,
         u"کسورات :"_s,
         {u"ed_kasr1"_s, u"ed_kasr2"_s}},
        {F::AmountRange, u"SFact05"_s, u"chb_kol"_s, u"مبلغ کل :"_s, {u"ed_kol1"_s, u"ed_kol2"_s}},
        {F::AmountRange,
         balanceExpression(),
         u"chb_mande"_s,
         u"مانده فاکتور :"_s,
         {u"ed_mande1"_s, u"ed_mande2"_s}},
    };
}

bool saleListTimesValid(const SaleListFilter &filter)
{
    return !(filter.dateFrom == filter.dateTo && isSet(filter.dateFrom) &&
             filter.timeFrom > filter.timeTo);
}

ListQuery saleListConditions(const SaleListFilter &f)
{
    ListQuery q;
    q.sql = u" AND SFact15 = %1 AND SFact16 = %2"_s.arg(q.bind(f.cashier), q.bind(f.cashBox));
    const bool fromSet = isSet(f.dateFrom);
    const bool toSet = isSet(f.dateTo);
    q.addRange(u"SFact03"_s, fromSet ? QVariant(f.dateFrom) : QVariant(),
               toSet ? QVariant(f.dateTo) : QVariant());

    // The time window needs both days and a time other than the two midnights.
    if (!fromSet || !toSet || (f.timeFrom == noTime && f.timeTo == noTime))
        return q;
    if (f.dateFrom > f.dateTo)
        return q;
    if (f.timeFrom <= f.timeTo) {
        q.addRange(timeOfDay, f.timeFrom, f.timeTo);
    } else if (f.dateFrom < f.dateTo) {
        // Across midnight: from the start time to the end of a day, or from the
        // start of a day to the end time.
        const QString from = q.bind(f.timeFrom);
        const QString lastMinute = q.bind(u"23:59"_s);
        const QString firstMinute = q.bind(noTime);
        const QString to = q.bind(f.timeTo);
        q.sql += u" AND (%1 BETWEEN %2 AND %3 OR %1 BETWEEN %4 AND %5)"_s.arg(
            timeOfDay, from, lastMinute, firstMinute, to);
    }
    return q;
}

QString saleListSelect()
{
    return u"SELECT SFact01, SFact03, BCustomer.Cust02, BSaleTitle.SaleT02, "_s +
           payableExpression() + u" AS PricePardakhti, "_s + balanceExpression() +
           u" AS PriceMande, SFact05, SFact19, SFact06, SFact07, SFact23, SFact08, SFact02,"
           " SFact04, SFact09, SFact10, SFact11, SFact12, SFact13, SFact14, SFact15, SFact16,"
           " SFact17, SFact18, SFact20, SFact21, SFact22, SFact24, BCustomer.Cust01, SFact25,"
           " SFact26, SFact27, "_s +
           timeOfDay +
           u" AS FactorTime FROM BSarFact"
           " LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04"
           " LEFT OUTER JOIN BSaleTitle ON BSaleTitle.SaleT01 = BSarFact.SFact13"_s;
}

ListQuery saleListQuery(const ListQuery &conditions)
{
    ListQuery q = withConditions(saleListSelect(), conditions);
    q.sql += u" ORDER BY SFact03, SFact01"_s;
    return q;
}

ListQuery saleListTotalsQuery(const ListQuery &conditions)
{
    return withConditions(u"SELECT SUM(SFact05) AS Price_Factor, SUM("_s + payableExpression() +
                              u") AS Price_Pardakhti, SUM("_s + balanceExpression() +
                              u") AS MandeFactor, SUM(SFact06) AS kasr, SUM(SFact07) AS Ezafat,"
                              " SUM(SFact19) AS Takhfif FROM BSarFact"_s,
                          conditions);
}

SaleListTotals saleListTotals(const QSqlDatabase &db, const ListQuery &conditions)
{
    const ListQuery q = saleListTotalsQuery(conditions);
    QSqlQuery rows = sqlExec(db, q.sql, q.params);
    SaleListTotals totals;
    if (!rows.next())
        return totals;
    const QSqlRecord r = rows.record();
    totals.total = r.value(u"Price_Factor"_s);
    totals.payable = r.value(u"Price_Pardakhti"_s);
    totals.balance = r.value(u"MandeFactor"_s);
    totals.deductions = r.value(u"kasr"_s);
    totals.additions = r.value(u"Ezafat"_s);
    totals.discount = r.value(u"Takhfif"_s);
    return totals;
}

bool deleteSaleInvoice(const QSqlDatabase &db, qint64 number, bool settlements)
{
    const int sale = kindCode(InvoiceKind::Sale);
    sqlExec(db, u"DELETE FROM BDetailFact WHERE DFact01 = :p1 AND DFact02 = :p2"_s,
            {{"p1", number}, {"p2", sale}});
    sqlExec(db, u"DELETE FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 AND Mali21 = :p3"_s,
            {{"p1", number}, {"p2", sale}, {"p3", kindCode(DocumentKind::InvoicePosting)}});
    if (settlements) {
        // Only the money still in hand goes, by the DELETE's own condition; a cheque of
        // the settlement that has moved on, or a card receipt collected, stays, and so
        // does the invoice: the whole delete rolls back, naming it.
        const SqlParams rows{{"p1", number},
                             {"p2", sale},
                             {"p3", kindCode(DocumentKind::CashReceived)},
                             {"p4", kindCode(DocumentKind::ChequeReceived)},
                             {"p5", kindCode(DocumentKind::CardTerminalReceipt)},
                             {"p6", kindCode(DocumentKind::CourierSettlement)}};
        const QString settlementRows =
            u"Mali16 = :p1 AND Mali18 = :p2 AND Mali21 IN (:p3, :p4, :p5, :p6)"_s;
        sqlExec(
            db,
            u"DELETE FROM BMali WHERE %1 AND %2"_s.arg(settlementRows, MoneyInHand::condition()),
            rows);
        MoneyInHand::refuseMovedOn(db, settlementRows, rows, true);
    }
    // Last: an invoice another station deleted meanwhile touches nothing here, and the
    // caller's transaction rolls the rest back.
    deleteInvoiceHeader(db, InvoiceKind::Sale, number);
    return true;
}
