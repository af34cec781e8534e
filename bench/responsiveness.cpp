// What keeps a user waiting on a year's work, each figure beside its goal: the pauses
// while a ledger's rows are read as its grid scrolls, every row of a list or a ledger
// read through the grid (as a print, an export or a sort reads them) against the bare
// read, the daily overview as the program opens it, and one material's stock against
// every material's.

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/query.h"
#include "core/kinds.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "reports/rp_accounting.h"
#include "reports/rp_gardesh_customer.h"
#include "reports/stock_store.h"
#include "sales/sale_list_store.h"
#include "shell/alarm_first.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 5;

// A figure, its goal and whether it meets it; true when it does not.
bool printRow(const QString &name, const QString &figure, const QString &goal, bool met)
{
    out() << QStringLiteral("%1 %2  %3%4")
                 .arg(name, -50)
                 .arg(figure, 24)
                 .arg(goal, -26)
                 .arg(met ? QString() : u"  NOT MET"_s)
          << Qt::endl;
    return !met;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1) + u" ms"_s;
}

bool printPause(const QString &name, double pause)
{
    return printRow(name, ms(pause), u"<= 100 ms"_s, pause <= 100);
}

bool printAgainstBare(const QString &name, const Timing &path, const Timing &bare)
{
    const double ratio = path.ms / bare.ms;
    return printRow(name,
                    u"%1 / %2 = %3x"_s.arg(QString::number(path.ms, 'f', 0),
                                           QString::number(bare.ms, 'f', 0),
                                           QString::number(ratio, 'f', 2)),
                    u"<= 1.50x the bare read"_s, ratio <= 1.5);
}

// A ledger form searched for an account's year and scrolled to its end as a user
// scrolls: the search with its first block shown, then the longest the interface
// waits for one of the blocks the grid asks for, and their number.
struct Pauses {
    double search = 0;
    double longest = 0;
    int steps = 0;
    int rows = 0;
};

Pauses scrolled(LedgerReport &form, double account, const QString &from, const QString &to)
{
    form.receiveChoice(PartyChoice{account});
    form.ed_az->setDate(from);
    form.ed_ta->setDate(to);
    Pauses p;
    QElapsedTimer timer;
    timer.start();
    form.search();
    form.DBGrid1->repaint();
    QCoreApplication::processEvents();
    p.search = timer.nsecsElapsed() / 1e6;
    QAbstractItemModel *model = form.DBGrid1->model();
    while (model->canFetchMore({})) {
        timer.restart();
        model->fetchMore({});
        form.DBGrid1->scrollToBottom();
        form.DBGrid1->repaint();
        QCoreApplication::processEvents();
        p.longest = std::max(p.longest, timer.nsecsElapsed() / 1e6);
        ++p.steps;
    }
    p.rows = model->rowCount();
    return p;
}

// Every row of the ledger, as a print reads it: the search, then the rest of the rows.
Timing readWhole(LedgerReport &form, double account, const QString &from, const QString &to)
{
    form.receiveChoice(PartyChoice{account});
    form.ed_az->setDate(from);
    form.ed_ta->setDate(to);
    return timed(
        [&] {
            form.search();
            form.readRemainingRows();
            return QVariant(form.DBGrid1->model()->rowCount());
        },
        Runs);
}

} // namespace

int benchResponsiveness(const QSqlDatabase &db, const QString &firstDay, const QString &lastDay,
                        double walkIn, double cashBox, int material)
{
    int failures = 0;
    out() << Qt::endl
          << QStringLiteral("%1 %2  %3")
                 .arg(u"a year without a frozen window"_s, -50)
                 .arg(u"measured"_s, 24)
                 .arg(u"goal"_s)
          << Qt::endl;

    const int party = kindCode(PartyKind::Party);
    const int box = kindCode(PartyKind::CashBox);
    {
        Tfr_rp_gardesh_customer ledger;
        ledger.resize(1200, 700);
        ledger.show();
        Tfr_rp_accounting accounting(2);
        accounting.resize(1200, 700);
        accounting.show();

        // The pauses while scrolling; the first search warms the caches.
        for (const auto &[name, form, account] :
             {std::tuple{u"walk-in's ledger, year"_s, static_cast<LedgerReport *>(&ledger),
                         walkIn},
              std::tuple{u"cash box's accounting report, year"_s,
                         static_cast<LedgerReport *>(&accounting), cashBox}}) {
            scrolled(*form, account, firstDay, lastDay);
            const Pauses p = scrolled(*form, account, firstDay, lastDay);
            out() << QStringLiteral("%1 %2")
                         .arg(name + u": first block shown"_s, -50)
                         .arg(ms(p.search), 24)
                  << Qt::endl;
            failures += printPause(
                u"  then the longest of %1 blocks as it scrolls (%2 rows)"_s.arg(p.steps).arg(
                    p.rows),
                p.longest);
        }

        // Every row read through the grid, against the bare read of the same rows.
        const ListQuery list = saleListQuery(saleListConditions(yearSalesList(firstDay, lastDay)));
        StripedGrid grid;
        grid.resize(1200, 700);
        grid.show();
        const Timing listed = timed(
            [&] {
                grid.open(db, list.sql, list.params);
                return QVariant(grid.rowCount());
            },
            Runs);
        const Timing listBare = timed([&] { return bareRead(db, list.sql, list.params); }, Runs);
        failures +=
            printAgainstBare(u"year's sales list, every row (%1) read"_s.arg(listed.value.toInt()),
                             listed, listBare);
        for (const auto &[name, form, kind, account] :
             {std::tuple{u"walk-in's ledger"_s, static_cast<LedgerReport *>(&ledger), party,
                         walkIn},
              std::tuple{u"cash box's accounting report"_s,
                         static_cast<LedgerReport *>(&accounting), box, cashBox}}) {
            const Timing whole = readWhole(*form, account, firstDay, lastDay);
            // The ledger's own statement, every row in one read.
            const ListQuery statement =
                LedgerRows(db, {kind, account, firstDay, lastDay, kind == party, kind == box})
                    .statement({}, 0);
            const Timing bare =
                timed([&] { return bareRead(db, statement.sql, statement.params); }, Runs);
            failures += printAgainstBare(
                u"%1, year, every row (%2) read"_s.arg(name).arg(whole.value.toInt()), whole,
                bare);
        }
    }

    // The daily overview as the program opens it, with and without a reminder window.
    for (const QVariant &days : {QVariant(QMetaType(QMetaType::Int)), QVariant(10)}) {
        sqlExec(db, u"UPDATE BTanzimat SET Tanz15 = :p1"_s, {{"p1", days}});
        Tfr_alarm_first overview;
        const Timing shown = timed(
            [&] {
                overview.show();
                overview.hide();
                return QVariant(overview.DBGrid_cheque_dar->model()->rowCount());
            },
            Runs);
        failures += printRow(days.isNull() ? u"daily overview at start-up, no reminder window"_s
                                           : u"daily overview at start-up, a 10-day window"_s,
                             ms(shown.ms), u"<= 100 ms"_s, shown.ms <= 100);
    }

    // One material's stock reads the lines of the menu items that use it.
    const Timing one = timed(
        [&] {
            fillStockReport(db, {true, material, false, {}});
            return QVariant(1);
        },
        Runs);
    const Timing every = timed(
        [&] {
            fillStockReport(db, {});
            return QVariant(1);
        },
        Runs);
    failures += printRow(u"one material's stock (every material's: %1)"_s.arg(ms(every.ms)),
                         ms(one.ms), u"<= 100 ms, its items' lines"_s, one.ms <= 100);
    return failures;
}
