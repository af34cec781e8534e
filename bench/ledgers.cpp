// The ledger reports as their forms open them: the grid's first block of an account's
// ledger with the balance box, then the rest of the rows; and the customer status of
// each mode. Each beside the bare statements that read the same rows (the ledger's
// amounts and keys alone, without the texts, names and balances the form shows).

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "core/widgets/stripedgrid.h"
#include "reports/ledger_store.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 10;
constexpr int FirstBlock = StripedGrid::firstBlockRows;

StripedGrid::Growth growthOf(const LedgerRows &rows)
{
    return {[&rows](const QSqlRecord &last, int count) { return rows.after(last, count); },
            [&rows] { return rows.rowCount(); }};
}

void printRow(const QString &name, const Timing &path, const Timing &floor, bool checked)
{
    const bool slow = checked && (path.ms >= 100 || path.ms > 2 * floor.ms);
    out() << QStringLiteral("%1 %2 %3 %4%5")
                 .arg(name, -52)
                 .arg(path.ms, 10, 'f', 3)
                 .arg(floor.ms, 10, 'f', 3)
                 .arg(path.ms / floor.ms, 7, 'f', 2)
                 .arg(slow ? u"  OVER 100 ms OR 2x"_s : QString())
          << Qt::endl;
}

} // namespace

// An account's rows of both sides in document order, their amounts and keys alone,
// read bare.
std::function<QVariant()> bareLedger(const QSqlDatabase &db, int kind, double code,
                                     const QString &from, const QString &to)
{
    const auto side = [&](const QString &kindColumn, const QString &codeColumn, int i) {
        const QString n = QString::number(i);
        return u"SELECT * FROM (SELECT Mali01, Mali00, Mali04, Mali05, Mali10 FROM BMali WHERE "_s +
               kindColumn + u" = :k"_s + n + u" AND "_s + codeColumn + u" = :c"_s + n +
               u" AND Mali04 >= :f"_s + n + u" AND Mali04 <= :t"_s + n +
               u" ORDER BY Mali01, Mali00) s"_s + n;
    };
    const QString sql = side(u"Mali23"_s, u"Mali02"_s, 1) + u" UNION ALL "_s +
                        side(u"Mali24"_s, u"Mali03"_s, 2) + u" ORDER BY 1, 2"_s;
    const SqlParams params{{"k1", kind}, {"c1", code}, {"f1", from}, {"t1", to},
                           {"k2", kind}, {"c2", code}, {"f2", from}, {"t2", to}};
    return [=] { return bareRead(db, sql, params); };
}

int benchLedgers(const QSqlDatabase &db, const QString &firstDay, const QString &lastDay,
                 double walkIn, double regular, double cashBox)
{
    StripedGrid grid;
    grid.resize(1200, 700);
    grid.show();
    int failures = 0;

    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4")
                 .arg(u"ledger reports"_s, -52)
                 .arg(u"form ms"_s, 10)
                 .arg(u"bare ms"_s, 10)
                 .arg(u"ratio"_s, 7)
          << Qt::endl;

    struct Ledger {
        QString name;
        LedgerSearch search;
        bool rest; // also time reading all the rows
    };
    const int party = kindCode(PartyKind::Party);
    const int box = kindCode(PartyKind::CashBox);
    const QList<Ledger> ledgers{
        {u"walk-in customer's ledger, year"_s, {party, walkIn, firstDay, lastDay, true}, true},
        {u"regular customer's ledger, day"_s, {party, regular, lastDay, lastDay, true}, false},
        {u"regular customer's ledger, year"_s, {party, regular, firstDay, lastDay, true}, true},
        {u"busiest cash box's accounting report, day"_s,
         {box, cashBox, lastDay, lastDay, false, true},
         false},
        {u"busiest cash box's accounting report, year"_s,
         {box, cashBox, firstDay, lastDay, false, true},
         true},
    };
    for (const Ledger &l : ledgers) {
        // As the form searches: the grid's first block and the balance box.
        const LedgerRows rows(db, l.search);
        // The rows' drawing is timed with the form's own, in the responsiveness table.
        const auto opened = [&] {
            grid.openGrowing(db, growthOf(rows));
            return QVariant(rows.closing());
        };
        // The same first block's statement read bare, and the same sums.
        const ListQuery first = rows.statement({}, FirstBlock);
        const auto bareOpened = [&] {
            bareRead(db, first.sql, first.params);
            return QVariant(rows.closing());
        };
        const auto [path, bare] = measure(opened, bareOpened, Runs);
        printRow(l.name + u": opened"_s, path, bare, true);
        failures += path.ms >= 100 || path.ms > 2 * bare.ms;
        if (!l.rest)
            continue;
        const auto all = [&] {
            grid.openGrowing(db, growthOf(rows));
            return QVariant(grid.rowCount());
        };
        const auto [whole, bareWhole] = measure(
            all, bareLedger(db, l.search.kind, l.search.code, l.search.from, l.search.to),
            Runs);
        printRow(u"  then every row (%1) read"_s.arg(whole.value.toInt()), whole, bareWhole,
                 false);
    }

    // The customer status: every party's balance, grouped once; the bare statement is
    // the grouped balances read.
    for (const auto &[name, from] :
         {std::pair{u"day"_s, lastDay}, std::pair{u"year"_s, firstDay}}) {
        for (CustomerStatus status :
             {CustomerStatus::Debtors, CustomerStatus::Creditors, CustomerStatus::Settled}) {
            const auto opened = [&] {
                const double total = fillCustomerStatus(db, status, from, lastDay);
                grid.open(db,
                          u"SELECT TRep05, TRep09, Cust01, Cust02, Cust04, Cust07, Cust09"
                          " FROM BTempReport LEFT OUTER JOIN BCustomer"
                          " ON BTempReport.TRep09 = BCustomer.Cust01 ORDER BY BCustomer.Cust01"_s);
                grid.repaint();
                return QVariant(total);
            };
            const auto bare = [&] { return QVariant(partyBalances(db, from, lastDay).size()); };
            const auto [path, floor] = measure(opened, bare, Runs);
            printRow(u"customer status %1, %2"_s.arg(int(status)).arg(name), path, floor, true);
            failures += path.ms >= 100 || path.ms > 2 * floor.ms;
        }
    }
    return failures;
}
