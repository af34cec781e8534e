#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QSqlDatabase;
struct ServerAddress;

// The database's own procedures, as functions of the program. Each throws DbError
// when it fails, with the statement or the tool that failed.
//
// The master-data delete guards (SP_D_Customer, SP_D_Account, ...) are data: each is
// declared by the folder that owns the table it protects and counted through
// deleteGuardCount() (core/db/delete_guards.h). The ledger and price procedures are
// below, since the core's helpers call them.

// A full backup of the open database into the file `path` (which must not exist
// yet): a self-contained SQLite file, or a pg_dump archive on PostgreSQL.
void SP_Auto_Backup(const QSqlDatabase &db, const QString &path);

// Creates the database `newName` as a copy of the open database `current`; the
// copy passes through the file `transferFile` (DBBackUp.Dat beside the program),
// which the caller deletes afterwards. Fails when `newName` exists.
void SP_Create_Year_Mali(const QSqlDatabase &current, const ServerAddress &server,
                         const QString &transferFile, const QString &newName);

// Empties the tables that hold one fiscal year's documents, in one transaction, so
// a copied year's database starts the new year without them.
void SP_Clear_DB(const QSqlDatabase &db);

// The databases of this program on the server ("NarvekRDB", "NarvekRDB1393", ...).
QStringList sp_helpdb(const ServerAddress &server);

// ---- Ledger and invoice prices -----------------------------------------------------
//
// Each does with portable SQL what its callers rely on.
//
// Dates are "YYYY/MM/DD" texts; the empty date "1300/00/00" (or an empty text) at
// either end of a range leaves that end open, and so do "9999/99/99" and "13999/99/99"
// at the upper end (core/date_range.h).

// The balance of an account (code and PartyKind) up to and including a date: the
// sum of its rows as the debit account minus the sum as the credit account.
// Positive means debtor.
double SP_Remain_Amount(const QSqlDatabase &db, double code, const QString &date, int kind);

// The same over the rows dated from `start` to `finish`, both included.
double SP_Remain_Amount_between_dates(const QSqlDatabase &db, double code, const QString &start,
                                      const QString &finish, int kind);

// The unit price of the latest sale line of a food to a party; none when the party
// never bought it. Latest is by invoice date, then invoice number, then line.
std::optional<double> SP_last_cust_Price_forosh(const QSqlDatabase &db, double food, double party);

// The unit price of the latest line of an item in invoices of a kind.
std::optional<double> SP_Last_Price_Factor(const QSqlDatabase &db, qint64 item, int invoiceKind);

// The unit price of the latest purchase line of a raw material from a supplier.
std::optional<double> SP_Last_Price_Buy_Customer(const QSqlDatabase &db, qint64 material,
                                                 double supplier);

// The line number for a new line of the opening-stock invoice (number 1, kind 3).
int SP_Max_recno_fact_mojodi_first(const QSqlDatabase &db);
