#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Fiscal years. Every year has a database of its own on the same server, and every
// year's database lists all years in BYear, with the one the start-up opens marked
// as the default. Runs on Tfr_dm's connection (the current year's database) and the
// server it is on, with no transaction of the caller open; writes no audit row.

// The largest year listed plus one; 1 when none is. Throws DbError.
int ProposeNextYear();

// The description a year is saved with: the typed one, or "سال مالي " and the year.
QString yearDescription(int year, const QString &typed);

// Whether the current database lists the year. Throws DbError.
bool yearListed(int year);

// The database a year's data lives in: "NarvekRDB" for 1391; the database of the
// year's own name when the server has it; otherwise "NarvekRDB" for the year the base
// database was made in (listed, without a database of its own, as the start-up
// does); otherwise empty: the year has no database, and a listed year whose
// database is gone is never shown over another year's data.
// `error` receives why the server could not be asked (the answer is then the
// year's own name).
QString yearDatabaseOf(int year, QString *error = nullptr);

// Edits a listed year's description in one transaction. The default flag stays as
// it is. Throws DbError.
void saveYearDescription(int year, const QString &description);

struct YearCreation {
    enum Outcome { Created, DatabaseExists, Failed };
    Outcome outcome = Failed;
    QString database; // the new year's database
    QString error;    // Failed: why
    // Failed on a database that was there before the call (whole, listing the year
    // itself): it is left as it was, with its documents; otherwise nothing is left
    // behind.
    bool kept = false;
    // The other years' databases that could not take the new year's row, each as
    // "name: reason".
    QStringList copyFailures;
};

// Adds a year: its database is made as a copy of the current one and cleared of the
// year's documents (SP_Create_Year_Mali, SP_Clear_DB), the year is listed in it and
// in the current database, then in every other year's database that lacks it. The
// clearing and the listing in the new database happen before it takes its name, so
// a database of the year's name is a whole one. A database of the new year's name
// that is already there is never touched: the year is refused (DatabaseExists),
// unless it lists the year itself (made whole by a creation that stopped before the
// year was listed here), when only the listing is finished. When the database or the
// current year's row cannot be made, what this call made is removed again, so the
// list and the databases agree; a database that was there before is never removed
// (Failed with `kept`).
// `progress` hears the share done, 0 to 100.
YearCreation CreateYear(int year, const QString &description,
                        const std::function<void(int)> &progress = {});

struct DefaultYearChange {
    bool found = false;   // the year's database could be opened
    QStringList failures; // the years' databases not updated, each as "name: reason"
};

// Makes the year the default in every listed year's database (and the current
// one): Year03 is 1 on that year only, set in one transaction per database. Nothing
// changes when the year's own database cannot be opened (found false).
DefaultYearChange SetDefaultYear(int year);

// The user's code and type in another year's database, looked up by his login name;
// false when that database lists no such user. Throws DbError.
bool findUserIn(const QString &database, const QString &loginName, int *code, int *type);
