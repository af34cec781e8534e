/*
 * Draws charts through the report engine and checks their labels and their shapes. chartReport
 * puts one chart on a landscape page and fills it from a small fixed dataset; tests then export it
 * to PDF and search the text, or paint it into an image and compare pixels. The kind of chart and
 * its depth are set on the report's own object after the layout has been handed over, so they have
 * to take effect when the pages are made.
 */
#include "core/report/dataset.h"
#include "core/report/layout.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "scripted_desktop.h"
#include "tst_report_pdf.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Runs in parallel with kAmounts. The row count comes from this list alone, so both must keep the
// same length or value() reads past the end of the other.
const QStringList kFoods{QStringLiteral("چلوکباب"), QStringLiteral("جوجه"),
                         QStringLiteral("قورمه")};
const QList<double> kAmounts{1250000, 830000, 410000};

// The rows of a chart's query: a food and the amount sold.
class Sales final : public Dataset {
public:
    int rowCount() const override { return int(kFoods.size()); }
    // Field names match without regard to case. An unknown field gives an invalid QVariant, which
    // hasField relies on.
    QVariant value(int row, const QString &field) const override
    {
        if (field.compare(QLatin1String("FoodM02"), Qt::CaseInsensitive) == 0)
            return kFoods.at(row);
        if (field.compare(QLatin1String("TotPrice"), Qt::CaseInsensitive) == 0)
            return kAmounts.at(row);
        return {};
    }
    // Probes row 0, which works because the list of foods is never empty.
    bool hasField(const QString &field) const override { return value(0, field).isValid(); }
};

void chartReport(Report &r, ChartKind kind, bool threeD)
{
    Layout l;
    l.page.orientation = Orientation::Landscape;
    Band header;
    header.kind = BandKind::PageHeader;
    header.height = 15;
    Object title;
    title.name = QStringLiteral("Memo_title");
    // 277 mm is the width of landscape A4, 297 mm, less two margins of 10 mm.
    title.rect = QRectF(0, 0, 277, 10);
    title.text = QStringLiteral(".:: نمودار فروش غذا ها");
    header.objects = {title};
    Band body;
    body.kind = BandKind::ReportTitle;
    body.height = 160;
    Object chart;
    chart.kind = ObjectKind::Chart;
    chart.name = QStringLiteral("Chart1");
    chart.rect = QRectF(0, 0, 277, 160);
    chart.dataset = QStringLiteral("frxDBDataset1");
    chart.categoryField = QStringLiteral("FoodM02");
    chart.valueField = QStringLiteral("TotPrice");
    body.objects = {chart};
    l.bands = {header, body};
    r.setLayout(l);
    r.setDataset(QStringLiteral("frxDBDataset1"), std::make_shared<Sales>());
    // The program chooses the series and the depth on the named chart, as it
    // would before a preview.
    Object *c = r.findObject(QStringLiteral("chart1"));
    c->chart = kind;
    c->threeD = threeD;
}

// Paints the first page at 40 dpi, a coarse 468 by 331 pixels for landscape A4, which keeps the
// pixel by pixel comparison quick.
QImage picture(const Report &r)
{
    const QList<RenderedPage> pages = r.pages();
    constexpr double dpi = 40;
    QImage image(qRound(pages.first().size.width() / 25.4 * dpi),
                 qRound(pages.first().size.height() / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    paintPage(p, pages.first(), dpi / 25.4);
    return image;
}

} // namespace

class tst_report_chart : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        pdf::keepWhenAsked(m_dir);
    }

    void init() { ScriptedDesktop::install(); }

    // The last column tells whether the amounts must be found as text; for line and area only the
    // food names are looked up.
    void chartsWithTheirPersianLabels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("threeD");
        QTest::addColumn<bool>("valueLabels");
        QTest::newRow("bar 3D") << int(ChartKind::Bar) << true << true;
        QTest::newRow("bar flat") << int(ChartKind::Bar) << false << true;
        QTest::newRow("pie 3D") << int(ChartKind::Pie) << true << true;
        QTest::newRow("pie flat") << int(ChartKind::Pie) << false << true;
        QTest::newRow("line") << int(ChartKind::Line) << true << false;
        QTest::newRow("area") << int(ChartKind::Area) << false << false;
    }

    void chartsWithTheirPersianLabels()
    {
        QFETCH(int, kind);
        QFETCH(bool, threeD);
        QFETCH(bool, valueLabels);
        Report r;
        chartReport(r, ChartKind(kind), threeD);
        // Names the file after the data row, "bar 3D" giving bar_3D.pdf, so the rows do not
        // overwrite each other.
        const QString out =
            m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') +
                           QStringLiteral(".pdf"));
        QVERIFY(r.exportPdf(out));
        const QString text = pdf::text(out);
        for (const QString &food : kFoods)
            QVERIFY2(text.contains(food), qPrintable(food + QStringLiteral(" in ") + text));
        // Accepts the largest amount with or without separators, so the test does not fix how
        // labels are grouped.
        if (valueLabels)
            QVERIFY2(text.contains(QStringLiteral("1250000")) ||
                         text.contains(QStringLiteral("1,250,000")),
                     qPrintable(text));
        QVERIFY(r.problems().isEmpty());
    }

    // Bars and pies drawn in 3D carry a depth of their own beside the flat shapes;
    // the flat drawing has none.
    void depthOnlyIn3D_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("bar") << int(ChartKind::Bar);
        QTest::newRow("pie") << int(ChartKind::Pie);
    }

    void depthOnlyIn3D()
    {
        QFETCH(int, kind);
        Report flat;
        chartReport(flat, ChartKind(kind), false);
        Report deep;
        chartReport(deep, ChartKind(kind), true);
        const QImage a = picture(flat);
        const QImage b = picture(deep);
        // Saves the picture only when the directory is to be kept; otherwise it would be deleted
        // at once.
        if (!m_dir.autoRemove())
            b.save(m_dir.filePath(QStringLiteral("deep-%1.png").arg(kind)));
        // Ends the test if the sizes differ, because the loop reads both images with the bounds of
        // the first.
        QCOMPARE(a.size(), b.size());
        int depth = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) == qRgb(255, 255, 255) && qGray(b.pixel(x, y)) < 200)
                    ++depth;
        QVERIFY2(depth > 50, qPrintable(QString::number(depth)));
        // The same flat chart twice is the same picture.
        Report again;
        chartReport(again, ChartKind(kind), false);
        // Shows that drawing is repeatable, so the difference counted above comes from the depth
        // and not from chance.
        QCOMPARE(picture(again), a);
    }

    void unknownDatasetIsReported()
    {
        Report r;
        chartReport(r, ChartKind::Bar, true);
        // Renames the dataset on the report's own chart while Sales stays registered under the old
        // name. The export still succeeds, with one problem that gives the unknown name.
        r.findObject(QStringLiteral("Chart1"))->dataset = QStringLiteral("qry_none");
        QVERIFY(r.exportPdf(m_dir.filePath(QStringLiteral("none.pdf"))));
        QCOMPARE(r.problems().size(), 1);
        QVERIFY(r.problems().first().contains(QStringLiteral("qry_none")));
    }
};

// Supplies main() with an application object, and the moc include below it is needed because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_report_chart)
#include "tst_report_chart.moc"
