#pragma once

#include <QtGlobal>

#include <optional>

class QSqlDatabase;

// The database's procedures over the invoices (BSarFact, BDetailFact), as functions
// of the program; each throws DbError when it fails.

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
