#pragma once

#include "treasury/refusal.h"

#include <QString>

class QSqlDatabase;

// The office tools' rules that need no widgets: daily notes and text messages.

// Saves a note written today by `user`, due on `reminder`, in one transaction.
// Refused without a reminder date (the empty date counts as none) or without a text.
// Throws DbError.
Refusable saveNote(const QSqlDatabase &db, const QString &reminder, const QString &text, int user);

// The characters a message takes: a line break goes out as two.
int smsCharacterCount(const QString &text);
// Whether the sender puts the recipient's balance in place of "*": only when asked
// and when the text has a "*" to replace.
bool sendsBalance(bool asked, const QString &text);
