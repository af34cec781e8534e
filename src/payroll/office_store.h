#pragma once

#include "core/db/list_query.h"
#include "core/form_commands.h"
#include "treasury/refusal.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;

// The office tools' rules that need no widgets: daily notes and text messages.

// Saves a note written today by `user`, due on `reminder`, in one transaction.
// Refused without a reminder date (the empty date counts as none) or without a text.
// Throws DbError.
Refusable saveNote(const QSqlDatabase &db, const QString &reminder, const QString &text, int user);
// The notes list: every note, or with `period` on only those whose reminder falls
// between the two dates (the empty date leaving its end open).
ListQuery noteListQuery(bool period, const QString &from, const QString &to);
// Rewrites a note's text in one transaction. Throws DbError.
void updateNoteText(const QSqlDatabase &db, int note, const QString &text);
// The deletes below run inside the caller's transaction (the guarded delete's).
// Each throws DbError.
bool deleteNote(const QSqlDatabase &db, int note);

// A message draft; Insert takes the next code inside the save. Refused without a
// text. Throws DbError.
struct DraftSave {
    Refusable refusal; // set when nothing was written
    int code = 0;      // the draft's code as saved
};
// The code a new draft is offered: the largest plus one, 1 for none. Throws DbError.
int nextDraftCode(const QSqlDatabase &db);
DraftSave saveDraft(const QSqlDatabase &db, int code, const QString &text, FormMode mode);
bool deleteDraft(const QSqlDatabase &db, int code);
// The draft picker's searches: drafts whose text holds the words, or whose code
// begins with the digits; by code.
ListQuery draftsHolding(const QString &text);
ListQuery draftsCodedFrom(const QString &digits);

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
    qint64 row = 0;  // Sch01 of the last row written
};

// The number a phone-book entry is reached on: its first mobile, else its second;
// empty when it has neither or there is no such entry. Throws DbError.
QString entryMobile(const QSqlDatabase &db, const QVariant &entry);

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

// The schedule list: the rows due between the two dates (the empty date leaving its
// end open).
ListQuery scheduleListQuery(const QString &from, const QString &to);
// Deletes one scheduled row (inside the caller's transaction).
bool deleteSchedule(const QSqlDatabase &db, qint64 row);
