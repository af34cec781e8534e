#pragma once

#include <QString>

// The program's folder: where ServerName.txt's login lines, data/, Reports/,
// NarvekIcon/, BackupFiles/, Excel/ and NarvekLog.txt live. It is the executable's
// folder when that is writable; an installed copy in a read-only place uses the
// user's data folder for this program, where the shipped folders are copied on
// first start.
QString ProgramFolder();

// A path below the program's folder ("Reports/ReportPos1.nrp").
QString ProgramPath(const QString &relative);

// Tests and tools point the program's folder elsewhere; an empty text restores
// the rule above.
void SetProgramFolder(const QString &folder);
