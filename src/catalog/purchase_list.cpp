#include "catalog/purchase_list.h"

#include "core/date_range.h"
#include "core/kinds.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

QString payableSql(InvoiceKind kind)
{
    return kind == InvoiceKind::Purchase
               ? u"COALESCE(SFact05, 0) + COALESCE(SFact07, 0) + COALESCE(SFact25, 0)"
                 " - COALESCE(SFact06, 0) - COALESCE(SFact19, 0)"_s
               : u"COALESCE(SFact05, 0) + COALESCE(SFact07, 0) - COALESCE(SFact06, 0)"_s;
}

QVariant dateOrNull(const QString &date)
{
    return date.isEmpty() || date == EmptyDate ? QVariant() : QVariant(date);
}

// The WHERE conditions of both the rows and the totals, values bound.
ListQuery conditions(InvoiceKind kind, const PurchaseFilter &f)
{
    ListQuery q;
    q.sql = u" WHERE SFact02 = :p1"_s;
    q.params.append({u"p1"_s, kindCode(kind)});
    q.addRange(u"SFact03"_s, dateOrNull(f.from), dateOrNull(f.to));
    q.addRange(u"SFact01"_s, f.numberFrom, f.numberTo);
    q.addEqual(u"SFact04"_s, f.party);
    q.addRange(u"SFact07"_s, f.additionsFrom, f.additionsTo);
    q.addRange(u"SFact06"_s, f.deductionsFrom, f.deductionsTo);
    q.addRange(u"SFact05"_s, f.totalFrom, f.totalTo);
    q.addRange(u"(SFact05 + SFact07) - (SFact06)"_s, f.payableFrom, f.payableTo);
    q.addContains(u"SFact08"_s, f.description);
    return q;
}

} // namespace

ListQuery purchaseListQuery(InvoiceKind kind, const PurchaseFilter &filter)
{
    ListQuery q = conditions(kind, filter);
    q.sql = u"SELECT SFact01, SFact03, BCustomer.Cust02, "_s + payableSql(kind) +
            u" AS Price_Pardakhti, SFact07, SFact06, SFact05, SFact08, SFact02, SFact04,"
            " SFact09, SFact10, SFact11, SFact12, SFact13, SFact14, SFact15, SFact16,"
            " SFact17, SFact18, SFact19, SFact20, SFact21, SFact22, SFact23, SFact24,"
            " SFact25, SFact26, SFact27 FROM BSarFact"
            " LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04"_s +
            q.sql;
    return q;
}

PurchaseListTotals purchaseListTotals(const QSqlDatabase &db, InvoiceKind kind,
                                      const PurchaseFilter &filter)
{
    const ListQuery where = conditions(kind, filter);
    QSqlQuery q = sqlExec(db,
                          u"SELECT COALESCE(SUM(SFact05), 0), COALESCE(SUM(SFact06), 0),"
                          " COALESCE(SUM(SFact07), 0), COALESCE(SUM(SFact19), 0),"
                          " COALESCE(SUM(SFact25), 0), COALESCE(SUM("_s +
                              payableSql(kind) + u"), 0) FROM BSarFact"_s + where.sql,
                          where.params);
    PurchaseListTotals t;
    if (q.next()) {
        t.total = q.value(0).toDouble();
        t.deductions = q.value(1).toDouble();
        t.additions = q.value(2).toDouble();
        t.discount = q.value(3).toDouble();
        t.vat = q.value(4).toDouble();
        t.payable = q.value(5).toDouble();
    }
    return t;
}
