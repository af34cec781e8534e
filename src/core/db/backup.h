#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSqlDatabase;
struct ServerAddress;

// Full backups of one of the program's databases into a file, and the restore of
// such a file over a database: one implementation per backend (a SQLite file made
// by VACUUM INTO; a pg_dump archive in custom format restored by pg_restore). The
// backup procedure SP_Auto_Backup, the backup form, the exit and the login's
// restore all go through here.
class BackupEngine {
public:
    virtual ~BackupEngine();

    // Writes a full backup of the open database `db` into `path`, a new file that
    // only its owner may read. Refuses a file that is already there. Throws DbError;
    // on failure no file is left.
    virtual void backup(const QSqlDatabase &db, const QString &path) = 0;

    // Throws DbError with a Persian message when `file` is not a backup of this
    // program that this backend can restore; changes nothing.
    virtual void checkBackupFile(const QString &file) = 0;

    // Replaces the database `name` by the content of the backup `file`. The copy is
    // made complete under a temporary name and checked before it takes the real
    // name; until then the database stays exactly as it was. This process must hold
    // no connection to the database. Throws DbError.
    virtual void restore(const QString &name, const QString &file) = 0;
};

// The engine for the backend of the server address.
std::unique_ptr<BackupEngine> backupEngine(const ServerAddress &server);
// The engine for the backend of an open connection (its server taken from it).
std::unique_ptr<BackupEngine> backupEngine(const QSqlDatabase &db);

// Restores the backup `file` over the database `name` that the connection
// `connectionName` has open: checks the file, closes the connection, restores, and
// opens the connection again on the restored database (on the old one when the
// restore failed). Throws DbError with the reason; the database is then unchanged.
void restoreDatabase(const QString &connectionName, const ServerAddress &server,
                     const QString &name, const QString &file);

// The PostgreSQL client tool (pg_dump, pg_restore) of the same major version as the
// server `db` is connected to. Throws DbError with a Persian message when there is
// none, since a newer server's archive cannot be read by an older tool and a newer
// tool's archive not by an older server's.
QString postgresToolFor(const QSqlDatabase &db, const QString &tool);

// Runs a PostgreSQL client tool against the server of `db`, without a shell; the
// password goes through the environment, never the command line. Throws DbError
// with the tool's own message when it fails.
void runPostgresTool(const QSqlDatabase &db, const QString &tool, const QStringList &arguments);
