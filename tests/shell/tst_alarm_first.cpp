/*
 * Checks the overview of what falls due: cheques received and paid, card receipts, notes, bank
 * accounts and cash boxes. Helpers write ledger rows, and column() runs a store query and gives
 * back one field to compare. A fixed clock makes today 1392/12/25, so the reminder window has
 * known ends; it is installed in init() and put back in cleanup(). The bank accounts take two
 * steps, fillBankAccounts() and then the query over the rows it wrote. The last tests open the
 * form itself as a modal dialog and check it from inside.
 */
#include "core/clock.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "ledger_fixture.h"
#include "reports/report_scratch.h"
#include "shell/alarm_first.h"
#include "shell/alarm_first_store.h"
#include "shell/program_register.h"
#include "widget_testing.h"

#include <QCalendar>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString debtor = u"بدهکار"_s;
const QString creditor = u"بستانکار"_s;
const QString lodgedWord = u"خواباندن به حساب"_s;

constexpr int receivedCheque = kindCode(MovementKind::ReceivedCheque);
constexpr int outOfBank = kindCode(MovementKind::OutOfBankAccount);
constexpr int bankKind = kindCode(PartyKind::BankAccount);
constexpr int partyKind = kindCode(PartyKind::Party);
constexpr int documentsKind = kindCode(PartyKind::ReceivedDocuments);
constexpr int outstanding = kindCode(ChequeState::Outstanding);

// A received cheque of party 50 due on `due`, numbered by its number.
void received(double number, const QString &due, int state = outstanding, double amount = 100)
{
    // The row's own date lies before the test's today, so a ten-day window can list the cheque by
    // its due date alone.
    addLedgerRow({.number = number,
                  .movement = receivedCheque,
                  .state = state,
                  .debit = 0,
                  .debitKind = documentsKind,
                  .credit = 50,
                  .creditKind = partyKind,
                  .date = u"1392/12/01"_s,
                  .due = due,
                  .amount = amount,
                  .cheque = QString::number(number)});
}

// A cheque paid from bank account 1 to party 50 due on `due`.
void paid(double number, const QString &due, int state = outstanding, double amount = 100)
{
    addLedgerRow({.number = number,
                  .movement = outOfBank,
                  .state = state,
                  .debit = 50,
                  .debitKind = partyKind,
                  .credit = 1,
                  .creditKind = bankKind,
                  .date = u"1392/12/01"_s,
                  .due = due,
                  .amount = amount,
                  .cheque = QString::number(number),
                  .electronic = 0});
}

// An unsettled card-terminal receipt into bank account 1, dated `date`.
void cardReceipt(double number, const QString &date, double amount = 100)
{
    // No due date is given: a card receipt is placed in the window by the date of the row itself.
    addLedgerRow({.number = number,
                  .movement = kindCode(MovementKind::IntoBankAccount),
                  .state = outstanding,
                  .debit = 1,
                  .debitKind = bankKind,
                  .credit = 50,
                  .creditKind = partyKind,
                  .date = date,
                  .amount = amount,
                  .document = kindCode(DocumentKind::CardTerminalReceipt)});
}

void note(const QString &date, const QString &text)
{
    sqlExec(u"INSERT INTO BNoteBook (Note02, Note03, Note04) VALUES (:p1, :p1, :p2)"_s,
            {{"p1", date}, {"p2", text}});
}

// A collected row of `amount` debiting or crediting a bank account.
void collected(double number, int debitAccount, int creditAccount, double amount)
{
    // Account 0 means no bank account on that side, which then gets the party kind. collected(1,
    // 1, 0, 300) puts 300 on the debit of bank account 1 and touches no other bank account.
    addLedgerRow({.number = number,
                  .movement = kindCode(MovementKind::IntoBankAccount),
                  .state = kindCode(ChequeState::Collected),
                  .debit = double(debitAccount),
                  .debitKind = debitAccount ? bankKind : partyKind,
                  .credit = double(creditAccount),
                  .creditKind = creditAccount ? bankKind : partyKind,
                  .date = u"1392/12/01"_s,
                  .amount = amount});
}

QStringList column(const OverviewQuery &query, const QString &field)
{
    QStringList values;
    QSqlQuery q = sqlExec(query.sql, query.params);
    while (q.next())
        values << q.value(field).toString();
    // Sorted as text, so the comparisons do not depend on the order of the query; "12" would come
    // before "3".
    values.sort();
    return values;
}

QDateTime onJalali(int year, int month, int day)
{
    return QDateTime(QCalendar(QCalendar::System::Jalali).dateFromParts(year, month, day),
                     QTime(9, 0));
}

} // namespace

class tst_alarm_first : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerProgram(); }
    void init();
    void cleanup();

    void window_data();
    void window();
    void chequeStates();
    void paidChequesNameTheirReceivers();
    void bankAccounts();
    void residuesHaveNoSide();
    void otherConnectionsKeepTheirRows();
    void formShowsThePages();
    void startupChoiceIsStored();
    void failureKeepsThePagesFilled();

private:
    void setDays(const QVariant &days);
    // Holds the replaced clock between init() and cleanup(); null when init() stopped before
    // installing the fixed one.
    std::unique_ptr<Clock> m_previousClock;
};

void tst_alarm_first::init()
{
    DatabaseTest::init();
    if (QTest::currentTestFailed())
        return;
    m_previousClock = Clock::install(std::make_unique<FixedClock>(onJalali(1392, 12, 25)));
    QCOMPARE(JalaliToday(), u"1392/12/25"_s);
    addBankAccount(1, u"Melli"_s);
    addCustomer(50, u"Reza"_s);
    grantAll();
}

void tst_alarm_first::cleanup()
{
    // After a failed base init() there is no clock to put back. Moving it out leaves the member
    // null for the next test.
    if (m_previousClock)
        Clock::install(std::move(m_previousClock));
    DatabaseTest::cleanup();
}

void tst_alarm_first::setDays(const QVariant &days)
{
    sqlExec(u"UPDATE BTanzimat SET Tanz15 = :p1"_s, {{"p1", days}});
}

void tst_alarm_first::window_data()
{
    QTest::addColumn<QVariant>("days");
    QTest::addColumn<QString>("windowEnd");
    QTest::addColumn<QStringList>("listed");

    // Items dated before today, on its last day and the day after it.
    const QStringList all{u"1"_s, u"2"_s, u"3"_s};
    // Esfand 1392 has 29 days: four days lead from the 25th to the 29th and six more to
    // 1393/01/06. Of the three items only the second is inside.
    QTest::newRow("ten days") << QVariant(10) << u"1393/01/06"_s << QStringList{u"2"_s};
    // A null int, as an empty setting gives. Like 0 it means no window at all: no end date, and
    // past items are listed too.
    QTest::newRow("empty") << QVariant(QMetaType(QMetaType::Int)) << QString() << all;
    QTest::newRow("zero") << QVariant(0) << QString() << all;
}

// The window holds from today to its last day, both included, for the due dates of
// cheques, the dates of card receipts and the reminders of notes alike.
void tst_alarm_first::window()
{
    QFETCH(QVariant, days);
    QFETCH(QString, windowEnd);
    QFETCH(QStringList, listed);

    const QStringList dates{u"1392/12/24"_s, u"1393/01/06"_s, u"1393/01/07"_s};
    // Each numbered kind has its own range, 1 to 3, 11 to 13 and 21 to 23, so a row of the wrong
    // kind shows in the result.
    for (int i = 0; i < dates.size(); ++i) {
        const double n = i + 1;
        received(n, dates[i]);
        paid(10 + n, dates[i]);
        cardReceipt(20 + n, dates[i]);
        note(dates[i], QString::number(n));
    }
    const ReminderWindow w = reminderWindow(days);
    QCOMPARE(w.to, windowEnd);
    if (w.applies())
        QCOMPARE(w.from, u"1392/12/25"_s);

    // Turns the expected item numbers into those of another kind: "2" shifted by 10 is paid cheque
    // 12. Notes have no such number and carry n as their text, so they are compared unshifted.
    const auto shifted = [&](int by) {
        QStringList s;
        for (const QString &n : listed)
            s << QString::number(n.toInt() + by);
        return s;
    };
    QCOMPARE(column(overviewReceivedCheques(w), u"Mali01"_s), shifted(0));
    QCOMPARE(column(overviewPaidCheques(w), u"Mali01"_s), shifted(10));
    QCOMPARE(column(overviewCardReceipts(w), u"Mali01"_s), shifted(20));
    QCOMPARE(column(overviewNotes(w), u"Note04"_s), listed);
}

// Received cheques still to come in are listed (outstanding, as a guarantee, lodged);
// paid cheques only while outstanding or held as a guarantee.
void tst_alarm_first::chequeStates()
{
    // Each state from 1 to 12 gets one cheque of either sort, so the states listed show exactly
    // what the queries let through.
    for (int state = 1; state <= 12; ++state) {
        received(state, u"1393/01/01"_s, state);
        paid(100 + state, u"1393/01/01"_s, state);
    }
    const ReminderWindow none;
    QCOMPARE(column(overviewReceivedCheques(none), u"Mali07"_s),
             (QStringList{u"2"_s, u"3"_s, u"9"_s}));
    QCOMPARE(column(overviewPaidCheques(none), u"Mali07"_s), (QStringList{u"2"_s, u"3"_s}));
    QCOMPARE(codeWord(receivedChequeStateWords(), kindCode(ChequeState::Lodged)), lodgedWord);
}

void tst_alarm_first::paidChequesNameTheirReceivers()
{
    addBankAccount(2, u"Tejarat"_s);
    // The expense heading and the cash box share code 7, so the receiver's name can be found only
    // by kind and code together.
    addAccount(7, u"Rent"_s, kindCode(AccountType::ExpenseHeading));
    addAccount(7, u"Till"_s, kindCode(AccountType::CashBox));
    const auto pay = [](double number, double receiver, int kind) {
        addLedgerRow({.number = number,
                      .movement = outOfBank,
                      .state = outstanding,
                      .debit = receiver,
                      .debitKind = kind,
                      .credit = 1,
                      .creditKind = bankKind,
                      .date = u"1392/12/01"_s,
                      .due = u"1393/01/01"_s,
                      .amount = 10,
                      .electronic = 0});
    };
    pay(1, 50, partyKind);
    pay(2, 7, kindCode(PartyKind::ExpenseHeading));
    pay(3, 2, bankKind);
    pay(4, 7, kindCode(PartyKind::CashBox));
    // A cheque of this kind has no receiver and is left out: five are written, four names come
    // back.
    pay(5, 0, kindCode(PartyKind::OpeningPaidCheques));

    const OverviewQuery q = overviewPaidCheques({});
    QCOMPARE(column(q, u"Bed"_s), (QStringList{u"Rent"_s, u"Reza"_s, u"Tejarat"_s, u"Till"_s}));
    QCOMPARE(column(q, u"Bes"_s), QStringList(4, u"Melli"_s));
}

void tst_alarm_first::bankAccounts()
{
    // The long name must come back whole from the report rows, and with no movement its account
    // still gets a row, of zeros and without a side.
    const QString longName = QString(200, QChar(0x0628));
    addBankAccount(12, u"Saderat"_s);
    addBankAccount(3, longName);
    // Account 1: 300 in, 800 out: 500 on the credit side. Account 12: 1,000 in.
    collected(1, 1, 0, 300);
    collected(2, 0, 1, 800);
    collected(3, 12, 0, 1000);
    // Not collected: counts nowhere.
    addLedgerRow({.number = 4,
                  .movement = outOfBank,
                  .state = outstanding,
                  .debit = 50,
                  .debitKind = partyKind,
                  .credit = 12,
                  .creditKind = bankKind,
                  .amount = 5000});

    const QSqlDatabase db = Tfr_dm::instance().connection();
    // Writes the report rows that the query below reads, so it has to run first.
    fillBankAccounts(db);
    QStringList rows;
    // Not sorted here, so the order counts too: 1, 3, 12 is by number, where text would put 12
    // before 3.
    QSqlQuery q = sqlExec(overviewBankAccounts().sql);
    while (q.next())
        rows << u"%1 %2 %3 %4 %5"_s.arg(q.value(u"TRep01"_s).toInt())
                    .arg(q.value(u"TRep03"_s).toDouble())
                    .arg(q.value(u"TRep04"_s).toDouble())
                    .arg(q.value(u"TRep05"_s).toDouble())
                    .arg(q.value(u"TRep07"_s).toString())
             << q.value(u"TRep06"_s).toString();
    QCOMPARE(rows, (QStringList{u"1 300 800 500 "_s + creditor, u"Melli"_s, u"3 0 0 0 -"_s,
                                longName, u"12 1000 0 1000 "_s + debtor, u"Saderat"_s}));
    // The balance adds up the amounts shown, whatever their side: 500 of account 1 and 1,000 of
    // account 12 make 1,500, not the 500 that 1,300 less 800 would give.
    const BankAccountSums sums = bankAccountSums(db);
    QCOMPARE(sums.debit, 1300.0);
    QCOMPARE(sums.credit, 800.0);
    QCOMPARE(sums.balance, 1500.0);
}

// A balance whose float sum leaves a residue shows as 0 rials, and so has no side: in
// the bank accounts' rows and beside the cash boxes' total alike.
void tst_alarm_first::residuesHaveNoSide()
{
    addBankAccount(12, u"Saderat"_s);
    // In doubles 0.1 + 0.2 - 0.3 is about 5.6e-17 and not 0, so a plain test of the sign would
    // call this account a debtor.
    collected(1, 12, 0, 0.1);
    collected(2, 12, 0, 0.2);
    collected(3, 0, 12, 0.3);
    const QSqlDatabase db = Tfr_dm::instance().connection();
    fillBankAccounts(db);
    QSqlQuery q = sqlExec(overviewBankAccounts().sql);
    QStringList sides;
    while (q.next())
        sides << q.value(u"TRep01"_s).toString() + u' ' + q.value(u"TRep07"_s).toString();
    QVERIFY2(sides.contains(u"12 -"_s), qPrintable(sides.join(u", "_s)));
    QCOMPARE(cashBoxSide(0.1 + 0.2 - 0.3), u"-"_s);
    QCOMPARE(cashBoxSide(0.3 - (0.1 + 0.2)), u"-"_s);
    // Half a rial is no residue: it takes the side of its sign.
    QCOMPARE(cashBoxSide(0.5), debtor);
    QCOMPARE(cashBoxSide(-0.5), creditor);
}

// Another station's (or window's) report rows are its own: the overview's rows never
// replace them.
void tst_alarm_first::otherConnectionsKeepTheirRows()
{
    const QString name = u"tst_alarm_first_other"_s;
    {
        // The inner block ends the life of the handle before removeDatabase(), which Qt wants
        // called with no handle or query of the connection left.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(Tfr_dm::instance().connection(), name);
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        reportScratch::empty(other, reportScratch::report);
        sqlExec(other, u"INSERT INTO BTempReport (TRep01, TRep06) VALUES (77, 'theirs')"_s);

        fillBankAccounts(Tfr_dm::instance().connection());
        QCOMPARE(sqlValue(other, u"SELECT TRep06 FROM BTempReport"_s).toString(), u"theirs"_s);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BTempReport WHERE TRep01 = 77"_s).toInt(), 0);
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void tst_alarm_first::formShowsThePages()
{
    // The 5,000 given here is no part of the expected total, which is made of the movements: 1,000
    // less 300 is 700.
    addAccount(1, u"Till 1"_s, kindCode(AccountType::CashBox), 5000);
    addAccount(2, u"Till 2"_s, kindCode(AccountType::CashBox));
    // Balances today of 1,000 and -300.
    addLedgerRow({.number = 1,
                  .movement = kindCode(MovementKind::IntoCashBox),
                  .debit = 1,
                  .debitKind = kindCode(PartyKind::CashBox),
                  .credit = 50,
                  .creditKind = partyKind,
                  .date = u"1392/12/01"_s,
                  .amount = 1000});
    addLedgerRow({.number = 2,
                  .movement = kindCode(MovementKind::OutOfCashBox),
                  .debit = 50,
                  .debitKind = partyKind,
                  .credit = 2,
                  .creditKind = kindCode(PartyKind::CashBox),
                  .date = u"1392/12/01"_s,
                  .amount = 300});
    // Both states count as still to come in, so the page shows 2 cheques and 1,500 + 2,500 =
    // 4,000.
    received(3, u"1393/01/01"_s, outstanding, 1500);
    received(4, u"1393/01/02"_s, kindCode(ChequeState::Lodged), 2500);
    // A receipt with half a rial, numbered past a million: its row and its total alike.
    cardReceipt(9000001, u"1393/01/01"_s, 1234.5);
    // The window then ends on 1393/01/06, with the due dates and the receipt's date inside it.
    setDays(10);

    // Opening the form blocks until it is closed, so the checks are passed in as a function that
    // runs on the open dialog; the second function opens it.
    const auto run = withModalDialog(
        [](QDialog &dialog) {
            auto &form = static_cast<Tfr_alarm_first &>(dialog);
            QCOMPARE(form.lbl_today->text(), u"1392/12/25"_s);
            QCOMPARE(form.ed_total_sandogh->text(), u"700"_s);
            QCOMPARE(form.lbl_kind_mande_sandogh->text(), debtor);
            QCOMPARE(form.DBGrid_sandogh->rowCount(), 2);
            QCOMPARE(form.lbl_count_dar->text(), u"2"_s);
            QCOMPARE(form.lbl_sum_dar->text(), u"4,000"_s);
            // The text is read as drawn: a double this large must not turn into 9e+06, and 1,234.5
            // is rounded up to 1,235.
            QCOMPARE(drawnText(form.DBGrid_pos, 0, u"Mali01"_s), u"9000001"_s);
            QCOMPARE(drawnText(form.DBGrid_pos, 0, u"Mali05"_s), u"1,235"_s);
            QCOMPARE(form.lbl_sum_pos->text(), u"1,235"_s);
            QCOMPARE(form.DBGrid_BankAccount->rowCount(), 1);
            // The pages the menu and the start-up ask for are current.
            QCOMPARE(form.PageControl1->currentWidget()->objectName(), u"tab_daily_report"_s);
            QCOMPARE(form.PageControl2->currentWidget()->objectName(), u"tab_sandogh"_s);
            // Ends the modal loop; without it the call that opened the form would not return.
            dialog.reject();
        },
        [] {
            return FormRegistry::open(u"Tfr_alarm_first"_s,
                                      {nullptr, 0, {u"tab_daily_report"_s, u"tab_sandogh"_s}});
        });
    // If the dialog never came up, none of the checks inside it ran, so this has to be tested.
    QVERIFY(run.driven);
    QVERIFY(run.result);
    QCOMPARE(m_desktop->takeMessages(), QStringList());
}

void tst_alarm_first::startupChoiceIsStored()
{
    sqlExec(u"UPDATE BTanzimat SET Tanz16 = 1"_s);
    const auto run = withModalDialog(
        [](QDialog &dialog) {
            auto *box = child<QCheckBox>(dialog, u"chb_alarm"_s);
            // The box starts from Tanz16, set to 1 above; one click must bring 0 into the table by
            // the time the form is closed.
            QVERIFY(box->isChecked());
            box->click();
            dialog.reject();
        },
        [] { return FormRegistry::open(u"Tfr_alarm_first"_s, {}); });
    QVERIFY(run.driven);
    QCOMPARE(sqlValue(u"SELECT Tanz16 FROM BTanzimat"_s).toInt(), 0);
}

// A statement that fails stops the showing with one message, logged; the pages filled
// before it keep their rows.
void tst_alarm_first::failureKeepsThePagesFilled()
{
    received(1, u"1393/01/01"_s);
    // Without its table the notes query fails, while the received cheques are filled before it.
    sqlExec(u"DROP TABLE BNoteBook"_s);
    const auto run = withModalDialog(
        [](QDialog &dialog) {
            auto &form = static_cast<Tfr_alarm_first &>(dialog);
            QCOMPARE(form.DBGrid_cheque_dar->rowCount(), 1);
            QCOMPARE(form.lbl_count_dar->text(), u"1"_s);
            dialog.reject();
        },
        [] { return FormRegistry::open(u"Tfr_alarm_first"_s, {}); });
    QVERIFY(run.driven);
    // The failure stays inside the form: whoever opened it (the start-up) goes on.
    QVERIFY(run.result);
    // A count of one shows that the failure is reported once and not again for each page after it.
    QCOMPARE(m_desktop->takeMessages().size(), 1);
    QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BLog WHERE FormName = 'fr_alarm_first'"_s).toInt(),
             1);
}

QTEST_MAIN(tst_alarm_first)
#include "tst_alarm_first.moc"
