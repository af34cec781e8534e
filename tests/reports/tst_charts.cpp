/*
 * Writes foods, parties, invoices and invoice lines straight into the database and checks what the
 * charts make of them, from the counted rows to the finished picture. Some tests take a chart's
 * description by menu code, ask chartPoints() for its categories and values, and compare them as a
 * map. Others pass made-up points to the painter and examine the pixels, without any rows. One
 * test goes the whole way, opening the form through the registry, previewing the chart and reading
 * the text of the exported PDF. The forms must be registered once before the tests, and init()
 * puts the rights and three foods in place before each of them.
 */
#include "../core/tst_report_pdf.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "form_testing.h"
#include "reports/chart_frame.h"
#include "shell/program_register.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Searches the list for the menu code and returns a reference to the element itself, so the list
// must outlive the use of the result. An unknown code ends the program through qFatal, because
// there is no element to return and a mistyped code should not look like an empty chart.
const ChartMember &member(int menuCode)
{
    for (const ChartMember &m : chartMembers())
        if (m.menuCode == menuCode)
            return m;
    qFatal("no chart of menu code %d", menuCode);
}

// The tests below use role 3 with employee kind 1 for couriers and role 4 for cashiers. The name
// given here is the category expected in the chart.
void addParty(double code, const QString &name, int role, int employeeKind = 0)
{
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust22) VALUES (:p1, :p2, :p3, :p4)"_s,
            {{"p1", code}, {"p2", name}, {"p3", role}, {"p4", employeeKind}});
}

// The two columns with fixed values play no part in these tests. The price is not used for the
// expected amounts either: those come from the price on each invoice line.
void addFood(qint64 code, const QString &name, double price = 10000)
{
    sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06)"
            " VALUES (:p1, :p2, 1, :p3, 0)"_s,
            {{"p1", code}, {"p2", name}, {"p3", price}});
}

// The tests fill this by position, as in {1, 1, day, 1000, 0, 20, 1}: number, kind, date, total,
// courier, cashier, cash box. Moving a field would silently change their meaning, since most of
// them are numbers. Kind 1 is a sale.
struct Invoice {
    qint64 number;
    int kind = 1;
    QString date;
    double total = 0;
    double courier = 0;
    double cashier = 0;
    int cashBox = 0;
};

// A courier or cashier of 0 is written as NULL, so the invoice names nobody instead of naming a
// party with code 0. SFact23 and SFact25 are written as 0 here, and SFact24 is left out;
// emptyAmountColumnsCount() sets the three to NULL itself.
void addInvoice(const Invoice &i)
{
    sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05, SFact06, SFact07,"
            " SFact14, SFact15, SFact16, SFact19, SFact23, SFact25)"
            " VALUES (:p1, :p2, :p3, 0, :p4, 0, 0, :p5, :p6, :p7, 0, 0, 0)"_s,
            {{"p1", i.number},
             {"p2", i.kind},
             {"p3", i.date},
             {"p4", i.total},
             {"p5", i.courier > 0 ? QVariant(i.courier) : QVariant()},
             {"p6", i.cashier > 0 ? QVariant(i.cashier) : QVariant()},
             {"p7", i.cashBox}});
}

// The amounts expected from the food charts are quantity times price, so a line of 2 at 50000
// counts as 100000. The kind and date are repeated from the invoice and have to agree with it.
void addLine(qint64 invoice, int kind, const QString &date, qint64 item, double quantity,
             double price)
{
    sqlExec(u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04, DFact06, DFact07,"
            " DFact09) VALUES (:p1, :p2, :p3, 1, :p4, :p5, :p6)"_s,
            {{"p1", invoice}, {"p2", kind}, {"p3", date}, {"p4", item}, {"p5", quantity},
             {"p6", price}});
}

// Lets a test compare categories and values without depending on the order of the points. If a
// category came twice, its later value would replace the earlier one.
QMap<QString, double> asMap(const ChartPoints &points)
{
    QMap<QString, double> map;
    for (const auto &[category, value] : points)
        map.insert(category, value);
    return map;
}

// A chart drawn alone, at a small resolution, for comparing pictures.
QImage chartPicture(report::ChartKind kind, bool threeD, const ChartPoints &points)
{
    report::Object chart;
    chart.kind = report::ObjectKind::Chart;
    chart.chart = kind;
    chart.threeD = threeD;
    // A new QImage holds undefined pixels. Without the white fill, two pictures could differ
    // merely in their background, and the comparison of kinds would prove nothing.
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintChart(painter, QRectF(0, 0, 600, 400), chart, points, u"Noto Sans Arabic"_s);
    return image;
}

} // namespace

class tst_charts : public DatabaseTest {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Has to come before any test that looks a form up by name, since the registry is empty
        // until then.
        registerProgram();
        pdf::keepWhenAsked(m_dir);
    }

    void init()
    {
        // A failed check in the base init() returns from that function alone. Without the test
        // after it, the rows below would be written to a database that may not be ready.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
        // These names are the categories of the food charts. The third food is never put on an
        // invoice line, so it shows what becomes of a food without sales.
        addFood(1, u"کباب"_s);
        addFood(2, u"جوجه"_s);
        addFood(3, u"سالاد"_s);
    }

    // Which rows each chart counts: only sales lines and invoices, except the courier
    // chart, which counts every invoice naming the courier; where its period stands.
    void rowsOfEachChart()
    {
        // The one-day statement has no place for period conditions to fill in.
        QTest::failOnWarning(QRegularExpression(u"Argument missing"_s));
        const QString day = u"1405/09/20"_s;
        // Sales on this day come to 2 × 50000 = 100000 for the first food and 1 × 30000 for the
        // second. Invoice 4 lies in an earlier month and adds 3 × 30000, so the second food
        // reaches 120000 only when the period is open.
        addInvoice({1, 1, day});
        addLine(1, 1, day, 1, 2, 50000);
        addLine(1, 1, day, 2, 1, 30000);
        // Counting the purchase would add 7 × 9000 = 63000 to the first food, and counting the
        // return would add 50000. Either mistake shows at once in the expected 100000.
        addInvoice({2, 2, day});
        addLine(2, 2, day, 1, 7, 9000); // bought, not sold
        addInvoice({3, 3, day});
        addLine(3, 3, day, 1, 1, 50000); // a return
        addInvoice({4, 1, u"1405/01/05"_s});
        addLine(4, 1, u"1405/01/05"_s, 2, 3, 30000);

        const auto &db = m_db->db();
        // This chart covers a single day and takes one date, while the period charts take a from
        // and a to date.
        QCOMPARE(asMap(chartPoints(db, member(169), day)),
                 (QMap<QString, double>{{u"کباب"_s, 100000}, {u"جوجه"_s, 30000}}));
        QVERIFY(chartPoints(db, member(169), u"1405/09/21"_s).isEmpty());
        // Both ends open: every sales invoice.
        QCOMPARE(asMap(chartPoints(db, member(170), u"1300/00/00"_s, u"1300/00/00"_s)),
                 (QMap<QString, double>{{u"کباب"_s, 100000}, {u"جوجه"_s, 120000}}));
        // Only the from date.
        QCOMPARE(asMap(chartPoints(db, member(170), u"1405/09/01"_s, u"1300/00/00"_s)),
                 (QMap<QString, double>{{u"کباب"_s, 100000}, {u"جوجه"_s, 30000}}));
        // Quantities sold; the salad never sold is absent.
        QCOMPARE(asMap(chartPoints(db, member(174), u"1300/00/00"_s, u"1300/00/00"_s)),
                 (QMap<QString, double>{{u"کباب"_s, 2}, {u"جوجه"_s, 4}}));
    }

    void couriersAndCashiers()
    {
        // Two couriers and two cashiers, of whom the second of each pair has no invoice. The
        // charts treat the two cases differently.
        addParty(9, u"پيک يک"_s, 3, 1);
        addParty(11, u"پيک دو"_s, 3, 1);
        addParty(20, u"صندوقدار الف"_s, 4);
        addParty(21, u"صندوقدار ب"_s, 4);
        // Invoices 1 and 2 are sales inside the period and total 3000. Invoice 3 is of another
        // kind and names the courier but no cashier. Invoice 4 is a sale dated before the period,
        // so its 700 appears only when both ends are open.
        addInvoice({1, 1, u"1405/09/10"_s, 1000, 9, 20});
        addInvoice({2, 1, u"1405/09/11"_s, 2000, 9, 20});
        addInvoice({3, 4, u"1405/09/12"_s, 500, 9});
        addInvoice({4, 1, u"1405/08/01"_s, 700, 9, 20});
        // Only invoice 1 gets a line. The expected figures include the others, so these charts
        // must work from the invoices and not lose one that has no lines.
        addLine(1, 1, u"1405/09/10"_s, 1, 2, 500);

        const auto &db = m_db->db();
        const QString from = u"1405/09/01"_s;
        const QString to = u"1405/09/30"_s;
        // Invoices 1, 2 and 3 name the first courier, which gives 3. The second courier stays in
        // the chart with 0 although a period is set.
        QCOMPARE(asMap(chartPoints(db, member(173), from, to)),
                 (QMap<QString, double>{{u"پيک يک"_s, 3}, {u"پيک دو"_s, 0}}));
        // With a date set, a cashier without invoices in the period drops out.
        QCOMPARE(asMap(chartPoints(db, member(176), from, to)),
                 (QMap<QString, double>{{u"صندوقدار الف"_s, 3000}}));
        // This chart counts the cashier's invoices, 2 in the period, where the one before it adds
        // up their totals.
        QCOMPARE(asMap(chartPoints(db, member(175), from, to)),
                 (QMap<QString, double>{{u"صندوقدار الف"_s, 2}}));
        // Both ends open: every cashier, the one without invoices drawn without a value.
        QCOMPARE(asMap(chartPoints(db, member(176), u"1300/00/00"_s, u"1300/00/00"_s)),
                 (QMap<QString, double>{{u"صندوقدار الف"_s, 3700}, {u"صندوقدار ب"_s, 0}}));
    }

    // An invoice sent without a courier keeps its courier columns empty, as the
    // invoice store writes it; the amount charts count it all the same.
    void emptyAmountColumnsCount_data()
    {
        // The menu code also decides how the chart is called: 171 takes one day and the other two
        // take a period. The category is the single name expected in the result.
        QTest::addColumn<int>("menuCode");
        QTest::addColumn<QString>("category");
        QTest::newRow("cash boxes, one day") << 171 << u"صندوق يک"_s;
        QTest::newRow("cash boxes, a period") << 172 << u"صندوق يک"_s;
        QTest::newRow("cashiers in rials") << 176 << u"صندوقدار الف"_s;
    }
    void emptyAmountColumnsCount()
    {
        QFETCH(int, menuCode);
        QFETCH(QString, category);
        // Both invoices below name this cashier and cash box 1, so the same two rows serve the
        // cashier chart and the cash box charts.
        addParty(20, u"صندوقدار الف"_s, 4);
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (1, :p1, 1)"_s,
                {{"p1", u"صندوق يک"_s}});
        const QString day = u"1405/09/10"_s;
        addInvoice({1, 1, day, 1000, 0, 20, 1});
        addInvoice({2, 1, day, 2000, 0, 20, 1});
        // In SQL, a sum of columns with one NULL among them is itself NULL, and SUM() skips it. A
        // chart adding these columns as they stand would lose the 2000 of invoice 2 and show 1000
        // instead of 3000.
        sqlExec(u"UPDATE BSarFact SET SFact23 = NULL, SFact24 = NULL, SFact25 = NULL"
                " WHERE SFact01 = 2"_s);
        const ChartMember &m = member(menuCode);
        // A period chart gets the same day at both ends, so it covers the same invoices as the
        // one-day chart and must give the same 3000.
        const ChartPoints points = m.period ? chartPoints(m_db->db(), m, day, day)
                                            : chartPoints(m_db->db(), m, day);
        QCOMPARE(asMap(points), (QMap<QString, double>{{category, 3000}}));
    }

    // Each kind and depth draws its own picture; no axis is drawn.
    void kindsAndDepth()
    {
        const ChartPoints points{{u"کباب"_s, 100000}, {u"جوجه"_s, 30000}, {u"سالاد"_s, 60000}};
        // The pictures are stored kind by kind with the 3D one first, so the bars stand at 0 (3D)
        // and 1 (flat), the pies at 2 and 3, and so on. The lookup of the flat bars below depends
        // on this order.
        QList<QImage> images;
        for (auto kind : {report::ChartKind::Bar, report::ChartKind::Pie,
                          report::ChartKind::Line, report::ChartKind::Area})
            for (bool threeD : {true, false})
                images << chartPicture(kind, threeD, points);
        // Compares each pair once, 28 for the eight pictures. A failure names the two positions in
        // the list.
        for (int i = 0; i < images.size(); ++i)
            for (int j = i + 1; j < images.size(); ++j)
                QVERIFY2(images.at(i) != images.at(j), qPrintable(u"%1 %2"_s.arg(i).arg(j)));
        // No axis: the flat bar chart has no long dark line along its bottom or side.
        const QImage flat = images.at(1); // the bars, flat
        // Counts the dark pixels in each row of the picture. A row fails at 300 of its 600 pixels,
        // which a line across the chart would reach, while the short strokes of labels may stay
        // below it.
        for (int y = 0; y < flat.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < flat.width(); ++x)
                dark += qGray(flat.pixel(x, y)) < 80;
            QVERIFY2(dark < flat.width() / 2, qPrintable(QString::number(y)));
        }
    }

    // The names and values stay inside the chart's place, however many categories
    // and however long their names: none is cut at the chart's edge.
    void labelsStayInside_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("threeD");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        const QString longName = u"چلو کباب برگ مخصوص با گوجه"_s;
        const std::pair<report::ChartKind, QString> kinds[] = {
            {report::ChartKind::Bar, u"bar"_s},
            {report::ChartKind::Line, u"line"_s},
            {report::ChartKind::Area, u"area"_s},
            {report::ChartKind::Pie, u"pie"_s}};
        for (const auto &[kind, kindName] : kinds)
            for (bool threeD : {false, true}) {
                // Each kind and depth is tried in two ways: three categories with a long name,
                // which strains the width of a single label, and forty with a short one, which
                // strains the room for all of them together. That makes 16 rows.
                const QString tag = kindName + (threeD ? u" 3D"_s : u" flat"_s);
                QTest::newRow(qPrintable(tag + u" few"_s)) << int(kind) << threeD << 3 << longName;
                QTest::newRow(qPrintable(tag + u" many"_s))
                    << int(kind) << threeD << 40 << u"غذا"_s;
            }
    }

    void labelsStayInside()
    {
        QFETCH(int, kind);
        QFETCH(bool, threeD);
        QFETCH(int, count);
        QFETCH(QString, name);
        // The number in each name keeps the categories distinct, and the values rise in steps of
        // 1000, so no two bars or slices are equal.
        ChartPoints points;
        for (int i = 0; i < count; ++i)
            points.append({u"%1 %2"_s.arg(name).arg(i), 1000.0 * (i + 1)});
        report::Object chart;
        chart.kind = report::ObjectKind::Chart;
        chart.chart = report::ChartKind(kind);
        chart.threeD = threeD;
        QImage image(900, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The chart's place is 600 by 300 in the middle of a 900 by 600 picture, with 150 white
        // pixels left on each side. Labels that run over land in this margin, where they can be
        // seen, instead of being cut off by the picture's own edge.
        const QRect place(150, 150, 600, 300);
        {
            // The inner block ends the painter before the pixels are read, so that all drawing has
            // reached the image.
            QPainter painter(&image);
            report::paintChart(painter, place, chart, points, u"Noto Sans Arabic"_s);
        }
        // Outside the chart's place each pixel must still be exactly white. Even a faint smoothed
        // edge of a letter counts, and the first one found ends the test with its position.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!place.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                    QFAIL(qPrintable(u"drawn outside at %1, %2"_s.arg(x).arg(y)));
    }

    void smallSlicesGroupedAsOther()
    {
        ChartPoints points;
        // Five values of 100000 against fifteen from 500 to 514, which add up to 7605. Each small
        // one is about a tenth of a percent of the whole. The result is the five large slices and
        // one for the rest, which makes 6.
        for (int i = 0; i < 5; ++i)
            points.append({u"big%1"_s.arg(i), 100000});
        double small = 0;
        for (int i = 0; i < 15; ++i) {
            points.append({u"small%1"_s.arg(i), 500 + i});
            small += 500 + i;
        }
        const ChartPoints slices = report::pieSlices(points);
        QCOMPARE(slices.size(), 6);
        QCOMPARE(slices.last().first, u"Other"_s);
        QCOMPARE(slices.last().second, small);
        // One small slice keeps its name.
        const ChartPoints one{{u"a"_s, 1000}, {u"b"_s, 1}};
        // The second value is 1 of 1001, as small a share as those grouped above, yet the points
        // come back unchanged. A group of one would save no room and lose the name.
        QCOMPARE(report::pieSlices(one), one);
    }

    // F9 from the form the main menu opens: the audit row, the dates, the title, each
    // category named and no axis text.
    void showFromTheMenu()
    {
        // The total can stay at 0 because this chart takes its values from the invoice line.
        addInvoice({1, 1, u"1405/09/10"_s});
        addLine(1, 1, u"1405/09/10"_s, 1, 2, 50000);
        const QString pdfPath = m_dir.filePath(u"period.pdf"_s);
        // The first function drives the dialog while it is open, and the last one opens it and
        // returns only once it has closed. This is why the driving function has to end with
        // reject().
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                auto *frame = qobject_cast<ChartFrame *>(&dialog);
                QVERIFY(frame);
                QCOMPARE(frame->objectName(), u"fr_chart_Food_Sale_period"_s);
                frame->ed_az->setDate(u"1405/09/01"_s);
                // 1300/00/00 leaves the end of the period open. It is still printed as it stands,
                // and the PDF's text is searched for it below.
                frame->ed_ta->setDate(u"1300/00/00"_s);
                frame->rb_pie->setChecked(true);
                // The click opens the preview as a second modal dialog and does not return before
                // that closes, so closing it has to be arranged before the click.
                const auto shown = withModalDialog([](QDialog &preview) { preview.reject(); },
                                                   [&] {
                                                       frame->btn_chart->click();
                                                       return true;
                                                   });
                QVERIFY(shown.driven);
                // The report is reached through the form, so it is exported after the preview has
                // closed but before the form itself is rejected.
                QVERIFY(frame->lastReport());
                QVERIFY(frame->lastReport()->exportPdf(pdfPath));
                dialog.reject();
            },
            [] { return FormRegistry::open(u"Tfr_chart_Food_Sale_period"_s, FormRequest{}); });
        // Checked after the form has closed. The audit list must hold this one row and nothing
        // else, so neither opening the form nor exporting the PDF may add another.
        QVERIFY(run.driven);
        QVERIFY(run.result);
        QCOMPARE(audits(), QStringList{u"گزارش نموداري فروش غذا چاپ"_s});
        const QString text = pdf::text(pdfPath);
        // The title without its ".:: ", which the PDF's text lays out the other way round.
        for (const QString &expected :
             {u".:: نمودار فروش غذا ها"_s.mid(4), u"1405/09/01"_s, u"1300/00/00"_s, u"کباب"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" in "_s + text));
    }

    void everyChartIsRegistered()
    {
        // Eight charts with menu codes 169 to 176, in this order and without a gap. A chart added
        // to the list needs the count changed here as well as a registered form.
        QCOMPARE(chartMembers().size(), 8);
        int code = 169;
        for (const ChartMember &m : chartMembers()) {
            QCOMPARE(m.menuCode, code++);
            QVERIFY2(FormRegistry::contains(m.formName), qPrintable(m.formName));
        }
    }
};

QTEST_MAIN(tst_charts)
#include "tst_charts.moc"
