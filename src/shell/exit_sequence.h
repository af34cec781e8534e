#pragma once

#include <QString>

// The questions, the backup and the error-log dump that closing the main window
// runs. True when the program may end; false keeps it running as it was.
//
// With Tanz62 set only "yes" to the backup question leads out, through a backup; a
// backup that fails is shown and then the user chooses between leaving without one
// and staying, so a lost folder or a full disk never keeps anyone in. Either way only
// "yes" leads out: "no", Esc and the question's close box keep the program running.
bool RunExitSequence();

// Takes a backup into `path` and records it, with the wait form up meanwhile. The
// error's text when it failed, an empty text otherwise.
QString BackupWithProgress(const QString &path);
