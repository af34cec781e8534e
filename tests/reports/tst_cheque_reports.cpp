/*
 * Fills the ledger with cheques and payments and checks three reports on them: cheques received,
 * cheques paid, and the cheque book of the bank accounts. The helpers build a typical ledger row,
 * which a test then changes in the fields it is about. withReport() opens a report through the
 * registry and hands it to the test while it is open, and search() works its filter panel; the
 * grid, the count and the total are then read back. Rows are mostly compared by their ledger
 * number. The clock is fixed at 1403/02/10, and the periods the reports open with depend on that,
 * so rows must be written before the report is opened. The exports and audit rows are checked once
 * the report has closed.
 */
#include "core/amounts.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/report/designer.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "export/xlsx_reader.h"
#include "form_testing.h"
#include "ledger_fixture.h"
#include "reports/rp_check_daryafti.h"
#include "reports/rp_check_pardakhti.h"
#include "reports/rp_check_serial.h"
#include "shell/program_register.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Typed = QList<QPair<QString, QString>>;
using Chosen = QList<QPair<QString, int>>; // an Items filter's check box and item index

// These are the names the forms are registered under. They are passed to FormRegistry::open() and
// also serve as the test data that tells the reports apart.
const QString receivedForm = u"Tfr_rp_check_daryafti"_s;
const QString chequeBookForm = u"Tfr_rp_check_serial"_s;
const QString paidForm = u"Tfr_rp_check_pardakhti"_s;
const QString nothingFound = u"اطلاعاتي وجود ندارد"_s;

// The ledger columns hold plain numbers, so the kinds are turned into their codes once here and
// used in the rows below.
constexpr int receivedMovement = kindCode(MovementKind::ReceivedCheque);
constexpr int outOfBank = kindCode(MovementKind::OutOfBankAccount);
constexpr int bankKind = kindCode(PartyKind::BankAccount);
constexpr int partyKind = kindCode(PartyKind::Party);
constexpr int documentsKind = kindCode(PartyKind::ReceivedDocuments);
constexpr int outstanding = kindCode(ChequeState::Outstanding);

// A received cheque from `party` into the received documents.
LedgerRow receivedCheque(double number, const QString &cheque, const QString &date,
                         const QString &due, int state, double amount, double party = 70)
{
    // The documents are debited and the party is credited, which marks the row as a cheque coming
    // in from a party. Tests that need another sort of row change one side of it. The kind is 1,
    // personal, unless a test sets it to 2, miscellaneous.
    return {.number = number,
            .movement = receivedMovement,
            .state = state,
            .debitKind = documentsKind,
            .credit = party,
            .creditKind = partyKind,
            .date = date,
            .due = due,
            .amount = amount,
            .cheque = cheque,
            .document = kindCode(DocumentKind::ChequeReceived),
            .kind = 1};
}

// A payment out of bank account `account` to a receiver of `kind`.
LedgerRow payment(double number, double receiver, int kind, const QString &due, int state,
                  double amount, double account = 1, int movement = outOfBank)
{
    // The money leaves the credited bank account and goes to the debited receiver, whose code has
    // a meaning only together with its kind. The document date is fixed at 1403/02/10, so tests
    // vary the due date alone. The row is marked as not electronic, which makes it a cheque.
    return {.number = number,
            .movement = movement,
            .state = state,
            .debit = receiver,
            .debitKind = kind,
            .credit = account,
            .creditKind = bankKind,
            .date = u"1403/02/10"_s,
            .due = due,
            .amount = amount,
            .cheque = QString::number(1000 + number),
            .electronic = 0};
}

// Sorts the ledger numbers, so that a test can say which rows are listed without depending on
// their order. A test of the order itself has to read the grid directly.
QList<qint64> numbers(const StripedGrid *grid)
{
    QList<qint64> list;
    for (int row = 0; row < grid->rowCount(); ++row)
        list << grid->value(row, u"Mali01"_s).toLongLong();
    std::sort(list.begin(), list.end());
    return list;
}

// The text a grid shows in a row for a field.
QString shown(const StripedGrid *grid, int row, const QString &field)
{
    // Finds the column by the field's place in the record and reads the model's display text, not
    // the stored value, so a state comes back as its word. A field that is absent gives a text of
    // its own, since an empty one would pass for an empty cell.
    const int column = grid->record(row).indexOf(field);
    return column < 0 ? u"<no column>"_s : grid->model()->index(row, column).data().toString();
}

// Opens a report the way the main menu does and drives it while it is open.
void withReport(const QString &form, const std::function<void(ReportFrame &)> &drive)
{
    // Opening blocks until the dialog closes, so the checks run inside the driving function, which
    // then rejects the dialog to let the opening return. A form of another type fails the cast.
    // What a test needs afterwards has to be copied out while the report is open.
    const auto run = withModalDialog(
        [&](QDialog &dialog) {
            auto *report = qobject_cast<ReportFrame *>(&dialog);
            QVERIFY(report);
            drive(*report);
            dialog.reject();
        },
        [&] { return FormRegistry::open(form, FormRequest{}); });
    QVERIFY(run.driven);
    QVERIFY(run.result);
}

// Ticks, types and chooses in the search panel, sets the period and searches.
void search(ReportFrame &r, const QString &from, const QString &to, const QStringList &ticks,
            const Typed &typed = {}, const Chosen &chosen = {})
{
    // The steps follow a user's order: the panel is shown first so that its boxes can take the
    // focus, and the search is triggered last so that it sees all the settings. Ticks are only
    // ever set here, never taken away, so a filter from an earlier search in the same report stays
    // on in the next one.
    r.act_show_search->trigger();
    for (const QString &tick : ticks)
        r.filters()->check(tick)->setChecked(true);
    for (const auto &[box, text] : typed) {
        // A date box is a line edit too, so it is recognised by its type and given the whole date
        // at once instead of being typed into.
        if (auto *date = qobject_cast<DateEdit *>(child<QLineEdit>(r, box))) {
            date->setDate(text);
            continue;
        }
        // The other boxes are typed into with the focus on them, so their own checks on the input
        // apply as they would for a user.
        auto *edit = child<QLineEdit>(r, box);
        edit->setFocus();
        typeText(edit, text);
    }
    // The combo box of a filter is found by the name of its check box, and the index counts from
    // 0, the blank item.
    for (const auto &[check, index] : chosen)
        r.filters()->box<QComboBox>(check)->setCurrentIndex(index);
    // The period is always set, even for a test of another filter. A test that wants no limit
    // passes 1300/00/00 at both ends.
    r.ed_az->setDate(from);
    r.ed_ta->setDate(to);
    r.act_search->trigger();
}

QString countText(ReportFrame &r)
{
    return child<QLabel>(r, u"lbl_count"_s)->text();
}

QString sumText(ReportFrame &r)
{
    return r.totalBox(u"ed_sum_kol"_s)->text();
}

// Writes an expected total as the program writes amounts, such as 1,000, so it can be compared
// with the text of the total box.
QString grouped(double sum)
{
    return formatAmount(sum);
}

// Adds the stored amounts, not the drawn ones, so the total box is checked against the rows that
// are really listed.
double gridSum(const StripedGrid *grid)
{
    double sum = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        sum += grid->value(row, u"Mali05"_s).toDouble();
    return sum;
}

} // namespace

class tst_cheque_reports : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerProgram(); }

    void init()
    {
        // A failed check in the base init() does not stop this function, hence the test that
        // follows. The fixture rows should not be written to a database that failed to open.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
        // 1403/02/10
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2024, 4, 29), QTime(10, 0))));
        // The reports show these names in place of the codes, so each code used in a ledger row
        // below needs its party or account here.
        addCustomer(70, u"Party A"_s);
        addCustomer(71, u"Party B"_s);
        addBank(u"Bank One"_s);
        addBank(u"Bank Two"_s);
        addBankAccount(1, u"Account 1"_s);
        addBankAccount(2, u"Account 2"_s);
        // The expense heading and the cash box both have code 7 on purpose. A report that looked a
        // name up by code alone would confuse Rent with Till; paidReceivers() checks that it does
        // not.
        addAccount(7, u"Rent"_s, kindCode(AccountType::ExpenseHeading));
        addAccount(7, u"Till"_s, kindCode(AccountType::CashBox));
    }

    void receivedFilters_data();
    void receivedFilters();
    void receivedStateWords();
    void chequeBook();
    void chequeBookUnknownState();
    void paidReceivers();
    void paidElectronicAndDueDate();
    void paidStateBlankItem();
    void totalsRoundAsTheirRows_data();
    void totalsRoundAsTheirRows();
    void amountBoxesTakeDigits_data();
    void amountBoxesTakeDigits();
    void emptyPrint_data();
    void emptyPrint();
    void designAudit_data();
    void designAudit();
    void exports_data();
    void exports();
};

void tst_cheque_reports::receivedFilters_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<Chosen>("chosen");
    QTest::addColumn<QList<qint64>>("rows");

    // The month runs to day 31, as the second month of the Persian calendar does. The date
    // 1300/00/00 stands for an end left open.
    const QString first = u"1403/02/01"_s;
    const QString last = u"1403/02/31"_s;
    const QString open = u"1300/00/00"_s;
    // Without a tick the period alone decides, by document date. Cheque 5 was received on
    // 1403/01/20 and is left out although it falls due in this month.
    QTest::newRow("all of this month")
        << first << last << QStringList{} << Typed{} << Chosen{} << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("state: into the cash box")
        << first << last << QStringList{u"chb_status"_s} << Typed{} << Chosen{{u"chb_status"_s, 8}}
        << QList<qint64>{2};
    // The blank item is a condition of its own once the filter is ticked: it finds no cheque,
    // rather than being ignored.
    QTest::newRow("state: the blank item")
        << first << last << QStringList{u"chb_status"_s} << Typed{} << Chosen{{u"chb_status"_s, 0}}
        << QList<qint64>{};
    // The text may stand anywhere in the number: 12 is found at the start of 1234 and inside 5120.
    // The numbers 1299 and 1288 contain it as well, but those rows are not cheques received from a
    // party.
    QTest::newRow("cheque number 12")
        << first << last << QStringList{u"chb_num"_s} << Typed{{u"ed_num"_s, u"12"_s}} << Chosen{}
        << QList<qint64>{1, 2};
    // The period is open so that the due date alone decides. Cheque 1 is due exactly on 1403/03/01
    // and is listed, so the limit itself is included. Cheque 5 now appears as well.
    QTest::newRow("due up to 1403/03/01")
        << open << open << QStringList{u"chb_date_check"_s}
        << Typed{{u"ed_date_check2"_s, u"1403/03/01"_s}} << Chosen{} << QList<qint64>{1, 2, 5};
    // The two cheques found lie exactly on the limits, 2000 and 3000, so both limits are included.
    QTest::newRow("amount 2,000 to 3,000")
        << first << last << QStringList{u"chb_price"_s}
        << Typed{{u"ed_price1"_s, u"2000"_s}, {u"ed_price2"_s, u"3000"_s}} << Chosen{}
        << QList<qint64>{2, 3};
    // Compared as texts, 1000 to 4000 would all come before 900, because their first digit is
    // smaller, and nothing would be listed. As numbers, all four are larger.
    QTest::newRow("amount from 900 (compared as a number)")
        << first << last << QStringList{u"chb_price"_s} << Typed{{u"ed_price1"_s, u"900"_s}}
        << Chosen{} << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("nothing found")
        << first << last << QStringList{u"chb_price"_s} << Typed{{u"ed_price1"_s, u"999999"_s}}
        << Chosen{} << QList<qint64>{};
    QTest::newRow("kind: miscellaneous")
        << first << last << QStringList{u"chb_kind_chek"_s} << Typed{}
        << Chosen{{u"chb_kind_chek"_s, 2}} << QList<qint64>{2};
    QTest::newRow("party 71") << first << last << QStringList{u"chb_cust"_s}
                              << Typed{{u"ed_code_cust"_s, u"71"_s}} << Chosen{}
                              << QList<qint64>{2};
    // The quotes must be searched for as ordinary characters. No account number contains this
    // text, so the list is empty and the statement still runs.
    QTest::newRow("account number, a quote")
        << first << last << QStringList{u"chb_hesab"_s}
        << Typed{{u"ed_hesab"_s, u"7' OR '1'='1"_s}} << Chosen{} << QList<qint64>{};
    // Finds the account number A-77, so here too a part of the text is enough.
    QTest::newRow("account number 77")
        << first << last << QStringList{u"chb_hesab"_s} << Typed{{u"ed_hesab"_s, u"77"_s}}
        << Chosen{} << QList<qint64>{1};
}

// Each filter alone: the cheques listed, their count, and their total, which is empty
// when nothing is found.
void tst_cheque_reports::receivedFilters()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, ticks);
    QFETCH(Typed, typed);
    QFETCH(Chosen, chosen);
    QFETCH(QList<qint64>, rows);

    // This cheque alone has an account number, its due date lies on the limit of the due date
    // filter, and its amount is the lowest of the month's four.
    LedgerRow r1 =
        receivedCheque(1, u"1234"_s, u"1403/02/03"_s, u"1403/03/01"_s, outstanding, 1000);
    r1.account = u"A-77"_s;
    addLedgerRow(r1);
    LedgerRow r2 = receivedCheque(2, u"5120"_s, u"1403/02/04"_s, u"1403/02/20"_s,
                                  kindCode(ChequeState::IntoCashBox), 2000, 71);
    // Differs from the others in its kind, its party and its state, so three of the filters find
    // this cheque and no other.
    r2.kind = 2;
    addLedgerRow(r2);
    addLedgerRow(receivedCheque(3, u"3456"_s, u"1403/02/05"_s, u"1403/04/01"_s,
                                kindCode(ChequeState::Lodged), 3000));
    // An opening received cheque is one too.
    LedgerRow opening =
        receivedCheque(4, u"7777"_s, u"1403/02/01"_s, u"1403/05/01"_s, outstanding, 4000);
    // Only the document kind sets this row apart from an ordinary received cheque, and it must not
    // keep the row out of the list.
    opening.document = kindCode(DocumentKind::OpeningReceivedCheque);
    addLedgerRow(opening);
    // Received last month, due this month.
    addLedgerRow(
        receivedCheque(5, u"8888"_s, u"1403/01/20"_s, u"1403/02/15"_s, outstanding, 5000));
    // A cheque lodged with a bank account, one collected through it, and a bounce row:
    // none of them is a cheque received from a party.
    LedgerRow lodged = receivedCheque(6, u"1299"_s, u"1403/02/06"_s, u"1403/02/06"_s,
                                      kindCode(ChequeState::Lodged), 600);
    // Debiting a bank account in place of the documents turns the row into a lodging. Its date and
    // number would otherwise fit the filters, so it would show up if the report did not look at
    // the debited side.
    lodged.debitKind = bankKind;
    lodged.debit = 1;
    addLedgerRow(lodged);
    // Copied after the debit side was changed, so the collected cheque goes to the same bank
    // account.
    LedgerRow collected = lodged;
    collected.number = 7;
    collected.state = kindCode(ChequeState::Collected);
    addLedgerRow(collected);
    // The two sides are turned round: the party is debited and the documents are credited. It has
    // the same movement as a received cheque, so the movement alone cannot tell the two apart.
    addLedgerRow({.number = 8,
                  .movement = receivedMovement,
                  .state = kindCode(ChequeState::ReturnedToParty),
                  .debit = 70,
                  .debitKind = partyKind,
                  .creditKind = documentsKind,
                  .date = u"1403/02/07"_s,
                  .due = u"1403/02/07"_s,
                  .amount = 800,
                  .cheque = u"1288"_s});

    // The expected numbers come from the test data, while the total is compared with the sum of
    // the listed rows. With no rows the box must be empty, not 0.
    withReport(receivedForm, [&](ReportFrame &r) {
        search(r, from, to, ticks, typed, chosen);
        QCOMPARE(numbers(r.DBGrid1), rows);
        QCOMPARE(countText(r), QString::number(rows.size()));
        QCOMPARE(sumText(r), rows.isEmpty() ? QString() : grouped(gridSum(r.DBGrid1)));
    });
}

// The report opens on this month's cheques by their document date; the grid names
// each state in its own words.
void tst_cheque_reports::receivedStateWords()
{
    // The first cheque is received this month and due much later; the second is the reverse. Only
    // the first may be listed, which shows that the document date counts. Its total of 1,000 would
    // be 1,001 with the other.
    addLedgerRow(receivedCheque(1, u"1"_s, u"1403/02/03"_s, u"1403/09/01"_s,
                                kindCode(ChequeState::IntoCashBox), 1000));
    addLedgerRow(receivedCheque(2, u"2"_s, u"1403/01/03"_s, u"1403/02/05"_s, outstanding, 1));
    withReport(receivedForm, [&](ReportFrame &r) {
        // Both dates follow from the fixed clock: the first and the last day of the month that
        // contains 1403/02/10.
        QCOMPARE(r.ed_az->date(), u"1403/02/01"_s);
        QCOMPARE(r.ed_ta->date(), u"1403/02/31"_s);
        QCOMPARE(numbers(r.DBGrid1), QList<qint64>{1});
        QCOMPARE(shown(r.DBGrid1, 0, u"Mali07"_s), u"واريز شده به صندوق"_s);
        QCOMPARE(countText(r), u"1"_s);
        QCOMPARE(sumText(r), u"1,000"_s);
    });
}

// Cheques of movements 3 and 10 drawn on the business's accounts, electronic payments
// left out, by due date; the account filter's count and total agree with its rows.
void tst_cheque_reports::chequeBook()
{
    // The cheques that belong in the book are 1, 2, 3 and 5, worth 100 + 200 + 300 + 500 = 1100.
    // The electronic 400 and the 600 from the cash box must stay out of the total.
    addLedgerRow(payment(1, 70, partyKind, u"1403/03/10"_s, outstanding, 100));
    // Drawn on account 2, so it is in the full list but not in the list for account 1.
    addLedgerRow(
        payment(2, 7, kindCode(PartyKind::ExpenseHeading), u"1403/02/20"_s, outstanding, 200, 2));
    // Here account 2 is the receiver and account 1 pays. The account filter must go by the paying
    // side, otherwise this cheque would be missing under account 1.
    addLedgerRow(payment(3, 2, bankKind, u"1403/02/15"_s, kindCode(ChequeState::Collected), 300, 1,
                         kindCode(MovementKind::ChequePassedOn)));
    LedgerRow electronic = payment(4, 70, partyKind, QString(), outstanding, 400);
    electronic.electronic = 1;
    addLedgerRow(electronic);
    // Written before the electronic flag: a cheque.
    LedgerRow unflagged = payment(5, 70, partyKind, u"1403/04/01"_s, outstanding, 500);
    // An empty QVariant is stored as NULL. A condition that only asks for a flag of 0 would lose
    // this row, since NULL is not equal to 0.
    unflagged.electronic = QVariant();
    addLedgerRow(unflagged);
    // Out of a cash box: no cheque.
    addLedgerRow({.number = 6,
                  .movement = kindCode(MovementKind::OutOfCashBox),
                  .debit = 70,
                  .debitKind = partyKind,
                  .credit = 7,
                  .creditKind = kindCode(PartyKind::CashBox),
                  .date = u"1403/02/10"_s,
                  .amount = 600});

    withReport(chequeBookForm, [&](ReportFrame &r) {
        // Unlike the received and paid cheques, which open on the month, this report opens on
        // today alone. The payments all carry that document date.
        QCOMPARE(r.ed_az->date(), u"1403/02/10"_s);
        QCOMPARE(r.ed_ta->date(), u"1403/02/10"_s);
        // Reads the numbers as the grid lists them, because numbers() would sort them. By due date
        // the order is 3 (02/15), 2 (02/20), 1 (03/10) and 5 (04/01).
        QList<qint64> order;
        for (int row = 0; row < r.DBGrid1->rowCount(); ++row)
            order << r.DBGrid1->value(row, u"Mali01"_s).toLongLong();
        QCOMPARE(order, (QList<qint64>{3, 2, 1, 5}));
        QCOMPARE(sumText(r), u"1,100"_s);
        QCOMPARE(countText(r), u"4"_s);
        QCOMPARE(shown(r.DBGrid1, 0, u"BAcc12"_s), u"Account 1"_s);

        // Leaves 100 + 300 + 500 = 900, so the count and the total have to be taken again for the
        // filtered rows.
        search(r, u"1403/02/10"_s, u"1403/02/10"_s, {u"chb_hesab"_s},
               {{u"ed_code_hesab"_s, u"1"_s}});
        QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{1, 3, 5}));
        QCOMPARE(countText(r), u"3"_s);
        QCOMPARE(sumText(r), grouped(gridSum(r.DBGrid1)));

        // No payment is dated in the first month. The account filter is still ticked from the
        // search before, which makes no difference to an empty result: the total is empty and the
        // count is 0.
        search(r, u"1403/01/01"_s, u"1403/01/31"_s, {});
        QCOMPARE(sumText(r), QString());
        QCOMPARE(countText(r), u"0"_s);
    });
}

// A state outside the table shows an empty cell, and the export an empty, framed one.
void tst_cheque_reports::chequeBookUnknownState()
{
    // State 13 has no word in the report, so both the grid and the export must cope with a code
    // they cannot name.
    addLedgerRow(payment(1, 70, partyKind, u"1403/03/10"_s, 13, 100));
    // The export writes its file to the folder set in Tanz24. The folder has to exist and be set
    // before the export is triggered.
    const QString folder = m_db->folder() + u"/out"_s;
    QVERIFY(QDir().mkpath(folder));
    sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
    withReport(chequeBookForm, [&](ReportFrame &r) {
        QCOMPARE(r.DBGrid1->rowCount(), 1);
        QCOMPARE(shown(r.DBGrid1, 0, u"Mali07"_s), QString());
        r.act_excel->trigger();
    });
    XlsxSheet sheet;
    QVERIFY(sheet.open(folder + u"/CheckSerial.xlsx"_s));
    QCOMPARE(sheet.text(u"G5"_s), QString());
    // Framed as the row's other cells are.
    const XlsxStyle g5 = sheet.style(u"G5"_s);
    const XlsxStyle f5 = sheet.style(u"F5"_s);
    // Asks for at least one border first. Without this, the comparison with the next cell would
    // also pass if neither of them had a frame.
    QVERIFY(g5.left || g5.right || g5.top || g5.bottom);
    QCOMPARE(QList<bool>({g5.left, g5.right, g5.top, g5.bottom}),
             QList<bool>({f5.left, f5.right, f5.top, f5.bottom}));
}

void tst_cheque_reports::paidReceivers()
{
    // One payment for each sort of receiver: a party, an expense heading, a bank account and a
    // cash box. The code 7 appears twice with different kinds and must lead to two different
    // names.
    addLedgerRow(payment(1, 70, partyKind, u"1403/03/01"_s, outstanding, 100));
    addLedgerRow(
        payment(2, 7, kindCode(PartyKind::ExpenseHeading), u"1403/03/01"_s, outstanding, 200));
    addLedgerRow(payment(3, 2, bankKind, u"1403/03/01"_s, outstanding, 300, 1,
                         kindCode(MovementKind::ChequePassedOn)));
    addLedgerRow(payment(4, 7, kindCode(PartyKind::CashBox), u"1403/03/01"_s, outstanding, 400, 2,
                         kindCode(MovementKind::ChequePassedOn)));
    // The opening balance of paid cheques is not a payment to anybody and must be left out. With
    // its 500 the total would be 1,500 instead of 1,000.
    addLedgerRow(
        payment(5, 0, kindCode(PartyKind::OpeningPaidCheques), u"1403/03/01"_s, outstanding, 500));
    withReport(paidForm, [&](ReportFrame &r) {
        QCOMPARE(r.ed_az->date(), u"1403/02/01"_s);
        QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{1, 2, 3, 4}));
        // Keyed by the ledger number, because the order of the rows is not what this test is
        // about. Receiver and paying account are joined into one text so that both are compared
        // together.
        QMap<qint64, QString> receivers;
        for (int row = 0; row < 4; ++row)
            receivers.insert(r.DBGrid1->value(row, u"Mali01"_s).toLongLong(),
                             shown(r.DBGrid1, row, u"Bed"_s) + u" / "_s +
                                 shown(r.DBGrid1, row, u"Bes"_s));
        QCOMPARE(receivers, (QMap<qint64, QString>{{1, u"Party A / Account 1"_s},
                                                   {2, u"Rent / Account 1"_s},
                                                   {3, u"Account 2 / Account 1"_s},
                                                   {4, u"Till / Account 2"_s}}));
        QCOMPARE(sumText(r), u"1,000"_s);
        QCOMPARE(countText(r), u"4"_s);

        // The account filter holds in every selection.
        search(r, u"1403/02/01"_s, u"1403/02/31"_s, {u"chb_az_hesab"_s},
               {{u"ed_code_hesab"_s, u"2"_s}});
        // Only payment 4 is drawn on account 2. Payment 3 goes to that account and is not listed,
        // so the filter looks at the paying side.
        QCOMPARE(numbers(r.DBGrid1), QList<qint64>{4});
        QCOMPARE(sumText(r), u"400"_s);
    });
}

void tst_cheque_reports::paidElectronicAndDueDate()
{
    // An electronic payment has no due date. This report lists it, where the cheque book leaves it
    // out.
    LedgerRow electronic = payment(1, 70, partyKind, QString(), outstanding, 100);
    electronic.electronic = 1;
    addLedgerRow(electronic);
    addLedgerRow(payment(2, 70, partyKind, u"1403/02/20"_s, outstanding, 200));
    withReport(paidForm, [&](ReportFrame &r) {
        QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{1, 2}));
        // The order of the two rows is not assumed, so the electronic one is looked for by its
        // number. Its due date must be an empty cell.
        for (int row = 0; row < 2; ++row)
            if (r.DBGrid1->value(row, u"Mali01"_s).toInt() == 1)
                QCOMPARE(shown(r.DBGrid1, row, u"Mali09"_s), QString());
        // The limit lies before the due date of the cheque and would let it through. The
        // electronic payment drops out because an empty due date does not meet the condition.
        search(r, u"1403/02/01"_s, u"1403/02/31"_s, {u"chb_date_check"_s},
               {{u"ed_date_check1"_s, u"1402/01/01"_s}});
        QCOMPARE(numbers(r.DBGrid1), QList<qint64>{2});
    });
}

void tst_cheque_reports::paidStateBlankItem()
{
    addLedgerRow(payment(1, 70, partyKind, u"1403/03/01"_s, outstanding, 100));
    addLedgerRow(
        payment(2, 70, partyKind, u"1403/03/01"_s, kindCode(ChequeState::Guarantee), 200));
    withReport(paidForm, [&](ReportFrame &r) {
        // Item 3 of this report's list finds the cheque held as a guarantee.
        search(r, u"1403/02/01"_s, u"1403/02/31"_s, {u"chb_status"_s}, {}, {{u"chb_status"_s, 3}});
        QCOMPARE(numbers(r.DBGrid1), QList<qint64>{2});
        // The filter is still ticked from the search above, so choosing the blank item and
        // searching again is enough to test it.
        r.filters()->box<QComboBox>(u"chb_status"_s)->setCurrentIndex(0);
        r.act_search->trigger();
        QCOMPARE(r.DBGrid1->rowCount(), 0);
        // With nothing found, this report's total reads 0. The tests of the other two expect an
        // empty box in that case.
        QCOMPARE(sumText(r), u"0"_s);
        QCOMPARE(countText(r), u"0"_s);
    });
}

void tst_cheque_reports::totalsRoundAsTheirRows_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("received");
    // The flag picks the sort of ledger row the report lists: a received cheque for the first
    // form, a payment for the other two.
    QTest::newRow("received cheques") << receivedForm << true;
    QTest::newRow("cheque book") << chequeBookForm << false;
    QTest::newRow("paid cheques") << paidForm << false;
}

// A cheque of 1,234.5 rials numbered past a million: its row draws 1,235 and its
// number whole, and the total says the same 1,235, as every other total rounds.
void tst_cheque_reports::totalsRoundAsTheirRows()
{
    QFETCH(QString, form);
    QFETCH(bool, received);
    // The half shows how the amount is rounded: 1234.5 becomes 1,235, while rounding halves to the
    // even number would give 1,234. The number has seven digits because a double written in the
    // usual short form keeps six, and would come out as 9e+06.
    addLedgerRow(received ? receivedCheque(9000001, u"77"_s, u"1403/02/10"_s, u"1403/02/20"_s,
                                           outstanding, 1234.5)
                          : payment(9000001, 70, partyKind, u"1403/02/20"_s, outstanding, 1234.5));
    withReport(form, [&](ReportFrame &r) {
        QCOMPARE(r.DBGrid1->rowCount(), 1);
        // Compares the text the grid draws, since rounding and grouping happen there and not in
        // the stored value.
        QCOMPARE(drawnText(r.DBGrid1, 0, u"Mali05"_s), u"1,235"_s);
        QCOMPARE(drawnText(r.DBGrid1, 0, u"Mali01"_s), u"9000001"_s);
        QCOMPARE(sumText(r), u"1,235"_s);
    });
}

void tst_cheque_reports::amountBoxesTakeDigits_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::newRow("paid, from") << paidForm << u"ed_price1"_s;
    QTest::newRow("paid, to") << paidForm << u"ed_price2"_s;
    QTest::newRow("received, from") << receivedForm << u"ed_price1"_s;
    QTest::newRow("cheque book, to") << chequeBookForm << u"ed_price2"_s;
}

void tst_cheque_reports::amountBoxesTakeDigits()
{
    QFETCH(QString, form);
    QFETCH(QString, box);
    withReport(form, [&](ReportFrame &r) {
        r.act_show_search->trigger();
        auto *edit = child<QLineEdit>(r, box);
        edit->setFocus();
        // The letter typed in the middle is dropped and the typing goes on, so 12a3 leaves 123
        // rather than stopping at 12.
        typeText(edit, u"12a3"_s);
        QCOMPARE(edit->text(), u"123"_s);
    });
}

void tst_cheque_reports::emptyPrint_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("received") << receivedForm;
    QTest::newRow("cheque book") << chequeBookForm;
    QTest::newRow("paid") << paidForm;
}

// Nothing to print is said, and nothing is previewed or audited.
void tst_cheque_reports::emptyPrint()
{
    QFETCH(QString, form);
    withReport(form, [&](ReportFrame &r) {
        // No ledger rows are written in this test, so each report opens without any.
        QVERIFY(r.DBGrid1->isEmpty());
        r.act_print->trigger();
        QVERIFY(!r.lastReport());
    });
    // The message must come exactly once. It is taken after the report has closed, so one shown on
    // opening or closing would be noticed too.
    QCOMPARE(m_desktop->takeMessages(), QStringList{nothingFound});
    QCOMPARE(audits(), QStringList());
}

void tst_cheque_reports::designAudit_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    // Tells whether the audit row is already there while the designer is still open.
    QTest::addColumn<bool>("auditedBeforeClosing");
    QTest::newRow("received") << receivedForm << u"گزارش چک هاي دريافتي"_s << false;
    QTest::newRow("paid") << paidForm << u"گزارش چک هاي پرداختي"_s << false;
    QTest::newRow("cheque book") << chequeBookForm << u"گزارش دسته چک ها"_s << true;
}

// The received and paid cheques record their print design once the designer has
// closed; the cheque book when it opens.
void tst_cheque_reports::designAudit()
{
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(bool, auditedBeforeClosing);
    const QString row = title + u" طراحي چاپ"_s;
    withReport(form, [&](ReportFrame &r) {
        // Declared outside the inner function so that the audit rows seen while the designer was
        // open can be checked after it has closed.
        QStringList whileOpen;
        const auto designed = withModalDialog(
            [&](QDialog &dialog) {
                QVERIFY(qobject_cast<report::ReportDesigner *>(&dialog));
                whileOpen = audits();
                dialog.reject();
            },
            [&] {
                // The action does not return until the designer has closed, so it belongs in the
                // function that opens the dialog, while the other one looks at the audit rows and
                // closes it.
                r.N1->trigger();
                return true;
            });
        QVERIFY(designed.driven);
        QCOMPARE(whileOpen.contains(row), auditedBeforeClosing);
    });
    // In either case the row must be there once the report has closed, and only once. This also
    // catches a report that never records the design.
    QCOMPARE(audits(), QStringList{row});
}

void tst_cheque_reports::exports_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QStringList>("coded"); // reference and the word it holds
    QTest::addColumn<QString>("totalCell");
    QTest::addColumn<bool>("dateLeft");

    // The data starts in row 5 of the sheet, so the two cheques stand in rows 5 and 6 and the
    // total in row 7. The received cheques have two coded columns, the state in J and the kind in
    // K.
    QTest::newRow("received") << receivedForm << u"Cheque-Daryafti"_s << u"چک هاي دريافتي"_s
                              << u"گزارش چک هاي دريافتي"_s
                              << QStringList{u"J5"_s, u"واريز به بانک"_s,
                                             u"J6"_s, u"واريز به صندوق"_s,
                                             u"K5"_s, u"شخصي"_s,
                                             u"K6"_s, u"متفرقه"_s}
                              << u"I7"_s << false;
    // The words differ from those of the other two sheets for the same states, so each report
    // needs its own table of them.
    QTest::newRow("cheque book") << chequeBookForm << u"CheckSerial"_s << u"گزارش دسته چک ها"_s
                                 << u"گزارش دسته چک ها"_s
                                 << QStringList{u"G5"_s, u"واريز شده به بانک"_s, u"G6"_s,
                                                u"واريز شده به صندوق"_s}
                                 << u"F7"_s << false;
    QTest::newRow("paid") << paidForm << u"Cheque-Pardakhti"_s << u"چک هاي پرداختي"_s
                          << u"گزارش چک هاي پرداختي"_s
                          << QStringList{u"H5"_s, u"واريز به بانک"_s, u"H6"_s, u"واريز به صندوق"_s}
                          << u"G7"_s << true;
}

// Two rows in states 7 and 8, each report's sheet with its own words for them.
void tst_cheque_reports::exports()
{
    QFETCH(QString, form);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, sheetName);
    QFETCH(QStringList, coded);
    QFETCH(QString, totalCell);
    QFETCH(bool, dateLeft);

    LedgerRow first = receivedCheque(1, u"11"_s, u"1403/02/10"_s, u"1403/03/01"_s,
                                     kindCode(ChequeState::IntoBank), 1000);
    LedgerRow second = receivedCheque(2, u"12"_s, u"1403/02/10"_s, u"1403/03/02"_s,
                                      kindCode(ChequeState::IntoCashBox), 2500);
    // Gives the second cheque the other kind, so that both words of the kind column appear in the
    // sheet.
    second.kind = 2;
    // The other two reports list payments, so both rows are replaced. The states and amounts stay
    // the same, which lets the three reports share the expected total of 3,500.
    if (form != receivedForm) {
        first = payment(1, 70, partyKind, u"1403/03/01"_s, kindCode(ChequeState::IntoBank), 1000);
        second =
            payment(2, 70, partyKind, u"1403/03/02"_s, kindCode(ChequeState::IntoCashBox), 2500);
    }
    addLedgerRow(first);
    addLedgerRow(second);

    // As in chequeBookUnknownState(), the export needs an existing folder, and the setting has to
    // name it beforehand.
    const QString folder = m_db->folder() + u"/out"_s;
    QVERIFY(QDir().mkpath(folder));
    sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
    QString total;
    withReport(form, [&](ReportFrame &r) {
        // Sorted by number, so the rows stand in a known order.
        r.DBGrid1->titleClick(0);
        QCOMPARE(r.DBGrid1->rowCount(), 2);
        // Kept for after the report has closed, when the total in the sheet is compared with the
        // one that was on the screen.
        total = sumText(r);
        r.act_excel->trigger();
    });
    QCOMPARE(total, u"3,500"_s);
    XlsxSheet sheet;
    QVERIFY(sheet.open(folder + u"/"_s + file + u".xlsx"_s));
    QCOMPARE(sheet.text(u"A2"_s), title);
    QCOMPARE(sheet.sheetName, sheetName);
    // The list holds pairs, a cell followed by its expected word, hence the steps of two.
    for (int i = 0; i < coded.size(); i += 2)
        QCOMPARE(sheet.text(coded[i]), coded[i + 1]);
    QCOMPARE(sheet.text(totalCell), total);
    QCOMPARE(sheet.text(u"A5"_s), u"1"_s);
    if (dateLeft) {
        QCOMPARE(sheet.style(u"I2"_s).horizontal, u"left"_s);
        QCOMPARE(sheet.style(u"I3"_s).horizontal, u"left"_s);
    }
    // The export must leave exactly one audit row, ending in the word for Excel. Opening the
    // report and sorting it may not add one.
    const QStringList rows = audits();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].endsWith(u" اکسل"_s));
}

QTEST_MAIN(tst_cheque_reports)
#include "tst_cheque_reports.moc"
