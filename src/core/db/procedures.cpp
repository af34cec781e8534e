#include "core/db/procedures.h"

#include "core/date_range.h"

#include "core/db/backend.h"
#include "core/db/backup.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/kinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

void SP_Auto_Backup(const QSqlDatabase &db, const QString &path)
{
    backupEngine(db)->backup(db, path);
}

void SP_Create_Year_Mali(const QSqlDatabase &current, const ServerAddress &server,
                         const QString &transferFile, const QString &newName)
{
    const QString statement = QStringLiteral("SP_Create_Year_Mali ") + newName;
    if (!isValidDatabaseName(newName))
        throw DbError(QStringLiteral("%1 is not a database name of this program").arg(newName),
                      statement);
    QString error;
    if (databaseExists(server, newName, &error))
        throw DbError(QStringLiteral("The database %1 already exists").arg(newName), statement);
    if (!error.isEmpty())
        throw DbError(error, statement);

    if (backendOf(current) == Backend::Sqlite) {
        const QString path = embeddedDatabasePath(newName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        sqlExec(current, QStringLiteral("VACUUM INTO :p1"), {{"p1", path}});
        return;
    }
    QFile::remove(transferFile);
    SP_Auto_Backup(current, transferFile);
    // An empty database to restore into; made from template0 so that nothing of
    // the server's template gets in the way of the restore.
    sqlExec(current, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                         .arg(serverDatabaseName(newName)));
    try {
        runPostgresTool(current, QStringLiteral("pg_restore"),
                        {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                         QStringLiteral("--dbname"), serverDatabaseName(newName), transferFile});
    } catch (const DbError &) {
        dropDatabase(server, newName);
        throw;
    }
}

void SP_Clear_DB(const QSqlDatabase &db)
{
    Transaction transaction(db);
    for (const TableDef *table : registeredTables())
        if (table->holdsYearlyDocuments() && tableExists(db, table->name()))
            sqlExec(db, QStringLiteral("DELETE FROM %1").arg(table->name()));
    transaction.commit();
}

QStringList sp_helpdb(const ServerAddress &server)
{
    QString error;
    const QStringList names = databaseNames(server, &error);
    if (!error.isEmpty())
        throw DbError(error, QStringLiteral("sp_helpdb"));
    return names;
}

// ---- Ledger and invoice prices ----------------------------------------------------

namespace {

// Each side is summed on its own so that both use their (code, kind, date) index.
double balance(const QSqlDatabase &db, double code, int kind, const QString &from,
               const QString &to)
{
    static const QString sql = QStringLiteral(
        "SELECT COALESCE((SELECT SUM(Mali05) FROM BMali"
        " WHERE Mali02 = :c1 AND Mali23 = :k1 AND Mali04 >= :f1 AND Mali04 <= :t1), 0)"
        " - COALESCE((SELECT SUM(Mali05) FROM BMali"
        " WHERE Mali03 = :c2 AND Mali24 = :k2 AND Mali04 >= :f2 AND Mali04 <= :t2), 0)");
    return sqlValue(db, sql,
                    {{"c1", code},
                     {"k1", kind},
                     {"f1", from},
                     {"t1", to},
                     {"c2", code},
                     {"k2", kind},
                     {"f2", from},
                     {"t2", to}})
        .toDouble();
}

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

double SP_Remain_Amount(const QSqlDatabase &db, double code, const QString &date, int kind)
{
    return balance(db, code, kind, lowerDateBound(QString()), upperDateBound(date));
}

double SP_Remain_Amount_between_dates(const QSqlDatabase &db, double code, const QString &start,
                                      const QString &finish, int kind)
{
    return balance(db, code, kind, lowerDateBound(start), upperDateBound(finish));
}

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
    return sqlValue(db,
                    QStringLiteral("SELECT COALESCE(MAX(DFact04), 0) + 1 FROM BDetailFact"
                                   " WHERE DFact01 = 1 AND DFact02 = :p1"),
                    {{"p1", kindCode(InvoiceKind::OpeningStock)}})
        .toInt();
}
