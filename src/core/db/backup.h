#pragma once

#include "core/db/errors.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSqlDatabase;
struct ServerAddress;

// How far a restore has come: step `step` of `steps` is under way, `share` percent of
// it done.
struct RestoreStep {
    int step = 1;
    int steps = 1;
    int share = 0;
    // The share of the whole restore done, 0 to 100.
    int percent() const { return ((step - 1) * 100 + share) / steps; }
};
using RestoreProgress = std::function<void(const RestoreStep &)>;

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
    // no connection to the database. Tells `progress` (which may be empty) of steps 2
    // (the copy), 3 (its check) and 4 (taking the name) of RestoreSteps. Throws DbError.
    virtual void restore(const QString &name, const QString &file,
                         const RestoreProgress &progress) = 0;
};

// The engine for the backend of the server address.
std::unique_ptr<BackupEngine> backupEngine(const ServerAddress &server);
// The engine for the backend of an open connection (its server taken from it).
std::unique_ptr<BackupEngine> backupEngine(const QSqlDatabase &db);

// Restores the backup `file` over the database `name` that the connection
// `connectionName` has open: checks the file, closes the connection, restores, and
// opens the connection again on the restored database (on the old one when the
// restore failed). Throws DbError with the reason; the database is then unchanged.
// `progress` hears each of the RestoreSteps steps as it goes: the file's check, its
// copy, the copy's check, and the swap with the reopening, the last told done. With
// `progress` the copy, its check and the swap run on a thread of their own, and
// `progress` is told on the calling thread at least every twentieth of a second until
// they end, so that a window showing it can keep answering. `stopAsked`, asked on the
// calling thread after each telling, stops the restore at the work's next step before
// the swap: RestoreStopped is thrown, and the database and its connection are as they
// were.
inline constexpr int RestoreSteps = 4;
void restoreDatabase(const QString &connectionName, const ServerAddress &server,
                     const QString &name, const QString &file,
                     const RestoreProgress &progress = {},
                     const std::function<bool()> &stopAsked = {});

// A restore the user stopped before it changed anything.
class RestoreStopped : public DbError {
public:
    using DbError::DbError;
};

// The PostgreSQL client tool (pg_dump, pg_restore) of the same major version as the
// server `db` is connected to. Throws DbError with a Persian message when there is
// none, since a newer server's archive cannot be read by an older tool and a newer
// tool's archive not by an older server's.
QString postgresToolFor(const QSqlDatabase &db, const QString &tool);

// Runs a PostgreSQL client tool against the server of `db`, without a shell; the
// password goes through the environment, never the command line. Returns what it
// wrote to its standard output. `eachLine`, when given, hears every line the tool
// writes to its standard error as it comes, and at least every tenth of a second with
// an empty line while the tool works; a line it answers true to is the tool's
// account of its progress, left out of the failure's message. Throws DbError with the
// tool's own message when it fails.
QByteArray runPostgresTool(const QSqlDatabase &db, const QString &tool,
                           const QStringList &arguments,
                           const std::function<bool(const QString &)> &eachLine = {});
