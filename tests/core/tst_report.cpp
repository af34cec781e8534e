/*
 * Runs the report engine from layout to output and checks what comes out. Tests build a small
 * Layout in memory, give a Report its rows through a model, a record or a dataset, then export a
 * PDF, print through the scripted desktop or paint the first page into an image. The PDFs are read
 * back as words, page counts and page sizes, the images as pixels. Other tests call formatNumber
 * and the layout file reader and writer directly. The test object shares one temporary directory,
 * one in-memory SQLite connection and a file counter; initTestCase sets them up before any test,
 * and foods() replaces the one table on every call.
 */
#include "core/clock.h"
#include "core/report/dataset.h"
#include "core/report/layout.h"
#include "core/report/numberformat.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "scripted_desktop.h"
#include "tst_report_pdf.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIdentityProxyModel>
#include <QImage>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;
using namespace Qt::StringLiterals;

namespace {

// Its first word must not occur in any other text of listLayout: longListBreaksIntoPages takes
// that word as the sign that the title was printed.
const QString kTitle = QStringLiteral("گزارش فروش روزانه");
// A single word, because the tests look it up whole in the word list of a PDF, where a caption
// with a space would never match.
const QString kRowCaption = QStringLiteral("رديف");
const QString kHeader = QStringLiteral("سربرگ صفحه");

// Leaves the kind at its default, so the default of Object has to be a text. The rectangle is in
// millimetres from the top left corner of the band, not of the page.
Object text(const QString &name, const QRectF &rect, const QString &content,
            const QString &format = {})
{
    Object o;
    o.name = name;
    o.rect = rect;
    o.text = content;
    o.format = format;
    return o;
}

// Only a band that repeats over records needs a dataset name; the others leave it empty. The
// objects are taken by value and moved in, so callers can pass a braced list.
Band band(BandKind kind, double height, QList<Object> objects, const QString &dataset = {})
{
    Band b;
    b.kind = kind;
    b.height = height;
    b.objects = std::move(objects);
    b.dataset = dataset;
    return b;
}

// A list report as the reports print them: title, page header with the page
// number, column captions, one row per record, the sum, a footer.
Layout listLayout(PaperSize paper = PaperSize::A4, Orientation o = Orientation::Portrait)
{
    Layout l;
    l.title = kTitle;
    l.page.size = paper;
    l.page.orientation = o;
    // The order matters to tests that edit bands by index: 0 is the title, 1 the page header, 3
    // the master band, whose object 2 is Memo_amount. Columns run from right to left, so the row
    // number stands at x = 160 and the amount at x = 0. The rightmost edge is 180 mm, which fits
    // A4 portrait, 210 mm wide, with 10 mm margins.
    l.bands = {
        band(BandKind::ReportTitle, 14,
             {text(QStringLiteral("Memo_title"), {0, 0, 150, 10}, kTitle)}),
        band(BandKind::PageHeader, 10,
             {text(QStringLiteral("Memo_header"), {60, 0, 120, 8}, kHeader),
              text(QStringLiteral("Memo_page"), {0, 0, 40, 8},
                   QStringLiteral("P-[Page]/[TotalPages]"))}),
        band(BandKind::ColumnHeader, 8,
             {text(QStringLiteral("Memo_c1"), {160, 0, 20, 8}, kRowCaption),
              text(QStringLiteral("Memo_c2"), {80, 0, 70, 8}, QStringLiteral("نام غذا"))}),
        band(BandKind::MasterData, 7,
             {text(QStringLiteral("Memo_line"), {160, 0, 20, 7}, QStringLiteral("[Line]")),
              text(QStringLiteral("Memo_food"), {80, 0, 70, 7},
                   QStringLiteral("[frxDB_report.FoodName]")),
              text(QStringLiteral("Memo_amount"), {0, 0, 70, 7}, QStringLiteral("[Amount]"),
                   QStringLiteral("%2.0n"))},
             QStringLiteral("frxDB_report")),
        band(BandKind::Summary, 10,
             {text(QStringLiteral("Memo_sum"), {0, 0, 70, 8},
                   QStringLiteral("[Sum(frxDB_report.Amount)]"), QStringLiteral("%2.0n"))}),
        band(BandKind::PageFooter, 8,
             {text(QStringLiteral("Memo_footer"), {0, 0, 180, 8}, QStringLiteral("پايان"))}),
    };
    return l;
}

// The first page as a picture at `dpi`, for looking at colours.
QImage firstPage(const Report &r, double dpi = 72)
{
    const RenderedPage page = r.pages().first();
    // Millimetres to pixels over inches: A4 portrait at 72 dpi gives 210 / 25.4 * 72 = 595.3, so
    // 595 pixels, by 842.
    QImage image(qRound(page.size.width() / 25.4 * dpi), qRound(page.size.height() / 25.4 * dpi),
                 QImage::Format_RGB32);
    // Qt turns font sizes given in points into pixels by the resolution of the image. Without
    // these two lines text would follow a default resolution while the geometry follows `dpi`.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels. The white ground is also what tests expect where
    // nothing is drawn, as for a fill of None or a missing picture.
    image.fill(Qt::white);
    QPainter p(&image);
    // The last argument is the scale in pixels per millimetre, about 2.83 at 72 dpi.
    paintPage(p, page, dpi / 25.4);
    return image;
}

// Takes millimetres from the corner of the page, so callers add the margins themselves. `dpi` must
// be the one the image was painted with, or another spot is read.
QColor at(const QImage &image, double xMm, double yMm, double dpi = 72)
{
    return image.pixelColor(qRound(xMm / 25.4 * dpi), qRound(yMm / 25.4 * dpi));
}

// Allows each channel to differ by up to 23, which absorbs rounding and the small step a gradient
// has already made just inside an edge.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 &&
           qAbs(a.blue() - b.blue()) < 24;
}

// Encodes a one-coloured picture in memory, so the same bytes can serve as a file or as a field
// value.
QByteArray png(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A grid's model that shows amounts grouped and with a word beside them, as a
// display text of the grid does, while keeping the stored number.
class Shown final : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant v = QIdentityProxyModel::data(index, role);
        // Column 1 is Amount in the query of foods(). Only the display role changes, 2000 becoming
        // "2000-shown"; other roles still give the stored number, which is what a sum needs.
        if (role == Qt::DisplayRole && index.column() == 1)
            return QStringLiteral("%1-shown").arg(v.toDouble());
        return v;
    }
};

} // namespace

class tst_report : public QObject {
    Q_OBJECT

private:
    // Removes itself and its files when the test object goes, unless automatic removal has been
    // turned off.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    int m_files = 0;

    // Only makes up a path and creates nothing. The counter rises on every call whatever the
    // suffix, for example out1.pdf and then out2.png, so no test overwrites the output of another.
    QString file(const QString &suffix = QStringLiteral(".pdf"))
    {
        return m_dir.filePath(QStringLiteral("out%1%2").arg(++m_files).arg(suffix));
    }

    // A query model of `rows` foods whose amounts are 1000, 2000, ...
    std::unique_ptr<QSqlQueryModel> foods(int rows)
    {
        // The table is made anew on each call, so the row count depends on `rows` alone and not on
        // which tests ran before.
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("DROP TABLE IF EXISTS food"));
        q.exec(QStringLiteral("CREATE TABLE food (FoodName TEXT, Amount REAL)"));
        m_db.transaction();
        q.prepare(QStringLiteral("INSERT INTO food VALUES (?, ?)"));
        // Starting at 1 makes the amount 1000 times the printed line number, so n rows sum to 1000
        // * n * (n + 1) / 2: 6,000 for 3 rows and 7,260,000 for 120.
        for (int i = 1; i <= rows; ++i) {
            q.addBindValue(QStringLiteral("غذا %1").arg(i));
            q.addBindValue(1000.0 * i);
            q.exec();
        }
        m_db.commit();
        auto model = std::make_unique<QSqlQueryModel>();
        // Ordering by rowid keeps the order of insertion, so amounts rise down the list unless a
        // proxy sorts them.
        model->setQuery(QStringLiteral("SELECT FoodName, Amount FROM food ORDER BY rowid"), m_db);
        // SQLite does not report the size of a result, so the model reads it in batches and
        // rowCount() covers only what has been fetched. The loop makes it cover the whole table
        // for longer lists too.
        while (model->canFetchMore())
            model->fetchMore();
        return model;
    }

private slots:
    // QtTest runs this once before the tests, and a failure here stops them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        pdf::keepWhenAsked(m_dir);
        // The connection has a name of its own and is not the default one, so every query has to
        // be given m_db. The in-memory database lasts as long as this connection stays open.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("report"));
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_db.open());
        // Fixes the time for code that asks Clock, so output does not depend on the day the tests
        // run.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 5))));
    }

    // QtTest calls this before every test function and again before every data row.
    void init() { ScriptedDesktop::install(); }

    // The words 1 to 3 come from [Line], the grouped amounts from the "%2.0n" format and 6,000
    // from the summary band. Titles are split at spaces first, because the PDF is compared word by
    // word.
    void threeRowsWithTheirSum()
    {
        auto model = foods(3);
        Report r(QStringLiteral("fr_test"));
        r.setLayout(listLayout());
        // The report gets a plain pointer and the unique_ptr keeps ownership. Declaring the model
        // before the report means it is destroyed after it.
        r.setModel(QStringLiteral("frxDB_report"), model.get());
        const QString out = file();
        QVERIFY(r.exportPdf(out));
        // Readable by its owner only, like the databases.
        QCOMPARE(QFileInfo(out).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        const QStringList words = pdf::words(out);
        for (const QString &w : kTitle.split(u' '))
            QVERIFY2(words.contains(w), qPrintable(w));
        for (const QString &w :
             {kRowCaption, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
              QStringLiteral("1,000"), QStringLiteral("3,000"), QStringLiteral("6,000")})
            QVERIFY2(words.contains(w), qPrintable(w + u" missing in "_s + words.join(u' ')));
        QCOMPARE(pdf::pages(out), 1);
        // An empty list means that every dataset and field the layout names was found.
        QVERIFY(r.problems().isEmpty());
    }

    // The print follows the grid: a proxy sorted by amount, descending.
    void rowsInTheModelsOrder()
    {
        auto model = foods(3);
        QSortFilterProxyModel sorted;
        sorted.setSourceModel(model.get());
        sorted.sort(1, Qt::DescendingOrder);
        Report r;
        r.setLayout(listLayout());
        // Written in capitals on purpose: the layout says frxDB_report, so this also checks that
        // dataset names match without regard to case.
        r.setModel(QStringLiteral("FRXDB_REPORT"), &sorted);
        const QString out = file();
        QVERIFY(r.exportPdf(out));
        const QStringList words = pdf::words(out);
        const auto first = words.indexOf(QStringLiteral("3,000"));
        const auto last = words.indexOf(QStringLiteral("1,000"));
        // indexOf gives -1 for a word that is absent, and a missing 3,000 would then pass the
        // order check below.
        QVERIFY(first >= 0 && last >= 0);
        QVERIFY2(first < last, qPrintable(words.join(u' ')));
    }

    // The cell has to come from the display role and the sum from the stored numbers: a text such
    // as "2000-shown" prints as it stands, while the total still reads 6,000.
    void printsWhatTheGridShowsAndSumsTheStoredValues()
    {
        auto model = foods(3);
        Shown shown;
        shown.setSourceModel(model.get());
        Report r;
        r.setLayout(listLayout());
        r.setModel(QStringLiteral("frxDB_report"), &shown);
        const QString out = file();
        QVERIFY(r.exportPdf(out));
        const QStringList words = pdf::words(out);
        QVERIFY2(words.contains(QStringLiteral("2000-shown")), qPrintable(words.join(u' ')));
        QVERIFY(words.contains(QStringLiteral("6,000")));
    }

    // 120 rows of 7 mm need 840 mm, more than two A4 pages hold, so page breaks are certain
    // whatever the margins.
    void longListBreaksIntoPages()
    {
        auto model = foods(120);
        Report r;
        r.setLayout(listLayout());
        r.setModel(QStringLiteral("frxDB_report"), model.get());
        const QString out = file();
        QVERIFY(r.exportPdf(out));
        const int pages = pdf::pages(out);
        QVERIFY(pages >= 2);
        for (int p = 1; p <= pages; ++p) {
            const QStringList words = pdf::words(out, p);
            for (const QString &w : kHeader.split(u' '))
                QVERIFY2(words.contains(w), qPrintable(QStringLiteral("page %1").arg(p)));
            // Column captions repeat with the header; the title only opens the report.
            QVERIFY(words.contains(kRowCaption));
            QCOMPARE(words.contains(kTitle.split(u' ').first()), p == 1);
            // Even page 1 must show the final count, so the total has to be known before any page
            // text is settled.
            QVERIFY(words.contains(QStringLiteral("P-%1/%2").arg(p).arg(pages)));
        }
        // As a word by itself 120 belongs to the last row only, through its line number and its
        // food name; the amount there prints as 120,000. Finding it on the last page and not on
        // the first shows that rows are carried over in order. The sum must follow them on that
        // last page.
        QVERIFY(pdf::words(out, pages).contains(QStringLiteral("120")));
        QVERIFY(!pdf::words(out, 1).contains(QStringLiteral("120")));
        QVERIFY(pdf::words(out, pages).contains(QStringLiteral("7,260,000")));
    }

    // The enums travel as int, which QtTest can store without a registered type, and the test
    // casts them back.
    void paperSizes_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSizeF>("millimetres");
        QTest::newRow("A4 portrait")
            << int(PaperSize::A4) << int(Orientation::Portrait) << QSizeF(210, 297);
        QTest::newRow("A4 landscape")
            << int(PaperSize::A4) << int(Orientation::Landscape) << QSizeF(297, 210);
        QTest::newRow("A5 portrait")
            << int(PaperSize::A5) << int(Orientation::Portrait) << QSizeF(148, 210);
        QTest::newRow("A5 landscape")
            << int(PaperSize::A5) << int(Orientation::Landscape) << QSizeF(210, 148);
    }

    // No model is given, so this also shows that a list layout exports without data. The tolerance
    // of half a point is just enough for whole points: A5 is 148 * 72 / 25.4 = 419.53 points wide,
    // so 420 passes and 419 does not.
    void paperSizes()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QSizeF, millimetres);
        Report r;
        r.setLayout(listLayout(PaperSize(paper), Orientation(orientation)));
        const QString out = file();
        QVERIFY(r.exportPdf(out));
        const QSizeF points = pdf::pageSize(out);
        // Qt's PDF writer gives page boxes in whole points (A4: 595 x 842).
        QVERIFY2(qAbs(points.width() - millimetres.width() * 72 / 25.4) <= 0.5 &&
                     qAbs(points.height() - millimetres.height() * 72 / 25.4) <= 0.5,
                 qPrintable(pdf::info(out, QStringLiteral("Page size"))));
    }

    void namedObjectsFilledByTheProgram()
    {
        Layout l = listLayout();
        // Starts with an empty text, so whatever prints in this object can only come from setText.
        l.bands[0].objects.append(text(QStringLiteral("Memo_Name"), {0, 0, 60, 8}, QString()));
        l.bands[0].objects.append(
            text(QStringLiteral("Memo_hidden"), {0, 5, 60, 8}, QStringLiteral("HIDDENTEXT")));
        Report r(QStringLiteral("fr_test"));
        r.setLayout(l);
        r.setRow(QStringLiteral("frxDB_report"), QSqlRecord());
        // Names are matched without regard to case; a set text is printed as it is.
        QVERIFY(r.setText(QStringLiteral("memo_NAME"), QStringLiteral("A[Line]B")));
        QVERIFY(r.setVisible(QStringLiteral("MEMO_HIDDEN"), false));
        QVERIFY(!r.setText(QStringLiteral("Memo_missing"), QStringLiteral("x")));
        QVERIFY(!r.setVisible(QStringLiteral("Memo_missing2"), true));
        // Each of the two calls that found no object added one entry; the successful calls added
        // none.
        QCOMPARE(r.problems().size(), 2);
        QVERIFY(r.problems().at(0).contains(QStringLiteral("Memo_missing")));
        // The key is the name as the layout spells it, not the memo_NAME used in the call.
        QCOMPARE(r.filledTexts().value(QStringLiteral("Memo_Name")), QStringLiteral("A[Line]B"));

        const QString out = file();
        QVERIFY(r.exportPdf(out));
        const QString t = pdf::text(out);
        QVERIFY2(t.contains(QStringLiteral("A[Line]B")), qPrintable(t));
        QVERIFY(!t.contains(QStringLiteral("HIDDENTEXT")));
    }

    // A failed load leaves the report usable: it records one problem naming the file, setText
    // finds no object and returns false, and the export still writes a single page.
    void missingLayoutIsReportedNotFatal()
    {
        Report r(QStringLiteral("fr_test"));
        QVERIFY(!r.load(m_dir.filePath(QStringLiteral("nowhere.nrp"))));
        QCOMPARE(r.problems().size(), 1);
        QVERIFY(r.problems().first().contains(QStringLiteral("nowhere.nrp")));
        QVERIFY(!r.setText(QStringLiteral("Memo_number"), QStringLiteral("12")));
        const QString out = file();
        QVERIFY(r.exportPdf(out));
        QCOMPARE(pdf::pages(out), 1);
    }

    void unknownNamesInTemplatesAreReported()
    {
        Layout l = listLayout();
        l.bands[0].objects.append(
            text(QStringLiteral("Memo_bad"), {0, 0, 60, 8}, QStringLiteral("[NoSuchField]")));
        Report r;
        r.setLayout(l);
        // An unknown name does not make the export fail. It still returns true, and the trouble
        // can be seen only in problems().
        QVERIFY(r.exportPdf(file()));
        // The master band's dataset was never given and the template names nothing.
        QCOMPARE(r.problems().size(), 3);
        QVERIFY(r.problems().join(u'\n').contains(QStringLiteral("NoSuchField")));
        QVERIFY(r.problems().join(u'\n').contains(QStringLiteral("frxDB_report")));
    }

    // In "%2.0n" the 2 is the least width, the 0 the number of decimals, and n asks for grouped
    // thousands. The char literals become QStrings on their way into the columns.
    void numberFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped, rounded up") << 1234567.6 << "%2.0n"
                                             << "1,234,568";
        // Grouping has to follow rounding: 999.5 becomes 1000 first and only then has a group to
        // separate.
        QTest::newRow("rounding carries a group") << 999.5 << "%2.0n"
                                                  << "1,000";
        // Halves go away from zero; rounding to the even neighbour would give -1,234.
        QTest::newRow("negative half") << -1234.5 << "%2.0n"
                                       << "-1,235";
        QTest::newRow("small") << 12.0 << "%2.0n"
                               << "12";
        // -0.2 rounds to zero, and the sign must go with it.
        QTest::newRow("no minus zero") << -0.2 << "%.0n"
                                       << "0";
        QTest::newRow("width pads a short number") << 5.0 << "%2.0n"
                                                   << " 5";
        QTest::newRow("two decimals") << 1234.5 << "%2.2n"
                                      << "1,234.50";
        // The separator counts towards the width: "1,234" has five characters, so three spaces
        // fill it up to eight.
        QTest::newRow("width pads") << 1234.0 << "%8.0n"
                                    << "   1,234";
        QTest::newRow("fixed, not grouped") << 1234567.6 << "%.0f"
                                            << "1234568";
        QTest::newRow("whole") << 1234567.4 << "%d"
                               << "1234567";
        // Text that is no number format falls back to the plain number, neither grouped nor
        // rounded.
        QTest::newRow("not a format") << 1234.5 << "money"
                                      << "1234.5";
    }

    void numberFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, format), expected);
    }

    void rollPaperGrowsWithItsLines()
    {
        Layout l = listLayout(PaperSize::Roll);
        l.page.rollWidth = 80;
        l.page.marginLeft = l.page.marginRight = 3;
        // The rectangles were laid out for A4 and reach x = 180, beyond an 80 mm roll. Moved to x
        // = 0 and made 70 mm wide they fit the 74 mm between the margins. They overlap now, which
        // does no harm, as only words and page size are read.
        for (Band &b : l.bands)
            for (Object &o : b.objects)
                o.rect = QRectF(0, 0, 70, qMin(o.rect.height(), b.height));
        double rowHeight = 0;
        for (const Band &b : l.bands)
            if (b.kind == BandKind::MasterData)
                rowHeight = b.height;
        QSizeF sizes[2];
        // The two reports differ only in their number of rows, so title, captions, sum and margins
        // cancel out when the heights are subtracted.
        const int rows[2] = {3, 10};
        for (int i = 0; i < 2; ++i) {
            auto model = foods(rows[i]);
            Report r;
            r.setLayout(l);
            r.setModel(QStringLiteral("frxDB_report"), model.get());
            const QString out = file();
            QVERIFY(r.exportPdf(out));
            QCOMPARE(pdf::pages(out), 1);
            sizes[i] = pdf::pageSize(out);
            // The number of the last row has to be on the single page, so the paper grew and no
            // row was dropped.
            QVERIFY(pdf::words(out).contains(QString::number(rows[i])));
        }
        // Whole points, as the PDF writer rounds its page boxes.
        QVERIFY2(qAbs(sizes[0].width() - 80 * 72 / 25.4) <= 0.5,
                 qPrintable(QString::number(sizes[0].width())));
        QCOMPARE(sizes[1].width(), sizes[0].width());
        // Seven more rows of 7 mm are 49 mm, or 138.9 points. The tolerance is a whole point
        // because both heights were rounded, each by up to half a point.
        const double grown = sizes[1].height() - sizes[0].height();
        QVERIFY2(qAbs(grown - 7 * rowHeight * 72 / 25.4) <= 1, qPrintable(QString::number(grown)));
    }

    void silentPrintRecordsOneJobPerCall()
    {
        // Installs a desktop again, although init() has done so, to get the reference through
        // which the recorded jobs are read.
        ScriptedDesktop &desktop = ScriptedDesktop::install();
        desktop.setPrintFolder(m_dir.path());
        auto model = foods(2);
        Report r;
        r.setLayout(listLayout());
        r.setModel(QStringLiteral("frxDB_report"), model.get());
        QVERIFY(r.setText(QStringLiteral("Memo_title"), QStringLiteral("فيش 1021")));
        // Two copies are still one job: the count goes into the record and does not multiply the
        // entries.
        QVERIFY(r.print(QStringLiteral("Kitchen POS-80"), 2));
        QVERIFY(r.setText(QStringLiteral("Memo_title"), QStringLiteral("فيش 1022")));
        QVERIFY(r.print(QStringLiteral("Bar POS"), 1));
        QCOMPARE(desktop.printed.size(), 2);
        QCOMPARE(desktop.printed.at(0).printer, QStringLiteral("Kitchen POS-80"));
        QCOMPARE(desktop.printed.at(0).copies, 2);
        QCOMPARE(desktop.printed.at(0).texts.value(QStringLiteral("Memo_title")),
                 QStringLiteral("فيش 1021"));
        QCOMPARE(desktop.printed.at(1).printer, QStringLiteral("Bar POS"));
        QCOMPARE(desktop.printed.at(1).copies, 1);
        // Each job prints what was filled when it was sent.
        QVERIFY(pdf::words(m_dir.filePath(QStringLiteral("job1.pdf"))).contains(u"1021"_s));
        QVERIFY(pdf::words(m_dir.filePath(QStringLiteral("job2.pdf"))).contains(u"1022"_s));

        // From here on print() returns false, but the attempt is still recorded as a third job.
        desktop.setDesktopResults(true, true, false);
        QVERIFY(!r.print(QStringLiteral("Bar POS"), 1));
        QCOMPARE(desktop.printed.size(), 3);
    }

    void layoutFileRoundTrip()
    {
        Layout l = listLayout(PaperSize::Roll, Orientation::Portrait);
        l.page.rollWidth = 58;
        Object shape;
        shape.kind = ObjectKind::Shape;
        shape.name = QStringLiteral("shape17");
        shape.rect = QRectF(1, 2, 30, 4);
        shape.shape = ShapeKind::Ellipse;
        shape.frame = FrameLeft | FrameBottom;
        shape.fill = {FillStyle::Elliptic, QColor(0xf0, 0xa9, 0x68), Qt::white};
        // Band 1 is the page header, and object 2 of band 3 is Memo_amount, which is looked up by
        // name after loading.
        l.bands[1].objects.append(shape);
        l.bands[3].objects[2].bold = true;
        l.bands[3].objects[2].align = Qt::AlignLeft | Qt::AlignTop;
        l.bands[3].objects[2].visible = false;
        l.bands[3].objects[2].shrinkToFit = true;
        const QString path = file(QStringLiteral(".nrp"));
        QString error;
        QVERIFY(l.save(path, &error));
        Layout back;
        QVERIFY2(Layout::load(path, back, &error), qPrintable(error));
        // Comparing bytes covers whatever toBytes writes. A property it left out would be missing
        // on both sides and still compare equal, so the lines below read some values back one by
        // one.
        QCOMPARE(back.toBytes(), l.toBytes());
        QCOMPARE(back.page.rollWidth, 58.0);
        QCOMPARE(back.object(QStringLiteral("SHAPE17"))->fill.style, FillStyle::Elliptic);
        QCOMPARE(back.object(QStringLiteral("memo_amount"))->align, Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(!back.object(QStringLiteral("memo_amount"))->visible);
        QVERIFY(back.object(QStringLiteral("memo_amount"))->shrinkToFit);
    }

    // A name longer than its box is printed whole inside the box: on one line made
    // smaller where it shrinks to fit, and where it wraps on the lines the box holds,
    // made smaller as far as they need; no line is lost beyond the box. A figure too
    // wide for its box is made smaller and never wrapped.
    void longTextShrinksIntoItsBox_data()
    {
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<QString>("words");
        // Ends in a number so that the last word is easy to recognise: if the final line were cut
        // off, 14 would be missing from the PDF.
        const QString name = QStringLiteral("چلو کباب سلطاني با گوجه و کره مخصوص سرآشپز 14");
        QTest::newRow("shrunk") << true << name;
        QTest::newRow("as it is") << false << name;
        // One word without spaces, so it cannot wrap, and it has to get smaller although
        // shrinkToFit is off.
        QTest::newRow("a sum past a quadrillion")
            << false << QStringLiteral("1,000,250,000,249,567");
    }

    void longTextShrinksIntoItsBox()
    {
        QFETCH(bool, shrink);
        QFETCH(QString, words);
        Object name = text(QStringLiteral("Memo_name"), {20, 20, 40, 6}, words);
        name.align = Qt::AlignHCenter | Qt::AlignVCenter;
        name.shrinkToFit = shrink;
        Layout l;
        // Without margins the band starts at the corner of the page, so the box lies at the same
        // 20, 20 mm on the paper.
        l.page.marginLeft = l.page.marginTop = 0;
        l.bands = {band(BandKind::ReportTitle, 50, {name})};
        Report r;
        r.setLayout(l);
        const QString path = file(QStringLiteral(".pdf"));
        QVERIFY(r.exportPdf(path));
        const QStringList printed = pdf::words(path);
        // Finding every word shows that nothing was cut off; the pixel scan below shows that
        // nothing spilled out. Either check alone would miss the other fault.
        for (const QString &word : words.split(u' '))
            QVERIFY2(printed.contains(word), qPrintable(word));
        const double dpi = 150;
        const QImage image = firstPage(r, dpi);
        const double mm = dpi / 25.4;
        const QRectF box(20 * mm, 20 * mm, 40 * mm, 6 * mm);
        // Scans the full height of the band. At 150 dpi a millimetre is 5.9 pixels, so the box
        // spans about 118 to 354 across and 118 to 154 down. One pixel of slack and the threshold
        // of 128 let soft edges of letters pass.
        for (int y = 0; y < qRound(50 * mm); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128 && !box.adjusted(-1, -1, 1, 1).contains(x, y))
                    QFAIL(
                        qPrintable(QStringLiteral("ink outside the box at %1, %2").arg(x).arg(y)));
    }

    // Fills sampled at the left edge, the centre and the right edge of a 100 x 40 mm
    // shape whose gradients run from red to blue.
    void fills_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("centre");
        QTest::addColumn<QColor>("right");
        const QColor red(Qt::red), blue(Qt::blue), mid(128, 0, 128);
        QTest::newRow("solid") << int(FillStyle::Solid) << red << red << red;
        QTest::newRow("horizontal") << int(FillStyle::Horizontal) << red << mid << blue;
        // The samples lie on the middle line of the shape, so a gradient from top to bottom shows
        // the same halfway colour at all three.
        QTest::newRow("vertical") << int(FillStyle::Vertical) << mid << mid << mid;
        // From here the first colour is at the edges and the second in the middle.
        QTest::newRow("horizontal centre")
            << int(FillStyle::HorizontalCentre) << red << blue << red;
        QTest::newRow("elliptic") << int(FillStyle::Elliptic) << red << blue << red;
        QTest::newRow("rectangular") << int(FillStyle::Rectangular) << red << blue << red;
        QTest::newRow("none") << int(FillStyle::None) << QColor(Qt::white) << QColor(Qt::white)
                              << QColor(Qt::white);
    }

    void fills()
    {
        QFETCH(int, style);
        QFETCH(QColor, left);
        QFETCH(QColor, centre);
        QFETCH(QColor, right);
        Object shape;
        shape.kind = ObjectKind::Shape;
        shape.name = QStringLiteral("shape1");
        shape.rect = QRectF(0, 0, 100, 40);
        shape.fill = {FillStyle(style), Qt::red, Qt::blue};
        Layout l;
        l.page.marginLeft = l.page.marginTop = 10;
        l.bands = {band(BandKind::ReportTitle, 50, {shape})};
        Report r;
        r.setLayout(l);
        const QImage image = firstPage(r);
        // With 10 mm margins the shape covers x from 10 to 110 and y from 10 to 50, so y = 30 is
        // its middle. The outer samples lie 0.8 mm inside the edges, clear of the border pixels,
        // where a gradient has moved only about 1 percent.
        const QColor got[3] = {at(image, 10.8, 30), at(image, 60, 30), at(image, 109.2, 30)};
        QVERIFY2(near(got[0], left), qPrintable(got[0].name()));
        QVERIFY2(near(got[1], centre), qPrintable(got[1].name()));
        QVERIFY2(near(got[2], right), qPrintable(got[2].name()));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<bool>("reported");
        QTest::newRow("file") << QStringLiteral("file") << QColor(Qt::red) << false;
        // A template that names a dataset field gives the picture's bytes themselves instead of a
        // path.
        QTest::newRow("blob field")
            << QStringLiteral("[frxDB_Tanzimat.Tanz22]") << QColor(Qt::green) << false;
        QTest::newRow("missing file")
            << QStringLiteral("/nowhere/logo.png") << QColor(Qt::white) << true;
    }

    void pictures()
    {
        QFETCH(QString, source);
        QFETCH(QColor, expected);
        QFETCH(bool, reported);
        // The word "file" only stands for a real path, which is made here. The QFile closes at the
        // end of this block, so the bytes are on disk before the page is drawn.
        if (source == QLatin1String("file")) {
            source = file(QStringLiteral(".png"));
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(png(Qt::red));
        }
        Object logo;
        logo.kind = ObjectKind::Picture;
        logo.name = QStringLiteral("Picture1");
        logo.rect = QRectF(20, 0, 30, 30);
        logo.picture = source;
        Layout l;
        l.bands = {band(BandKind::ReportTitle, 40, {logo})};
        Report r;
        r.setLayout(l);
        r.setDataset(
            QStringLiteral("frxDB_Tanzimat"),
            std::make_shared<RowDataset>(QVariantMap{{QStringLiteral("Tanz22"), png(Qt::green)}}));
        // No margins are set, so this relies on the default of 10 mm. The picture starts at x = 20
        // and is 30 mm wide, so its centre is at 10 + 20 + 15 = 45 mm across and 10 + 15 = 25 mm
        // down.
        const QImage image = firstPage(r);
        QVERIFY2(near(at(image, 10 + 35, 10 + 15), expected),
                 qPrintable(at(image, 45, 25).name()));
        QCOMPARE(!r.problems().isEmpty(), reported);
    }

    // Each row has a single defect, and the later ones keep everything before it valid, so the
    // reader has to get as far as the band, the rectangle or the colour to refuse the file.
    void badLayoutFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("<report/>");
        QTest::newRow("another format") << QByteArray(R"({"format":"other","bands":[]})");
        QTest::newRow("unknown band")
            << QByteArray(R"({"format":"narvek-layout","bands":[{"type":"x","height":5}]})");
        QTest::newRow("band without height")
            << QByteArray(R"({"format":"narvek-layout","bands":[{"type":"summary"}]})");
        QTest::newRow("object without place")
            << QByteArray(R"({"format":"narvek-layout","bands":[{"type":"summary","height":5,)"
                          R"("objects":[{"type":"text","rect":[1,2]}]}]})");
        QTest::newRow("bad colour")
            << QByteArray(R"({"format":"narvek-layout","bands":[{"type":"summary","height":5,)"
                          R"("objects":[{"type":"text","rect":[1,2,3,4],"color":"nope"}]}]})");
    }

    void badLayoutFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        // Starts from a filled layout, because an empty one could not show whether a failed read
        // had already changed something.
        Layout l = listLayout();
        QString error;
        QVERIFY(!Layout::fromBytes(bytes, l, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(l.toBytes(), listLayout().toBytes()); // the target is left as it was
    }
};

QTEST_MAIN(tst_report)
#include "tst_report.moc"
