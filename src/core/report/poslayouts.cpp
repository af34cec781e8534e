/*
 * Builds the paths of a slip's layout and its factory copy, and restores the first from the second
 * byte for byte.
 */
#include "core/report/poslayouts.h"

#include "core/paths.h"

#include <QFile>
#include <QSaveFile>

namespace report {

QString posLayoutPath(const QString &name)
{
    return ProgramPath(QStringLiteral("Reports/") + name + kLayoutExtension);
}

QString posDefaultLayoutPath(const QString &name)
{
    return ProgramPath(QStringLiteral("Reports/") + name + QStringLiteral("Default") +
                       kLayoutExtension);
}

bool restorePosLayout(const QString &name, QString *error)
{
    QFile factory(posDefaultLayoutPath(name));
    if (!factory.open(QIODevice::ReadOnly)) {
        if (error)
            *error = factory.fileName() + QStringLiteral(": ") + factory.errorString();
        return false;
    }
    // readAll() returns what it got even when reading breaks off, so the error is checked before
    // the target is opened; otherwise a cut-off copy could be committed.
    const QByteArray bytes = factory.readAll();
    if (factory.error() != QFileDevice::NoError) {
        if (error)
            *error = factory.fileName() + QStringLiteral(": ") + factory.errorString();
        return false;
    }
    QSaveFile target(posLayoutPath(name));
    // A short write skips commit(), and QSaveFile then discards the new content.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() ||
        !target.commit()) {
        if (error)
            *error = target.fileName() + QStringLiteral(": ") + target.errorString();
        return false;
    }
    return true;
}

} // namespace report
