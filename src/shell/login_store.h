#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One user as the login form offers him.
struct LoginCandidate {
    int code = 0;     // User01
    QString name;     // User02, shown under the photo
    QByteArray photo; // User06; empty when he has none
};

// Every user of BUsers in the order of their codes. Throws DbError.
QList<LoginCandidate> ReadLoginUsers();

enum class LoginOutcome { EmptyPassword, WrongPassword, AuditFailed, LoggedIn };

// Logs a user in on Tfr_dm's connection. An empty password is refused before
// anything is read; a wrong one changes nothing. The right one fills Tfr_dm's fields
// of the logged-in user (code, login name, type, login date and the fiscal year of
// today's date), replaces a password still kept in the old scrambled form by its
// hash, and writes the audit row of the login; when that row cannot be written the
// login does not count (AuditFailed) and the form stays open. Call it with no
// transaction open.
// Throws DbError when the user's row cannot be read.
LoginOutcome LogUserIn(int userCode, const QString &typed);
