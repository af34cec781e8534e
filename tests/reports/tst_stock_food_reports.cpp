/*
 * Tests four reports against a small database: the material balance, customer orders, food sales
 * and one cashier's sales. init() writes the same purchase, sales and formula before each test,
 * under a clock fixed for the whole run, so the expected figures can be worked out from those
 * rows. withReport() opens a report as a modal dialog through the registry and hands it to the
 * test, which drives it with clicks and keys. The outcome is then read from the grid, the printed
 * pages, the exported PDF or sheet, the messages shown, and the log and audit rows.
 */
#include "../core/tst_report_pdf.h"
#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/paths.h"
#include "core/picker.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "export/Excel.h"
#include "export/xlsx_reader.h"
#include "form_testing.h"
#include "reports/report_scratch.h"
#include "reports/rp_Cashier_Food.h"
#include "reports/rp_CustomerOrders.h"
#include "reports/rp_Food_Sale_Info.h"
#include "reports/rp_mojoodi_kala.h"
#include "reports/stock_store.h"
#include "shell/program_register.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The kind codes stored in SFact02 and DFact02. An invoice number is unique only within its kind:
// the fixture has lines numbered 1 of all three kinds, so a header and its lines belong together
// only when number and kind both match.
constexpr int sale = kindCode(InvoiceKind::Sale);
constexpr int purchase = kindCode(InvoiceKind::Purchase);
constexpr int opening = kindCode(InvoiceKind::OpeningStock);

// Today is 1405/09/26: this month runs from 1405/09/01 to 1405/09/30.
const QDateTime today(QDate(2026, 12, 17), QTime(10, 0));

// Customers and cashiers share BCustomer and differ by the role in Cust15; the default 0 makes a
// plain customer.
void addParty(double code, const QString &name, int role = 0)
{
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (:p1, :p2, :p3)"_s,
            {{"p1", code}, {"p2", name}, {"p3", role}});
}

// The menu price is 1000 for foods added here, while the sale lines use 20000 and 15000, so a
// report that took its price from the menu instead of the line would show a different figure.
void addFood(qint64 code, const QString &name)
{
    sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06)"
            " VALUES (:p1, :p2, 1, 1000, 0)"_s,
            {{"p1", code}, {"p2", name}});
}

// The warehouse given here is the material's own, the one the stock report shows and filters by;
// `unit` is a Vahed01 of BVahed.
void addMaterial(qint64 code, const QString &name, int unit, int warehouse)
{
    sqlExec(u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala04) VALUES (:p1, :p2, :p3, :p4)"_s,
            {{"p1", code}, {"p2", name}, {"p3", unit}, {"p4", warehouse}});
}

// Filled by position: {2, date, 5, 20} is a sale to customer 5 entered by cashier 20, since the
// kind left off defaults to a sale.
struct Invoice {
    qint64 number;
    QString date;
    double customer = 0;
    double cashier = 0;
    int kind = sale;
};

// Writes the header alone, so an invoice can be left without lines. A cashier of 0 is stored as
// NULL, not as a party with code 0.
void addInvoice(const Invoice &i)
{
    sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05, SFact15)"
            " VALUES (:p1, :p2, :p3, :p4, 0, :p5)"_s,
            {{"p1", i.number},
             {"p2", i.kind},
             {"p3", i.date},
             {"p4", i.customer},
             {"p5", i.cashier > 0 ? QVariant(i.cashier) : QVariant()}});
}

// Needs no header: the opening stock is written as lines only. The date is repeated on the line,
// so the caller must pass the same one as for the invoice.
void addLine(qint64 invoice, int kind, const QString &date, qint64 item, double quantity,
             double price = 0, const QString &name = {}, int warehouse = 1)
{
    // Numbers the lines from 1 within one number and kind: of sale 1, kabab gets 1 and salad 2.
    // Counting works because no test adds lines to an invoice after deleting some of it, which
    // could give a number twice.
    const int line = sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = :p1"
                              " AND DFact02 = :p2"_s,
                              {{"p1", invoice}, {"p2", kind}})
                         .toInt() +
                     1;
    sqlExec(u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04, DFact05, DFact06,"
            " DFact07, DFact09, DFact10) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9)"_s,
            {{"p1", invoice},
             {"p2", kind},
             {"p3", date},
             {"p4", line},
             {"p5", warehouse},
             {"p6", item},
             {"p7", quantity},
             {"p8", price},
             {"p9", name}});
}

// Opens the report the way the main menu does and drives it while it is open.
template <class Form>
void withReport(const QString &name, const std::function<void(Form &)> &drive)
{
    const auto run = withModalDialog(
        [&](QDialog &dialog) {
            // Form may be a base class: the export tests pass ReportFrame and take the registry
            // name from their data, so one body serves several reports.
            auto *form = qobject_cast<Form *>(&dialog);
            QVERIFY(form);
            // The form's keys work in the active window, as on the user's screen.
            form->activateWindow();
            // Activation is asynchronous. Without the wait, focus checks and shortcuts such as
            // Ctrl+D could run before the form is the active window.
            QVERIFY(QTest::qWaitForWindowActive(form));
            drive(*form);
            // A failed QVERIFY or QCOMPARE inside `drive` returns from that lambda only, so
            // control comes back here and the dialog is closed rather than left open.
            dialog.reject();
        },
        [&] { return FormRegistry::open(name, FormRequest{}); });
    QVERIFY(run.driven);
    // `driven` tells that a dialog was reached, `result` is what FormRegistry::open returned; both
    // must hold.
    QVERIFY(run.result);
}

// The grid's rows as the user reads them, each its shown columns' texts in their order
// joined by "|".
QStringList shownRows(const StripedGrid *grid)
{
    // Walks the header by visual position and maps each to its logical index, so moved columns
    // come in the order seen and hidden ones are skipped.
    QList<int> columns;
    const QHeaderView *header = grid->horizontalHeader();
    for (int v = 0; v < header->count(); ++v)
        if (!grid->isColumnHidden(header->logicalIndex(v)))
            columns << header->logicalIndex(v);
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        // data() without a role gives the display text, so a price reads 20,000 here and not
        // 20000.
        for (int c : columns)
            cells << grid->model()->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// The shown text of a row under the column of that title.
QString shownCell(const StripedGrid *grid, int row, const QString &title)
{
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == title)
            return model->index(row, c).data().toString();
    // A wrong title is a mistake in the test itself; qFatal ends the run and never returns, so no
    // dummy text is needed after it.
    qFatal("no column %s", qPrintable(title));
}

// Makes a choice as the user would. Qt emits activated() for a user's choice and not for one set
// by code, so it is emitted by hand; without it the form would not react as to a real selection.
void choose(CodeCombo *combo, const QVariant &code)
{
    combo->setCode(code);
    emit combo->activated(combo->currentIndex());
}

// Counted before and after a step, since the table need not be empty at the start.
int logRows()
{
    return sqlValue(u"SELECT COUNT(*) FROM BLog"_s).toInt();
}

} // namespace

class tst_stock_food_reports : public DatabaseTest {
    Q_OBJECT

private:
    // Holds the clock that was in place before the fixed one, until cleanupTestCase() puts it
    // back.
    std::unique_ptr<Clock> m_clock;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        registerProgram();
        pdf::keepWhenAsked(m_dir);
        // Installed before any report is opened, because the opening period and the print date
        // both come from it.
        m_clock = Clock::install(std::make_unique<FixedClock>(today));
    }
    void cleanupTestCase() { Clock::install(std::move(m_clock)); }

    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init() returns only from there, so the test's state has to be
        // asked for before the inserts.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        sqlExec(u"INSERT INTO BAnbar (Anbar01, Anbar02) VALUES (1, 'W1'), (2, 'W2')"_s);
        sqlExec(u"INSERT INTO BVahed (Vahed02) VALUES ('kg')"_s);
        // The id is assigned by the database, so the unit just added is read back as the highest
        // one.
        const int unit = sqlValue(u"SELECT MAX(Vahed01) FROM BVahed"_s).toInt();
        addMaterial(10, u"m"_s, unit, 1);
        // n has no movement at all, so its row of zeros shows that the stock report lists
        // materials that were never bought or used.
        addMaterial(11, u"n"_s, unit, 2);
        addFood(500, u"kabab"_s);
        addFood(501, u"salad"_s);
        // One portion of kabab uses 0.25 of material 10. Salad has no formula, so its sales take
        // nothing from stock.
        sqlExec(u"INSERT INTO BProductFormula (ProF01, ProF02, ProF05) VALUES (500, 10, 0.25)"_s);
        addParty(5, u"customer"_s);
        addParty(20, u"cashier A"_s, kindCode(PartyRole::Cashier));
        addParty(21, u"cashier B"_s, kindCode(PartyRole::Cashier));
        // Opening stock 20 and a purchase of 10 of m; kabab sold 10 times.
        addLine(1, opening, u"1405/01/01"_s, 10, 20);
        // Has the number of the sale below but another kind and another cashier, so a query that
        // matched on the number alone would mix the two.
        addInvoice({1, u"1405/09/10"_s, 5, 20, purchase});
        addLine(1, purchase, u"1405/09/10"_s, 10, 10, 1000, u"m"_s);
        // Lies in the year before, outside the month the reports open on: the stock balance and
        // the food details must count it, the period reports must not.
        addInvoice({1, u"1404/05/05"_s, 5, 21});
        addLine(1, sale, u"1404/05/05"_s, 500, 6, 20000, u"kabab"_s);
        addLine(1, sale, u"1404/05/05"_s, 501, 2, 15000, u"salad"_s);
        addInvoice({2, u"1405/09/10"_s, 5, 20});
        addLine(2, sale, u"1405/09/10"_s, 500, 3, 20000, u"kabab"_s);
        addLine(2, sale, u"1405/09/10"_s, 501, 1, 15000, u"salad"_s);
        addInvoice({3, u"1405/09/11"_s, 5, 20});
        addLine(3, sale, u"1405/09/11"_s, 500, 1, 20000, u"kabab"_s);
        // A sales invoice without lines.
        addInvoice({4, u"1405/09/12"_s, 5, 20});
    }

    // The panel is shown and the period bar is not; the grid opens on an empty table
    // and a search lists every material in its own warehouse; the dates change nothing;
    // the print has no period.
    void stockOpensOnAnEmptyTable()
    {
        // Fills the report's table beforehand, so the empty grid after opening shows that no rows
        // of an earlier run are carried over.
        fillStockReport(mainConnection(), {});
        withReport<Tfr_rp_mojoodi_kala>(u"Tfr_rp_mojoodi_kala"_s, [&](Tfr_rp_mojoodi_kala &form) {
            QVERIFY(form.pnl_search->isVisible());
            QVERIFY(!form.ed_az->isVisible());
            QVERIFY(!form.sp_search->isVisible());
            QVERIFY(form.DBGrid1->isEmpty());
            QVERIFY(form.btn_excel->isVisible());
            form.btn_search->click();
            const QStringList rows = shownRows(form.DBGrid1);
            // Balance, opening stock, purchased, used: 6 + 3 + 1 kababs at 0.25 use 2.5, and 20 +
            // 10 - 2.5 leaves 27.5.
            QCOMPARE(rows, (QStringList{u"m|W1|kg|27.5|20|10|2.5"_s, u"n|W2|kg|0|0|0|0"_s}));
            keepPicture(&form, u"rp_mojoodi_kala"_s);
            // On this single day one kabab was sold, so a report that obeyed the dates would show
            // 0.25 used instead of 2.5.
            form.ed_az->setDate(u"1405/09/11"_s);
            form.ed_ta->setDate(u"1405/09/11"_s);
            QCOMPARE(shownRows(form.DBGrid1), rows);
            form.btn_search->click();
            QCOMPARE(shownRows(form.DBGrid1), rows);

            // The click on the print button blocks in the modal preview until the first lambda
            // rejects it; only then can lastReport() be read.
            const auto shown = withModalDialog([](QDialog &preview) { preview.reject(); },
                                               [&] {
                                                   form.btn_print->click();
                                                   return true;
                                               });
            QVERIFY(shown.driven);
            QVERIFY(form.lastReport());
            const QString pages = pagesText(*form.lastReport());
            // The quantities as the print shows them, with their decimals; no period.
            QVERIFY2(pages.contains(u"|m|W1|kg|27.5|20|10|2.5|"_s), qPrintable(pages));
            // The fixed clock's day is printed, while the day set in the hidden date boxes must
            // not appear.
            QVERIFY(pages.contains(u"1405/09/26"_s));
            QVERIFY(!pages.contains(u"1405/09/11"_s));
            QVERIFY(form.lastReport()->exportPdf(m_dir.filePath(u"stock.pdf"_s)));
        });
        // Taking the messages also empties the list, so each such check sees only what was told
        // since the one before.
        QCOMPARE(m_desktop->takeMessages(), QStringList());
    }

    // The material box ticked with none chosen: told, and the grid is empty; an empty
    // result is not printed.
    void stockMaterialRequired()
    {
        withReport<Tfr_rp_mojoodi_kala>(u"Tfr_rp_mojoodi_kala"_s, [&](Tfr_rp_mojoodi_kala &form) {
            // A search without filters fills the grid first, so the empty grid below is the work
            // of the refused search and not the state at opening.
            form.btn_search->click();
            QCOMPARE(form.DBGrid1->rowCount(), 2);
            form.filters()->check(u"chb_kala"_s)->setChecked(true);
            form.btn_search->click();
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام کالا را انتخاب نمائيد"_s});
            QVERIFY(form.DBGrid1->isEmpty());
            form.btn_print->click();
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي وجود ندارد"_s});
            QVERIFY(!form.lastReport());
        });
    }

    // A choice made in a combo ticks its box; the raw-material picker's does not. F5
    // in the material's boxes opens that picker.
    void stockChoiceTicksItsBox()
    {
        withReport<Tfr_rp_mojoodi_kala>(u"Tfr_rp_mojoodi_kala"_s, [&](Tfr_rp_mojoodi_kala &form) {
            SearchPanel *panel = form.filters();
            // Box 0, the default, is the code edit of a filter and box 1 its combo; the two are
            // expected to show the same code.
            auto *cmb_anbar = panel->box<CodeCombo>(u"chb_anbar"_s, 1);
            choose(cmb_anbar, 2);
            QVERIFY(panel->check(u"chb_anbar"_s)->isChecked());
            QCOMPARE(panel->box<DigitEdit>(u"chb_anbar"_s)->text(), u"2"_s);
            form.btn_search->click();
            QCOMPARE(shownRows(form.DBGrid1), QStringList{u"n|W2|kg|0|0|0|0"_s});

            // Hands over material 10 directly, without opening a picker, to reach the form's
            // handling of a picker's choice on its own.
            QCOMPARE(
                handChoice(QStringList{u"Tfr_rp_mojoodi_kala"_s}, KalaChoice{10}, HandTo::AllOpen),
                1);
            QCOMPARE(panel->box<CodeCombo>(u"chb_kala"_s, 1)->code().toLongLong(), 10);
            QVERIFY(!panel->check(u"chb_kala"_s)->isChecked());

            const auto picker = withModalDialog(
                [](QDialog &dialog) {
                    // Comparing the class name from the meta-object tells which picker opened
                    // without including its header.
                    QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()),
                             u"Tfr_Search_kala"_s);
                    dialog.reject();
                },
                [&] {
                    QTest::keyClick(panel->box<DigitEdit>(u"chb_kala"_s), Qt::Key_F5);
                    return true;
                });
            QVERIFY(picker.driven);
        });
    }

    // A material typed by its code and passed with Tab ticks its box, and the search
    // then reports it alone; passing with nothing chosen ticks nothing. Ctrl+S does not
    // search here: the button does.
    void stockCodePassedWithTab_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ticked");
        // Code 11 is n, so a ticked box must leave one row; 99 belongs to nothing, and the box
        // must stay unticked.
        QTest::newRow("a material's code") << u"11"_s << true;
        QTest::newRow("a code no material has") << u"99"_s << false;
    }
    void stockCodePassedWithTab()
    {
        QFETCH(QString, code);
        QFETCH(bool, ticked);
        withReport<Tfr_rp_mojoodi_kala>(u"Tfr_rp_mojoodi_kala"_s, [&](Tfr_rp_mojoodi_kala &form) {
            SearchPanel *panel = form.filters();
            auto *ed_kalaID = panel->box<DigitEdit>(u"chb_kala"_s);
            // The box is ticked when the focus leaves it, so it must really hold the focus before
            // the Tab.
            ed_kalaID->setFocus();
            QVERIFY(ed_kalaID->hasFocus());
            typeText(ed_kalaID, code);
            // Typing alone must not tick the box; this check has to stand before the Tab to tell
            // the two steps apart.
            QVERIFY(!panel->check(u"chb_kala"_s)->isChecked());
            QTest::keyClick(ed_kalaID, Qt::Key_Tab);
            QVERIFY(!ed_kalaID->hasFocus());
            QCOMPARE(panel->check(u"chb_kala"_s)->isChecked(), ticked);

            // Starts counting here, so what happened while the form opened is left out and the two
            // counts below belong to Ctrl+S and to the button.
            QSignalSpy searches(&form, &ReportFrame::searched);
            QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(searches.count(), 0);
            QVERIFY(!form.btn_search->text().contains(u"Ctrl"_s));
            form.btn_search->click();
            QCOMPARE(searches.count(), 1);
            // With 99 the filter is not in force, so the search lists both materials as if nothing
            // had been typed.
            if (ticked)
                QCOMPARE(shownRows(form.DBGrid1), QStringList{u"n|W2|kg|0|0|0|0"_s});
            else
                QCOMPARE(form.DBGrid1->rowCount(), 2);
        });
        QCOMPARE(m_desktop->takeMessages(), QStringList());
    }

    // One row per invoice line, an invoice without lines as one row with empty line
    // columns, which the food filter drops; the report opens on this month.
    void ordersOneRowPerLine()
    {
        withReport<Tfr_rp_CustomerOrders>(
            u"Tfr_rp_CustomerOrders"_s, [&](Tfr_rp_CustomerOrders &form) {
                QCOMPARE(form.ed_az->date(), u"1405/09/01"_s);
                QCOMPARE(form.ed_ta->date(), u"1405/09/30"_s);
                // Sale 1 is missing because it dates from 1404, and purchase 1 because it is no
                // sale although its date is in the month.
                QCOMPARE(shownRows(form.DBGrid1),
                         (QStringList{u"1405/09/10|kabab|customer|3|20,000|"_s,
                                      u"1405/09/10|salad|customer|1|15,000|"_s,
                                      u"1405/09/11|kabab|customer|1|20,000|"_s,
                                      u"1405/09/12||customer|||"_s}));
                keepPicture(&form, u"rp_CustomerOrders"_s);
                SearchPanel *panel = form.filters();
                panel->check(u"chb_food"_s)->setChecked(true);
                typeText(panel->box<DigitEdit>(u"chb_food"_s), u"501"_s);
                // Typing a code while the box is ticked must not bring up a message by itself.
                QVERIFY(!m_desktop->takeMessages().size());
                form.btn_search->click();
                QCOMPARE(shownRows(form.DBGrid1),
                         QStringList{u"1405/09/10|salad|customer|1|15,000|"_s});
                // The food picker's choice fills the boxes and searches nothing.
                handChoice(QStringList{u"Tfr_rp_CustomerOrders"_s}, FoodChoice{500},
                           HandTo::AllOpen);
                QCOMPARE(panel->box<DigitEdit>(u"chb_food"_s)->text(), u"500"_s);
                // Kabab has two lines this month, so one row left in the grid shows that the
                // handed choice did not run a search.
                QCOMPARE(form.DBGrid1->rowCount(), 1);
                // Ticked with none chosen: nothing.
                panel->check(u"chb_food"_s)->setChecked(false);
                panel->check(u"chb_food"_s)->setChecked(true);
                // Had the 500 survived the unticking, two kabab lines would be listed. Unlike the
                // stock report, this one gives an empty grid without a message.
                form.btn_search->click();
                QVERIFY(form.DBGrid1->isEmpty());
            });
        QCOMPARE(m_desktop->takeMessages(), QStringList());
    }

    // Per menu item the portions sold in the period, 0 for an item not sold in it; its
    // details list every sales invoice that ever had it, not a purchase of the same
    // number whose material has the food's code.
    void foodSalesAndDetails()
    {
        // Gives a material the code of salad, so only the invoice's kind tells its purchase from a
        // sale of salad.
        addMaterial(501, u"same code"_s, 1, 1);
        addInvoice({7, u"1405/09/13"_s, 5, 0, purchase});
        addLine(7, purchase, u"1405/09/13"_s, 501, 4);
        // Sale 7 holds kabab only. If lines were matched to it by number alone, the purchase of
        // 501 would put it among salad's invoices and the details would have three rows instead of
        // two.
        addInvoice({7, u"1405/09/13"_s, 5, 20});
        addLine(7, sale, u"1405/09/13"_s, 500, 2, 20000, u"kabab"_s);
        withReport<Tfr_rp_Food_Sale_Info>(u"Tfr_rp_Food_Sale_Info"_s, [&](Tfr_rp_Food_Sale_Info
                                                                              &form) {
            QCOMPARE(form.title().trimmed(), u"گزارش اطلاعات کلي از فروش غدا"_s);
            // Kabab is 3 + 1 + 2 from sales 2, 3 and 7. Salad is 1 from sale 2; the purchase of 4
            // under the same code must not be added.
            QCOMPARE(shownRows(form.DBGrid1), (QStringList{u"500|kabab|6"_s, u"501|salad|1"_s}));
            // Setting the date is enough to run this report again, with no search click. From the
            // 11th on kabab counts 1 + 2, and salad, last sold on the 10th, stays listed with 0.
            form.ed_az->setDate(u"1405/09/11"_s);
            QCOMPARE(shownRows(form.DBGrid1), (QStringList{u"500|kabab|3"_s, u"501|salad|0"_s}));
            QVERIFY(!form.pnl_detail->isVisible());
            // Ctrl+D shows the details of the current row, so salad has to be made current first.
            form.DBGrid1->setCurrentRow(1);
            QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
            QVERIFY(form.pnl_detail->isVisible());
            QCOMPARE(form.lbl_food_name->text(), u"501 - salad"_s);
            keepPicture(&form, u"rp_Food_Sale_Info"_s);
            // Both invoices lie before the start date set above, 1405/09/11, so the details ignore
            // the period.
            QCOMPARE(form.DBGrid2->rowCount(), 2);
            QCOMPARE(form.DBGrid2->value(0, u"SFact01"_s).toLongLong(), 1);
            QCOMPARE(form.DBGrid2->value(0, u"SFact03"_s).toString(), u"1404/05/05"_s);
            QCOMPARE(form.DBGrid2->value(1, u"SFact01"_s).toLongLong(), 2);
            form.SpeedButton1->click();
            QVERIFY(!form.pnl_detail->isVisible());
        });
        QCOMPARE(m_desktop->takeMessages(), QStringList());
    }

    // Kilograms and portions with decimals, past a million, and an invoice numbered
    // past a million: the grids draw them and the prints read them back as they are.
    void quantitiesKeepTheirDecimals()
    {
        addMaterial(12, u"gosht"_s, 1, 1);
        addFood(502, u"chelo kabab"_s);
        sqlExec(u"INSERT INTO BProductFormula (ProF01, ProF02, ProF05) VALUES (502, 12, 0.8)"_s);
        addLine(1, opening, u"1405/01/01"_s, 12, 2500000.5);
        addInvoice({9000001, u"1405/09/13"_s, 5, 20});
        addLine(9000001, sale, u"1405/09/13"_s, 502, 11.5, 20000, u"chelo kabab"_s);
        // QVERIFY cannot be used in a lambda that returns a value, so any failed step gives an
        // empty list, and the caller's search for a figure in it then fails.
        const auto printed = [&](ReportFrame &form, const QString &file) {
            const auto shown = withModalDialog([](QDialog &preview) { preview.reject(); },
                                               [&] {
                                                   form.btn_print->click();
                                                   return true;
                                               });
            if (!shown.driven || !form.lastReport() ||
                !form.lastReport()->exportPdf(m_dir.filePath(file)))
                return QStringList();
            return pdf::words(m_dir.filePath(file));
        };
        withReport<Tfr_rp_mojoodi_kala>(u"Tfr_rp_mojoodi_kala"_s, [&](Tfr_rp_mojoodi_kala &form) {
            form.btn_search->click();
            const int row = 2; // ordered by material: m, n, gosht
            QCOMPARE(drawnText(form.DBGrid1, row, u"TRep01"_s), u"gosht"_s);
            // 11.5 portions at 0.8 use 9.2, and 2,500,000.5 - 9.2 leaves 2,499,991.3. These are
            // magnitudes at which a short number format would drop the decimals or turn to an
            // exponent.
            const QStringList drawn{u"2,499,991.3"_s, u"2,500,000.5"_s, u"0"_s, u"9.2"_s};
            const QStringList fields{u"TRep03"_s, u"TRep04"_s, u"TRep05"_s, u"TRep06"_s};
            for (int i = 0; i < fields.size(); ++i)
                QCOMPARE(drawnText(form.DBGrid1, row, fields[i]), drawn[i]);
            const QStringList words = printed(form, u"decimal-stock.pdf"_s);
            // The purchased 0 is not looked for, as the zeros of n's row would match it anyway.
            for (const QString &figure : {u"2,499,991.3"_s, u"2,500,000.5"_s, u"9.2"_s})
                QVERIFY2(words.contains(figure),
                         qPrintable(figure + u" in "_s + words.join(u' ')));
        });
        withReport<Tfr_rp_Food_Sale_Info>(
            u"Tfr_rp_Food_Sale_Info"_s, [&](Tfr_rp_Food_Sale_Info &form) {
                const int row = 2;
                QCOMPARE(drawnText(form.DBGrid1, row, u"TRep01"_s), u"502"_s);
                QCOMPARE(drawnText(form.DBGrid1, row, u"TRep03"_s), u"11.5"_s);
                QVERIFY(printed(form, u"decimal-food.pdf"_s).contains(u"11.5"_s));
                form.DBGrid1->setCurrentRow(row);
                form.act_show_detail->trigger();
                // An invoice number is an identifier and is drawn without separators, unlike the
                // quantities above.
                QCOMPARE(drawnText(form.DBGrid2, 0, u"SFact01"_s), u"9000001"_s);
            });
        QCOMPARE(m_desktop->takeMessages(), QStringList());
    }

    // The food filter ticked with no item: an empty grid, nothing logged or told.
    void foodFilterWithoutItem()
    {
        const int logged = logRows();
        withReport<Tfr_rp_Food_Sale_Info>(
            u"Tfr_rp_Food_Sale_Info"_s, [&](Tfr_rp_Food_Sale_Info &form) {
                // This report fills its grid on opening, so the empty grid after the search is the
                // filter's doing.
                QCOMPARE(form.DBGrid1->rowCount(), 2);
                form.filters()->check(u"chb_food"_s)->setChecked(true);
                form.btn_search->click();
                QVERIFY(form.DBGrid1->isEmpty());
                // Ctrl+D on an empty grid shows nothing.
                form.act_show_detail->trigger();
                QVERIFY(!form.pnl_detail->isVisible());
            });
        QCOMPARE(logRows(), logged);
        QCOMPARE(m_desktop->takeMessages(), QStringList());
    }

    // The cashier is required: without one the search tells so and leaves the grid as
    // it was, and a change of the dates runs nothing. With one, only the invoices that
    // cashier entered, each line with its total; the print names the cashier and sums.
    void cashierRequired()
    {
        withReport<Tfr_rp_Cashier_Food>(u"Tfr_rp_Cashier_Food"_s, [&](Tfr_rp_Cashier_Food &form) {
            QVERIFY(form.pnl_search->isVisible());
            QVERIFY(form.DBGrid1->isEmpty());
            QVERIFY(!form.btn_excel->isVisible());
            // A start before every invoice. Changing a date runs other reports at once; here that
            // would bring up the missing cashier message, so an empty list shows that nothing ran.
            form.ed_az->setDate(u"1300/00/00"_s);
            QCOMPARE(m_desktop->takeMessages(), QStringList());
            form.btn_search->click();
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"صندوقدار را انتخاب نمائيد"_s});
            QVERIFY(form.DBGrid1->isEmpty());

            typeText(form.ed_code_cashier, u"20"_s);
            // Typing the code alone has to select the cashier in the combo beside it.
            QCOMPARE(form.cmb_cashier->currentText(), u"cashier A"_s);
            // Four rows are expected: two lines of sale 2, one of sale 3, and one for sale 4,
            // which has no lines.
            form.btn_search->click();
            // Every date of cashier A's: invoice 1 is cashier B's.
            QCOMPARE(form.DBGrid1->rowCount(), 4);
            // Quantity times price of the line: 3 x 20,000 for kabab, and 1 x 15,000 for salad in
            // the next row.
            QCOMPARE(shownCell(form.DBGrid1, 0, u"مبلغ كل"_s), u"60,000"_s);
            keepPicture(&form, u"rp_Cashier_Food"_s);
            QCOMPARE(shownCell(form.DBGrid1, 1, u"مبلغ كل"_s), u"15,000"_s);
            // Number 1 is also a purchase entered by cashier A, so this rules out both the other
            // cashier's sale and that purchase.
            for (int row = 0; row < 4; ++row)
                QVERIFY(form.DBGrid1->value(row, u"SFact01"_s).toLongLong() != 1);

            const auto shown = withModalDialog([](QDialog &preview) { preview.reject(); },
                                               [&] {
                                                   form.btn_print->click();
                                                   return true;
                                               });
            QVERIFY(shown.driven);
            const QString pages = pagesText(*form.lastReport());
            // The sum is 60,000 + 15,000 + 20,000; sale 4 has no lines and adds nothing.
            for (const QString &text : {u"cashier A"_s, u"جمع مبلغ كل :"_s, u"95,000"_s})
                QVERIFY2(pages.contains(text), qPrintable(text + u" in "_s + pages));
            // On the page: the cashier's name, every line's total and their sum.
            const QString pdfPath = m_dir.filePath(u"cashier.pdf"_s);
            QVERIFY(form.lastReport()->exportPdf(pdfPath));
            // Reads the text back from the written PDF. The date 1405/09/12 belongs to sale 4
            // alone, so finding it shows that the invoice without lines is on the paper too.
            const QString paper = pdf::text(pdfPath);
            for (const QString &text :
                 {u"cashier A"_s, u"60,000"_s, u"15,000"_s, u"95,000"_s, u"1405/09/12"_s})
                QVERIFY2(paper.contains(text), qPrintable(text + u" in "_s + paper));

            // The code box and the combo are both emptied, so that no cashier is left chosen in
            // either.
            form.ed_code_cashier->clear();
            form.cmb_cashier->setCode({});
            form.btn_search->click();
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"صندوقدار را انتخاب نمائيد"_s});
            // The refused search leaves the earlier four rows in place, where the stock report
            // empties its grid.
            QCOMPARE(form.DBGrid1->rowCount(), 4);
        });
    }

    // Ctrl+E on the cashier report: no file, no message, no audit row.
    void cashierHasNoExport()
    {
        withReport<Tfr_rp_Cashier_Food>(u"Tfr_rp_Cashier_Food"_s, [&](Tfr_rp_Cashier_Food &form) {
            typeText(form.ed_code_cashier, u"20"_s);
            form.btn_search->click();
            // With rows in the grid, an empty result cannot be the reason why Ctrl+E does nothing.
            QCOMPARE(form.DBGrid1->rowCount(), 4);
            QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
        });
        QCOMPARE(m_desktop->takeMessages(), QStringList());
        QVERIFY(m_desktop->opened.isEmpty());
        QVERIFY(audits().isEmpty());
        // Also holds when the folder was never made, as QDir counts a missing folder as empty.
        QVERIFY(QDir(ProgramPath(u"Excel"_s)).isEmpty());
    }

    // Beside the food and the customer filters, a button opens each one's picker; the
    // food picked comes back into the food filter's boxes.
    void cashierPickerButtons()
    {
        withReport<Tfr_rp_Cashier_Food>(u"Tfr_rp_Cashier_Food"_s, [&](Tfr_rp_Cashier_Food &form) {
            SearchPanel *panel = form.filters();
            const QList<std::pair<QString, QString>> buttons{
                {u"SpeedButton3"_s, u"Tfr_search_menu"_s},
                {u"SpeedButton1"_s, u"Tfr_searchCust"_s}};
            for (const auto &[button, picker] : buttons) {
                // Found by object name, as the two buttons are addressed from the list above.
                auto *click = form.findChild<QToolButton *>(button);
                QVERIFY2(click && click->isVisible(), qPrintable(button));
                const auto opened = withModalDialog(
                    [&](QDialog &dialog) {
                        QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()), picker);
                        auto *grid = dialog.findChild<StripedGrid *>(u"DBGrid1"_s);
                        QVERIFY(grid && !grid->isEmpty());
                        // For the customer picker it is enough that it opens with rows; only the
                        // food picker goes on to a choice.
                        if (picker != u"Tfr_search_menu"_s) {
                            dialog.reject();
                            return;
                        }
                        // Row 1 is salad, the second food by code, and confirming it must bring
                        // 501 back to the report.
                        grid->setCurrentRow(1);
                        dialog.findChild<QPushButton *>(u"btn_ok"_s)->click();
                    },
                    [&] {
                        click->click();
                        return true;
                    });
                QVERIFY(opened.driven);
            }
            QCOMPARE(panel->box<DigitEdit>(u"chb_food"_s)->text(), u"501"_s);
            QCOMPARE(panel->box<CodeCombo>(u"chb_food"_s, 1)->currentText(), u"salad"_s);
        });
    }

    void exportsOnTwoRows_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("firstRow");
        // The figures are those left once sale 3 is deleted: 6 + 3 kababs use 2.25, and 20 + 10 -
        // 2.25 leaves 27.75.
        QTest::newRow("stock") << u"Tfr_rp_mojoodi_kala"_s << u"Mojoodi"_s
                               << u"موجودي مواد اوليه"_s << u"گزارش موجودي اوليه"_s
                               << QStringList{u"نام کالا"_s,  u"نام انبار"_s,    u"واحد"_s,
                                              u"مانده"_s,     u"موجودي اوليه"_s, u"مقدار خريد"_s,
                                              u"مقدار فروش"_s}
                               << QList<int>{20, 20, 20, 20, 20, 20, 20}
                               << QStringList{u"m"_s,  u"W1"_s, u"kg"_s,  u"27.75"_s,
                                              u"20"_s, u"10"_s, u"2.25"_s};
        // The price is expected as 20000 without a separator because the cell's value is read, not
        // its formatted look.
        QTest::newRow("orders") << u"Tfr_rp_CustomerOrders"_s << u"CustomerOrder"_s
                                << u"مشتريان وسفارشات"_s << u"گزارش مشتريان و سفارشات"_s
                                << QStringList{u"تاريخ"_s, u"نام غذا"_s,  u"نام مشتري"_s,
                                               u"تعداد"_s, u"مبلغ جزء"_s, u"مدل فروش"_s}
                                << QList<int>{14, 25, 25, 12, 20, 20}
                                << QStringList{u"1405/09/10"_s, u"kabab"_s, u"customer"_s,
                                               u"3"_s,          u"20000"_s, QString()};
        QTest::newRow("food sales")
            << u"Tfr_rp_Food_Sale_Info"_s << u"SaleInfo"_s << u"اطلاعات فروش غذا"_s
            << u"گزارش کلي از فروش غذا"_s
            << QStringList{u"کد غذا"_s, u"نام غذا"_s, u"تعداد فروش"_s} << QList<int>{25, 25, 25}
            << QStringList{u"500"_s, u"kabab"_s, u"3"_s};
    }

    // Each export of two rows: its file, title, sheet, headers, widths and first row;
    // the stock sheet has no row id; the food sheet takes its fields by name, with the
    // name as text and the quantity grouped.
    void exportsOnTwoRows()
    {
        QFETCH(QString, form);
        QFETCH(QString, stem);
        QFETCH(QString, title);
        QFETCH(QString, sheet);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, firstRow);
        // Two rows in each: the orders keep to this month's first invoice.
        sqlExec(u"DELETE FROM BSarFact WHERE SFact01 IN (3, 4)"_s);
        // Sale 4 had no lines, so only those of sale 3 have to go with the headers. Sales 1 and 2
        // remain, and of these only sale 2, with two lines, is in this month.
        sqlExec(u"DELETE FROM BDetailFact WHERE DFact01 = 3"_s);
        QString place;
        withReport<ReportFrame>(form, [&](ReportFrame &report) {
            // Kept outside the lambda because the audit text is compared after the form has
            // closed.
            place = report.title().trimmed();
            // The stock report opens empty and needs a search; the other two already have their
            // rows.
            if (report.DBGrid1->isEmpty())
                report.btn_search->click();
            QCOMPARE(report.DBGrid1->rowCount(), 2);
            QTest::keyClick(&report, Qt::Key_E, Qt::ControlModifier);
        });
        QCOMPARE(m_desktop->takeMessages(), QStringList());
        const QString file = ExportFilePath(stem);
        QCOMPARE(m_desktop->opened, QStringList{file});
        QCOMPARE(audits(), QStringList{place + u" اکسل"_s});
        XlsxSheet s;
        QVERIFY(s.open(file));
        QCOMPARE(s.sheetName, sheet);
        QCOMPARE(s.text(u"A2"_s), title);
        // Headers are in row 4 and data in rows 5 and 6. The sheet counts columns from 1 and the
        // lists from 0, hence c + 1.
        for (int c = 0; c < headers.size(); ++c) {
            QCOMPARE(s.text(4, c + 1), headers[c]);
            QCOMPARE(s.width(c + 1), widths[c]);
            QCOMPARE(s.text(5, c + 1), firstRow[c]);
            QVERIFY(s.has(XlsxSheet::reference(6, c + 1)));
        }
        // The last data row ends the sheet, so no total row follows.
        QCOMPARE(s.lastRow(), 6);
        // No filled cell may stand to the right of the last header; this is what would catch an
        // extra column such as a row id.
        for (const QString &ref : s.filled())
            QVERIFY2(XlsxSheet::columnOf(ref) <= headers.size(), qPrintable(ref));
        if (stem == u"SaleInfo"_s) {
            QCOMPARE(s.style(u"B5"_s).numberFormat, u"0"_s);
            // The three parts of the format group positive numbers, put negative ones in brackets
            // and show zero as a blank.
            QCOMPARE(s.style(u"C6"_s).numberFormat, u"#,##0;(#,##0); "_s);
            QVERIFY(s.cells.value(u"A5"_s).number);
        }
    }

    void failedExportIsLogged_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("owner");
        // The owner is the name expected in the log's FormName, which is the form's name without
        // its leading T.
        QTest::newRow("orders") << u"Tfr_rp_CustomerOrders"_s << u"fr_rp_CustomerOrders"_s;
        QTest::newRow("food sales") << u"Tfr_rp_Food_Sale_Info"_s << u"fr_rp_Food_Sale_Info"_s;
    }

    // The export folder cannot be made (a file stands in its way): the failure is
    // logged under the report's name, nothing is opened and no audit row is written.
    void failedExportIsLogged()
    {
        QFETCH(QString, form);
        QFETCH(QString, owner);
        // An ordinary file stands where the path needs a folder, so no folder can be made below
        // it, whatever the user's rights.
        const QString blocker = QDir(m_db->folder()).filePath(u"blocker"_s);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Tanz24 holds the export folder; it is changed before the report opens, so the export
        // meets the blocked path.
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", blocker + u"/Excel"_s}});
        withReport<ReportFrame>(form, [&](ReportFrame &report) {
            // The export needs rows; on an empty grid the failure to make the folder might never
            // be reached.
            QVERIFY(!report.DBGrid1->isEmpty());
            report.btn_excel->click();
        });
        QVERIFY(m_desktop->opened.isEmpty());
        QVERIFY(audits().isEmpty());
        // Exactly one row under this owner: a failure logged twice or under another name fails
        // here.
        QCOMPARE(
            sqlValue(u"SELECT COUNT(*) FROM BLog WHERE FormName = :p1"_s, {{"p1", owner}}).toInt(),
            1);
        // Only the number of messages is checked, not their wording.
        QCOMPARE(m_desktop->takeMessages().size(), 2);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code has to be included here, after the class.
QTEST_MAIN(tst_stock_food_reports)
#include "tst_stock_food_reports.moc"
