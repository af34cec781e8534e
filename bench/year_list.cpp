// The whole year's sales list of the busiest cash box, as the list form opens or
// searches it again: its first rows on screen, then its totals, and all of its rows.

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/widgets/stripedgrid.h"
#include "sales/sale_list_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

void printRow(const QString &name, const Timing &path, const Timing &floor, const QString &note)
{
    // The ratio is path over floor, so 30 ms against a floor of 20 ms prints 1.50. The widths 44,
    // 10, 10 and 7 are repeated in the header line of benchYearList and have to change together
    // with it.
    out() << QStringLiteral("%1 %2 %3 %4%5")
                 .arg(name, -44)
                 .arg(path.ms, 10, 'f', 3)
                 .arg(floor.ms, 10, 'f', 3)
                 .arg(path.ms / floor.ms, 7, 'f', 2)
                 .arg(note)
          << Qt::endl;
}

} // namespace

SaleListFilter yearSalesList(const QString &firstDay, const QString &lastDay)
{
    SaleListFilter filter;
    filter.cashBox = 1;
    filter.cashier = 101; // the bench's cashier of cash box 1
    filter.dateFrom = firstDay;
    filter.dateTo = lastDay;
    return filter;
}

int benchYearList(const QSqlDatabase &db, const QString &firstDay, const QString &lastDay)
{
    const SaleListFilter filter = yearSalesList(firstDay, lastDay);
    const ListQuery list = saleListQuery(saleListConditions(filter));
    // The untimed count from the bare read is the yardstick for the grid's own row count further
    // down.
    const int rows = bareRead(db, list.sql, list.params).toInt();

    // repaint() does nothing on a hidden widget, so the grid has to be shown before firstRows is
    // timed.
    StripedGrid grid;
    grid.resize(1200, 700);
    grid.show();
    // As the list form searches: the rows are drawn first, the totals summed after.
    const auto firstRows = [&] {
        grid.open(db, list.sql, list.params);
        // Unlike update(), this paints before returning, so the drawing falls inside the measured
        // time.
        grid.repaint();
        return QVariant(grid.model()->rowCount());
    };
    const auto allRows = [&] {
        grid.open(db, list.sql, list.params);
        return QVariant(grid.rowCount());
    };
    // The floor for the first rows reads one grid block only. The limit is appended as text, so
    // the parameters stay those of the full list.
    const ListQuery first{list.sql + u" LIMIT "_s + QString::number(StripedGrid::firstBlockRows),
                          list.params};
    const auto totalsOnly = [&] { return saleListTotals(db, saleListConditions(filter)).total; };
    const Timing shown = timed(firstRows);
    const Timing totals = timed(totalsOnly);
    const Timing bareFirst = timed([&] { return bareRead(db, first.sql, first.params); });
    const Timing whole = timed(allRows);
    const Timing bareWhole = timed([&] { return bareRead(db, list.sql, list.params); });

    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4")
                 .arg(u"the year's sales list (%1 rows)"_s.arg(rows), -44)
                 .arg(u"grid ms"_s, 10)
                 .arg(u"bare ms"_s, 10)
                 .arg(u"ratio"_s, 7)
          << Qt::endl;
    // The limit itself counts as slow: 99.9 ms passes, 100.0 ms does not.
    const bool slow = shown.ms >= 100;
    printRow(u"first rows on screen"_s, shown, bareFirst, slow ? u"  OVER 100 ms"_s : QString());
    // The totals have no separate floor, so they are set against themselves.
    printRow(u"then the totals (one aggregate, same conditions)"_s, totals, totals, QString());
    const bool complete = whole.value.toInt() == rows;
    printRow(u"all rows read"_s, whole, bareWhole,
             complete ? QString() : u"  %1 ROWS READ"_s.arg(whole.value.toInt()));
    // The result counts the failed checks: 0 when both hold, 2 when the list is slow and
    // incomplete.
    return (slow ? 1 : 0) + (complete ? 0 : 1);
}
