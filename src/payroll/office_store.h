#pragma once

#include "treasury/refusal.h"

#include <QString>
#include <QVariant>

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

// A text message scheduled for one or more recipients.
struct ScheduleTerms {
    QString registered; // the registration date
    QString due;        // the day it is due
    QString text;
    bool flash = false;
    bool balance = false; // the balance box as ticked
};

struct ScheduleSave {
    Refusable refusal;    // set when nothing was written
    bool balance = false; // the flag as stored: the form unticks its box when false
    int written = 0;
    int skipped = 0; // entries of a group without a mobile number
};

// One number typed or taken from the phone-book entry `entry` (null when none was
// chosen). Throws DbError.
ScheduleSave scheduleForNumber(const QSqlDatabase &db, const ScheduleTerms &terms,
                               const QVariant &entry, const QString &number);
// Every entry of a party group that has a mobile, in one transaction; the others are
// counted as skipped. Throws DbError.
ScheduleSave scheduleForGroup(const QSqlDatabase &db, const ScheduleTerms &terms,
                              const QVariant &group);
// One chosen phone-book entry, refused when it has no mobile. Throws DbError.
ScheduleSave scheduleForEntry(const QSqlDatabase &db, const ScheduleTerms &terms,
                              const QVariant &entry);
