#pragma once

#include <QtGlobal>

#include <optional>

class QSqlDatabase;
class QString;

// The database's procedures of the ledger and the invoice prices, each doing with
// portable SQL what its callers rely on. They throw DbError when a statement fails.
//
// Dates are "YYYY/MM/DD" texts; the empty date "1300/00/00" (or an empty text) at
// either end of a range leaves that end open.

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
