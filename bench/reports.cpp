// The reports as a user opens them: the search (grid shown, totals filled) for a day
// and for the whole year, each beside its bare statements read whole, and the print's
// pages laid out with the time and the peak memory they took.

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/errors.h"
#include "core/db/list_query.h"
#include "core/db/query.h"
#include "core/report/dataset.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "reports/rp_Daily_Sale.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

void printRow(const QString &name, double path, double floor, const QString &note)
{
    out() << QStringLiteral("%1 %2 %3 %4%5")
                 .arg(name, -44)
                 .arg(path, 10, 'f', 3)
                 .arg(floor, 10, 'f', 3)
                 .arg(floor > 0 ? path / floor : 0, 7, 'f', 2)
                 .arg(note)
          << Qt::endl;
}

// One report searched over a period: the frame's search against its bare statements,
// then the print laid out. Returns the failures (over the limit or 2 × bare).
int benchPeriod(const QSqlDatabase &db, const QString &name, const QString &from,
                const QString &to, double limitMs)
{
    const ReportDescription d = Tfr_rp_Daily_Sale::describe();
    Tfr_rp_Daily_Sale form;
    form.resize(1200, 700);
    form.ed_az->setDate(from);
    form.ed_ta->setDate(to);
    form.DBGrid1->show();
    const Timing search = timed([&] {
        form.search();
        form.DBGrid1->repaint();
        return QVariant(form.DBGrid1->model()->rowCount());
    });
    ListQuery where;
    where.addPeriod(d.dateColumn, from, to);
    QStringList sums;
    for (const ReportTotal &t : d.totals)
        sums << t.sum;
    const QString totals = u"SELECT "_s + sums.join(u", "_s) + u" "_s + d.totalsFrom + where.sql;
    const Timing bare = timed([&] {
        return QVariant(bareRead(db, d.rows + where.sql, where.params).toInt() +
                        bareRead(db, totals, where.params).toInt());
    });
    const int rows = form.DBGrid1->rowCount();
    const bool slow = search.ms >= limitMs || search.ms > 2 * bare.ms;
    printRow(u"%1 (%2 rows): search"_s.arg(name).arg(rows), search.ms, bare.ms,
             slow ? u"  OVER %1 ms OR 2x"_s.arg(limitMs) : QString());

    // The print's pages, as the preview lays them out.
    resetPeak();
    const double before = peakMb();
    QElapsedTimer timer;
    timer.start();
    report::Report print(u"bench"_s);
    print.setLayout(form.frameLayout());
    print.useSettingsRow();
    form.DBGrid1->readAllRows();
    print.setDataset(u"frxDB_report"_s,
                     std::make_shared<report::ModelDataset>(form.DBGrid1->model()));
    // The preview: the pages counted, the first laid out.
    const int pages = print.pageCount();
    const int firstObjects = int(print.page(0).objects.size());
    const double previewMs = timer.nsecsElapsed() / 1e6;
    const double previewPeak = peakMb() - before;
    printRow(u"%1: preview, %2 pages, peak +%3 MB"_s.arg(name).arg(pages).arg(previewPeak, 0,
                                                                             'f', 1),
             previewMs, 0, firstObjects > 0 ? QString() : u"  EMPTY FIRST PAGE"_s);
    // Every page written to a PDF, a page at a time as the program writes it.
    QTemporaryDir folder;
    resetPeak();
    const double beforeAll = peakMb();
    timer.restart();
    const bool written = print.exportPdf(folder.filePath(u"period.pdf"_s));
    printRow(u"%1: all %2 pages (a PDF), peak +%3 MB"_s.arg(name).arg(pages).arg(
                 peakMb() - beforeAll, 0, 'f', 1),
             timer.nsecsElapsed() / 1e6, 0, written ? QString() : u"  NOT WRITTEN"_s);
    return (slow ? 1 : 0) + (firstObjects > 0 ? 0 : 1) + (written ? 0 : 1);
}

} // namespace

int benchReports(const QSqlDatabase &db, const QString &day, const QString &firstDay,
                 const QString &lastDay)
{
    Q_UNUSED(db);
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4")
                 .arg(u"the daily sales report"_s, -44)
                 .arg(u"form ms"_s, 10)
                 .arg(u"bare ms"_s, 10)
                 .arg(u"ratio"_s, 7)
          << Qt::endl;
    int failures = benchPeriod(db, u"one day"_s, day, day, 100);
    failures += benchPeriod(db, u"the year"_s, firstDay, lastDay, 1000);
    return failures;
}
