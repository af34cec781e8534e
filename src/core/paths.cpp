/*
 * Picks one folder and joins relative names onto it. An override from SetProgramFolder() is
 * checked on every call; without one, the folder is computed at the first request and kept for the
 * rest of the process. That request must come after the application object exists, because the
 * executable's directory is asked of it.
 */
#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &overridden()
{
    static QString folder;
    return folder;
}

// Copies the folders shipped beside a read-only executable into the writable
// folder, leaving every file that is already there as it is.
void copyShipped(const QString &from, const QString &to)
{
    for (const char *name : {"Reports", "NarvekIcon"}) {
        const QString source = from + u'/' + QLatin1String(name);
        if (!QFileInfo(source).isDir())
            continue;
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + u'/' + QLatin1String(name) + u'/' +
                                   QDir(source).relativeFilePath(file);
            if (QFileInfo::exists(target))
                continue;
            // QFile::copy does not create directories, so a file in a subfolder needs its parent
            // made first.
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
    }
}

QString computeFolder()
{
    const QString exe = QCoreApplication::applicationDirPath();
    const QFileInfo info(exe);
    if (!exe.isEmpty() && info.isDir() && info.isWritable())
        return exe;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.narvek");
    QDir().mkpath(data);
    copyShipped(exe, data);
    return data;
}

} // namespace

QString ProgramFolder()
{
    if (!overridden().isEmpty())
        return overridden();
    // Clearing an override comes back to this same value, without copying again.
    static const QString folder = computeFolder();
    return folder;
}

QString ProgramPath(const QString &relative)
{
    // An absolute path comes back unchanged.
    return QDir(ProgramFolder()).filePath(relative);
}

void SetProgramFolder(const QString &folder)
{
    overridden() = folder;
}
