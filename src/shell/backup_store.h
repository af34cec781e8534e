#pragma once

#include <QDateTime>
#include <QString>

// Backups of the open fiscal-year database as the backup form, the exit and the
// login's restore take them, without widgets. Every function works on Tfr_dm's
// connection and throws DbError when the database refuses.

// "Narvek" + the Jalali date as eight digits + the time as six digits + ".bak".
QString BackupFileName(const QDateTime &at);

// The folder backups go to: Tanz18 when it is set, otherwise BackupFiles beside the
// program, made when it is missing.
QString BackupFolder();

// The full path of a backup taken now into BackupFolder().
QString NewBackupPath();

// The same file name built anew for now, in another folder.
QString BackupPathIn(const QString &folder);

// Writes a full backup of the open database into `path` and records it in BBackup
// (file name, database, path, today). No audit row: the caller decides.
void TakeBackup(const QString &path);

// Rewrites NarvekLog.txt beside the program: one line per BLog row ("LogID *
// RegisterDate * FormName * Description", each trimmed), or "No Error". Every
// failure is swallowed: the program is leaving and nothing may hold it.
void DumpErrorLog();

// Whether the login name and password are those of a manager (UserType 1). Throws
// DbError when the users cannot be read.
bool IsManagerLogin(const QString &loginName, const QString &password);
