/*
 * Names, writes and records backups of the open database, dumps the error log and checks a
 * manager's login. A path is built from the folder and a name made from the current time;
 * TakeBackup then writes the file and adds its row. The database calls share the one connection
 * held by Tfr_dm.
 */
#include "shell/backup_store.h"

#include "core/db/letters.h"

#include "core/clock.h"
#include "core/db/procedures.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/dates.h"
#include "core/paths.h"
#include "core/Utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

QString BackupFileName(const QDateTime &at)
{
    const QDate date = at.date();
    quint16 month = quint16(date.month());
    quint16 day = quint16(date.day());
    quint16 year = quint16(date.year());
    // The three values are converted in place, and the argument order is month, day, year. For 20
    // March 2024 at 09:05:07 they become 1, 1 and 1403, giving "Narvek14030101090507.bak".
    GregorianToJalali(month, day, year);
    return QStringLiteral("Narvek%1%2%3%4.bak")
        .arg(int(year), 4, 10, QLatin1Char('0'))
        .arg(int(month), 2, 10, QLatin1Char('0'))
        .arg(int(day), 2, 10, QLatin1Char('0'))
        .arg(at.time().toString(QStringLiteral("HHmmss")));
}

QString BackupFolder()
{
    const QString chosen = Tfr_dm::instance().setting(QStringLiteral("Tanz18")).toString();
    // A setting of blanks alone counts as unset. A chosen folder is returned as stored and is not
    // created here; only the default one is.
    if (!chosen.trimmed().isEmpty())
        return QDir::toNativeSeparators(chosen);
    const QString folder = ProgramPath(QStringLiteral("BackupFiles"));
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}

QString BackupPathIn(const QString &folder)
{
    return QDir::toNativeSeparators(
        QDir(QDir::fromNativeSeparators(folder)).filePath(BackupFileName(currentDateTime())));
}

QString NewBackupPath()
{
    return BackupPathIn(BackupFolder());
}

void TakeBackup(const QString &path)
{
    Tfr_dm &dm = Tfr_dm::instance();
    SP_Auto_Backup(dm.connection(), QDir::fromNativeSeparators(path));
    // The row is added after the backup call, so a backup that throws leaves no row behind.
    sqlExec(QStringLiteral("insert into BBackup(Back02,Back03,Back04,Back05)"
                           " values (:p1, :p2, :p3, :p4)"),
            {{"p1", QFileInfo(QDir::fromNativeSeparators(path)).fileName()},
             {"p2", dm.DatabaseName},
             {"p3", path},
             {"p4", JalaliToday()}});
}

void DumpErrorLog()
{
    QStringList lines;
    try {
        QSqlQuery q = sqlExec(Tfr_dm::qry_error());
        while (q.next()) {
            QStringList fields;
            for (const char *column : {"LogID", "RegisterDate", "FormName", "Description"})
                fields << q.value(QLatin1String(column)).toString().trimmed();
            lines << fields.join(QStringLiteral(" * "));
        }
    } catch (const std::exception &) {
        return;
    }
    if (lines.isEmpty())
        lines << QStringLiteral("No Error");
    const QString path = ProgramPath(QStringLiteral("NarvekLog.txt"));
    // Permissions passed to open() apply only to a file it creates, so the old log has to go first
    // for the owner-only rights to take effect.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    file.write((lines.join(u'\n') + u'\n').toLocal8Bit());
}

bool IsManagerLogin(const QString &loginName, const QString &password)
{
    if (loginName.isEmpty() || password.isEmpty())
        return false;
    QSqlQuery q = sqlExec(QStringLiteral("select User04 from BUsers where ") +
                              foldLettersSql(QStringLiteral("User03")) +
                              QStringLiteral(" = :p1 and User05 = 1"),
                          {{"p1", foldLetters(loginName)}});
    // Folding letters can make several login names equal, so the password is tried against each
    // row found.
    while (q.next())
        if (PasswordMatches(password, q.value(0).toString()))
            return true;
    return false;
}
