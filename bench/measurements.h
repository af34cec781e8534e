#pragma once

// The benchmark's measurements that run on the year the benchmark built; each prints
// its table and returns the number of its failures.

#include <QStringList>
#include <QtGlobal>

#include <functional>

class QSqlDatabase;
class QString;

// The sales invoice and the cash receipt, each saved through the program's store
// beside two floors: the old one (the same rows through the project's helpers,
// reading the largest number before each row) and the honest one (statements
// prepared once, every value and number supplied by the caller, nothing else).
int benchSavesAgainstFloors(const QSqlDatabase &db, const QString &today);

// The sales invoice through the store beside the same rows sent as the store sends them
// (on PostgreSQL queued and sent with the COMMIT in one round trip).
int benchPipelinedFloor(const QSqlDatabase &db, const QString &today);

// The whole year's sales list as the list form opens it: its first rows on screen,
// its totals, and all of its rows read, each beside the bare statement.
int benchYearList(const QSqlDatabase &db, const QString &firstDay, const QString &lastDay);

// The invoice reports (discounts, additions, settlement, couriers, courier settlement,
// referrer commission) opened for one day and searched for the whole year, each beside
// its bare statements. Adds couriers, their ledger rows and referred customers first.
int benchInvoiceReports(const QSqlDatabase &db, const QString &day, bool postgres);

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
// The one-day and the whole year's food chart as their frame previews them, each
// beside its bare statement plus the drawing of its points; then the menu print of
// every menu item in its eight designs.
int benchCharts(const QSqlDatabase &db, const QString &day, const QString &firstDay,
                const QString &lastDay);

// The stock report (every material, every date), the food sales information and the
// customers-and-orders report for a day and for the year, as their forms search, each
// beside its bare statement; adds the year's materials, menu items and recipes first.
int benchStockReports(const QSqlDatabase &db, int materials, int menuItems,
                      const QString &firstDay, const QString &day, const QString &lastDay);

// The cheque reports searched for a day and for the year, and the daily overview
// shown with a reminder window of ten days and with none, each beside its bare
// statements, over cheques added to the year for them (dates: the year's days).
int benchChequeReports(const QSqlDatabase &db, const QStringList &dates);

// The ledger reports as their forms open them (an account's ledger: its first block, its
// balance box, its grid's first rows; then all of its rows; the customer status of each
// mode), each beside its bare statements.
int benchLedgers(const QSqlDatabase &db, const QString &firstDay, const QString &lastDay,
                 double walkIn, double regular, double cashBox);

// The year's daily sales report saved as a PDF (time, peak memory above its preview's)
// and the year's sales list exported to a workbook (time), each with the longest time
// the program went without handling its events.
int benchOutput(const QString &firstDay, const QString &lastDay);

// What keeps a user waiting on a year, each beside its goal: the longest pause while a
// ledger's grid scrolls to its end, every row of the year's sales list and of two
// ledgers read through the grid against the bare read, the daily overview as the
// program opens it, and one material's stock.
int benchResponsiveness(const QSqlDatabase &db, const QString &firstDay, const QString &lastDay,
                        double walkIn, double cashBox, int material);
