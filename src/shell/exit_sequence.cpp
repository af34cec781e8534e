#include "shell/exit_sequence.h"

#include "core/db/errors.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/wait.h"
#include "shell/backup_store.h"

QString BackupWithProgress(const QString &path)
{
    WaitForm wait(10);
    try {
        TakeBackup(path);
    } catch (const DbError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    wait.set(100);
    return QString();
}

bool RunExitSequence()
{
    const QString title = QStringLiteral("پيام");
    if (Tfr_dm::instance().setting(QStringLiteral("Tanz62")).toInt() != 0) {
        if (AskYesNo(title, QStringLiteral("آيا مايل به خروج و پشتيبان گيري مي باشيد؟؟")) !=
            Desktop::Yes)
            return false;
        QString failure;
        try {
            failure = BackupWithProgress(NewBackupPath());
        } catch (const DbError &e) {
            failure = e.message(); // the settings row could not be read
        }
        if (!failure.isEmpty()) {
            Desktop::instance().error(failure);
            if (AskYesNo(title, QStringLiteral("پشتيبان گيري انجام نشد. آيا بدون پشتيبان گيري"
                                               " از برنامه خارج مي شويد؟")) != Desktop::Yes)
                return false;
        }
    } else if (AskYesNo(title, QStringLiteral("آيا از برنامه خارج مي شويد؟؟")) != Desktop::Yes) {
        // The question closed without an answer (Esc, the close box) is no answer to
        // leave: a second Esc on the main window must not end the program.
        return false;
    }
    DumpErrorLog();
    return true;
}
