/*
 * Carries out whole-database operations: backing up, copying a database for a new fiscal year,
 * emptying a year's documents and listing databases. The year copy has two paths, a SQLite file
 * written by the engine or a PostgreSQL database made by the server, and both pass through the
 * same check before the copy gets its final name. On PostgreSQL the copy may fall back on the
 * backup function for its dump. Helpers that report failure as text have it turned into a DbError
 * here, so callers handle one kind of failure.
 */
#include "core/db/procedures.h"

#include "core/db/backend.h"
#include "core/db/backup.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <functional>

void SP_Auto_Backup(const QSqlDatabase &db, const QString &path)
{
    backupEngine(db)->backup(db, path);
}

void SP_Create_Year_Mali(const QSqlDatabase &current, const ServerAddress &server,
                         const QString &transferFile, const QString &newName,
                         const std::function<void(const QSqlDatabase &)> &prepare)
{
    // A label carried by the errors thrown below; it is never executed as SQL.
    const QString statement = QStringLiteral("SP_Create_Year_Mali ") + newName;
    // Tested before anything else because the name becomes part of a file path or a database
    // identifier, and neither can be bound as a value.
    if (!isValidDatabaseName(newName))
        throw DbError(QStringLiteral("%1 is not a database name of this program").arg(newName),
                      statement);
    // A lookup that fails also stops the copy, so a server that gave no answer is not taken for a
    // free name.
    const auto refuseExisting = [&] {
        QString error;
        if (databaseExists(server, newName, &error))
            throw DbError(QStringLiteral("The database %1 already exists").arg(newName),
                          statement);
        if (!error.isEmpty())
            throw DbError(error, statement);
    };
    refuseExisting();

    // The copy is made under a temporary name and renamed when it is complete, so a
    // copy cut short never passes for a fiscal year.
    const auto check = [&](const QSqlDatabase &copy) {
        // The schema is checked first so that `prepare` can count on the expected tables, and
        // statistics come last so that they describe the rows it leaves.
        QString missing;
        if (!hasExpectedSchema(copy, &missing))
            throw DbError(QStringLiteral("The copy lacks %1").arg(missing), statement);
        if (prepare)
            prepare(copy);
        refreshStatistics(copy);
    };
    QString error;
    if (backendOf(current) == Backend::Sqlite) {
        const QString path = embeddedDatabasePath(newName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        error = withEmbeddedNameLock(path, [&] {
            // Asked again under the name lock: another process may have created the file since the
            // first check.
            refuseExisting();
            return makeEmbeddedFile(path, [&](const QString &temporary) {
                // VACUUM INTO writes a consistent copy even while others use the source, but
                // SQLite refuses it inside an open transaction.
                sqlExec(current, QStringLiteral("VACUUM INTO :p1"), {{"p1", temporary}});
                QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                              QStringLiteral("narvek_year_copy"));
                copy.setDatabaseName(temporary);
                QString failure;
                if (!copy.open()) {
                    failure = copy.lastError().text();
                } else {
                    // The failure is kept as text, not rethrown at once, so that the connection is
                    // closed and removed before the error leaves.
                    try {
                        check(copy);
                        sqlExec(copy, QStringLiteral("PRAGMA journal_mode = WAL"));
                    } catch (const DbError &e) {
                        failure = e.message();
                    }
                    closeSession(copy);
                }
                // Qt expects no live handle on a connection when it is removed, so this one is
                // emptied first.
                copy = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("narvek_year_copy"));
                if (!failure.isEmpty())
                    throw DbError(failure, statement);
            });
        });
    } else {
        // The server copies a database nobody is connected to by itself, fastest and
        // whole; this connection steps aside for it. Otherwise the copy goes through
        // a dump of the current database, restored into the new one.
        QSqlDatabase db = current;
        const bool managed = isManaged(db);
        // With no other session the count is 0 and the current database serves as template; with
        // one other it is 1, the template name stays empty and the dump is used.
        const bool alone = sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity"
                                                       " WHERE datname = current_database()"
                                                       " AND pid <> pg_backend_pid()"))
                               .toInt() == 0;
        const QString templateName = alone ? db.databaseName() : QString();
        QString reopenError;
        // Does nothing when the connection is open, so it can be called twice. `db` shares the
        // caller's connection, so reopening it here also restores `current`.
        const auto resume = [&] {
            if (db.isOpen())
                return;
            if (!db.open())
                reopenError = db.lastError().text().trimmed();
            else if (managed)
                beginSession(db);
        };
        // PostgreSQL refuses a template that has any session connected, this one included.
        if (alone)
            closeSession(db);
        bool made = false;
        bool copied = false;
        error = makeServerDatabase(
            server, newName,
            [&](const QString &temporary) {
                resume();
                if (!reopenError.isEmpty())
                    throw DbError(reopenError, statement);
                // Still false when the server did not copy from the template, even if one was
                // offered; the new database is then filled from a dump.
                if (!copied) {
                    // The backup needs a path that does not exist yet, so a file left by an
                    // earlier run goes first.
                    QFile::remove(transferFile);
                    SP_Auto_Backup(db, transferFile);
                    runPostgresTool(db, QStringLiteral("pg_restore"),
                                    {QStringLiteral("--no-owner"),
                                     QStringLiteral("--exit-on-error"), QStringLiteral("--dbname"),
                                     temporary, transferFile});
                }
                ScratchConnection copy(server, temporary);
                if (!copy.error().isEmpty())
                    throw DbError(copy.error(), statement);
                check(copy.db());
                sqlExec(copy.db(), QStringLiteral("ANALYZE"));
            },
            &made, templateName, &copied);
        // Needed when the callback never ran: the caller would otherwise get its connection back
        // closed.
        resume();
        if (error.isEmpty() && !reopenError.isEmpty())
            error = reopenError;
        // No error and nothing made means the name was taken after the first check.
        if (error.isEmpty() && !made)
            error = QStringLiteral("The database %1 already exists").arg(newName);
    }
    if (!error.isEmpty())
        throw DbError(error, statement);
}

void SP_Clear_DB(const QSqlDatabase &db)
{
    const QString statement = QStringLiteral("SP_Clear_DB");
    // A table that does not say whether it holds the year's documents could be
    // either: neither keeping nor emptying it is safe.
    const QStringList unstated = tablesWithoutYearRule();
    if (!unstated.isEmpty())
        throw DbError(QStringLiteral("No rule for a new fiscal year on %1")
                          .arg(unstated.join(QStringLiteral(", "))),
                      statement);
    Transaction transaction(db);
    // What is carried over is read while the old year's documents are still there.
    QList<std::function<void(const QSqlDatabase &)>> carried;
    // Each call reads now and returns a function that writes later, holding what it needs in
    // between.
    for (const TableDef *table : registeredTables())
        if (table->yearCarryOver() && tableExists(db, table->name()))
            carried.append(table->yearCarryOver()(db));
    for (const TableDef *table : registeredTables())
        if (table->holdsYearlyDocuments() && tableExists(db, table->name()))
            sqlExec(db, QStringLiteral("DELETE FROM %1").arg(table->name()));
    // Runs after every DELETE, so an opening row written into an emptied table stays there.
    for (const auto &write : carried)
        write(db);
    transaction.commit();
}

QStringList sp_helpdb(const ServerAddress &server)
{
    QString error;
    const QStringList names = databaseNames(server, &error);
    // An empty list therefore means that no database was found, not that the server failed to
    // answer.
    if (!error.isEmpty())
        throw DbError(error, QStringLiteral("sp_helpdb"));
    return names;
}
