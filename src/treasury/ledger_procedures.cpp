#include "treasury/ledger_procedures.h"

#include "core/date_range.h"
#include "core/db/query.h"
#include "core/kinds.h"

#include <QSqlDatabase>

namespace {

// Each side is summed on its own so that both use their (code, kind, date) index.
double balance(const QSqlDatabase &db, double code, int kind, const QString &from,
               const QString &to)
{
    const QString sql =
        QStringLiteral("SELECT COALESCE((SELECT SUM(Mali05) FROM BMali WHERE ") +
        ledgerDebitCondition(QStringLiteral(":c1"), kind) +
        QStringLiteral(
            " AND Mali04 >= :f1 AND Mali04 <= :t1), 0)"
            " - COALESCE((SELECT SUM(Mali05) FROM BMali"
            " WHERE Mali03 = :c2 AND Mali24 = :k2 AND Mali04 >= :f2 AND Mali04 <= :t2), 0)");
    return sqlValue(db, sql,
                    {{"c1", code},
                     {"f1", from},
                     {"t1", to},
                     {"c2", code},
                     {"k2", kind},
                     {"f2", from},
                     {"t2", to}})
        .toDouble();
}

} // namespace

QString ledgerDebitCondition(const QString &code, int kind)
{
    const QString lodgedCheque = QStringLiteral("Mali23 = %1 AND Mali06 = %2")
                                     .arg(kindCode(PartyKind::BankAccount))
                                     .arg(kindCode(MovementKind::ReceivedCheque));
    QString condition = QStringLiteral("Mali02 = ") + code;
    if (kind == kindCode(PartyKind::ReceivedDocuments))
        return condition +
               QStringLiteral(" AND (Mali23 = %1 OR (%2))").arg(kind).arg(lodgedCheque);
    condition += QStringLiteral(" AND Mali23 = %1").arg(kind);
    if (kind == kindCode(PartyKind::BankAccount))
        condition += QStringLiteral(" AND COALESCE(Mali06, 0) <> %1")
                         .arg(kindCode(MovementKind::ReceivedCheque));
    return condition;
}

double SP_Remain_Amount(const QSqlDatabase &db, double code, const QString &date, int kind)
{
    return balance(db, code, kind, lowerDateBound(QString()), upperDateBound(date));
}

double SP_Remain_Amount_between_dates(const QSqlDatabase &db, double code, const QString &start,
                                      const QString &finish, int kind)
{
    return balance(db, code, kind, lowerDateBound(start), upperDateBound(finish));
}
