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
    const auto check = [&statement](const QSqlDatabase &copy) {
        QString missing;
        if (!hasExpectedSchema(copy, &missing))
            throw DbError(QStringLiteral("The copy lacks %1").arg(missing), statement);
        refreshStatistics(copy);
    };
    QString error;
    if (backendOf(current) == Backend::Sqlite) {
        const QString path = embeddedDatabasePath(newName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        error = withEmbeddedNameLock(path, [&] {
            refuseExisting();
            return makeEmbeddedFile(path, [&](const QString &temporary) {
                sqlExec(current, QStringLiteral("VACUUM INTO :p1"), {{"p1", temporary}});
                QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                              QStringLiteral("narvek_year_copy"));
                copy.setDatabaseName(temporary);
                QString failure;
                if (!copy.open()) {
                    failure = copy.lastError().text();
                } else {
                    try {
                        check(copy);
                        sqlExec(copy, QStringLiteral("PRAGMA journal_mode = WAL"));
                    } catch (const DbError &e) {
                        failure = e.message();
                    }
                    closeSession(copy);
                }
                copy = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("narvek_year_copy"));
                if (!failure.isEmpty())
                    throw DbError(failure, statement);
            });
        });
    } else {
        QFile::remove(transferFile);
        SP_Auto_Backup(current, transferFile);
        bool made = false;
        error = makeServerDatabase(
            server, newName,
            [&](const QString &temporary) {
                runPostgresTool(current, QStringLiteral("pg_restore"),
                                {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                                 QStringLiteral("--dbname"), temporary, transferFile});
                ScratchConnection copy(server, temporary);
                if (!copy.error().isEmpty())
                    throw DbError(copy.error(), statement);
                check(copy.db());
                sqlExec(copy.db(), QStringLiteral("ANALYZE"));
            },
            &made);
        if (error.isEmpty() && !made)
            error = QStringLiteral("The database %1 already exists").arg(newName);
    }
    if (!error.isEmpty())
        throw DbError(error, statement);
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
