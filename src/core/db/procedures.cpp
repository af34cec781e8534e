#include "core/db/procedures.h"

#include "core/db/backend.h"
#include "core/db/backup.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"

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
