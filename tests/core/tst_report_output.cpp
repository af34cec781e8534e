/*
 * Drives report layouts from definition to finished output and checks what comes out: laid-out
 * pages, PDFs, print jobs, preview commands and designer edits. Helpers build a slip or a
 * many-page list, a Report takes the layout and its data, and the PDF it writes is read back as
 * words and page sizes. Dialogs, file choosers and printers are played by a ScriptedDesktop, so an
 * answer has to be queued before the command that asks for it. The tests share a temporary folder
 * that doubles as the program folder, a test database and a fixed clock, set up before the first
 * one runs.
 */
#include "core/clock.h"
#include "core/dm.h"
#include "core/look.h"
#include "core/paths.h"
#include "core/report/dataset.h"
#include "core/report/designer.h"
#include "core/report/layout.h"
#include "core/report/poslayouts.h"
#include "core/report/preview.h"
#include "core/report/report.h"
#include "core/wait.h"
#include "scripted_desktop.h"
#include "test_database.h"
#include "tst_report_pdf.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace report;
using namespace Qt::StringLiterals;

namespace {

// Two words: the designer tests split it and look for the last one in the PDF, to prove that a
// replaced or deleted header is no longer printed.
const QString kHeader = QStringLiteral("رستوران نمونه");

// A small slip: a header with the business name and the invoice number.
Layout slip()
{
    Layout l;
    l.title = QStringLiteral("slip");
    // The 80 mm roll less 4 mm on each side leaves 72 mm, and both objects end at 2 + 68 = 70 mm,
    // so neither reaches past the printable width.
    l.page.size = PaperSize::Roll;
    l.page.rollWidth = 80;
    l.page.marginLeft = l.page.marginRight = 4;
    Band header;
    header.kind = BandKind::ReportTitle;
    header.height = 20;
    Object name;
    name.name = QStringLiteral("Memo_business");
    name.rect = QRectF(2, 2, 68, 8);
    name.text = kHeader;
    Object number;
    number.name = QStringLiteral("Memo_number");
    number.rect = QRectF(2, 11, 68, 7);
    number.text = QStringLiteral("N-[Line]");
    // The order matters: tests reach the business name as objects[0] and the number as objects[1]
    // of bands[0].
    header.objects = {name, number};
    l.bands = {header};
    return l;
}

// Gives an empty array both for an empty file and for one that cannot be opened, so two unreadable
// files compare as equal; shippedPosLayouts therefore checks for emptiness first.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A list of many pages as a year's report prints it: a page mark "[Page] / [TotalPages]"
// in each page's header, one band per row (a long Persian name and an amount past 10^12
// rials), and the sum of every amount in the summary.
Layout longList()
{
    Layout l;
    l.title = QStringLiteral("year");
    Band header{BandKind::PageHeader, 10, {}, {}};
    header.objects << textObject(QStringLiteral("Memo_page"), {0, 0, 60, 8},
                                 QStringLiteral("صفحه [Page] / [TotalPages]"));
    Band rows{BandKind::MasterData, 7, QStringLiteral("frxDB_report"), {}};
    // The columns run from right to left: line number at 150 to 190, name at 60 to 150, amount at
    // 0 to 60, edge to edge without overlap.
    rows.objects << textObject(QStringLiteral("Memo_line"), {150, 0, 40, 7},
                               QStringLiteral("[Line]"))
                 << textObject(QStringLiteral("Memo_name"), {60, 0, 90, 7},
                               QStringLiteral("[frxDB_report.name]"))
                 << asAmount(textObject(QStringLiteral("Memo_amount"), {0, 0, 60, 7},
                                        QStringLiteral("[frxDB_report.amount]")));
    Band summary{BandKind::Summary, 8, {}, {}};
    summary.objects << asAmount(textObject(QStringLiteral("Memo_sum"), {0, 0, 80, 8},
                                           QStringLiteral("[Sum(frxDB_report.amount)]")));
    l.bands << header << rows << summary;
    return l;
}

// Row i gets a name ending in i and the amount 10^12 + i, so the total is rows × 10^12 + rows ×
// (rows + 1) / 2. The model owns the items appended to it.
void fillLongList(QStandardItemModel &items, int rows)
{
    items.setColumnCount(2);
    items.setHorizontalHeaderLabels({QStringLiteral("name"), QStringLiteral("amount")});
    // Format 'f' with no decimals writes the amount out in full, 1000000000001 for the first row;
    // the default format of QString::number would shorten it to 1e+12.
    for (int i = 1; i <= rows; ++i)
        items.appendRow(
            {new QStandardItem(QStringLiteral("رستوران و کترينگ بزرگ شماره %1").arg(i)),
             new QStandardItem(QString::number(1'000'000'000'000.0 + i, 'f', 0))});
}

// The words of one laid-out page, as pdftotext gives them back.
QStringList pageWords(const RenderedPage &page)
{
    // Words are cut at spaces only, so a mark stuck to a word stays with it. Callers look each
    // word up in the PDF's list and do not compare the order.
    QStringList words;
    for (const PlacedObject &o : page.objects)
        words << o.object.text.split(u' ', Qt::SkipEmptyParts);
    return words;
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs the private slots as tests, apart from the reserved ones: initTestCase and
// cleanupTestCase run once around them all, init before each test and each data row, and a slot
// ending in _data fills the table for the test of the same name. A QVERIFY or QCOMPARE that fails
// returns from its slot, so the steps after it are skipped.
class tst_report_output : public QObject {
    Q_OBJECT

private:
    // Holds the Reports folder and the PDFs, which go under a different file name in each test.
    // Declared before m_db, so it is destroyed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        pdf::keepWhenAsked(m_dir);
        // The data module's connection, with the error log and the settings row.
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
        // From here on the layout paths resolve below the temporary folder, so a test that
        // rewrites ReportPos3.nrp leaves the shipped one alone.
        SetProgramFolder(m_dir.path());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Reports")));
        // 17 December 2026 is 26 Azar 1405 in the Persian calendar. settingsRowAndTheErrorLog
        // expects its log row dated 1405/09/26, so the two dates have to change together.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 5))));
    }

    void cleanupTestCase()
    {
        m_db.reset();
        SetProgramFolder(QString());
    }

    // A page laid out alone is the same page as in the whole run: its rows, its line
    // numbers, its page marks and the summary's sum over every row.
    void onePageAtATime()
    {
        QStandardItemModel items(0, 1);
        items.setHorizontalHeaderLabels({QStringLiteral("amount")});
        // Amounts 1 to 200 add up to 200 × 201 / 2 = 20100, the figure looked for on the last
        // page; the rows of one page alone add up to less.
        for (int i = 1; i <= 200; ++i)
            items.appendRow(new QStandardItem(QString::number(i)));
        Layout l;
        Band header{BandKind::PageHeader, 10, {}, {}};
        header.objects << textObject(QStringLiteral("Memo_page"), {0, 0, 60, 8},
                                     QStringLiteral("[Page] / [TotalPages]"));
        Band rows{BandKind::MasterData, 7, QStringLiteral("frxDB_report"), {}};
        rows.objects << textObject(QStringLiteral("Memo_line"), {0, 0, 20, 7},
                                   QStringLiteral("[Line]: [frxDB_report.amount]"));
        Band summary{BandKind::Summary, 8, {}, {}};
        summary.objects << textObject(QStringLiteral("Memo_sum"), {0, 0, 60, 8},
                                      QStringLiteral("[Sum(frxDB_report.amount)]"));
        l.bands << header << rows << summary;
        Report r;
        r.setLayout(l);
        r.setModel(QStringLiteral("frxDB_report"), &items);
        const QList<RenderedPage> all = r.pages();
        // More than three pages are needed so that pages in the middle, with neither the first row
        // nor the summary, are compared too.
        QVERIFY(all.size() > 3);
        QCOMPARE(r.pageCount(), all.size());
        // Reduces a page to each object's text and its vertical position, so a row that keeps its
        // words but moves down still fails the comparison.
        const auto texts = [](const RenderedPage &page) {
            QStringList t;
            for (const PlacedObject &o : page.objects)
                t << o.object.text + QLatin1Char('@') + QString::number(o.rect.y());
            return t;
        };
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(texts(r.page(i)), texts(all.at(i)));
        QVERIFY(texts(r.page(int(all.size()) - 1)).join(u' ').contains(QStringLiteral("20100")));
        // Pages count from 0 here, so this asks for one past the last, which must give a page
        // without objects.
        QVERIFY(r.page(int(all.size())).objects.isEmpty());
    }

    // A PDF of many pages is written a page at a time and holds the same pages as the
    // report laid out at once: their number, and the text of the first and the last.
    void longPdfSameAsItsPages()
    {
        QStandardItemModel items;
        fillLongList(items, 1500);
        Report r;
        r.setLayout(longList());
        r.setModel(QStringLiteral("frxDB_report"), &items);
        const QList<RenderedPage> all = r.pages();
        QVERIFY(all.size() > 30);
        const QString out = m_dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(r.exportPdf(out));
        QVERIFY(!r.cancelled());
        QCOMPARE(pdf::pages(out), all.size());
        // pdf::words counts pages from 1 and the list from 0, hence page - 1.
        for (int page : {1, int(all.size())}) {
            const QStringList read = pdf::words(out, page);
            for (const QString &word : pageWords(all.at(page - 1)))
                QVERIFY2(read.contains(word),
                         qPrintable(QStringLiteral("page %1: %2").arg(page).arg(word)));
        }
        // The first page already shows the total, so the number of pages has to be known before
        // page 1 is written, although the pages go out one at a time.
        const QString total = QString::number(all.size());
        QVERIFY(pdf::words(out, 1).contains(total));
        // 1500 × 10^12 + (1 + 2 + ... + 1500) rials.
        QVERIFY(
            pdf::words(out, int(all.size())).contains(QStringLiteral("1,500,000,001,125,750")));
    }

    // While the pages are written the wait form counts them, page by page up to all of
    // them, with its cancel; a page or a slip shows no wait form at all.
    void pdfProgress_data()
    {
        // rows sizes the list, and counted says whether the wait form is expected to show and
        // count its pages.
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("counted");
        QTest::newRow("a list of many pages") << 400 << true;
        QTest::newRow("one page") << 5 << false;
    }

    void pdfProgress()
    {
        QFETCH(int, rows);
        QFETCH(bool, counted);
        QStandardItemModel items;
        fillLongList(items, rows);
        Report r;
        r.setLayout(longList());
        r.setModel(QStringLiteral("frxDB_report"), &items);
        const int pages = r.pageCount();
        Tfrm_wait *form = frm_wait();
        QList<int> seen;
        QStringList shown;
        bool withCancel = true;
        // Runs on each change of the bar while exportPdf works and skips changes made while the
        // form is hidden. The lambda holds references to the locals above, so it is disconnected
        // before they go out of scope.
        auto watch = connect(form->bar, &QProgressBar::valueChanged, this, [&](int value) {
            if (!form->isVisible())
                return;
            seen << value;
            shown << form->bar->text();
            // Once false it stays false, so a single step shown without a visible cancel button or
            // a modal form fails the test.
            withCancel = withCancel && form->btn_cancel->isVisible() && form->isModal();
        });
        QVERIFY(r.exportPdf(m_dir.filePath(QStringLiteral("progress.pdf"))));
        disconnect(watch);
        QVERIFY(!form->isVisible());
        if (!counted) {
            QCOMPARE(pages, 1);
            QVERIFY(seen.isEmpty());
            return;
        }
        QVERIFY(withCancel);
        QCOMPARE(seen.first(), 1);
        QCOMPARE(seen.last(), pages);
        // less_equal makes the check strict: is_sorted fails when a value is less than or equal to
        // the one before it, so 1, 2, 3 passes and 1, 2, 2 does not.
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend(), std::less_equal<int>()));
        QCOMPARE(shown.first(), QStringLiteral("صفحه 1 از %1").arg(pages));
        // One arg() fills both %1 marks, so the last text reads as the last page out of that same
        // total.
        QCOMPARE(shown.last(), QStringLiteral("صفحه %1 از %1").arg(pages));
    }

    // A PDF or a print cancelled from the wait form: no file under the chosen name and no
    // scratch file beside it (an older file of that name stays as it was), and from the
    // preview no message; a print drops its job and says nothing about the printer.
    void cancelledPdfAndPrint_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("new file") << false;
        QTest::newRow("older file of that name") << true;
    }

    void cancelledPdfAndPrint()
    {
        QFETCH(bool, oldFile);
        ScriptedDesktop &desktop = ScriptedDesktop::install();
        // A folder of its own, so that its listing holds nothing but the chosen file and what the
        // export leaves there.
        QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("year.pdf"));
        if (oldFile)
            QVERIFY(writeAll(out, "the previous PDF"));
        QStandardItemModel items;
        fillLongList(items, 400);
        Report r;
        r.setLayout(longList());
        r.setModel(QStringLiteral("frxDB_report"), &items);
        // Zero means not yet cancelled. The click waits for a bar value of at least 2, so the work
        // is under way, and the value stored then keeps later signals from clicking again.
        int stoppedAt = 0;
        auto watch = connect(frm_wait()->bar, &QProgressBar::valueChanged, this, [&](int value) {
            if (frm_wait()->isVisible() && value >= 2 && !stoppedAt) {
                stoppedAt = value;
                QTest::mouseClick(frm_wait()->btn_cancel, Qt::LeftButton);
            }
        });
        ReportPreview preview(r);
        desktop.answerPath(out);
        QVERIFY(!preview.savePdf());
        QVERIFY(r.cancelled());
        QVERIFY(stoppedAt > 0);
        // Hidden files are listed as well, so a scratch file whose name starts with a dot would
        // show.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 oldFile ? QStringList{QStringLiteral("year.pdf")} : QStringList());
        if (oldFile)
            QCOMPARE(readAll(out), QByteArray("the previous PDF"));

        // Back to zero so that the same watcher clicks cancel once more, now for the print.
        stoppedAt = 0;
        desktop.setPrintFolder(folder.path());
        QVERIFY(!preview.printPages());
        QVERIFY(r.cancelled());
        // The cancelled print is still recorded as a job, which is why the complete one further
        // down is job2.pdf.
        QCOMPARE(desktop.printed.size(), 1);
        disconnect(watch);
        // The one thing shown was savePdf's file chooser; a message about either cancellation
        // would make a second entry.
        QVERIFY(desktop.shown.size() == 1 && desktop.shown.first().kind == QStringLiteral("save"));
        QVERIFY(!frm_wait()->isVisible());

        // Printed to its end, the job's pages are the report's.
        QVERIFY(preview.printPages());
        QVERIFY(!r.cancelled());
        QCOMPARE(pdf::pages(folder.filePath(QStringLiteral("job2.pdf"))), r.pageCount());
    }

    void settingsRowAndTheErrorLog()
    {
        ScriptedDesktop &desktop = ScriptedDesktop::install();
        QSqlQuery q(Tfr_dm::instance().connection());
        // Both tables are emptied so that the log rows read below are this test's alone and the
        // first useSettingsRow finds no row.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM BLog")));
        QVERIFY(q.exec(QStringLiteral("DELETE FROM BTanzimat")));
        Report r(QStringLiteral("fr_factor_forosh"));
        Layout l = slip();
        // The field is spelled TANZ02 here and Tanz02 in the table; the PDF check at the end
        // passes only if the two are matched whatever their case.
        l.bands[0].objects[0].text = QStringLiteral("[frxDB_Tanzimat.TANZ02]");
        r.setLayout(l);
        // No settings row yet: told once, the print goes on.
        QVERIFY(!r.useSettingsRow());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO BTanzimat (Tanz02, Tanz23)"
                                      " VALUES ('کافه نارون', 'پايان')")));
        QVERIFY(r.useSettingsRow());
        // The slip has no object called Memo_cashier, so the text is refused and a second log row
        // is written.
        QVERIFY(!r.setText(QStringLiteral("Memo_cashier"), QStringLiteral("x")));

        // The first row comes from the absent settings row and carries the report's name, the
        // second names the object that was not found. A third would mean that the successful
        // useSettingsRow had logged something.
        QVERIFY(q.exec(QStringLiteral("SELECT FormName, Description, RegisterDate FROM BLog"
                                      " ORDER BY LogID")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("fr_factor_forosh"));
        QVERIFY(q.next());
        QVERIFY(q.value(1).toString().contains(QStringLiteral("Memo_cashier")));
        QCOMPARE(q.value(2).toString(), QStringLiteral("1405/09/26"));
        QVERIFY(!q.next());
        QCOMPARE(desktop.takeMessages(),
                 QStringList(2, QStringLiteral("در برنامه خطايي رخ داده است")));

        const QString out = m_dir.filePath(QStringLiteral("settings.pdf"));
        QVERIFY(r.exportPdf(out));
        QVERIFY(pdf::words(out).contains(QStringLiteral("نارون")));
    }

    // Gives each test and each data row its own scripted desktop, so answers queued or messages
    // left by one do not reach the next. Tests that script it install again to get the reference.
    void init() { ScriptedDesktop::install(); }

    // The paths follow from the program folder set in initTestCase. A factory copy lies in the
    // same folder and differs by the ending Default before the extension.
    void posLayoutPathsBesideTheProgram()
    {
        QCOMPARE(posLayoutPath(QStringLiteral("ReportPos1")),
                 m_dir.filePath(QStringLiteral("Reports/ReportPos1.nrp")));
        QCOMPARE(posDefaultLayoutPath(QStringLiteral("ReportPos2")),
                 m_dir.filePath(QStringLiteral("Reports/ReportPos2Default.nrp")));
    }

    void restoreFromTheFactoryCopy_data()
    {
        // The two flags say which files exist before the restore. hasDefault alone decides the
        // outcome: without a factory copy there is nothing to restore from, while a deleted
        // working layout is simply written anew.
        QTest::addColumn<bool>("hasDefault");
        QTest::addColumn<bool>("hasLayout");
        QTest::newRow("redesigned layout") << true << true;
        QTest::newRow("layout deleted") << true << false;
        QTest::newRow("factory copy missing") << false << true;
    }

    void restoreFromTheFactoryCopy()
    {
        QFETCH(bool, hasDefault);
        QFETCH(bool, hasLayout);
        // The first letter of the data row's tag completes the name, giving ReportPosr, ReportPosl
        // or ReportPosf, so the tags must begin with different letters to keep the rows on files
        // of their own.
        const QString name = QStringLiteral("ReportPos%1").arg(QTest::currentDataTag()[0]);
        QFile::remove(posLayoutPath(name));
        QFile::remove(posDefaultLayoutPath(name));
        const QByteArray factory = slip().toBytes();
        Layout changed = slip();
        changed.bands[0].objects[0].text = QStringLiteral("changed");
        const QByteArray redesigned = changed.toBytes();
        if (hasDefault)
            QVERIFY(writeAll(posDefaultLayoutPath(name), factory));
        if (hasLayout)
            QVERIFY(writeAll(posLayoutPath(name), redesigned));

        QString error;
        const bool restored = restorePosLayout(name, &error);
        QCOMPARE(restored, hasDefault);
        if (hasDefault) {
            // The working file takes the factory bytes and the factory copy must still be there
            // unchanged, so that the layout can be restored again: a copy, not a move.
            QCOMPARE(readAll(posLayoutPath(name)), factory);
            QCOMPARE(readAll(posDefaultLayoutPath(name)), factory);
        } else {
            // The failure is told and the working layout stays as it was.
            QVERIFY(error.contains(QStringLiteral("Default")));
            QCOMPARE(readAll(posLayoutPath(name)), redesigned);
        }
    }

    // The slips shipped beside the program: each has its factory copy, every
    // object the sales form fills, and prints its lines from its dataset.
    void shippedPosLayouts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("objects");
        QTest::addColumn<QString>("lines");
        // These nine objects are filled on all three slips; the bill adds six more and the copy
        // one.
        const QStringList common{
            QStringLiteral("Memo_number"),      QStringLiteral("Memo_date"),
            QStringLiteral("Memo_Name"),        QStringLiteral("Memo_miz"),
            QStringLiteral("Memo_CustAddress"), QStringLiteral("Memo_CustTel"),
            QStringLiteral("Memo_CustMobile"),  QStringLiteral("Memo_FactDescription"),
            QStringLiteral("Memo_KindSend")};
        QTest::newRow("bill") << QStringLiteral("ReportPos1")
                              << common + QStringList{QStringLiteral("Memo_tedad"),
                                                      QStringLiteral("Memo_kol"),
                                                      QStringLiteral("Memo_pardakhti"),
                                                      QStringLiteral("Memo_takhfif"),
                                                      QStringLiteral("Memo_horof"),
                                                      QStringLiteral("Memo_cashier")}
                              << QStringLiteral("frxDB_temp");
        // This slip reads its lines from a dataset of another name, so the test registers its
        // model under the name given in the last column.
        QTest::newRow("kitchen ticket")
            << QStringLiteral("ReportPos2") << common << QStringLiteral("qry_temp_print");
        QTest::newRow("copy") << QStringLiteral("ReportPos3")
                              << common + QStringList{QStringLiteral("Memo_tedad")}
                              << QStringLiteral("frxDB_temp");
    }

    void shippedPosLayouts()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, objects);
        QFETCH(QString, lines);
        // Found relative to the test program and not through the program folder, which here is the
        // temporary one.
        const QString shipped =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Reports/");
        const QByteArray layout = readAll(shipped + name + QStringLiteral(".nrp"));
        // Has to come before the comparison, since two files that cannot be read would both give
        // empty bytes and pass as equal.
        QVERIFY(!layout.isEmpty());
        QCOMPARE(readAll(shipped + name + QStringLiteral("Default.nrp")), layout);

        Report r(QStringLiteral("fr_factor_forosh"));
        QVERIFY(r.load(shipped + name + QStringLiteral(".nrp")));
        QStandardItemModel items(0, 4);
        items.setHorizontalHeaderLabels({QStringLiteral("DTFact10"), QStringLiteral("DTFact07"),
                                         QStringLiteral("DTFact09"),
                                         QStringLiteral("Price_Total")});
        items.appendRow({new QStandardItem(QStringLiteral("کباب")), new QStandardItem(u"2"_s),
                         new QStandardItem(u"125000"_s), new QStandardItem(u"250000"_s)});
        items.appendRow({new QStandardItem(QStringLiteral("دوغ")), new QStandardItem(u"3"_s),
                         new QStandardItem(u"20000"_s), new QStandardItem(u"60000"_s)});
        r.setModel(lines, &items);
        r.setDataset(QStringLiteral("frxDB_Tanzimat"),
                     std::make_shared<RowDataset>(
                         QVariantMap{{QStringLiteral("Tanz02"), QStringLiteral("کافه نارون")},
                                     {QStringLiteral("Tanz22"), QByteArray()},
                                     {QStringLiteral("Tanz46"), QStringLiteral("NOTE46")},
                                     {QStringLiteral("Tanz47"), QStringLiteral("NOTE47")}}));
        r.setDataset(QStringLiteral("frxDB_sar_fact"),
                     std::make_shared<RowDataset>(
                         QVariantMap{{QStringLiteral("SFact09"), QStringLiteral("12:30")}}));
        // Each object gets its own mark, closed by a second V so that V1V cannot be found inside
        // V10V. A false from setText points to an object the shipped layout lacks.
        for (qsizetype i = 0; i < objects.size(); ++i)
            QVERIFY2(r.setText(objects.at(i), QStringLiteral("V%1V").arg(i)),
                     qPrintable(objects.at(i)));
        const QString out = m_dir.filePath(name + QStringLiteral(".pdf"));
        QVERIFY(r.exportPdf(out));
        const QString text = pdf::text(out);
        for (qsizetype i = 0; i < objects.size(); ++i)
            QVERIFY2(text.contains(QStringLiteral("V%1V").arg(i)), qPrintable(objects.at(i)));
        for (const QString &w :
             {QStringLiteral("کباب"), QStringLiteral("دوغ"), QStringLiteral("نارون"),
              QStringLiteral("NOTE46"), QStringLiteral("NOTE47")})
            QVERIFY2(text.contains(w), qPrintable(w + u" in "_s + text));
        // Only the bill shows prices.
        QCOMPARE(text.contains(QStringLiteral("125,000")), name == QLatin1String("ReportPos1"));
        // No logo chosen is no fault.
        QVERIFY2(r.problems().isEmpty(), qPrintable(r.problems().join(u'\n')));
        // 80 mm are 80 × 72 / 25.4 = 226.77 points, 227 once rounded.
        QCOMPARE(pdf::pageSize(out).width(), std::round(80 * 72 / 25.4));
    }

    void designerChangeSavedToTheFileAndPrinted()
    {
        const QString path = posLayoutPath(QStringLiteral("ReportPos3"));
        QString error;
        QVERIFY(slip().save(path, &error));
        {
            // Report and designer live in this block only. Both are gone when the layout is loaded
            // again, so what is read back must have come from the file.
            Report r(QStringLiteral("fr_test"));
            QVERIFY(r.load(path));
            ReportDesigner d(r);
            // The object is called Memo_business; selecting it by a name in lower case has to work
            // too.
            QVERIFY(d.selectObject(QStringLiteral("memo_business")));
            child<QPlainTextEdit>(d, QStringLiteral("ed_text"))
                ->setPlainText(QStringLiteral("کافه نارون"));
            child<QCheckBox>(d, QStringLiteral("chb_bold"))->setChecked(true);
            child<QCheckBox>(d, QStringLiteral("chb_frame_bottom"))->setChecked(true);
            // The height box edits a band, so the band is selected once the edits to its object
            // are done.
            d.selectBand(0);
            child<QDoubleSpinBox>(d, QStringLiteral("ed_band_height"))->setValue(30);
            QVERIFY(d.isModified());
            // Not yet saved: neither the file nor the report's copy has changed.
            QCOMPARE(r.layout().bands[0].height, 20.0);
            QVERIFY(d.save());
            QVERIFY(!d.isModified());
            QCOMPARE(r.layout().bands[0].height, 30.0);
        }
        Report reloaded;
        QVERIFY(reloaded.load(path));
        const Object *o = reloaded.layout().object(QStringLiteral("Memo_business"));
        QVERIFY(o);
        QVERIFY(o->bold);
        QCOMPARE(o->frame, int(FrameBottom));
        const QString out = m_dir.filePath(QStringLiteral("designed.pdf"));
        // The 30 mm band is 30 × 72 / 25.4 = 85.04 points, the least height accepted below; the
        // old 20 mm would account for only 56.7.
        QVERIFY(reloaded.exportPdf(out));
        const QStringList words = pdf::words(out);
        QVERIFY2(words.contains(QStringLiteral("نارون")), qPrintable(words.join(u' ')));
        QVERIFY(!words.contains(kHeader.split(u' ').last()));
        // The taller band made the slip longer.
        QVERIFY(pdf::pageSize(out).height() >= 30 * 72 / 25.4);
    }

    // A form's built-in layout is a resource: the designer keeps the change in the
    // form's copy only, and that copy prints it.
    void designerKeepsABuiltInLayoutInTheFormsCopy()
    {
        // Set directly and not loaded from a file, so save() has the report's own layout as its
        // target.
        Report r;
        r.setLayout(slip());
        ReportDesigner d(r);
        QVERIFY(d.selectObject(QStringLiteral("Memo_number")));
        const QRectF before = d.workingLayout().object(QStringLiteral("Memo_number"))->rect;

        // The keyboard on the canvas: arrows move, Shift+arrows resize, Insert adds,
        // Delete removes.
        auto *canvas = child<QGraphicsView>(d, QStringLiteral("canvas"));
        QVERIFY(canvas);
        // Each key press counts 1 mm: Right and Down take the rect from (2, 11) to (3, 12), and
        // Shift+Left narrows it from 68 to 67.
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down);
        QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
        const QRectF after = d.workingLayout().object(QStringLiteral("Memo_number"))->rect;
        QCOMPARE(after.topLeft(), before.topLeft() + QPointF(1, 1));
        QCOMPARE(after.width(), before.width() - 1);

        // The new object is selected at once, which is why the typing in ed_text changes it and
        // not Memo_number.
        d.addText();
        QCOMPARE(d.selectedObject(), QStringLiteral("Memo_new1"));
        auto *text = child<QPlainTextEdit>(d, QStringLiteral("ed_text"));
        typeText(text, QStringLiteral("تلفن ۱۲۳"));
        QVERIFY(d.selectObject(QStringLiteral("Memo_business")));
        // The typing before this was in the text box, where Delete edits text; here the key is
        // meant for the selected object.
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Delete);
        QVERIFY(!d.workingLayout().object(QStringLiteral("Memo_business")));
        QVERIFY(d.save());

        QVERIFY(!r.layout().object(QStringLiteral("Memo_business")));
        QVERIFY(r.layout().object(QStringLiteral("Memo_new1")));
        QCOMPARE(r.layout().object(QStringLiteral("Memo_number"))->rect, after);
        const QString out = m_dir.filePath(QStringLiteral("builtin.pdf"));
        QVERIFY(r.exportPdf(out));
        const QStringList words = pdf::words(out);
        QVERIFY2(words.contains(QStringLiteral("تلفن")), qPrintable(words.join(u' ')));
        QVERIFY(!words.contains(kHeader.split(u' ').last()));
        // The layout's title is slip, so a file written to Reports under that name would be found
        // here.
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("Reports")))
                    .entryList({QStringLiteral("*slip*")})
                    .isEmpty());
    }

    // The mouse: a click selects an object, a drag moves it, a drag from its
    // lower-right corner resizes it, a click on a band's strip selects the band.
    void designerWithTheMouse()
    {
        Report r;
        Layout l = slip();
        l.bands[0].objects[1].rect = QRectF(2, 11, 30, 7); // room to move in
        r.setLayout(l);
        ReportDesigner d(r);
        // Mouse positions are taken through mapFromScene, so the window has to be on screen and
        // laid out first.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto *canvas = child<QGraphicsView>(d, QStringLiteral("canvas"));
        QWidget *viewport = canvas->viewport();
        const QRectF before = r.layout().object(QStringLiteral("Memo_number"))->rect;
        auto toView = [&](const QRectF &mm, QPointF inside) {
            // Band caption strip of 18 pixels, then 4 pixels to the millimetre.
            return canvas->mapFromScene(
                QPointF((mm.x() + inside.x()) * 4, 18 + (mm.y() + inside.y()) * 4));
        };
        // 5 mm in from the left and half way down, well away from the lower-right corner, so a
        // drag from here moves the object. For the rect at (2, 11), 7 high, the scene point is
        // (28, 76): (2 + 5) × 4 and 18 + (11 + 3.5) × 4.
        const QPoint grip = toView(before, QPointF(5, before.height() / 2));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, grip);
        QCOMPARE(d.selectedObject(), QStringLiteral("Memo_number"));
        // F6 and Shift+F6 walk the objects, also from the keyboard alone.
        QTest::keyClick(canvas, Qt::Key_F6);
        // Memo_number is the last of two objects, so the step forward wraps round to the first,
        // and the step back wraps to the last again.
        QCOMPARE(d.selectedObject(), QStringLiteral("Memo_business"));
        QTest::keyClick(canvas, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(d.selectedObject(), QStringLiteral("Memo_number"));
        // 40 pixels to the right are 10 mm, so x goes from 2 to 12. The tolerance of 0.3 mm leaves
        // room for being off by one pixel, which is 0.25 mm.
        QTest::mousePress(viewport, Qt::LeftButton, {}, grip);
        QTest::mouseMove(viewport, grip + QPoint(20, 0));
        QTest::mouseMove(viewport, grip + QPoint(40, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, grip + QPoint(40, 0));
        const QRectF moved = d.workingLayout().object(QStringLiteral("Memo_number"))->rect;
        QVERIFY2(qAbs(moved.x() - (before.x() + 10)) < 0.3,
                 qPrintable(QString::number(moved.x())));
        QCOMPARE(moved.size(), before.size());

        const QPoint corner = toView(moved, QPointF(moved.width() - 0.5, moved.height() - 0.5));
        QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
        // 20 pixels left and 4 down make the object 5 mm narrower and 1 mm higher, from 30 × 7 to
        // 25 × 8. Its foot, at 19 mm, still lies inside the 20 mm band.
        QTest::mouseMove(viewport, corner + QPoint(-20, 4));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, corner + QPoint(-20, 4));
        const QRectF resized = d.workingLayout().object(QStringLiteral("Memo_number"))->rect;
        QCOMPARE(resized.topLeft(), moved.topLeft());
        QVERIFY2(qAbs(resized.width() - (moved.width() - 5)) < 0.3,
                 qPrintable(QString::number(resized.width())));
        QVERIFY(qAbs(resized.height() - (moved.height() + 1)) < 0.3);
        QVERIFY(d.isModified());
        d.save();
        QCOMPARE(r.layout().object(QStringLiteral("Memo_number"))->rect, resized);
    }

    void closingAsksAboutUnsavedChanges()
    {
        ScriptedDesktop &desktop = ScriptedDesktop::install();
        Report r;
        r.setLayout(slip());
        {
            ReportDesigner d(r);
            // Deleting straight away relies on the designer opening with an object selected;
            // without one there would be no change to ask about.
            d.deleteSelected();
            desktop.answerConfirm(Desktop::Cancel);
            d.reject();
            QCOMPARE(desktop.shown.size(), 1);
            QVERIFY(d.isModified()); // still open, nothing lost
            desktop.answerConfirm(Desktop::No);
            d.reject();
        }
        // No dropped the deletion, so the report still has both objects. Only the Yes below saves
        // on closing and leaves one.
        QCOMPARE(r.layout().bands[0].objects.size(), 2);
        {
            ReportDesigner d(r);
            d.deleteSelected();
            desktop.answerConfirm(Desktop::Yes);
            d.reject();
        }
        QCOMPARE(r.layout().bands[0].objects.size(), 1);
    }

    void previewPagesAndItsCommands()
    {
        ScriptedDesktop &desktop = ScriptedDesktop::install();
        Report r;
        Layout l = slip();
        l.page.size = PaperSize::A5;
        Band page;
        page.kind = BandKind::PageHeader;
        page.height = 10;
        Object number;
        number.name = QStringLiteral("Memo_page");
        number.rect = QRectF(0, 0, 50, 8);
        number.text = QStringLiteral("P-[Page]");
        page.objects = {number};
        l.bands.prepend(page);
        // Summary bands taller than a page's room each open a new page.
        for (int i = 0; i < 3; ++i) {
            // An A5 sheet is 210 mm high, so two bands of 150 mm cannot share one. The first still
            // fits with the page header and the title, 10 + 20 + 150 = 180 mm, which is why three
            // bands give three pages and not four.
            Band tall;
            tall.kind = BandKind::Summary;
            tall.height = 150;
            l.bands.append(tall);
        }
        r.setLayout(l);
        // A till's slip printer among the desktop's printers is never the default.
        desktop.printers = {QStringLiteral("POS-80 bill"), QStringLiteral("Office laser")};
        ReportPreview preview(r);
        QCOMPARE(preview.pageCount(), 3);
        // The list has one entry more than there are printers: index 0 stands for the desktop's
        // default, then POS-80 bill at 1 and Office laser at 2.
        auto *printers = preview.findChild<QComboBox *>(QStringLiteral("cmb_printer"));
        QCOMPARE(printers->count(), 3);
        QCOMPARE(printers->currentIndex(), 0);
        // The page whole where the screen has the room, and never past the screen.
        QVERIFY(preview.width() <= screenRoom(&preview).width());
        QVERIFY(preview.height() <= screenRoom(&preview).height());
        preview.showPage(2);
        QCOMPARE(preview.currentPage(), 2);
        preview.showPage(7); // out of range: stays
        QCOMPARE(preview.currentPage(), 2);

        const QString out = m_dir.filePath(QStringLiteral("from-preview.pdf"));
        desktop.answerPath(out);
        QVERIFY(preview.savePdf());
        QCOMPARE(pdf::pages(out), 3);
        QVERIFY(pdf::words(out, 3).contains(QStringLiteral("P-3")));

        // A name typed without the extension gets it; one with it in capitals keeps it.
        const QString bare = m_dir.filePath(QStringLiteral("invoice1"));
        desktop.answerPath(bare);
        QVERIFY(preview.savePdf());
        QVERIFY(!QFile::exists(bare));
        QCOMPARE(pdf::pages(bare + QStringLiteral(".pdf")), 3);
        const QString capitals = m_dir.filePath(QStringLiteral("INVOICE2.PDF"));
        desktop.answerPath(capitals);
        QVERIFY(preview.savePdf());
        QCOMPARE(pdf::pages(capitals), 3);

        desktop.answerPath(QString()); // the chooser cancelled
        QVERIFY(!preview.savePdf());

        QVERIFY(preview.printPages());
        QCOMPARE(desktop.printed.size(), 1);
        QCOMPARE(desktop.printed.first().copies, 1);
        QCOMPARE(desktop.printed.first().printer, QString()); // the desktop's default
        printers->setCurrentIndex(2);
        QVERIFY(preview.printPages());
        QCOMPARE(desktop.printed.last().printer, QStringLiteral("Office laser"));
        // With the desktop's print set to fail, printPages returns false and shows one message,
        // unlike a print the user cancels, which stays silent.
        desktop.setDesktopResults(true, true, false);
        QVERIFY(!preview.printPages());
        QCOMPARE(desktop.takeMessages().size(), 1);
    }
};

// QTEST_MAIN supplies main() and the application object the widgets need. The moc output is
// included after it because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(tst_report_output)
#include "tst_report_output.moc"
