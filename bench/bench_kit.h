#pragma once

// What every measurement of the benchmark shares: where it prints and how it times.

#include "core/db/query.h"

#include <QTextStream>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

QTextStream &out();

double median(std::vector<double> values);
// The value below which the share p (0..1) of the values lie.
double percentile(std::vector<double> values, double p);

// The median time of a call, in milliseconds, and the value it returned last.
struct Timing {
    double ms = 0;
    QVariant value;
};

// Each call run in turn `runs` times after three warm runs, so that all meet the
// same state of the database and of its caches.
std::vector<Timing> measureAll(const std::vector<std::function<QVariant()>> &calls, int runs);

inline std::pair<Timing, Timing> measure(const std::function<QVariant()> &first,
                                         const std::function<QVariant()> &second, int runs)
{
    const std::vector<Timing> t = measureAll({first, second}, runs);
    return {t.at(0), t.at(1)};
}

// The median time of `call` over `runs` runs after two warm ones, with the objects the
// run before left for deletion freed between runs (a grid frees the rows it showed
// once the new ones are on screen, outside the user's wait).
Timing timed(const std::function<QVariant()> &call, int runs = 10);

// The statement read bare: prepared, its values bound, its rows walked forward once;
// the number of rows. Throws DbError.
QVariant bareRead(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {});

// The process's peak resident memory in MB since the last reset, and the reset.
double peakMb();
void resetPeak();

// An account's ledger rows of both sides in document order, their amounts and keys
// alone, read bare.
std::function<QVariant()> bareLedger(const QSqlDatabase &db, int kind, double code,
                                     const QString &from, const QString &to);

struct SaleListFilter;
// The year's sales list of the busiest cash box, as its list form searches it.
SaleListFilter yearSalesList(const QString &firstDay, const QString &lastDay);
