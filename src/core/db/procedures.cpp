#include "core/db/procedures.h"

#include "core/db/backend.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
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

void refuseExisting(const QString &path, const QString &statement)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("The file %1 already exists").arg(path), statement);
}

} // namespace

void SP_Auto_Backup(const QSqlDatabase &db, const QString &path)
{
    const QString statement = QStringLiteral("VACUUM INTO :p1");
    refuseExisting(path, statement);
    if (backendOf(db) == Backend::Sqlite) {
        // A consistent copy, taken while other stations go on working.
        sqlExec(db, statement, {{"p1", path}});
        return;
    }
    runPostgresTool(
        db, QStringLiteral("pg_dump"),
        {QStringLiteral("--format=custom"), QStringLiteral("--file"), path, db.databaseName()});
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
