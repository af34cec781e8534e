#include "core/db/procedures.h"

#include "core/db/backend.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>

#include <algorithm>

namespace {

// A PostgreSQL client tool: from the PATH, or the newest installed server's.
QString postgresTool(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty())
        return path;
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(*it, name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QString();
}

// Runs a PostgreSQL client tool against the server of `db` (without a shell; the
// password goes through the environment, never the command line).
void runPostgresTool(const QSqlDatabase &db, const QString &tool, QStringList arguments)
{
    const QString program = postgresTool(tool);
    const QString statement = tool + u' ' + arguments.join(u' ');
    if (program.isEmpty())
        throw DbError(QStringLiteral("%1 was not found on this computer").arg(tool), statement);
    QStringList connection{QStringLiteral("--host"), db.hostName(), QStringLiteral("--username"),
                           db.userName(), QStringLiteral("--no-password")};
    if (db.port() > 0)
        connection << QStringLiteral("--port") << QString::number(db.port());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), db.password());
    process.setProcessEnvironment(environment);
    process.start(program, connection + arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        throw DbError(process.errorString(), statement);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw DbError(QString::fromLocal8Bit(process.readAllStandardError()).trimmed(), statement,
                      QString::number(process.exitCode()));
}

} // namespace

void SP_Auto_Backup(const QSqlDatabase &db, const QString &path)
{
    const QString statement = QStringLiteral("VACUUM INTO :p1");
    // Made empty first, so that the copy is never readable by other users; this
    // also refuses a file that is already there.
    const QString error = createPrivateFile(path);
    if (!error.isEmpty())
        throw DbError(error, statement);
    try {
        if (backendOf(db) == Backend::Sqlite)
            // A consistent copy, taken while other stations go on working.
            sqlExec(db, statement, {{"p1", path}});
        else
            runPostgresTool(db, QStringLiteral("pg_dump"),
                            {QStringLiteral("--format=custom"), QStringLiteral("--file"), path,
                             db.databaseName()});
    } catch (const DbError &) {
        QFile::remove(path);
        throw;
    }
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
