/*
 * Opens the daily sales report as a real dialog and checks what its grid, total, print, sheet and
 * help give for five known invoices. Before a test, init() fixes the clock at 1403/02/10 and fills
 * the tables. The test then hands a lambda to withReport(), which runs it while the form is up and
 * closes the form afterwards. Results are read through numbers(), paid() and sumText(), from
 * exported files, or from the message and audit lists. The form is modal, so work that needs the
 * open report has to sit inside the lambda.
 */
#include "../core/tst_report_pdf.h"
#include "core/amounts.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "core/report/designer.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "export/xlsx_reader.h"
#include "form_testing.h"
#include "reports/rp_Daily_Sale.h"
#include "shell/program_register.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A box of the search panel and the text typed into it.
using Typed = QList<QPair<QString, QString>>;

// One BSarFact row in the tests' own terms. The grid's paid amount works out as lines + additions
// - discount + vat: 50000 + 5000 - 5000 gives 50000 for invoice 2, and 30000 + 500 gives 30500 for
// invoice 3. The QVariant members start invalid, so an invoice given only a number, date and lines
// has no party, cashier, cash box, sale kind or other name.
struct Invoice {
    qint64 number;
    QString date;
    double lines = 0;
    double additions = 0;
    double discount = 0;
    double vat = 0;
    QVariant party = {};
    QVariant cashier = {};
    QVariant cashBox = {};
    QVariant saleKind = {};
    QVariant otherName = {};
};

// The column list and the VALUES list must stay in step, since fixed numbers stand between the
// bound ones: SFact02 takes 1, SFact06 and SFact23 take 0. The placeholders follow the order of
// VALUES, not that of the struct, so the party is p3 and the VAT comes last as p11.
void addInvoice(const Invoice &i)
{
    sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05, SFact06,"
            " SFact07, SFact13, SFact15, SFact16, SFact19, SFact21, SFact23, SFact25)"
            " VALUES (:p1, 1, :p2, :p3, :p4, 0, :p5, :p6, :p7, :p8, :p9, :p10, 0, :p11)"_s,
            {{"p1", i.number},
             {"p2", i.date},
             {"p3", i.party},
             {"p4", i.lines},
             {"p5", i.additions},
             {"p6", i.saleKind},
             {"p7", i.cashier},
             {"p8", i.cashBox},
             {"p9", i.discount},
             {"p10", i.otherName},
             {"p11", i.vat}});
}

// The invoice numbers in the grid, sorted: the report keeps the database's order.
QList<qint64> numbers(const StripedGrid *grid)
{
    QList<qint64> list;
    for (int row = 0; row < grid->rowCount(); ++row)
        list << grid->value(row, u"SFact01"_s).toLongLong();
    std::sort(list.begin(), list.end());
    return list;
}

// The paid amounts by invoice number.
QMap<qint64, double> paid(const StripedGrid *grid)
{
    // A map keeps one entry per invoice number, so a doubled row would not show here; the list
    // from numbers() keeps both and does show it.
    QMap<qint64, double> map;
    for (int row = 0; row < grid->rowCount(); ++row)
        map.insert(grid->value(row, u"SFact01"_s).toLongLong(),
                   grid->value(row, u"pardakhti"_s).toDouble());
    return map;
}

// Opens the report the way the main menu does and drives it while it is open.
void withReport(const std::function<void(Tfr_rp_Daily_Sale &)> &drive)
{
    // The first function runs against the dialog once it is up, the second opens it. A check that
    // fails inside drive returns from drive alone, so reject() still closes the form. Without the
    // two checks at the end, a form that never opened would let a test pass with its lambda never
    // run.
    const auto run = withModalDialog(
        [&](QDialog &dialog) {
            auto *report = qobject_cast<Tfr_rp_Daily_Sale *>(&dialog);
            QVERIFY(report);
            drive(*report);
            dialog.reject();
        },
        [] { return FormRegistry::open(u"Tfr_rp_Daily_Sale"_s, FormRequest{}); });
    QVERIFY(run.driven);
    QVERIFY(run.result);
}

QString sumText(Tfr_rp_Daily_Sale &r)
{
    return r.totalBox(u"ed_sum"_s)->text();
}

} // namespace

class tst_rp_Daily_Sale : public DatabaseTest {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        registerProgram();
        pdf::keepWhenAsked(m_dir);
    }

    void init()
    {
        // Qt Test calls this slot before each test function and each data row. A failed check in
        // the base init() only returns from there, so the flag is asked before the inserts below
        // run against a database that was not set up.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
        // 1403/02/10
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2024, 4, 29), QTime(10, 0))));
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES"
                " (70, 'Party A', 0), (71, 'Party B', 0), (50, 'Cashier X', 4),"
                " (51, 'Cashier Y', 4), (52, 'Cashier Z', 4)"_s);
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (2, 'Box 2', 1),"
                " (3, 'Box 3', 1)"_s);
        sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02) VALUES (1, 'Hall'), (2, 'Out')"_s);
        const QString today = u"1403/02/10"_s;
        // Today's three invoices add up to 180500 paid, 500 of it VAT. They overlap in different
        // ways so that the filters can be told apart: cashier 50 has 1 and 2, party 70 and cash
        // box 2 have 1 and 3, and only 2 and 3 carry an other name.
        addInvoice({1, today, 100000, 0, 0, 0, 70, 50, 2, 1});
        addInvoice({2, today, 50000, 5000, 5000, 0, 71, 50, 3, 2, u"Arab"_s});
        addInvoice({3, today, 30000, 0, 0, 500, 70, 51, 2, 1, u"Ahmad \u0639\u0644\u064A"_s});
        // These two lie before and after today and leave the optional members unset, so they need
        // an open period to be found, and a cashier filter drops them even then.
        addInvoice({4, u"1403/01/10"_s, 10000});
        addInvoice({5, u"1405/01/10"_s, 20000});
    }

    void opensOnToday()
    {
        withReport([](Tfr_rp_Daily_Sale &r) {
            QCOMPARE(r.title().trimmed(), u"گزارش فروش روزانه"_s);
            QVERIFY(!r.pnl_search->isVisible());
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{1, 2, 3}));
            // Invoice 3 shows 30500 in its row, VAT included, while the total leaves the 500 out:
            // 100000 + 50000 + 30000 = 180000. The words spell that total, not the 180500 of the
            // rows.
            QCOMPARE(paid(r.DBGrid1), (QMap<qint64, double>{{1, 100000}, {2, 50000}, {3, 30500}}));
            QCOMPARE(sumText(r), u"180,000"_s);
            QCOMPARE(r.lbl_horoof->text(), NumberToPersianWords(180000));
            r.act_show_search->trigger();
            keepPicture(&r, u"rp_Daily_Sale"_s);
        });
    }

    // The filters, each alone or in company: the rows found, and the total always the
    // sum of the rows' paid amounts without their VAT.
    void filters_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("ticks");            // check boxes to tick
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QList<qint64>>("rows");
        const QString today = u"1403/02/10"_s;
        // In a date box 1300/00/00 means no limit on that side. Open at both ends, the search
        // finds all five invoices; from 1403/02/01 with no end, invoice 5 of 1405 joins today's
        // three; up to 1403/02/01 with no start, only invoice 4 is left.
        const QString open = u"1300/00/00"_s;
        QTest::newRow("paid from 100,000") << today << today << QStringList{u"chb_pardakhti"_s}
                                           << Typed{{u"ed_par1"_s, u"100000"_s}}
                                           << QList<qint64>{1};
        // The amount filter compares the amount without VAT: invoice 3 has 30500 in the grid, yet
        // the range 30000 to 30000 finds it. One box alone gives a one-sided range, as in the row
        // above, where 100000 with no upper amount finds invoice 1.
        QTest::newRow("paid 30,000 to 30,000")
            << today << today << QStringList{u"chb_pardakhti"_s}
            << Typed{{u"ed_par1"_s, u"30000"_s}, {u"ed_par2"_s, u"30000"_s}} << QList<qint64>{3};
        QTest::newRow("both ends open") << open << open << QStringList{} << Typed{}
                                        << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("from only") << u"1403/02/01"_s << open << QStringList{} << Typed{}
                                   << QList<qint64>{1, 2, 3, 5};
        QTest::newRow("to only") << open << u"1403/02/01"_s << QStringList{} << Typed{}
                                 << QList<qint64>{4};
        QTest::newRow("numbers 2 to 9, open")
            << open << open << QStringList{u"chb_num"_s}
            << Typed{{u"ed_num1"_s, u"2"_s}, {u"ed_num2"_s, u"9"_s}} << QList<qint64>{2, 3, 4, 5};
        QTest::newRow("cashier 50") << today << today << QStringList{u"chb_cashier"_s}
                                    << Typed{{u"ed_code_cashier"_s, u"50"_s}}
                                    << QList<qint64>{1, 2};
        QTest::newRow("party 70 and cash box 2")
            << today << today << QStringList{u"chb_customer"_s, u"chb_cash"_s}
            << Typed{{u"ed_code_cust"_s, u"70"_s}, {u"ed_code_cash"_s, u"2"_s}}
            << QList<qint64>{1, 3};
        // Invoice 1 is above the limit and invoice 2 belongs to party 71, so only both filters
        // together leave invoice 3.
        QTest::newRow("party 70, paid to 50,000")
            << today << today << QStringList{u"chb_customer"_s, u"chb_pardakhti"_s}
            << Typed{{u"ed_code_cust"_s, u"70"_s}, {u"ed_par2"_s, u"50000"_s}}
            << QList<qint64>{3};
        QTest::newRow("other customer ab") << today << today
                                           << QStringList{u"chb_sub_customer"_s}
                                           << Typed{{u"ed_sub_customer"_s, u"ab"_s}}
                                           << QList<qint64>{2};
        // Stored with the Arabic yeh, typed with the Persian one.
        QTest::newRow("other customer, either yeh")
            << today << today << QStringList{u"chb_sub_customer"_s}
            << Typed{{u"ed_sub_customer"_s, u"\u0639\u0644\u06CC"_s}} << QList<qint64>{3};
        // Ticked with an empty box, this filter asks for invoices that have some other name. 2 and
        // 3 qualify, while 1, 4 and 5 were stored without one.
        QTest::newRow("other customer, empty") << open << open
                                               << QStringList{u"chb_sub_customer"_s} << Typed{}
                                               << QList<qint64>{2, 3};
        // Unlike the empty name above, a ticked cashier filter without a code matches nothing. The
        // print and export tests use this to get an empty grid.
        QTest::newRow("cashier ticked, none chosen")
            << today << today << QStringList{u"chb_cashier"_s} << Typed{} << QList<qint64>{};
        QTest::newRow("numbers from 2, cashier 50, open")
            << open << open << QStringList{u"chb_num"_s, u"chb_cashier"_s}
            << Typed{{u"ed_num1"_s, u"2"_s}, {u"ed_code_cashier"_s, u"50"_s}}
            << QList<qint64>{2};
    }

    void filters()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, ticks);
        QFETCH(Typed, typed);
        QFETCH(QList<qint64>, rows);
        withReport([&](Tfr_rp_Daily_Sale &r) {
            r.act_show_search->trigger();
            for (const QString &tick : ticks)
                r.filters()->check(tick)->setChecked(true);
            for (const auto &[box, text] : typed) {
                auto *edit = child<QLineEdit>(r, box);
                edit->setFocus();
                typeText(edit, text);
            }
            // The dates go in last and the search is triggered by hand, so the result compared
            // below is that of the complete set of filters.
            r.ed_az->setDate(from);
            r.ed_ta->setDate(to);
            r.act_search->trigger();
            QCOMPARE(numbers(r.DBGrid1), rows);
            // The expected total is built from the rows found, so it fits any data row; the rows
            // themselves are pinned by the comparison above. For invoices 1 and 3 it is 100000 +
            // (30500 - 500) = 130000, and for an empty grid 0.
            double expected = 0;
            for (int row = 0; row < r.DBGrid1->rowCount(); ++row)
                expected += r.DBGrid1->value(row, u"pardakhti"_s).toDouble() -
                            r.DBGrid1->value(row, u"SFact25"_s).toDouble();
            QCOMPARE(sumText(r), GroupDigits(QString::number(qint64(expected))));
            if (rows.isEmpty())
                QCOMPARE(r.lbl_horoof->text(), QString());
        });
    }

    // Unticking a filter empties its boxes; a picked party neither ticks the filter
    // nor searches; the amount box takes digits only and regroups them.
    void boxesFollowTheirFilter()
    {
        withReport([&](Tfr_rp_Daily_Sale &r) {
            r.act_show_search->trigger();
            QSignalSpy searches(&r, &ReportFrame::searched);
            r.receiveChoice(PartyChoice{70});
            auto *code = child<QLineEdit>(r, u"ed_code_cust"_s);
            auto *combo = child<CodeCombo>(r, u"cmb_customer"_s);
            QCOMPARE(code->text(), u"70"_s);
            QCOMPARE(combo->currentText(), u"Party A"_s);
            QVERIFY(!r.filters()->check(u"chb_customer"_s)->isChecked());
            QCOMPARE(searches.count(), 0);
            // The code left by the choice takes effect once the filter is ticked, and party 70 has
            // invoices 1 and 3. Unticking clears the code box and the combo, so the next search is
            // back to today's three.
            r.filters()->check(u"chb_customer"_s)->setChecked(true);
            r.act_search->trigger();
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{1, 3}));
            r.filters()->check(u"chb_customer"_s)->setChecked(false);
            QCOMPARE(code->text(), QString());
            QVERIFY(!combo->hasChoice());
            r.act_search->trigger();
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{1, 2, 3}));

            auto *amount = child<QLineEdit>(r, u"ed_par1"_s);
            amount->setFocus();
            typeText(amount, u"1,2a34567"_s);
            QCOMPARE(amount->text(), u"1,234,567"_s);
        });
    }

    // Typing a date searches once, when its last digit completes it; a preset searches
    // once for its two dates.
    void searchesOncePerChange()
    {
        withReport([&](Tfr_rp_Daily_Sale &r) {
            QSignalSpy searches(&r, &ReportFrame::searched);
            r.ed_az->setFocus();
            // The old date is emptied first and the spy cleared after that, so a search caused by
            // the emptying is not counted. The digits are then typed from the start of the box
            // without slashes, and date() still returns 1403/02/01.
            r.ed_az->selectAll();
            QTest::keyClick(r.ed_az, Qt::Key_Backspace);
            searches.clear();
            r.ed_az->setCursorPosition(0);
            typeText(r.ed_az, u"14030201"_s);
            QCOMPARE(r.ed_az->date(), u"1403/02/01"_s);
            QCOMPARE(searches.count(), 1);
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{1, 2, 3}));
            searches.clear();
            // Setting the index in code does not open and close the list, so the close-up handler
            // is called by hand. The two calls together may cause one search only.
            r.cmb_kind_date->setCurrentIndex(ListFrame::AllTime);
            r.cmb_kind_dateCloseUp();
            QCOMPARE(searches.count(), 1);
            QCOMPARE(r.DBGrid1->rowCount(), 5);
        });
    }

    void wordsStopAtTheirLimit()
    {
        // The invoices of init() have to go, as today's would add to the sum. Fifteen nines lie
        // below 2^53, about 9.007e15, so the double holds them exactly and the total shows every
        // digit, while the words give way to a dash.
        sqlExec(u"DELETE FROM BSarFact"_s);
        addInvoice({1, u"1403/02/10"_s, 999999999999999.0});
        withReport([&](Tfr_rp_Daily_Sale &r) {
            QCOMPARE(sumText(r), u"999,999,999,999,999"_s);
            QCOMPARE(r.lbl_horoof->text(), u"-"_s);
        });
    }

    void printsTheGridsRows()
    {
        const QString todayPdf = m_dir.filePath(u"today.pdf"_s);
        const QString openPdf = m_dir.filePath(u"open.pdf"_s);
        withReport([&](Tfr_rp_Daily_Sale &r) {
            // Dismisses the preview and then exports the report, which lastReport() still gives
            // after the preview has closed. Its two uses account for the two print entries in the
            // audit list.
            const auto preview = [&](const QString &path) {
                const auto shown = withModalDialog([](QDialog &p) { p.reject(); }, [&] {
                    r.btn_print->click();
                    return true;
                });
                QVERIFY(shown.driven);
                QVERIFY(r.lastReport());
                QVERIFY(r.lastReport()->exportPdf(path));
            };
            preview(todayPdf);
            r.ed_ta->setDate(u"1300/00/00"_s);
            preview(openPdf);

            // Nothing found: nothing to print, nothing audited.
            r.act_show_search->trigger();
            r.filters()->check(u"chb_cashier"_s)->setChecked(true);
            r.act_search->trigger();
            r.act_print->trigger();
        });
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي وجود ندارد"_s});
        QCOMPARE(audits(), (QStringList{u"گزارش فروش روزانه چاپ"_s, u"گزارش فروش روزانه چاپ"_s}));
        const QString today = pdf::text(todayPdf);
        // mid(4) cuts the leading dots, colons and blank off the heading, so only its words are
        // looked for. The printed 180,500 is the sum of the paid amounts with VAT, 500 more than
        // the total on the form.
        for (const QString &expected : {u".:: ليست فاکتور هاي فروش"_s.mid(4), u"رديف"_s,
                                        u"180,500"_s, u"1403/02/10"_s})
            QVERIFY2(today.contains(expected), qPrintable(expected + u" in "_s + today));
        QVERIFY(pdf::text(openPdf).contains(u"1300/00/00"_s));
    }

    // The designer changes the open form's copy only: the next opening prints as built.
    void designLastsWhileTheFormIsOpen()
    {
        // Opens the form afresh, changes the heading in the designer if asked, prints, and returns
        // the caption from the printed layout. The caption must also be in the page text, so
        // layout and pages have to agree. The order of the two calls below matters: the second
        // shows that the saved XYZ went with the first form.
        const auto printedCaption = [&](bool design) {
            QString caption;
            withReport([&](Tfr_rp_Daily_Sale &r) {
                if (design) {
                    const auto designed = withModalDialog(
                        [](QDialog &dialog) {
                            auto *designer = qobject_cast<report::ReportDesigner *>(&dialog);
                            QVERIFY(designer);
                            QVERIFY(designer->selectObject(u"Memo_head_Cust02"_s));
                            child<QPlainTextEdit>(dialog, u"ed_text"_s)->setPlainText(u"XYZ"_s);
                            QVERIFY(designer->save());
                            dialog.reject();
                        },
                        [&] {
                            r.N1->trigger();
                            return true;
                        });
                    QVERIFY(designed.driven);
                }
                const auto shown = withModalDialog([](QDialog &p) { p.reject(); }, [&] {
                    r.act_print->trigger();
                    return true;
                });
                QVERIFY(shown.driven);
                caption = r.lastReport()->layout().object(u"Memo_head_Cust02"_s)->text;
                QVERIFY(pagesText(*r.lastReport()).contains(caption));
            });
            return caption;
        };
        QCOMPARE(printedCaption(true), u"XYZ"_s);
        QCOMPARE(printedCaption(false), u"نام مشتري"_s);
        QVERIFY(audits().contains(u"گزارش فروش روزانه طراحي چاپ"_s));
    }

    void exportsTheSheet()
    {
        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        const QString file = folder + u"/DailySales.xlsx"_s;
        withReport([&](Tfr_rp_Daily_Sale &r) {
            r.act_excel->trigger();
            XlsxSheet sheet;
            QVERIFY(sheet.open(file));
            QCOMPARE(sheet.sheetName, u"گزارش فروش روزانه"_s);
            QCOMPARE(sheet.text(u"A2"_s), u"فاکتور فروش"_s);
            QCOMPARE(sheet.text(u"F2"_s), u"تاريخ :"_s);
            QCOMPARE(sheet.text(u"G4"_s), u"مبلغ پرداختي"_s);
            // Data starts in row 5 under the headings of row 4, so the three invoices fill rows 5
            // to 7 and the total follows in row 8. The amounts must be number cells; the total is
            // the form's grouped text, without the VAT that G7 includes. H5 is empty because G is
            // the last column.
            for (const auto &[ref, value] :
                 {std::pair{u"G5"_s, 100000.0}, {u"G6"_s, 50000.0}, {u"G7"_s, 30500.0}}) {
                QVERIFY(sheet.cells.value(ref).number);
                QCOMPARE(sheet.cells.value(ref).value, value);
            }
            QCOMPARE(sheet.text(u"G8"_s), u"180,000"_s);
            QVERIFY(!sheet.has(u"H5"_s));
            QCOMPARE(sheet.cells.value(u"B5"_s).text, u"1403/02/10"_s);
        });
        QCOMPARE(audits(), QStringList{u"گزارش فروش روزانه اکسل"_s});

        // Nothing found: the message and no file; a write that fails: logged, no audit
        // row, the older file untouched.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        withReport([&](Tfr_rp_Daily_Sale &r) {
            r.act_show_search->trigger();
            r.filters()->check(u"chb_cashier"_s)->setChecked(true);
            r.act_search->trigger();
            r.act_excel->trigger();
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي وجود ندارد"_s});
            // The grid needs rows again before the next export, or it would stop at the
            // empty-result message and never reach the write.
            r.filters()->check(u"chb_cashier"_s)->setChecked(false);
            r.act_search->trigger();
            // The workbook is built in the scratch folder first; a scratch folder that
            // cannot be made fails the write (as root, permissions would not).
            const QByteArray tmp = qgetenv("TMPDIR");
            // The variable points at the existing workbook, a plain file, so no folder can be made
            // beneath it. It is put back right after the export, since the environment belongs to
            // the whole process and would stay changed for whatever runs later.
            qputenv("TMPDIR", file.toUtf8());
            r.act_excel->trigger();
            qputenv("TMPDIR", tmp);
            m_desktop->takeMessages();
        });
        QCOMPARE(audits(), QStringList{u"گزارش فروش روزانه اکسل"_s});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BLog WHERE FormName = 'fr_rp_Daily_Sale'"_s).toInt(),
                 1);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void helpListsItsCode()
    {
        withReport([&](Tfr_rp_Daily_Sale &r) {
            QCOMPARE(r.N5->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
            // Stays 0 if some other dialog comes up, which then fails the comparison with 153.
            // reject() stands outside the if, so a wrong dialog is closed too.
            int code = 0;
            const auto shown = withModalDialog(
                [&](QDialog &dialog) {
                    if (auto *help = qobject_cast<Tfr_shortcut *>(&dialog))
                        code = help->FormCode;
                    dialog.reject();
                },
                [&] {
                    r.N5->trigger();
                    return true;
                });
            QVERIFY(shown.driven);
            QCOMPARE(code, 153);
        });
    }
};

QTEST_MAIN(tst_rp_Daily_Sale)
#include "tst_rp_Daily_Sale.moc"
