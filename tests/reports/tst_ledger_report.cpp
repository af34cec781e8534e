/*
 * Drives the party ledger and the accounting report through their open forms, over rows written
 * straight into BMali. init() prepares the database, a fixed clock and a few named accounts before
 * each test; a test then inserts its entries, opens a form with withForm(), picks an account with
 * choose() and triggers the form's own actions. Results are read back from the grid, the total
 * box, the recorded messages, the audit entries and the exported PDF or XLSX. A balance is the
 * running sum of credits minus debits from the chosen account's view, shown without sign beside a
 * word for its side.
 */
#include "../core/tst_report_pdf.h"
#include "core/amounts.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "export/xlsx_reader.h"
#include "form_testing.h"
#include "reports/rp_accounting.h"
#include "reports/rp_gardesh_customer.h"
#include "shell/program_register.h"
#include "treasury/money_document.h"
#include "widget_testing.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The Jalali form of 2026-12-17, the day init() fixes the clock to. The two must change together,
// or rows with the default date no longer fall on the forms' current day.
const QString today = u"1405/09/26"_s;
// The side words are spelled with the Arabic kaf (U+0643), while the column headers expected in
// accountingExport() use the Persian keheh (U+06A9). The strings are compared by code point, so
// one spelling cannot stand in for the other.
const QString creditor = u"بستانكار"_s;
const QString debtor = u"بدهكار"_s;

// One entry for insert(). A side is a code together with its kind, because codes of different
// kinds come from different tables; a side given without a kind is a party. The tests fill it with
// designated initializers, which C++20 accepts only in declaration order, so moving a field breaks
// the calls.
struct Row {
    double number = 0;
    double debit = 0;
    PartyKind debitKind = PartyKind::Party;
    double credit = 0;
    PartyKind creditKind = PartyKind::Party;
    double amount = 0;
    QString date = today;
    std::optional<DocumentKind> kind = {};
    QString text = {};
};

// Writes one entry without going through a form, so it leaves no message or audit entry of its own
// for a test to account for. Mali06 and Mali07 get the same constants in every row.
void insert(const Row &r)
{
    // The columns are not listed in numeric order: the amount goes to Mali05 before the date goes
    // to Mali04, and each kind follows its code. The placeholders match the column list by
    // position, so a new column must be added at the same place in both. An absent document kind
    // is stored as NULL.
    sqlExec(
        u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali05, Mali04, Mali21,"
        " Mali10, Mali06, Mali07) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, 2, 1)"_s,
        {{"p1", r.number},
         {"p2", r.debit},
         {"p3", kindCode(r.debitKind)},
         {"p4", r.credit},
         {"p5", kindCode(r.creditKind)},
         {"p6", r.amount},
         {"p7", r.date},
         {"p8", r.kind ? QVariant(kindCode(*r.kind)) : QVariant()},
         {"p9", r.text}});
}

// Opens the form the way the main menu does (by its name and Tag) and drives it.
template <class Form>
void withForm(const QString &name, int tag, const std::function<void(Form &)> &drive)
{
    // The opening call blocks while the form is modal, so the checks in `drive` run from inside
    // it, and the reject() afterwards lets it return. A failed QVERIFY or QCOMPARE in `drive`
    // leaves only that lambda; the form is still closed, and the test goes on with the statements
    // after withForm().
    const auto run = withModalDialog(
        [&](QDialog &dialog) {
            auto *form = qobject_cast<Form *>(&dialog);
            QVERIFY(form);
            drive(*form);
            dialog.reject();
        },
        [&] { return FormRegistry::open(name, FormRequest{.tag = tag}); });
    // Without this check a form that did not open would skip the checks in `drive` and let the
    // test pass.
    QVERIFY(run.driven);
    QVERIFY(run.result);
}

// Runs a call on an open form; a dialog it opens over the form is handed to `drive`
// and closed. Whether one opened.
bool overForm(QWidget &form, const std::function<void()> &call,
              const std::function<void(QDialog &)> &drive = {})
{
    bool opened = false;
    // The call may sit in the nested event loop of the dialog it opens, so the code after it
    // cannot reach that dialog. The timer fires inside that loop instead. When no dialog opens,
    // the call simply returns and the result is false.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The form under test is modal itself and is the active modal widget until something opens
        // above it, so it has to be ruled out. The flag limits the call to one dialog.
        if (!dialog || dialog == &form || !dialog->isVisible() || opened)
            return;
        // Set before `drive` runs, because `drive` may process events and let the timer fire again
        // on the same dialog.
        opened = true;
        if (drive)
            drive(*dialog);
        dialog->reject();
    });
    poll.start(10);
    call();
    return opened;
}

// What a ledger row is checked by: the entry's number, the balance after it and the side of that
// balance. The doubles are compared exactly, which suits the whole amounts used here.
struct Line {
    double number;
    double balance;
    QString side;
    bool operator==(const Line &) const = default;
};

// Asks the grid, not its model, for the row count; the grid's count reads the remaining blocks
// first, so the list covers the whole ledger.
QList<Line> lines(const StripedGrid *grid)
{
    QList<Line> out;
    for (int row = 0; row < grid->rowCount(); ++row)
        out << Line{grid->value(row, u"TRep01"_s).toDouble(),
                    grid->value(row, u"TRep05"_s).toDouble(),
                    grid->value(row, u"TRep06"_s).toString()};
    return out;
}

// Types the code as a user would, so the edit's own key handling picks the account; it does not
// search, and the caller triggers that. QString::number() keeps six significant digits, so 7
// becomes "7" but 1234567 would become "1.23457e+06"; keep test codes short.
void choose(LedgerReport &r, double code)
{
    r.ed_code_cust->setFocus();
    r.ed_code_cust->clear();
    typeText(r.ed_code_cust, QString::number(code));
}

} // namespace

class tst_ledger_report : public DatabaseTest {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Has to come before the first withForm(), which finds its form by name in the registry.
        registerProgram();
        pdf::keepWhenAsked(m_dir);
    }

    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init() returns only from that function, so the failure has to
        // be asked for here before the database is used.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0))));
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (7, 'Creditor'), (8, 'Other')"_s);
        // Account 2 serves the tests as a cash box and account 4 as an expense heading; Acct04 is
        // what differs between them. The tests depend on these codes and names, for example "Box
        // two" as the other side of a bank entry.
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (2, 'Box two', 1),"
                " (4, 'Rent', 0)"_s);
        sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc12) VALUES (3, 'Bank three')"_s);
    }

    void cleanup()
    {
        Clock::install(nullptr);
        DatabaseTest::cleanup();
    }

    // The party is required: no search at opening, none on a date change without a
    // party, the message on the search command; choosing a party does not search.
    void partyLedgerWantsAParty()
    {
        insert({.number = 12,
                .debit = 7,
                .credit = 2,
                .creditKind = PartyKind::CashBox,
                .amount = 400});
        withForm<Tfr_rp_gardesh_customer>(u"Tfr_rp_gardesh_customer"_s, 0, [&](auto &r) {
            QVERIFY(r.pnl_search->isVisible());
            QVERIFY(r.DBGrid1->isEmpty());
            QSignalSpy searches(&r, &ReportFrame::searched);
            r.cmb_kind_date->setCurrentIndex(ListFrame::AllTime);
            // Changing the index from code does not close a popup, so the handler for that is
            // called directly.
            r.cmb_kind_dateCloseUp();
            QCOMPARE(searches.count(), 0);
            r.act_search->trigger();
            // The list must hold exactly this message, so it also shows that the date change
            // before it raised none.
            QCOMPARE(m_desktop->takeMessages(),
                     QStringList{u"لطفا نام طرف حساب را وارد نمائيد"_s});
            QCOMPARE(searches.count(), 0);

            // F5 in the code box opens the party picker; its choice comes back here.
            QString picker;
            QVERIFY(overForm(
                r, [&] { QTest::keyClick(r.ed_code_cust, Qt::Key_F5); },
                [&](QDialog &dialog) {
                    picker = QString::fromLatin1(dialog.metaObject()->className());
                }));
            QCOMPARE(picker, u"Tfr_searchCust"_s);
            // The picker above was closed without a choice, so the choice is handed to the form
            // directly, in the way a picker would deliver it.
            r.receiveChoice(PartyChoice{7});
            QCOMPARE(r.cmb_customer->currentText(), u"Creditor"_s);
            QCOMPARE(searches.count(), 0);
            // With a party chosen, a date change does search: this is the first `searched` signal,
            // and it brings in the one entry.
            r.ed_ta->setDate(today);
            QCOMPARE(searches.count(), 1);
            QCOMPARE(r.DBGrid1->rowCount(), 1);

            // The party erased: the message, and the rows stay.
            r.ed_code_cust->clear();
            r.cmb_customer->setCurrentIndex(-1);
            r.ed_az->setDate(u"1405/01/01"_s);
            r.act_search->trigger();
            QCOMPARE(m_desktop->takeMessages(),
                     QStringList{u"لطفا نام طرف حساب را وارد نمائيد"_s});
            QCOMPARE(searches.count(), 1);
            QCOMPARE(r.DBGrid1->rowCount(), 1);
        });
    }

    // The rows, the box and its side; the print and the spreadsheet carry them.
    void partyLedgerShowsPrintsAndExports()
    {
        // Party 7 is credited 1000 and then debited 400, so the balance runs 1000, then 600, both
        // on the creditor side.
        insert({.number = -7,
                .debit = 3,
                .debitKind = PartyKind::OpeningBalance,
                .credit = 7,
                .amount = 1000,
                .text = u"مانده اول دوره"_s});
        insert({.number = 12,
                .debit = 7,
                .credit = 2,
                .creditKind = PartyKind::CashBox,
                .amount = 400});
        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        // The export takes its target folder from Tanz24, so this must be set before act_excel is
        // triggered.
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        const QString pdfFile = m_dir.filePath(u"party.pdf"_s);
        withForm<Tfr_rp_gardesh_customer>(u"Tfr_rp_gardesh_customer"_s, 0, [&](auto &r) {
            choose(r, 7);
            r.act_search->trigger();
            QCOMPARE(lines(r.DBGrid1), (QList<Line>{{-7, 1000, creditor}, {12, 600, creditor}}));
            QCOMPARE(r.DBGrid1->value(0, u"TRep07"_s).toString(), u"مانده اول دوره"_s);
            // The opening row's number reads with its sign before its digits.
            QCOMPARE(drawnText(r.DBGrid1, 0, u"TRep01"_s), u"-7"_s);
            QCOMPARE(r.totalBox(u"ed_sum_mande"_s)->text(), u"600"_s);
            QCOMPARE(r.lbl_mande->text(), creditor);
            keepPicture(&r, u"party-ledger"_s);

            const auto shown = withModalDialog([](QDialog &p) { p.reject(); },
                                               [&] {
                                                   r.btn_print->click();
                                                   return true;
                                               });
            QVERIFY(shown.driven);
            // lastReport() belongs to the open form, so the PDF is written before the form closes;
            // the text is read from the file afterwards.
            QVERIFY(r.lastReport()->exportPdf(pdfFile));
            r.act_excel->trigger();
        });
        const QString printed = pdf::text(pdfFile);
        // chopped(2) drops the space and colon, so only the label's words are looked for.
        for (const QString &expected : {u"مانده حساب :"_s.chopped(2), u"600"_s, u"1,000"_s})
            QVERIFY2(printed.contains(expected), qPrintable(expected + u" in "_s + printed));
        QVERIFY2(pdf::words(pdfFile).contains(u"-7"_s), qPrintable(printed));

        XlsxSheet sheet;
        QVERIFY(sheet.open(folder + u"/DaftarMoeen.xlsx"_s));
        QCOMPARE(sheet.sheetName, u"دفتر معين"_s);
        QCOMPARE(sheet.text(u"A2"_s), u"دفتر معين"_s);
        QCOMPARE(sheet.text(u"A4"_s), u"شماره سند"_s);
        QCOMPARE(sheet.text(u"G4"_s), u"تشخيص"_s);
        // Headers stand in row 4, so the first entry is row 5 and the second row 6. The cells hold
        // signed numbers, not the text drawn in the grid.
        QCOMPARE(sheet.cells.value(u"A5"_s).value, -7.0);
        QCOMPARE(sheet.cells.value(u"F6"_s).value, 600.0);
        QCOMPARE(sheet.text(u"G6"_s), creditor);
        const QList<int> widths{14, 12, 50, 25, 25, 25, 10};
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(sheet.width(c + 1), widths[c]);
        // Exactly two audit entries, in the order of the actions; opening the form or searching
        // must add none.
        QCOMPARE(audits(), (QStringList{u"گزارش دفتر معين طرف حساب چاپ"_s,
                                        u"گزارش دفتر معين طرف حساب اکسل"_s}));
    }

    // Past the first block the rows come when the grid has shown those before them,
    // each block's balances going on from the last; a count, a print or an export
    // reads them all, and the box is the last row's balance from the start.
    void rowsAfterTheFirstBlock()
    {
        const int count = StripedGrid::firstBlockRows + StripedGrid::nextBlockRows + 230;
        Transaction t(m_db->db());
        // Two entries in three debit party 7 and the third credits it: 10, 20 and 30 give balances
        // of -10, -30 and 0. From the fourth entry on the balance stays negative, so the ledger
        // closes on the debtor side.
        for (int i = 1; i <= count; ++i)
            insert({.number = double(i),
                    .debit = i % 3 ? 7.0 : 2.0,
                    .debitKind = i % 3 ? PartyKind::Party : PartyKind::CashBox,
                    .credit = i % 3 ? 2.0 : 7.0,
                    .creditKind = i % 3 ? PartyKind::CashBox : PartyKind::Party,
                    .amount = 10.0 * i});
        t.commit();
        withForm<Tfr_rp_gardesh_customer>(u"Tfr_rp_gardesh_customer"_s, 0, [&](auto &r) {
            choose(r, 7);
            r.act_search->trigger();
            QCoreApplication::processEvents();
            QAbstractItemModel *model = r.DBGrid1->model();
            // The model counts only the rows read so far. Asking the grid for its count would read
            // the rest, so the block sizes are checked before that.
            QCOMPARE(model->rowCount(), StripedGrid::firstBlockRows);
            QVERIFY(!r.DBGrid1->allRowsRead());
            const QString closing = r.totalBox(u"ed_sum_mande"_s)->text();
            // The view scrolled to the end of the rows read asks for the next block.
            model->fetchMore({});
            QCOMPARE(model->rowCount(), StripedGrid::firstBlockRows + StripedGrid::nextBlockRows);
            QCOMPARE(r.DBGrid1->rowCount(), count);
            double balance = 0;
            for (int row = 0; row < count; ++row) {
                balance += r.DBGrid1->value(row, u"TRep04"_s).toDouble() -
                           r.DBGrid1->value(row, u"TRep03"_s).toDouble();
                // The grid shows the size of the balance without its sign, hence the absolute
                // value. A block that restarted from zero would fail at its first row.
                QCOMPARE(r.DBGrid1->value(row, u"TRep05"_s).toDouble(), std::abs(balance));
            }
            QCOMPARE(closing, GroupDigits(QString::number(std::abs(balance), 'f', 0)));
            QCOMPARE(r.totalBox(u"ed_sum_mande"_s)->text(), closing);
            QCOMPARE(r.lbl_mande->text(), balance < 0 ? debtor : creditor);
        });
    }

    void accountRequired_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("bank accounts") << 1 << u"لطفا نام حساب بانکي را انتخاب نمائيد"_s
                                       << u"گزارش ريز کارکرد حسابهاي بانکي"_s;
        QTest::newRow("cash boxes")
            << 2 << u"لطفا نام صندوق را انتخاب نمائيد"_s << u"گزارش ريز کارکرد صندوق ها"_s;
        QTest::newRow("expense headings")
            << 3 << u"لطفا عنوان هزينه را انتخاب نمائيد"_s << u"گزارش از هزينه ها"_s;
    }
    void accountRequired()
    {
        QFETCH(int, tag);
        QFETCH(QString, message);
        QFETCH(QString, title);
        withForm<Tfr_rp_accounting>(u"Tfr_rp_accounting"_s, tag, [&](auto &r) {
            QCOMPARE(r.title().trimmed(), title);
            // The account list is filled before anything is chosen, so the message is about a
            // missing choice and not an empty list.
            QVERIFY(r.cmb_customer->count() > 0);
            r.act_search->trigger();
            QCOMPARE(m_desktop->takeMessages(), QStringList{message});
        });
    }

    // A deposit from cash box 2 into bank account 3 in either account's report; the
    // drill-down opens only a cash receipt, and only from a cash box, read-only.
    void accountingRowsAndTheDrillDown()
    {
        insert({.number = -2,
                .debit = 2,
                .debitKind = PartyKind::CashBox,
                .credit = 3,
                .creditKind = PartyKind::OpeningBalance,
                .amount = 5000,
                .kind = DocumentKind::CashBoxOpening});
        const Row receipt{.number = 20,
                          .debit = 2,
                          .debitKind = PartyKind::CashBox,
                          .credit = 7,
                          .amount = 12.7,
                          .kind = DocumentKind::CashReceived,
                          .text = u"R"_s};
        insert(receipt);
        insert({.number = 21,
                .debit = 3,
                .debitKind = PartyKind::BankAccount,
                .credit = 2,
                .creditKind = PartyKind::CashBox,
                .amount = 300,
                .kind = DocumentKind::CashBoxToBank});
        insert({.number = 22,
                .debit = 7,
                .credit = 2,
                .creditKind = PartyKind::CashBox,
                .amount = 50,
                .kind = DocumentKind::CashPaidToParty});
        const auto row = [](Tfr_rp_accounting &r, double number) {
            for (int i = 0; i < r.DBGrid1->rowCount(); ++i)
                if (r.DBGrid1->value(i, u"TRep01"_s).toDouble() == number)
                    return i;
            return -1;
        };
        const auto doubleClick = [&](Tfr_rp_accounting &r, double number,
                                     const std::function<void(QDialog &)> &drive = {}) {
            // The row is found by document number each time, so the tests do not depend on its
            // position. A message is recorded on m_desktop and does not count as an opened dialog.
            r.DBGrid1->setCurrentRow(row(r, number));
            return overForm(
                r, [&] { emit r.DBGrid1->doubleClicked(r.DBGrid1->currentIndex()); }, drive);
        };
        withForm<Tfr_rp_accounting>(u"Tfr_rp_accounting"_s, 2, [&](auto &r) {
            choose(r, 2);
            r.act_search->trigger();
            QCOMPARE(r.DBGrid1->rowCount(), 4);
            QCOMPARE(r.DBGrid1->value(0, u"TRep08"_s).toString(), u"تراز اوليه"_s);
            QCOMPARE(r.DBGrid1->value(1, u"TRep03"_s).toDouble(), 12.7);
            QCOMPARE(r.DBGrid1->value(2, u"TRep04"_s).toDouble(), 300.0);
            QCOMPARE(r.DBGrid1->value(2, u"TRep08"_s).toString(), u"Bank three"_s);
            // Shown in whole rials, as every amount.
            QCOMPARE(r.totalBox(u"ed_sum_mande"_s)->text(), u"4,663"_s);
            QCOMPARE(r.lbl_mande->text(), debtor);
            keepPicture(&r, u"accounting-cash-box"_s);

            QVERIFY(!doubleClick(r, -2));
            QCOMPARE(m_desktop->takeMessages(),
                     QStringList{u"اسناد افتتاحيه قابل ويرايش نمي باشند"_s});
            QVERIFY(!doubleClick(r, 22));
            QString number;
            bool saveOffered = true;
            QVERIFY(doubleClick(r, 20, [&](QDialog &dialog) {
                auto *opened = qobject_cast<MoneyDocumentForm *>(&dialog);
                QVERIFY(opened);
                number = opened->ed_sanad->text();
                keepPicture(opened, u"accounting-receipt"_s);
                saveOffered = opened->btn_sabt->isVisible() || opened->act_sabt->isEnabled();
                opened->ed_price->setFocus();
                // Tries the key on the read-only document; the row count and the audit check after
                // the form closes show that nothing was stored.
                QTest::keyClick(opened->ed_price, Qt::Key_F2);
            }));
            QCOMPARE(number, u"20"_s);
            QVERIFY(!saveOffered);
            QCOMPARE(m_desktop->takeMessages(), QStringList{});

            // Deleted by another station since the search: told, nothing opened.
            sqlExec(u"DELETE FROM BMali WHERE Mali01 = 20"_s);
            QVERIFY(!doubleClick(r, 20));
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي وجود ندارد"_s});
            insert(receipt);
        });
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toInt(), 4);
        QVERIFY(!audits().join(u' ').contains(u"ثبت"_s));

        withForm<Tfr_rp_accounting>(u"Tfr_rp_accounting"_s, 1, [&](auto &r) {
            choose(r, 3);
            r.act_search->trigger();
            QCOMPARE(r.DBGrid1->rowCount(), 1);
            // The same transfer seen from the bank: it debits account 3, and TRep08 names the
            // opposite side, here the cash box.
            QCOMPARE(r.DBGrid1->value(0, u"TRep03"_s).toDouble(), 300.0);
            QCOMPARE(r.DBGrid1->value(0, u"TRep08"_s).toString(), u"Box two"_s);
            QVERIFY(!doubleClick(r, 21));
        });
    }

    // The same sheet in the three modes; only the rows differ.
    void accountingExport_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<double>("account");
        QTest::addColumn<QString>("lastSide");
        // Each account appears in two of the three entries. Bank account 3 is debited 300 and
        // credited 300, and a zero balance has "-" for its side; cash box 2 is credited 380 in
        // total, and expense heading 4 is debited 380.
        QTest::newRow("bank account") << 1 << 3.0 << u"-"_s;
        QTest::newRow("cash box") << 2 << 2.0 << creditor;
        QTest::newRow("expense heading") << 3 << 4.0 << debtor;
    }
    void accountingExport()
    {
        QFETCH(int, tag);
        QFETCH(double, account);
        QFETCH(QString, lastSide);
        insert({.number = 30,
                .debit = 3,
                .debitKind = PartyKind::BankAccount,
                .credit = 2,
                .creditKind = PartyKind::CashBox,
                .amount = 300});
        insert({.number = 31,
                .debit = 4,
                .debitKind = PartyKind::ExpenseHeading,
                .credit = 2,
                .creditKind = PartyKind::CashBox,
                .amount = 80});
        insert({.number = 32,
                .debit = 4,
                .debitKind = PartyKind::ExpenseHeading,
                .credit = 3,
                .creditKind = PartyKind::BankAccount,
                .amount = 300});
        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        withForm<Tfr_rp_accounting>(u"Tfr_rp_accounting"_s, tag, [&](auto &r) {
            choose(r, account);
            r.act_search->trigger();
            QCOMPARE(r.DBGrid1->rowCount(), 2);
            r.act_excel->trigger();
        });
        XlsxSheet sheet;
        QVERIFY(sheet.open(folder + u"/Accounting.xlsx"_s));
        QCOMPARE(sheet.sheetName, u"گزارش حسابداري"_s);
        QCOMPARE(sheet.text(u"A2"_s), u"گزارشات حسابداري"_s);
        const QStringList headers{u"شماره سند"_s,  u"تاريخ سند"_s,   u"شرح"_s,
                                  u"نام حساب"_s,   u"مبلغ بدهکار"_s, u"مبلغ بستانکار"_s,
                                  u"مبلغ مانده"_s, u"تشخيص"_s};
        for (int c = 0; c < headers.size(); ++c)
            QCOMPARE(sheet.text(4, c + 1), headers[c]);
        // Two entries under the headers in row 4 end at row 6, so no total row may follow them.
        QCOMPARE(sheet.lastRow(), 6);
        QCOMPARE(sheet.text(u"H6"_s), lastSide);
    }
};

QTEST_MAIN(tst_ledger_report)
#include "tst_ledger_report.moc"
