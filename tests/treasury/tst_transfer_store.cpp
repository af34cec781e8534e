/*
 * Checks the rules and the ledger rows of three money movements without any form: bank to bank,
 * bank to cash box and cash box to bank. A movement is a plain struct that goes first to a check,
 * which returns a refusal or nothing, and then to a function that turns it into columns for
 * insertMaliDocument. The tests read the row back from BMali and compare balances through
 * GetRemainAmount. A new movement by cheque passes its check when the paying account has a book
 * covering the number, so those tests call addBook first. The checks do not write, so a test can
 * run them again after an insert to see how a used number is treated.
 */
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "treasury/ledger_helpers.h"
#include "core/kinds.h"
#include "database_test.h"
#include "ledger_rows.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/cheque_book_store.h"
#include "treasury/payment_store.h"
#include "treasury/register.h"
#include "treasury/transfer_store.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

// The structs serve as test data columns, which carry their values in a QVariant, and that needs
// the types to be known to the meta-type system.
Q_DECLARE_METATYPE(BankTransfer)
Q_DECLARE_METATYPE(CashDeposit)

namespace {

// The same day as the fixed clock's, written in the Persian calendar.
const QString today = u"1405/09/26"_s;

QSqlDatabase db()
{
    // The connection is asked for at each use, so no test keeps one from before its database was
    // set up.
    return Tfr_dm::instance().connection();
}

// The columns of document `number` a transfer writes, as "column=value" (NULL when
// empty).
QMap<QString, QString> written(double number)
{
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali03, Mali05, Mali06, Mali07, Mali08, Mali09,"
                          " Mali10, Mali13, Mali17, Mali21, Mali22, Mali23, Mali24"
                          " FROM BMali WHERE Mali01 = :p1"_s,
                          {{"p1", number}});
    QMap<QString, QString> columns;
    // A missing document gives an empty map, which cannot equal an expected row.
    if (!q.next())
        return columns;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        // The keys are lowercased so that the expected maps do not depend on the case in which the
        // database reports its names. Fifteen digits keep 5000000 as it is; the default six would
        // turn it into 5e+06.
        columns[r.fieldName(i).toLower()] =
            q.isNull(i)
                ? u"NULL"_s
                : (isNumericValue(v) ? QString::number(v.toDouble(), 'g', 15) : v.toString());
    }
    return columns;
}

void addBook(int account, qint64 first)
{
    // save returns a refusal, so a true value means failure. The run is stopped outright, because
    // a failed check in a helper would leave the helper alone and let the test go on without a
    // book.
    if (ChequeBookStore(account).save({first, 25, {}, today, {}}))
        qFatal("book refused");
}

// A cheque of 5,000,000 from bank account 3 to account 4.
BankTransfer bankToBank()
{
    // A transfer that passes every check once account 3 has its book. The refusal rows below spoil
    // a copy of it, so each refusal can be traced to what was changed.
    return {.date = today,
            .from = 3,
            .to = 4,
            .chequeNumber = u"1001"_s,
            .chequeDate = u"1405/09/30"_s,
            .amount = 5000000,
            .description = u"انتقال"_s};
}

// The user's messages and the refusal's own text, in the order they were shown.
QStringList shownWith(ScriptedDesktop &desktop, const Refusable &refusal)
{
    // A check may show a message itself and also return a text, so both are collected. A refusal
    // with an empty text adds nothing.
    QStringList shown = desktop.takeMessages();
    if (refusal && !refusal->text.isEmpty())
        shown << refusal->text;
    return shown;
}

} // namespace

class tst_transfer_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        // The clock is set once for the whole class, since no test here changes the day.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 5))));
    }

    void bankToBankRow_data()
    {
        QTest::addColumn<bool>("electronic");
        QTest::newRow("by cheque 1001") << false;
        QTest::newRow("electronic") << true;
    }
    // The receiving account is debited and the paying one credited, settled at once;
    // an electronic transfer has no cheque date and names no account for a cheque,
    // and needs no cheque book.
    void bankToBankRow()
    {
        QFETCH(bool, electronic);
        // The electronic run goes without a book, so its passing check shows that none is needed.
        if (!electronic)
            addBook(3, 1001);
        BankTransfer t = bankToBank();
        t.electronic = electronic;
        QVERIFY(!checkBankToBank(t, FormMode::Insert));
        // insertMaliDocument returns the number it gave the document, which is 1 in a ledger that
        // had none.
        QCOMPARE(insertMaliDocument(db(), bankToBankColumns(t)), 1.0);
        const QMap<QString, QString> row = written(1);
        // Mali02 and Mali03 hold the receiving and the paying account, and Mali23 and Mali24 their
        // kinds, 2 for a bank account. The three columns that depend on electronic are the cheque
        // date, the account in Mali17 and the flag in Mali22.
        const QMap<QString, QString> expected{
            {u"mali02"_s, u"4"_s},
            {u"mali03"_s, u"3"_s},
            {u"mali05"_s, u"5000000"_s},
            {u"mali06"_s, u"3"_s},
            {u"mali07"_s, u"1"_s},
            {u"mali08"_s, u"1001"_s},
            {u"mali09"_s, electronic ? u"NULL"_s : u"1405/09/30"_s},
            {u"mali10"_s, u"انتقال"_s},
            {u"mali13"_s, u"NULL"_s},
            {u"mali17"_s, electronic ? u"NULL"_s : u"4"_s},
            {u"mali21"_s, u"7"_s},
            {u"mali22"_s, electronic ? u"1"_s : u"0"_s},
            {u"mali23"_s, u"2"_s},
            {u"mali24"_s, u"2"_s}};
        QCOMPARE(row, expected);
        const int bank = kindCode(PartyKind::BankAccount);
        // The two balances mirror each other. The paying account goes below zero, so the check
        // does not ask for cover.
        QCOMPARE(GetRemainAmount(3, NoLimitDate, bank), -5000000.0);
        QCOMPARE(GetRemainAmount(4, NoLimitDate, bank), 5000000.0);
        QVERIFY(m_desktop->takeMessages().isEmpty());

        // Its cheque counts as issued on the paying account, for a cheque payment too.
        if (!electronic) {
            // The rest of this payment is filled in, and 1001 is a number from the account's own
            // book, so the earlier transfer is what gets it refused.
            const ChequePayment payment{.date = today,
                                        .bankAccount = 3,
                                        .payee = 7,
                                        .chequeNumber = u"1001"_s,
                                        .due = today,
                                        .amount = 10};
            QVERIFY(checkChequePayment(payment, Payee::Party, FormMode::Insert));
        }
    }

    void bankToBankRefusals_data()
    {
        QTest::addColumn<BankTransfer>("transfer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("field");
        // Makes a new valid transfer for each row and lets the row's lambda change it, so no
        // change leaks into the next row.
        const auto with = [](auto change) {
            BankTransfer t = bankToBank();
            change(t);
            return t;
        };
        QTest::newRow("no paying account")
            << with([](BankTransfer &t) { t.from.reset(); })
            << QStringList{u"حساب بانکي پرداخت کننده را انتخاب نمائيد"_s} << u"cmb_bank_az"_s;
        QTest::newRow("no receiving account")
            << with([](BankTransfer &t) { t.to.reset(); })
            << QStringList{u"حساب بانکي دريافت کننده را انتخاب نمائيد"_s} << u"cmb_bank_be"_s;
        // Two things are wrong at once, and the expected message shows that the amount is tested
        // before the accounts are compared.
        QTest::newRow("amount 0, before the same account") << with([](BankTransfer &t) {
            t.amount = 0;
            t.to = 3;
        }) << QStringList{u"لطفا مبلغ را وارد نمائيد"_s} << u"ed_price"_s;
        QTest::newRow("the same account on both sides")
            << with([](BankTransfer &t) { t.to = 3; }) << QStringList{u"نام حساب ها يکي ميباشد"_s}
            << u"cmb_bank_az"_s;
        QTest::newRow("no cheque number")
            << with([](BankTransfer &t) { t.chequeNumber.clear(); })
            << QStringList{u"شماره چک را وارد نمائيد"_s} << u"ed_num"_s;
        // A date with month and day zero counts as not entered, so the message asks for a date
        // instead of finding fault with the month.
        QTest::newRow("no cheque date")
            << with([](BankTransfer &t) { t.chequeDate = u"1300/00/00"_s; })
            << QStringList{u"لطفا تاريخ را وارد نمائيد"_s} << u"ed_date_cheque"_s;
        QTest::newRow("cheque date month 13")
            << with([](BankTransfer &t) { t.chequeDate = u"1405/13/01"_s; })
            << QStringList{u"ماه صحيح نمي باشد"_s} << u"ed_date_cheque"_s;
        // An electronic transfer keeps its tracking number in the same field as a cheque number,
        // so the box to return to is still ed_num while the message differs.
        QTest::newRow("no tracking number") << with([](BankTransfer &t) {
            t.electronic = true;
            t.chequeNumber.clear();
        }) << QStringList{u"شماره پيگيري را وارد نمائيد"_s}
                                            << u"ed_num"_s;
        QTest::newRow("outside the paying account's books")
            << with([](BankTransfer &t) { t.chequeNumber = u"3001"_s; })
            << QStringList{u"شماره چک در بازه هاي تعريف شده نمي باشد"_s} << u"ed_num"_s;
    }
    void bankToBankRefusals()
    {
        QFETCH(BankTransfer, transfer);
        QFETCH(QStringList, messages);
        QFETCH(QString, field);
        addBook(3, 1001);
        // A book of the receiving account does not make the cheque valid.
        addBook(4, 3001);
        const Refusable refusal = checkBankToBank(transfer, FormMode::Insert);
        QVERIFY(refusal);
        QCOMPARE(refusal->field, field);
        QCOMPARE(shownWith(*m_desktop, refusal), messages);
    }

    // A cheque number used once on the paying account is refused for a second new
    // transfer, and accepted when the transfer is edited.
    void reusedCheque()
    {
        addBook(3, 1001);
        // The transfer is written without a check, since all that matters here is that number 1001
        // is now used on account 3.
        insertMaliDocument(db(), bankToBankColumns(bankToBank()));
        const Refusable again = checkBankToBank(bankToBank(), FormMode::Insert);
        QVERIFY(again);
        QCOMPARE(again->text, u"از شماره چک مورد نظر قبلا استفاده شده است"_s);
        QVERIFY(!checkBankToBank(bankToBank(), FormMode::Edit));
        // The withdrawal check finds the number used by the bank transfer as well, so both kinds
        // of movement share one set of used numbers. In both, an edit is let through, or a
        // document would be refused for its own cheque.
        QVERIFY(!checkBankToCashBox(bankToBank(), FormMode::Edit));
        QVERIFY(checkBankToCashBox(bankToBank(), FormMode::Insert));
    }

    // A withdrawal by cheque of 3,000,000 from bank account 4 into cash box 1.
    void bankToCashBoxRow()
    {
        addBook(4, 1001);
        BankTransfer t = bankToBank();
        t.from = 4;
        // The same struct serves a withdrawal, where the receiving side is the code of a cash box
        // and not of an account.
        t.to = 1;
        t.amount = 3000000;
        QVERIFY(!checkBankToCashBox(t, FormMode::Insert));
        QCOMPARE(insertMaliDocument(db(), bankToCashBoxColumns(t)), 1.0);
        const QMap<QString, QString> row = written(1);
        // Kind 11 marks the withdrawal. The receiving side is cash box 1 with kind 1, and the
        // paying side is account 4 with kind 2.
        QCOMPARE(row.value(u"mali21"_s), u"11"_s);
        QCOMPARE(row.value(u"mali02"_s), u"1"_s);
        QCOMPARE(row.value(u"mali23"_s), u"1"_s);
        QCOMPARE(row.value(u"mali03"_s), u"4"_s);
        QCOMPARE(row.value(u"mali24"_s), u"2"_s);
        QCOMPARE(row.value(u"mali06"_s), u"3"_s);
        QCOMPARE(row.value(u"mali07"_s), u"1"_s);
        QCOMPARE(row.value(u"mali22"_s), u"0"_s);
        QCOMPARE(row.value(u"mali08"_s), u"1001"_s);
        QCOMPARE(row.value(u"mali09"_s), u"1405/09/30"_s);
        // Here Mali17 names the paying account 4. In the transfer between banks it also held 4,
        // but there that was the receiving one.
        QCOMPARE(row.value(u"mali17"_s), u"4"_s);
        QCOMPARE(row.value(u"mali10"_s), u"انتقال"_s);
        QCOMPARE(GetRemainAmount(1, NoLimitDate, kindCode(PartyKind::CashBox)), 3000000.0);
    }

    // An electronic withdrawal carries the prefix in front of its description once;
    // editing it, with the stored text in the description box, keeps it once.
    void electronicWithdrawalEdited()
    {
        BankTransfer t = bankToBank();
        t.to = 1;
        t.electronic = true;
        t.description = u"abc"_s;
        // No book was added, so an electronic withdrawal passes without one, as an electronic
        // transfer does.
        QVERIFY(!checkBankToCashBox(t, FormMode::Insert));
        insertMaliDocument(db(), bankToCashBoxColumns(t));
        const QString stored = u"پرداخت الکترونيکي-abc"_s;
        QCOMPARE(written(1).value(u"mali10"_s), stored);
        QCOMPARE(written(1).value(u"mali09"_s), u"NULL"_s);
        QCOMPARE(written(1).value(u"mali17"_s), u"NULL"_s);

        // The stored text, prefix included, goes back into the description, as it would when an
        // edit form is filled from the row.
        t.description = sqlValue(u"SELECT Mali10 FROM BMali"_s).toString();
        t.amount = 10;
        const qint64 row = sqlValue(u"SELECT Mali00 FROM BMali"_s).toLongLong();
        // Two rounds are made because a prefix added on each save would show as a growing text.
        // The update finds its row by Mali00, the row's own key, and not by the document number.
        for (int edit = 0; edit < 2; ++edit)
            QVERIFY(updateMaliDocument(db(), row, bankToCashBoxColumns(t), bankToCashBoxScope()));
        QCOMPARE(written(1).value(u"mali10"_s), stored);
        // The changed amount proves that the updates took effect, so the unchanged description is
        // not the result of an update that did nothing.
        QCOMPARE(written(1).value(u"mali05"_s), u"10"_s);
    }

    void bankToCashBoxRefusals_data()
    {
        QTest::addColumn<BankTransfer>("transfer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("field");
        const auto with = [](auto change) {
            BankTransfer t = bankToBank();
            t.to = 1;
            change(t);
            return t;
        };
        // Both sides are missing, and the bank account is the one reported, so it is tested first.
        QTest::newRow("no bank account, before the cash box") << with([](BankTransfer &t) {
            t.from.reset();
            t.to.reset();
        }) << QStringList{u"لفا نام حساب بانکي را انتخاب نمائيد"_s}
                                                              << u"cmb_bank_acc"_s;
        QTest::newRow("no cash box")
            << with([](BankTransfer &t) { t.to.reset(); })
            << QStringList{u"لطفا نام صندوق را وارد نمائيد"_s} << u"cmb_sandogh"_s;
        QTest::newRow("amount 0") << with([](BankTransfer &t) { t.amount = 0; })
                                  << QStringList{u"لطفا مبلغ را وارد نمائيد"_s} << u"ed_price"_s;
        QTest::newRow("no cheque date")
            << with([](BankTransfer &t) { t.chequeDate = u"1300/00/00"_s; })
            << QStringList{u"تاريخ چک را وارد نمائيد"_s} << u"ed_date_cheque"_s;
        // The same date gives two messages here and one in the transfer between banks: the fault
        // in the month comes first, then a general request for a correct date.
        QTest::newRow("cheque date month 13")
            << with([](BankTransfer &t) { t.chequeDate = u"1405/13/01"_s; })
            << QStringList{u"ماه صحيح نمي باشد"_s, u"تاريخ را درست وارد نمائيد"_s}
            << u"ed_date_cheque"_s;
        // The test gives a book to account 3 alone. An account with no book at all gets its own
        // message, different from that for a number outside the defined ranges.
        QTest::newRow("account without a book")
            << with([](BankTransfer &t) { t.from = 8; })
            << QStringList{u"شماره چک تعريف نشده است"_s} << u"ed_num"_s;
    }
    void bankToCashBoxRefusals()
    {
        QFETCH(BankTransfer, transfer);
        QFETCH(QStringList, messages);
        QFETCH(QString, field);
        addBook(3, 1001);
        const Refusable refusal = checkBankToCashBox(transfer, FormMode::Insert);
        QVERIFY(refusal);
        QCOMPARE(refusal->field, field);
        QCOMPARE(shownWith(*m_desktop, refusal), messages);
    }

    // A deposit of 2,000,000 from cash box 1 into bank account 4 with slip 5566; a
    // second one with the same slip is saved too, and more than the box holds is
    // not refused.
    void cashBoxToBank()
    {
        const CashDeposit d{
            .date = today, .cashBox = 1, .bankAccount = 4, .slip = u"5566"_s, .amount = 2000000};
        QVERIFY(!checkCashBoxToBank(d));
        QCOMPARE(insertMaliDocument(db(), cashBoxToBankColumns(d)), 1.0);
        // The check is repeated after the first deposit is stored, so passing again shows that a
        // slip number may be used twice.
        QVERIFY(!checkCashBoxToBank(d));
        QCOMPARE(insertMaliDocument(db(), cashBoxToBankColumns(d)), 2.0);
        // The slip goes to Mali13 and the cheque columns stay NULL. The description, which was not
        // given, is stored as empty text and not as NULL.
        const QMap<QString, QString> expected{
            {u"mali02"_s, u"4"_s},    {u"mali03"_s, u"1"_s},    {u"mali05"_s, u"2000000"_s},
            {u"mali06"_s, u"4"_s},    {u"mali07"_s, u"1"_s},    {u"mali08"_s, u"NULL"_s},
            {u"mali09"_s, u"NULL"_s}, {u"mali10"_s, QString()}, {u"mali13"_s, u"5566"_s},
            {u"mali17"_s, u"NULL"_s}, {u"mali21"_s, u"10"_s},   {u"mali22"_s, u"NULL"_s},
            {u"mali23"_s, u"2"_s},    {u"mali24"_s, u"1"_s}};
        QCOMPARE(written(2), expected);
        // Two deposits of 2,000,000 leave the box at minus 4,000,000. The limit is the day of the
        // deposits themselves, so the balance includes that day.
        QCOMPARE(GetRemainAmount(1, today, kindCode(PartyKind::CashBox)), -4000000.0);
    }

    void cashBoxToBankRefusals_data()
    {
        QTest::addColumn<CashDeposit>("deposit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        const CashDeposit full{.cashBox = 1, .bankAccount = 4, .slip = u"5566"_s, .amount = 5};
        // One variable is reused for all rows and set back to the full deposit before each of the
        // later ones, so earlier changes do not add up.
        CashDeposit d = full;
        d.cashBox.reset();
        // Both accounts are missing, and the cash box is expected to be reported first.
        d.bankAccount.reset();
        QTest::newRow("no cash box")
            << d << u"لطفا نام صندوق را انتخاب نمائيد"_s << u"cmb_sandogh"_s;
        d = full;
        d.bankAccount.reset();
        QTest::newRow("no bank account")
            << d << u"لطفا نام حساب بانکي را انتخاب نمائيد"_s << u"cmb_bank_acc"_s;
        d = full;
        // A slip of one space counts as not entered. The amount is zero as well, which shows that
        // the slip is tested before the amount.
        d.slip = u" "_s;
        d.amount = 0;
        QTest::newRow("no slip") << d << u"لطفا شماره فيش را وارد نمائيد"_s << u"ed_fish"_s;
        d = full;
        d.amount = 0;
        QTest::newRow("amount 0") << d << u"لطفا مبلغ را وارد نمائيد"_s << u"ed_price"_s;
    }
    void cashBoxToBankRefusals()
    {
        QFETCH(CashDeposit, deposit);
        QFETCH(QString, text);
        QFETCH(QString, field);
        const Refusable refusal = checkCashBoxToBank(deposit);
        QVERIFY(refusal);
        // The text is read straight from the refusal, so these rows cover what the check returns
        // and not what it may show on the desktop.
        QCOMPARE(refusal->text, text);
        QCOMPARE(refusal->field, field);
    }
};

QTEST_MAIN(tst_transfer_store)
#include "tst_transfer_store.moc"
