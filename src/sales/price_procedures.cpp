#include "sales/price_procedures.h"

#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/kinds.h"

#include <QSqlDatabase>

namespace {

std::optional<double> price(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    const QVariant value = sqlValue(db, sql, params);
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// The latest line of an item on a party's invoices of a kind. Two walks find it
// quickly, each where the other is slow: along the party's invoices from the
// latest (a party with few invoices), or along the item's lines from the latest
// until one belongs to the party (the walk-in customer, who holds a large share of
// all invoices and so owns one of the first lines met). One statement picks the
// walk by how many invoices the party has; CROSS JOIN fixes the order of each walk
// on SQLite, and PostgreSQL plans it from its statistics.
std::optional<double> lastPartyPrice(const QSqlDatabase &db, double item, double party,
                                     InvoiceKind kind)
{
    static const QString sql =
        QStringLiteral("SELECT CASE WHEN (SELECT COUNT(*) FROM (SELECT 1 FROM BSarFact"
                       " WHERE SFact04 = :c1 AND SFact02 = :k1 LIMIT %1) t) >= %1"
                       " THEN (SELECT d.DFact09 FROM BDetailFact d CROSS JOIN BSarFact s"
                       " WHERE d.DFact06 = :i2 AND d.DFact02 = :k2 AND s.SFact02 = d.DFact02"
                       " AND s.SFact01 = d.DFact01 AND s.SFact04 = :c2"
                       " ORDER BY d.DFact03 DESC, d.DFact01 DESC, d.DFact04 DESC LIMIT 1)"
                       " ELSE (SELECT d.DFact09 FROM BSarFact s CROSS JOIN BDetailFact d"
                       " WHERE s.SFact04 = :c3 AND s.SFact02 = :k3 AND d.DFact02 = s.SFact02"
                       " AND d.DFact01 = s.SFact01 AND d.DFact06 = :i3"
                       " ORDER BY s.SFact03 DESC, s.SFact01 DESC, d.DFact04 DESC LIMIT 1) END")
            .arg(200); // invoices from which a party counts as busy
    const int k = kindCode(kind);
    return price(db, sql,
                 {{"c1", party},
                  {"k1", k},
                  {"i2", item},
                  {"k2", k},
                  {"c2", party},
                  {"c3", party},
                  {"k3", k},
                  {"i3", item}});
}

} // namespace

std::optional<double> SP_last_cust_Price_forosh(const QSqlDatabase &db, double food, double party)
{
    return lastPartyPrice(db, food, party, InvoiceKind::Sale);
}

std::optional<double> SP_Last_Price_Factor(const QSqlDatabase &db, qint64 item, int invoiceKind)
{
    return price(db,
                 QStringLiteral("SELECT DFact09 FROM BDetailFact"
                                " WHERE DFact06 = :p1 AND DFact02 = :p2"
                                " ORDER BY DFact03 DESC, DFact01 DESC, DFact04 DESC LIMIT 1"),
                 {{"p1", item}, {"p2", invoiceKind}});
}

std::optional<double> SP_Last_Price_Buy_Customer(const QSqlDatabase &db, qint64 material,
                                                 double supplier)
{
    return lastPartyPrice(db, double(material), supplier, InvoiceKind::Purchase);
}

int SP_Max_recno_fact_mojodi_first(const QSqlDatabase &db)
{
    return int(proposeNumber(db, NumberSeries::invoiceLines(1, InvoiceKind::OpeningStock)));
}
