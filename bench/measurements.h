#pragma once

// The benchmark's measurements that run on the year the benchmark built; each prints
// its table and returns the number of its failures.

#include <QtGlobal>

#include <functional>

class QSqlDatabase;
class QString;

// The sales invoice and the cash receipt, each saved through the program's store
// beside two floors: the old one (the same rows through the project's helpers,
// reading the largest number before each row) and the honest one (statements
// prepared once, every value and number supplied by the caller, nothing else).
int benchSavesAgainstFloors(const QSqlDatabase &db, const QString &today);

// The whole year's sales list as the list form opens it: its first rows on screen,
// its totals, and all of its rows read, each beside the bare statement.
int benchYearList(const QSqlDatabase &db, const QString &firstDay, const QString &lastDay);

// A sales invoice of five lines with its postings saved through the program's store,
// as a cashier's station saves one: the user's lines are written once, each call
// saves a new invoice and returns its number.
std::function<qint64()> storeInvoiceSaver(const QSqlDatabase &db, const QString &date, int user);

// A cash receipt as a station saves one; returns its ledger number.
double saveCashReceipt(const QSqlDatabase &db, const QString &date);

// The daily sales report searched for a day and for the year, each beside its bare
// statements, and its print laid out with the time and peak memory it took.
int benchReports(const QSqlDatabase &db, const QString &day, const QString &firstDay,
                 const QString &lastDay);

// The ledger reports as their forms open them (an account's ledger: its first block, its
// balance box, its grid's first rows; then all of its rows; the customer status of each
// mode), each beside its bare statements.
int benchLedgers(const QSqlDatabase &db, const QString &firstDay, const QString &lastDay,
                 double walkIn, double regular, double cashBox);
