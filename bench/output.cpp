// A year on paper and in a spreadsheet: the daily sales report of the whole year saved
// as a PDF (its time, and its peak memory above the preview's), and the year's sales
// list exported to a workbook (its time); for each, the longest the program went without
// handling its events (the wait form's redraws and its cancel).

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/list_query.h"
#include "core/dm.h"
#include "core/report/dataset.h"
#include "core/report/preview.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "reports/rp_Daily_Sale.h"
#include "sales/sale_list_store.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The longest time during a call in which the interface thread handled no events, seen
// by a timer of 10 ms that fires only when they are handled; the call's time in `ms`.
class Silence {
public:
    Silence()
    {
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { mark(); });
    }
    Silence(const Silence &) = delete;
    Silence &operator=(const Silence &) = delete;

    template <typename Call> bool run(Call call)
    {
        m_timer.start();
        m_last = 0;
        m_longest = 0;
        m_tick.start();
        const bool done = call();
        m_tick.stop();
        mark();
        ms = m_timer.nsecsElapsed() / 1e6;
        return done;
    }

    double ms = 0;
    double longestMs() const { return m_longest; }

private:
    void mark()
    {
        const double now = m_timer.nsecsElapsed() / 1e6;
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_tick;
    QElapsedTimer m_timer;
    double m_last = 0;
    double m_longest = 0;
};

void printRow(const QString &name, double value, const QString &unit, const QString &goal,
              bool met)
{
    out() << QStringLiteral("%1 %2 %3  %4%5")
                 .arg(name, -44)
                 .arg(value, 10, 'f', 1)
                 .arg(unit, -4)
                 .arg(goal, -22)
                 .arg(met ? QString() : u"  OVER"_s)
          << Qt::endl;
}

} // namespace

int benchOutput(const QString &firstDay, const QString &lastDay)
{
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3  %4")
                 .arg(u"a year on paper and in a workbook"_s, -44)
                 .arg(u"figure"_s, 10)
                 .arg(QString(), -4)
                 .arg(u"goal"_s)
          << Qt::endl;
    QTemporaryDir folder;
    int failures = 0;

    // The daily sales report of the year, as its print command prepares it.
    Tfr_rp_Daily_Sale form;
    form.ed_az->setDate(firstDay);
    form.ed_ta->setDate(lastDay);
    form.search();
    form.DBGrid1->readAllRows();
    const int reportRows = form.DBGrid1->rowCount();
    resetPeak();
    report::Report print(u"bench"_s);
    print.setLayout(form.frameLayout());
    print.useSettingsRow();
    print.setDataset(u"frxDB_report"_s,
                     std::make_shared<report::ModelDataset>(form.DBGrid1->model()));
    {
        report::ReportPreview preview(print);
        Q_UNUSED(preview);
    }
    const double previewMb = peakMb();
    resetPeak();
    const QString pdf = folder.filePath(u"year.pdf"_s);
    Silence pdfSilence;
    const bool written = pdfSilence.run([&] { return print.exportPdf(pdf); });
    const double pdfMb = peakMb();
    const int pages = print.pageCount();
    out() << u"the year's daily sales report: %1 rows, %2 pages, %3 MB of PDF"_s.arg(reportRows)
                 .arg(pages)
                 .arg(QFileInfo(pdf).size() / 1e6, 0, 'f', 1)
          << Qt::endl;
    printRow(u"PDF written"_s, pdfSilence.ms / 1000, u"s"_s, u"progress and a cancel"_s, written);
    printRow(u"PDF: peak memory above the preview's"_s, pdfMb - previewMb, u"MB"_s, u"<= 50 MB"_s,
             pdfMb - previewMb <= 50);
    printRow(u"PDF: longest without answering"_s, pdfSilence.longestMs(), u"ms"_s, u"<= 100 ms"_s,
             pdfSilence.longestMs() <= 100);
    failures += int(!written) + int(pdfMb - previewMb > 50) + int(pdfSilence.longestMs() > 100);

    // The year's sales list of every cash box and cashier, as the list form exports it.
    ListQuery year;
    year.addRange(u"SFact03"_s, firstDay, lastDay);
    const ListQuery list = saleListQuery(year);
    StripedGrid grid;
    grid.open(Tfr_dm::instance().connection(), list.sql, list.params);
    grid.readAllRows();
    const QString sheet = folder.filePath(u"year.xlsx"_s);
    Silence exportSilence;
    const bool exported =
        exportSilence.run([&] { return ExportSalesInvoicesToExcel(*grid.model(), sheet); });
    out() << u"the year's sales list: %1 rows x 11 columns, %2 MB of workbook"_s
                 .arg(grid.rowCount())
                 .arg(QFileInfo(sheet).size() / 1e6, 0, 'f', 1)
          << Qt::endl;
    printRow(u"workbook written"_s, exportSilence.ms / 1000, u"s"_s, u"progress and a cancel"_s,
             exported);
    printRow(u"workbook: longest without answering"_s, exportSilence.longestMs(), u"ms"_s,
             u"<= 100 ms"_s, exportSilence.longestMs() <= 100);
    failures += int(!exported) + int(exportSilence.longestMs() > 100);
    return failures;
}
