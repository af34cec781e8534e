#include "core/dm.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/db/transaction.h"
#include "core/desktop.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtGlobal>
#include <QTime>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcProgrammingError, "narvek.programming")

namespace {

// Runs one insert in a transaction of its own; false when anything fails or when
// a transaction of the caller is still open. Such a row is refused rather than
// written: inside the caller's transaction it would vanish with the caller's
// rollback, and committing it would commit the caller's half-done work.
bool insertInOwnTransaction(const char *writer, const QSqlDatabase &db, const QString &sql,
                            const SqlParams &params)
{
    if (!db.isOpen())
        return false;
    if (Transaction::isOpen(db)) {
        qCCritical(lcProgrammingError,
                   "Tfr_dm::%s called inside an open transaction: its row was not written;"
                   " call it after the transaction",
                   writer);
        return false;
    }
    try {
        Transaction transaction(db);
        sqlExec(db, sql, params);
        transaction.commit();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

bool writeLogRow(const char *writer, const QSqlDatabase &db, const QString &formName,
                 const QString &description)
{
    return insertInOwnTransaction(
        writer, db,
        QStringLiteral("INSERT INTO BLog (RegisterDate, FormName,"
                       " Description) VALUES (:p1, :p2, :p3)"),
        {{"p1", JalaliToday()}, {"p2", formName.left(100)}, {"p3", description.left(4000)}});
}

} // namespace

UserRight UserRights::operator[](int code) const
{
    if (code < FirstCode || code > LastCode)
        return {};
    return m_rights[std::size_t(code - FirstCode)];
}

UserRight &UserRights::at(int code)
{
    if (code < FirstCode || code > LastCode)
        throw std::out_of_range("menu code outside 100 to 178");
    return m_rights[std::size_t(code - FirstCode)];
}

Tfr_dm &Tfr_dm::instance()
{
    static Tfr_dm dm;
    return dm;
}

QSqlDatabase Tfr_dm::connection() const
{
    return mainConnection();
}

QString Tfr_dm::ConnectAtStartup()
{
    const ServerAddress server = serverFromFiles();
    ServerName = server.server;
    DatabaseName = baseDatabaseName();
    QString error =
        openDatabase(connectionName(), server, DatabaseName, OpenMode::CreateIfMissing);
    if (!error.isEmpty())
        return error;

    QVariant year;
    try {
        year = sqlValue(connection(), QStringLiteral("select Year01 from BYear where Year03 = 1"));
    } catch (const DbError &e) {
        closeSession(connection());
        return e.message();
    }
    // The base database holds the years 1390 and 1391 and any year without a
    // database of its own.
    if (year.isNull() || year.toInt() == 1390 || year.toInt() == 1391)
        return QString();
    const QString yearName = yearDatabaseName(year.toInt());
    if (!isValidDatabaseName(yearName))
        return QString();
    if (openDatabase(connectionName(), server, yearName, OpenMode::ExistingOnly).isEmpty()) {
        DatabaseName = yearName;
        return QString();
    }
    error = openDatabase(connectionName(), server, baseDatabaseName(), OpenMode::ExistingOnly);
    DatabaseName = baseDatabaseName();
    return error;
}

QString Tfr_dm::ConnectToDatabase(const QString &databaseName)
{
    const ServerAddress server{ServerName, ReadServerLogin(), ReadServerPassword()};
    const QString error =
        openDatabase(connectionName(), server, databaseName, OpenMode::ExistingOnly);
    if (error.isEmpty()) {
        DatabaseName = databaseName;
        return QString();
    }
    openDatabase(connectionName(), server, DatabaseName, OpenMode::ExistingOnly);
    return error;
}

bool Tfr_dm::InOutUser(int user, const QString &place, const QString &action)
{
    return insertInOwnTransaction(
        "InOutUser", connection(),
        QStringLiteral("INSERT INTO BInOutUser (inus02, inus03, inus04, inus05, inus06, inus07)"
                       " VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"),
        {{"p1", user},
         {"p2", JalaliToday()},
         {"p3", currentDateTime().time().toString(QStringLiteral("HH:mm:ss"))},
         {"p4", place},
         {"p5", AuditFlag},
         {"p6", action}});
}

void Tfr_dm::Log(const QString &formName, const QString &description)
{
    if (writeLogRow("Log", connection(), formName, description))
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("در برنامه خطايي رخ داده است"));
    else if (!Transaction::isOpen(connection()))
        // Without its row the error would be nowhere: the user is told its own words
        // instead of the general sentence (a failed save is never passed over in
        // silence). A call inside a transaction is a programming error, reported.
        ShowMsg(QStringLiteral("پيام"), description);
}

void Tfr_dm::Note(const QString &formName, const QString &description)
{
    writeLogRow("Note", connection(), formName, description);
}

QSqlRecord Tfr_dm::settingsRow() const
{
    try {
        QSqlQuery q = sqlExec(connection(), qry_Tanzimat());
        if (q.next())
            return q.record();
    } catch (const DbError &) {
    }
    return {};
}

QVariant Tfr_dm::setting(const QString &column) const
{
    return settingsRow().value(column);
}

void Tfr_dm::setSetting(const QString &column, const QVariant &value)
{
    const TableDef *table = registeredTable(QStringLiteral("BTanzimat"));
    const ColumnDef *def = table ? table->column(column) : nullptr;
    const QString sql = QStringLiteral("UPDATE BTanzimat SET %1 = :p1");
    if (!def || def->type == ColumnType::Identity32)
        throw DbError(QStringLiteral("The settings row has no column %1").arg(column), sql);
    // The column name comes from the table's description, never from the caller.
    const QString statement = sql.arg(def->name);
    Transaction transaction(connection());
    sqlExec(connection(), statement, {{"p1", value}});
    transaction.commit();
}

QColor Tfr_dm::titleColor() const
{
    return colorFromStoredText(setting(QStringLiteral("Tanz20")).toString());
}

QColor colorFromStoredText(const QString &text)
{
    QString t = text.trimmed();
    if (!t.startsWith(u'$'))
        return {};
    bool ok = false;
    const uint value = t.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    // Stored as $00BBGGRR: the lowest byte is red.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}
