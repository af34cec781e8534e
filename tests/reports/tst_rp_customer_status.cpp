/*
 * Checks the customer balance report in its three modes, picked by the tag the form opens with: 0
 * lists parties that owe, 1 parties that are owed, 2 parties that are square. init() stops the
 * clock at 1405/09/26 and books movements through move(), where a debit raises a party's debt and
 * a credit lowers it. withReport() opens the form modally and runs a test's lambda inside it, and
 * rows() reads the grid back as code and amount. The figures are then followed into the total box,
 * the chart, the print and the sheet. The form searches on opening, so data must be in place
 * before that.
 */
#include "core/amounts.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "core/widgets/titlebar.h"
#include "database_test.h"
#include "export/xlsx_reader.h"
#include "form_testing.h"
#include "reports/chart_customer_status.h"
#include "reports/rp_customer_status.h"
#include "shell/program_register.h"
#include "widget_testing.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Has to be the same day as the clock set in init(), 17 December 2026. move() dates its rows with
// it by default, so a mismatch would leave the opening search without today's movements.
const QString today = u"1405/09/26"_s;

// Books one movement with a debit side (code in Mali02, kind in Mali23) and a credit side (Mali03
// and Mali24). For example, move(1, 9, 0, 500) debits party 9 against account 12, so 9 owes 500
// more, while move(3, 0, 6, 300) debits cash box 2 and credits party 6. Code and kind of a side
// hang on the same test and must change together, as the code alone does not tell a party from a
// cash box.
void move(double number, double debitParty, double creditParty, double amount,
          const QString &date = today)
{
    // A party against the sales account or cash box 2 when the other side is 0.
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali05, Mali04, Mali06,"
            " Mali07) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, 2, 1)"_s,
            {{"p1", number},
             {"p2", debitParty > 0 ? debitParty : 2.0},
             {"p3", kindCode(debitParty > 0 ? PartyKind::Party : PartyKind::CashBox)},
             {"p4", creditParty > 0 ? creditParty : 12.0},
             {"p5", kindCode(creditParty > 0 ? PartyKind::Party : PartyKind::Sales)},
             {"p6", amount},
             {"p7", date}});
}

// The tag travels in the FormRequest and picks the mode. A check that fails in drive returns from
// drive only, so the dialog is still closed. The checks at the end catch a form that never came
// up, for which drive would not have run.
void withReport(int tag, const std::function<void(Tfr_rp_customer_status &)> &drive)
{
    const auto run = withModalDialog(
        [&](QDialog &dialog) {
            auto *form = qobject_cast<Tfr_rp_customer_status *>(&dialog);
            QVERIFY(form);
            drive(*form);
            dialog.reject();
        },
        [&] { return FormRegistry::open(u"Tfr_rp_customer_status"_s, FormRequest{.tag = tag}); });
    QVERIFY(run.driven);
    QVERIFY(run.result);
}

// Keeps the grid's own order, so a comparison with Rows also tests that parties come by code: 4 is
// expected before 9 although init() inserts 9 first.
QList<QPair<double, double>> rows(const StripedGrid *grid)
{
    QList<QPair<double, double>> out;
    for (int row = 0; row < grid->rowCount(); ++row)
        out << qMakePair(grid->value(row, u"Cust01"_s).toDouble(),
                         grid->value(row, u"TRep05"_s).toDouble());
    return out;
}

} // namespace

using Rows = QList<QPair<double, double>>;

class tst_rp_customer_status : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerProgram(); }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0))));
        // Party 9 owes 500, party 4 owes 200, party 6 is owed 300, party 5 is square,
        // party 3 never moved; party 9's older debt lies before today.
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust04) VALUES (9, 'Nine', '0219'),"
                " (4, 'Four', '0214'), (6, 'Six', '0216'), (5, 'Five', '0215'),"
                " (3, 'Three', '0213')"_s);
        // Party 5 comes to 70 - 70 = 0 over two movements, while party 3 has no movement to sum at
        // all; the settled mode must find both. The last movement brings party 9 to 1500, but only
        // for a period that reaches back to 1405/01/01.
        move(1, 9, 0, 500);
        move(2, 4, 0, 200);
        move(3, 0, 6, 300);
        move(4, 5, 0, 70);
        move(5, 0, 5, 70);
        move(6, 9, 0, 1000, u"1405/01/01"_s);
    }

    void cleanup()
    {
        Clock::install(nullptr);
        DatabaseTest::cleanup();
    }

    // Each mode opens on today's result; its total agrees with the grid.
    void opensOnToday_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Rows>("expected");
        QTest::addColumn<QString>("total");
        QTest::newRow("debtors") << 0 << u"گزارش مشتريان بدهکار"_s << Rows{{4, 200}, {9, 500}}
                                 << u"700"_s;
        QTest::newRow("creditors")
            << 1 << u"گزارش مشتريان بستانکار"_s << Rows{{6, 300}} << u"300"_s;
        QTest::newRow("settled") << 2 << u"گزارش مشتريات بي حساب"_s << Rows{{3, 0}, {5, 0}}
                                 << u"0"_s;
    }
    void opensOnToday()
    {
        QFETCH(int, tag);
        QFETCH(QString, title);
        QFETCH(Rows, expected);
        QFETCH(QString, total);
        withReport(tag, [&](Tfr_rp_customer_status &r) {
            QCOMPARE(r.title().trimmed(), title);
            QCOMPARE(rows(r.DBGrid1), expected);
            QCOMPARE(r.totalBox(u"ed_sum"_s)->text(), total);
            keepPicture(&r, u"customer-status-"_s + QString::number(tag));
            // The Cust04 values in init() are 021 followed by the party code, so the first row
            // must show 0214, 0216 or 0213 in the three modes. This ties the further columns to
            // the right party.
            QCOMPARE(r.DBGrid1->value(0, u"Cust04"_s).toString(),
                     u"021"_s + QString::number(expected.first().first));
        });
    }

    // The period runs the search again; the open end counts every later movement.
    void periodSearches()
    {
        withReport(0, [&](Tfr_rp_customer_status &r) {
            QSignalSpy searches(&r, &ReportFrame::searched);
            // The spy was made after the opening search, so this is the first one it counts.
            // Without date limits party 9 has 500 + 1000 = 1500, and party 4's 200 makes the total
            // 1,700. sp_search then repeats the search although nothing has changed.
            r.sp_all_dateClick();
            QCOMPARE(searches.count(), 1);
            QCOMPARE(rows(r.DBGrid1), (Rows{{4, 200}, {9, 1500}}));
            QCOMPARE(r.totalBox(u"ed_sum"_s)->text(), u"1,700"_s);
            r.sp_search->click();
            QCOMPARE(searches.count(), 2);
        });
    }

    // A search that fails halfway leaves the grid and the total as they were, logged
    // and told once.
    void failedSearchKeepsTheLastResult()
    {
        withReport(0, [&](Tfr_rp_customer_status &r) {
            const Rows before = rows(r.DBGrid1);
            const QString total = r.totalBox(u"ed_sum"_s)->text();
            // The trigger goes in after the form has opened, because the opening search lists
            // party 9 too and would already fail. It refuses only the row with TRep09 = 9, so
            // other rows can be written before the failure. PostgreSQL needs a function for the
            // trigger to call, while SQLite takes the RAISE in the trigger's body, where ABORT
            // undoes the failing statement but not earlier ones of the transaction.
            if (m_db->isPostgres()) {
                sqlExec(u"CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS"
                        " $$ BEGIN RAISE EXCEPTION 'refused'; END $$"_s);
                sqlExec(u"CREATE TRIGGER refuse_nine BEFORE INSERT ON BTempReport FOR EACH ROW"
                        " WHEN (NEW.TRep09 = 9) EXECUTE FUNCTION refuse_row()"_s);
            } else {
                // A TEMP trigger belongs to the connection that made it and fires only for that
                // connection's inserts, so the form has to write through the connection sqlExec
                // uses.
                sqlExec(u"CREATE TEMP TRIGGER refuse_nine BEFORE INSERT ON BTempReport"
                        " WHEN NEW.TRep09 = 9 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
            }
            r.sp_all_dateClick();
            QCOMPARE(m_desktop->takeMessages().size(), 1);
            // Had the new result come through, party 9 would show 1500 and the total 1,700; both
            // must still be the 500 and 700 of the opening.
            QCOMPARE(rows(r.DBGrid1), before);
            QCOMPARE(r.totalBox(u"ed_sum"_s)->text(), total);
        });
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BLog WHERE FormName = 'fr_rp_customer_status'"_s)
                     .toInt(),
                 1);
    }

    // F9 draws the grid's rows in party-code order, whatever the grid's sort.
    void chartDrawsTheGrid()
    {
        withReport(0, [&](Tfr_rp_customer_status &r) {
            // Sorted by the amount, largest first.
            r.DBGrid1->titleClick(0);
            // The second click turns the order round, which puts party 9 with 500 above party 4
            // with 200. The points handed to the chart are still expected as Four, then Nine, so
            // the chart cannot just follow the visible order.
            r.DBGrid1->titleClick(0);
            QCOMPARE(r.DBGrid1->value(0, u"Cust01"_s).toDouble(), 9.0);
            const auto run = withModalDialog(
                [&](QDialog &dialog) {
                    auto *chart = qobject_cast<Tfr_chart_customer_status *>(&dialog);
                    QVERIFY(chart);
                    keepPicture(chart, u"customer-status-chart"_s);
                    QCOMPARE(chart->title().trimmed(), u"گزارش نموداري بدهکاران"_s);
                    QCOMPARE(chart->handedPoints(),
                             (ChartPoints{{u"Four"_s, 200}, {u"Nine"_s, 500}}));
                    const auto shown = withModalDialog([](QDialog &p) { p.reject(); },
                                                       [&] {
                                                           chart->btn_chart->click();
                                                           return true;
                                                       });
                    QVERIFY(shown.driven);
                    QVERIFY(chart->lastReport());
                    const QString shots = qEnvironmentVariable("NARVEK_SCREENSHOTS");
                    if (!shots.isEmpty())
                        chart->lastReport()->exportPdf(shots + u"/customer-status-chart.pdf"_s);
                    QCOMPARE(chart->ed_az->date(), today);
                },
                [&] {
                    auto *chart = r.findChild<QAction *>(u"act_chart"_s);
                    // Without the action or its F9 key no chart opens, and the checks on run fail
                    // the test instead of a null pointer being used.
                    if (!chart || chart->shortcut() != QKeySequence(Qt::Key_F9))
                        return false;
                    chart->trigger();
                    return true;
                });
            QVERIFY(run.driven);
            QVERIFY(run.result);
        });
        QCOMPARE(audits(), QStringList{u"گزارش نموداري بدهکاران چاپ"_s});
    }

    void exportsTheSheet_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<QString>("total");
        QTest::newRow("debtors") << 0 << u"مشتريان بدهکار"_s << u"ليست مشتريان بدهکار"_s
                                 << u"700"_s;
        QTest::newRow("creditors")
            << 1 << u"مشتريان بستانکار"_s << u"ليست مشتريان بستانکار"_s << u"300"_s;
        QTest::newRow("settled") << 2 << u"مشتريان بي حساب"_s << u"ليست مشتريان بي حساب"_s
                                 << u"0"_s;
    }
    void exportsTheSheet()
    {
        QFETCH(int, tag);
        QFETCH(QString, title);
        QFETCH(QString, sheetName);
        QFETCH(QString, total);
        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        int count = 0;
        withReport(tag, [&](Tfr_rp_customer_status &r) {
            // Counted while the form is open, because the grid goes with it; the sheet is read
            // after closing. Data starts in row 5, so the total stands in row 5 + count: with two
            // debtors that is row 7, under the amounts in column 3.
            count = r.DBGrid1->rowCount();
            r.act_excel->trigger();
        });
        XlsxSheet sheet;
        QVERIFY(sheet.open(folder + u"/CustomerStatus.xlsx"_s));
        QCOMPARE(sheet.sheetName, sheetName);
        QCOMPARE(sheet.text(u"A2"_s), title);
        const QStringList headers{u"کد طرف حساب"_s, u"نام طرف حساب"_s, u"مبلغ"_s,
                                  u"تلفن"_s,        u"همراه"_s,        u"آدرس"_s};
        const QList<int> widths{20, 25, 25, 25, 25, 45};
        for (int c = 0; c < headers.size(); ++c) {
            QCOMPARE(sheet.text(4, c + 1), headers[c]);
            QCOMPARE(sheet.width(c + 1), widths[c]);
        }
        QVERIFY(!sheet.has(u"G5"_s));
        QCOMPARE(sheet.text(5 + count, 3), total);
    }

    // Fractions that leave a residue in a float sum: a party square to the rial is
    // settled and an owing one shows its balance in whole rials, the same in the grid's
    // drawn text, the total, the print and the sheet, on both backends. Party 7 paid
    // 0.6 for 0.1, 0.2 and 0.3; party 8 owes 1,234,567.25 + 0.1 + 0.2.
    void fractionsInWholeRials_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("total");
        // Party 8's 1,234,567.55 is shown as 1,234,568, and the total is 200 + 1,234,568 + 500 =
        // 1,235,268. Party 7 belongs in the settled row only: as doubles 0.1 + 0.2 + 0.3 give
        // 0.6000000000000001, so a bare comparison with 0.6 would list it as a debtor.
        QTest::newRow("debtors") << 0 << QStringList{u"4|200"_s, u"8|1,234,568"_s, u"9|500"_s}
                                 << u"1,235,268"_s;
        QTest::newRow("creditors") << 1 << QStringList{u"6|300"_s} << u"300"_s;
        QTest::newRow("settled") << 2 << QStringList{u"3|0"_s, u"5|0"_s, u"7|0"_s} << u"0"_s;
    }
    void fractionsInWholeRials()
    {
        QFETCH(int, tag);
        QFETCH(QStringList, shown);
        QFETCH(QString, total);
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES"
                " (7, 'آشپزخانه مرکزي رستوران بزرگ شهرک غرب'), (8, 'Eight')"_s);
        move(11, 7, 0, 0.1);
        move(12, 7, 0, 0.2);
        move(13, 7, 0, 0.3);
        move(14, 0, 7, 0.6);
        move(15, 8, 0, 1'234'567.25);
        move(16, 8, 0, 0.1);
        move(17, 8, 0, 0.2);
        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        QString printed;
        QList<QStringList> printedRows;
        withReport(tag, [&](Tfr_rp_customer_status &r) {
            QStringList drawn;
            const QAbstractItemModel *model = r.DBGrid1->model();
            // Finds a column by its heading, so the test does not depend on the column order. -1
            // means no such heading and is ruled out before the results serve as indexes.
            const auto columnOf = [model](const QString &title) {
                for (int c = 0; c < model->columnCount(); ++c)
                    if (model->headerData(c, Qt::Horizontal).toString() == title)
                        return c;
                return -1;
            };
            const QList<int> columns{columnOf(u"کد طرف حساب"_s), columnOf(u"مبلغ"_s)};
            QVERIFY(!columns.contains(-1));
            for (int row = 0; row < r.DBGrid1->rowCount(); ++row) {
                QStringList cells;
                for (int column : columns) {
                    const QModelIndex index = model->index(row, column);
                    // displayText gives the text the delegate draws, not the raw value, so
                    // rounding and grouping are tested as the user sees them. The cast relies on
                    // the grid's delegates being QStyledItemDelegate objects.
                    cells << static_cast<QStyledItemDelegate *>(
                                 r.DBGrid1->itemDelegateForIndex(index))
                                 ->displayText(index.data(), QLocale());
                }
                drawn << cells.join(u'|');
                // The print's row: its number, the code, the name, the amount.
                printedRows << QStringList{QString::number(row + 1), cells[0],
                                           r.DBGrid1->value(row, u"Cust02"_s).toString(),
                                           cells[1]};
            }
            QCOMPARE(drawn, shown);
            QCOMPARE(r.totalBox(u"ed_sum"_s)->text(), total);
            const auto preview = withModalDialog([](QDialog &p) { p.reject(); },
                                                 [&] {
                                                     r.act_print->trigger();
                                                     return true;
                                                 });
            QVERIFY(preview.driven);
            QVERIFY(r.lastReport());
            printed = pagesText(*r.lastReport());
            r.act_excel->trigger();
        });
        // The printed texts in their order, each as read, without the blanks around it.
        QStringList texts = printed.split(u'|');
        for (QString &text : texts)
            text = text.trimmed();
        // Looks for the texts of a row side by side and in order, such as 2, 8, Eight, 1,234,568;
        // a lone 2 or 8 could match elsewhere on the page. The loop's bound keeps the last window
        // inside the list, so a run longer than the list finds nothing.
        const auto printedInOrder = [&texts](const QStringList &run) {
            for (qsizetype i = 0; i + run.size() <= texts.size(); ++i)
                if (texts.mid(i, run.size()) == run)
                    return true;
            return false;
        };
        printedRows << QStringList{u"جمع مبلغ :"_s, total};
        for (const QStringList &row : printedRows)
            QVERIFY2(printedInOrder(row), qPrintable(row.join(u'|') + u" in "_s + printed));
        XlsxSheet sheet;
        QVERIFY(sheet.open(folder + u"/CustomerStatus.xlsx"_s));
        // section() cuts the expected text at the bar: 8|1,234,568 gives the code 8 and the amount
        // 1,234,568, which loses its commas to be compared as a number. A cell still holding
        // 1234567.55 would fail here.
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(sheet.text(5 + i, 1), shown[i].section(u'|', 0, 0));
            QCOMPARE(sheet.text(5 + i, 3).toDouble(),
                     RemoveCommas(shown[i].section(u'|', 1)).toDouble());
        }
        QCOMPARE(sheet.text(5 + int(shown.size()), 3), total);
    }

    // The reports of several modes show a picture of their own in the title bar for
    // each mode: the customer status's three and the accounting report's three.
    void titlePictureByMode()
    {
        QList<QImage> pictures;
        for (const auto &[form, tag] :
             {std::pair{u"Tfr_rp_customer_status"_s, 0}, std::pair{u"Tfr_rp_customer_status"_s, 1},
              std::pair{u"Tfr_rp_customer_status"_s, 2}, std::pair{u"Tfr_rp_accounting"_s, 1},
              std::pair{u"Tfr_rp_accounting"_s, 2}, std::pair{u"Tfr_rp_accounting"_s, 3}}) {
            const auto run = withModalDialog(
                [&](QDialog &dialog) {
                    auto *bar = dialog.findChild<TitleBar *>();
                    QVERIFY(bar);
                    QVERIFY(bar->icon()->isVisible());
                    const QImage picture = bar->icon()->pixmap().toImage();
                    QVERIFY2(!picture.isNull(), qPrintable(form));
                    // The picture is compared with those of all earlier openings, across both
                    // forms, and joins the list only after passing. A failed check leaves the
                    // lambda early, so the count of 6 at the end also shows that no opening was
                    // cut short.
                    QVERIFY2(!pictures.contains(picture), qPrintable(form));
                    pictures << picture;
                    keepPicture(bar, u"title-%1-%2"_s.arg(form).arg(tag));
                    dialog.reject();
                },
                [&] { return FormRegistry::open(form, FormRequest{.tag = tag}); });
            QVERIFY(run.driven);
        }
        QCOMPARE(pictures.size(), 6);
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its moc output is included after it; without
// that, the meta-object through which Qt Test finds the slots would be missing at link time.
QTEST_MAIN(tst_rp_customer_status)
#include "tst_rp_customer_status.moc"
