/*
 * Builds the purchase list's row query and computes the totals that go with it, for one invoice
 * kind at a time. Both go through the same WHERE builder and the same payable expression, so the
 * totals agree with the rows under equal conditions. The row query is returned as text with its
 * parameters; the totals are read at once.
 */
#include "catalog/purchase_list.h"

#include "core/kinds.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// COALESCE keeps one null column from turning the whole result null. With total 1000, additions
// 50, VAT 90, deductions 20 and discount 100, a purchase gives 1020; another kind leaves out VAT
// and discount and gives 1030.
QString payableSql(InvoiceKind kind)
{
    return kind == InvoiceKind::Purchase
               ? u"COALESCE(SFact05, 0) + COALESCE(SFact07, 0) + COALESCE(SFact25, 0)"
                 " - COALESCE(SFact06, 0) - COALESCE(SFact19, 0)"_s
               : u"COALESCE(SFact05, 0) + COALESCE(SFact07, 0) - COALESCE(SFact06, 0)"_s;
}

// The WHERE of both the rows and the totals: the kind, then the list's conditions.
ListQuery conditions(InvoiceKind kind, const ListQuery &listConditions)
{
    // The list's text is appended right after the kind's comparison, so it must be empty or
    // continue the expression, as with AND.
    ListQuery q{u" WHERE SFact02 = "_s, listConditions.params};
    q.sql += q.bind(kindCode(kind)) + listConditions.sql;
    return q;
}

} // namespace

ListQuery purchaseListQuery(InvoiceKind kind, const ListQuery &listConditions)
{
    ListQuery q = conditions(kind, listConditions);
    // The outer join keeps an invoice whose supplier has no BCustomer row; its name is then null.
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
                                      const ListQuery &listConditions)
{
    const ListQuery where = conditions(kind, listConditions);
    // Without GROUP BY this yields one row even when no invoice matches, and COALESCE turns its
    // null sums into 0. BCustomer is not joined here, so conditions shared with the row query
    // cannot use its columns.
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
