#pragma once

#include "core/db/query.h"
#include "core/form_commands.h"
#include "treasury/refusal.h"

#include <QString>
#include <QVariant>

#include <optional>

class QSqlDatabase;

// The phone book's entries, without widgets. Entries mirrored from a party card keep
// their party (Phone03); the book never writes it.

struct PhoneEntry {
    int code = 0; // the entry to rewrite in Edit; a new entry's code is taken at the save
    QString name;
    QVariant group; // the party group; null when none was chosen
    QString phone1;
    QString phone2;
    QString mobile1;
    QString mobile2;
    QString address;
    QString email;
    QString website;
    QString fax;
    QString birthday;
};

struct PhoneEntrySave {
    Refusable refusal; // set when nothing was written
    int code = 0;      // the entry's code as saved
};

// The code a new entry is offered: the largest plus one, 1 for an empty book. Throws
// DbError.
int nextPhoneCode(const QSqlDatabase &db);
// Saves the entry in one transaction; Insert takes the next code inside it. Refused
// without a name, without a group, or without any of the two telephones and two
// mobiles (a fax alone is no way to call). Throws DbError.
PhoneEntrySave savePhoneEntry(const QSqlDatabase &db, const PhoneEntry &entry, FormMode mode);
// Deletes the entry, inside the caller's transaction (the guarded delete's). Throws
// DbError.
bool deletePhoneEntry(const QSqlDatabase &db, int code);

// The search panel: each filter that is set narrows the book; texts match anywhere
// in the column, and only telephone 1 and mobile 1 are searched.
struct PhoneSearch {
    std::optional<QString> code;
    std::optional<QString> name;
    std::optional<QVariant> group;
    std::optional<QString> phone;
    std::optional<QString> mobile;
};

struct PhoneBookQuery {
    QString sql;
    SqlParams params;
};
// The book with the group's name, by code, every typed text bound.
PhoneBookQuery phoneBookQuery(const PhoneSearch &search);
