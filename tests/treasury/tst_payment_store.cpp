/*
 * Builds cash and cheque payments as plain values, passes them through the check functions, turns
 * them into columns and writes them to BMali, then compares the stored row as text. No form is
 * involved: a check hands back a refusal with its text and the field it concerns, though some
 * checks speak through the desktop instead, so both places are looked at. The tests share the
 * scripted desktop, a clock fixed for the whole run and party 7, which init() adds. A paper cheque
 * passes its check only after addBook() has given its account a book; an electronic payment needs
 * none.
 */
#include "core/clock.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/kinds.h"
#include "database_test.h"
#include "ledger_rows.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/cheque_book_store.h"
#include "treasury/ledger_helpers.h"
#include "treasury/payment_store.h"
#include "treasury/register.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

// The data tables below use these four types as columns, and QTest carries such values by their
// meta-type.
Q_DECLARE_METATYPE(Payee)
Q_DECLARE_METATYPE(FormMode)
Q_DECLARE_METATYPE(CashPayment)
Q_DECLARE_METATYPE(ChequePayment)

namespace {

constexpr int cashBox = 2;
constexpr int bankAccount = 3;
// The same day as the clock fixed in initTestCase(), 17 December 2026.
const QString today = u"1405/09/26"_s;

QSqlDatabase db()
{
    return Tfr_dm::instance().connection();
}

// The columns of document `number` that a payment writes, as "column=value" texts
// (NULL for an empty column), in column order.
QStringList written(double number)
{
    // The order of this column list matters: the result is compared by position with the lists
    // spelled out in cashPaymentRow() and chequePaymentRow_data(), so a column added here must be
    // added there in the same place. The time stamp in Mali20 is left out and checked separately.
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali03, Mali04, Mali05, Mali06, Mali07, Mali08,"
                          " Mali09, Mali10, Mali11, Mali12, Mali13, Mali17, Mali21, Mali22,"
                          " Mali23, Mali24 FROM BMali WHERE Mali01 = :p1"_s,
                          {{"p1", number}});
    // A document that is not there yields one readable entry, so the comparison fails with a clear
    // text instead of reading from an invalid row.
    if (!q.next())
        return {u"missing"_s};
    QStringList columns;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        // NULL is spelled out because toString() would turn it into an empty text, hiding the
        // difference between an empty column and an empty string.
        QString text = q.isNull(i) ? u"NULL"_s : v.toString();
        // Numbers are brought to one spelling whether they arrive as integers or as doubles:
        // 250000.0 becomes 250000. Fifteen significant digits are as many as a double reliably
        // keeps.
        if (!q.isNull(i) && isNumericValue(v))
            text = QString::number(v.toDouble(), 'g', 15);
        // Column names are lowered so that the case in which the database reports them does not
        // matter.
        columns << r.fieldName(i).toLower() + u"="_s + text;
    }
    return columns;
}

QStringList expectedColumns(const QList<QPair<const char *, QString>> &values)
{
    // Produces the same name=value texts as written(), so the names passed in must be lower case
    // and numbers must be spelled as 'g' formatting prints them.
    QStringList columns;
    for (const auto &[name, value] : values)
        columns << QString::fromLatin1(name) + u"="_s + value;
    return columns;
}

CashPayment cashPayment()
{
    // A payment that passes its check as it stands; bank, branch and slip are left unset for the
    // tests that need them. A new value is made on each call, so a test may change its copy
    // freely.
    return {
        .date = today, .cashBox = cashBox, .payee = 7, .amount = 250000, .description = u"خريد"_s};
}

ChequePayment chequePayment()
{
    // Also valid as it stands, provided the account has a book: 1005 falls in the one the tests
    // open at 1001.
    return {.date = today,
            .bankAccount = bankAccount,
            .payee = 7,
            .chequeNumber = u"1005"_s,
            .due = u"1405/10/15"_s,
            .amount = 900000,
            .description = u"قسط"_s};
}

qint64 rowId(double number)
{
    // Mali00 identifies the row and Mali01 is the document number the user sees. Updates ask for
    // the former, while the tests know the latter.
    return sqlValue(u"SELECT Mali00 FROM BMali WHERE Mali01 = :p1"_s, {{"p1", number}})
        .toLongLong();
}

void addBook(int account, qint64 first)
{
    // A refused book would make the cheque tests fail for a misleading reason, so the run is
    // stopped at once.
    if (ChequeBookStore(account).save({first, 25, {}, today, {}}))
        qFatal("book refused");
}

} // namespace

class tst_payment_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        // The five minutes past nine come back as 09:05:00 in the time stamp that cashPaymentRow()
        // checks.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 5))));
    }
    // The payee the payments name stands in the party register: a payment naming a
    // party that is not there is refused.
    void init()
    {
        DatabaseTest::init();
        // Stops here if the base set-up failed, since its failed check returns only from the base
        // method and the insert below needs a working database.
        if (QTest::currentTestFailed())
            return;
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (7, :p1)"_s,
                {{"p1", u"شرکت پخش مواد غذايي آفتاب"_s}});
    }

    // A payment, new or edited, naming a party deleted meanwhile is refused whole.
    void partyGoneRefusesThePayment()
    {
        CashPayment p = cashPayment();
        // The first insert succeeds and gives back document number 1, which shows that the later
        // refusals are due to the deleted party alone.
        QCOMPARE(insertMaliDocument(db(), cashPaymentColumns(p, Payee::Party)), 1.0);
        sqlExec(u"DELETE FROM BCustomer WHERE Cust01 = 7"_s);
        QVERIFY_THROWS_EXCEPTION(RowGone,
                                 insertMaliDocument(db(), cashPaymentColumns(p, Payee::Party)));
        // The amount is changed so that a half-done update would show: if it reached the table,
        // the stored 250,000 would be gone.
        p.amount = 1'000'000'000'000.5;
        QVERIFY_THROWS_EXCEPTION(RowGone, updateMaliDocument(db(), rowId(1),
                                                             cashPaymentColumns(p, Payee::Party),
                                                             cashPaymentScope(Payee::Party)));
        // The failed insert left no second row, and the failed update left the first one as it
        // was.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toInt(), 1);
        QCOMPARE(sqlValue(u"SELECT Mali05 FROM BMali"_s).toDouble(), 250000.0);
    }

    void cashPaymentRow_data()
    {
        // The expected codes are texts because written() reports its columns as text.
        QTest::addColumn<Payee>("payee");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("payeeKind");
        QTest::newRow("to a party") << Payee::Party << u"8"_s << u"5"_s;
        QTest::newRow("for an expense") << Payee::Expense << u"9"_s << u"7"_s;
    }
    // The payee is debited and the cash box credited; the bank slip's columns are
    // written as typed, and a payment without a bank leaves the bank empty.
    void cashPaymentRow()
    {
        QFETCH(Payee, payee);
        QFETCH(QString, kind);
        QFETCH(QString, payeeKind);
        CashPayment p = cashPayment();
        // The optional bank details are filled in here so that Mali11, Mali12 and Mali13 are
        // checked with real values; the edit below then takes the bank away again.
        p.bank = 4;
        p.branch = u"ونک"_s;
        p.slip = u"5566"_s;
        // The check returns something only when it refuses, so an empty result means the payment
        // may be saved.
        QVERIFY(!checkCashPayment(p, payee));
        QCOMPARE(insertMaliDocument(db(), cashPaymentColumns(p, payee)), 1.0);
        QCOMPARE(written(1), expectedColumns({{"mali02", u"7"_s},
                                              {"mali03", u"2"_s},
                                              {"mali04", today},
                                              {"mali05", u"250000"_s},
                                              {"mali06", u"4"_s},
                                              {"mali07", u"1"_s},
                                              {"mali08", u"NULL"_s},
                                              {"mali09", u"NULL"_s},
                                              {"mali10", u"خريد"_s},
                                              {"mali11", u"4"_s},
                                              {"mali12", u"ونک"_s},
                                              {"mali13", u"5566"_s},
                                              {"mali17", u"NULL"_s},
                                              {"mali21", kind},
                                              {"mali22", u"NULL"_s},
                                              {"mali23", payeeKind},
                                              {"mali24", u"1"_s}}));
        // The same 250,000 is counted twice with opposite signs: out of the cash box and on to the
        // payee. payeeAccountKind() is needed because code 7 alone does not say whether a party or
        // an expense heading is meant.
        QCOMPARE(GetRemainAmount(cashBox, today, kindCode(PartyKind::CashBox)), -250000.0);
        QCOMPARE(GetRemainAmount(7, today, kindCode(payeeAccountKind(payee))), 250000.0);
        // The stamp is the Jalali date, one space and the time of the fixed clock.
        QCOMPARE(sqlValue(u"SELECT Mali20 FROM BMali"_s).toString(),
                 JalaliToday() + u" 09:05:00"_s);

        // An edit rewrites the document in place; with no bank chosen it keeps the
        // bank it had.
        p.bank.reset();
        p.amount = 300000;
        p.cashBox = 5;
        // The row is found by its id together with the scope for this kind of payee. The document
        // number is untouched, so written(1) still finds it afterwards.
        QVERIFY(updateMaliDocument(db(), rowId(1), cashPaymentColumns(p, payee),
                                   cashPaymentScope(payee)));
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toInt(), 1);
        const QStringList edited = written(1);
        // Only the changed columns and the kept bank are looked at, since the full row was
        // compared before the edit.
        QVERIFY(edited.contains(u"mali03=5"_s));
        QVERIFY(edited.contains(u"mali05=300000"_s));
        QVERIFY(edited.contains(u"mali11=4"_s));
    }

    void cashPaymentRefusals_data()
    {
        QTest::addColumn<Payee>("payee");
        QTest::addColumn<CashPayment>("payment");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        // The broken payments lack more than one thing to pin down the order of the questions.
        // This one has neither box nor payee, and the box must be asked for first; noPayee also
        // has amount 0, yet the payee must be asked for before the amount.
        CashPayment noBox = cashPayment();
        noBox.cashBox.reset();
        noBox.payee.reset();
        CashPayment noPayee = cashPayment();
        noPayee.payee.reset();
        noPayee.amount = 0;
        CashPayment nothing = cashPayment();
        nothing.amount = 0;
        QTest::newRow("no cash box, before the payee")
            << Payee::Party << noBox << u"لطفا نام صندوق را انتخاب نمائيد"_s << u"cmb_sandogh"_s;
        QTest::newRow("no party") << Payee::Party << noPayee
                                  << u"لطفا نام طرف حساب را وارد نمائيد"_s << u"cmb_dar"_s;
        // The same payment as in the row above, but the wording follows the payee kind: an expense
        // heading is asked for instead of a party.
        QTest::newRow("no expense heading")
            << Payee::Expense << noPayee << u"لطفا عنوان هزينه را انتخاب نمائيد"_s << u"cmb_dar"_s;
        QTest::newRow("amount 0") << Payee::Expense << nothing << u"لطفا مبلغ را وارد نمائيد"_s
                                  << u"ed_price"_s;
    }
    void cashPaymentRefusals()
    {
        QFETCH(Payee, payee);
        QFETCH(CashPayment, payment);
        QFETCH(QString, text);
        QFETCH(QString, field);
        const Refusable refusal = checkCashPayment(payment, payee);
        // Checked before the refusal is read, because there is nothing behind it when the payment
        // was accepted.
        QVERIFY(refusal);
        QCOMPARE(refusal->title, u"پيام"_s);
        QCOMPARE(refusal->text, text);
        // The field is the name of the input the message is about.
        QCOMPARE(refusal->field, field);
    }

    void chequePaymentRow_data()
    {
        QTest::addColumn<Payee>("payee");
        QTest::addColumn<bool>("electronic");
        QTest::addColumn<QStringList>("expected");
        const QString b = u"%1"_s.arg(bankAccount);
        // Spells out a full row from the six columns that vary between the cases; the others are
        // the same for any cheque payment tested here.
        const auto columns = [&](const QString &payee, const QString &state, const QString &due,
                                 const QString &kind, const QString &electronic,
                                 const QString &payeeKind) {
            return expectedColumns({{"mali02", payee},
                                    {"mali03", b},
                                    {"mali04", today},
                                    {"mali05", u"900000"_s},
                                    {"mali06", u"3"_s},
                                    {"mali07", state},
                                    {"mali08", u"1005"_s},
                                    {"mali09", due},
                                    {"mali10", u"قسط"_s},
                                    {"mali11", u"NULL"_s},
                                    {"mali12", u"NULL"_s},
                                    {"mali13", u"NULL"_s},
                                    {"mali17", u"NULL"_s},
                                    {"mali21", kind},
                                    {"mali22", electronic},
                                    {"mali23", payeeKind},
                                    {"mali24", u"2"_s}});
        };
        QTest::newRow("cheque to a party")
            << Payee::Party << false
            << columns(u"7"_s, u"2"_s, u"1405/10/15"_s, u"12"_s, u"0"_s, u"5"_s);
        // Compared with the row above, the kind stays 12. What changes is the state (1 instead of
        // 2), the due date, which is dropped although the payment carries one, and the electronic
        // mark in Mali22.
        QTest::newRow("electronic to a party")
            << Payee::Party << true << columns(u"7"_s, u"1"_s, u"NULL"_s, u"12"_s, u"1"_s, u"5"_s);
        QTest::newRow("cheque for an expense")
            << Payee::Expense << false
            << columns(u"7"_s, u"2"_s, u"1405/10/15"_s, u"13"_s, u"0"_s, u"7"_s);
        // Here 23 serves both as the payee's code and as its kind, in place of the party or
        // heading that is not given.
        QTest::newRow("opening cheque")
            << Payee::OpeningCheques << false
            << columns(u"23"_s, u"2"_s, u"1405/10/15"_s, u"21"_s, u"0"_s, u"23"_s);
    }
    // A cheque must lie in one of the account's books; an electronic payment needs
    // none; the opening cheques need no payee.
    void chequePaymentRow()
    {
        QFETCH(Payee, payee);
        QFETCH(bool, electronic);
        QFETCH(QStringList, expected);
        // The electronic case is left without a book on purpose: if its check asked for one, the
        // payment would be refused.
        if (!electronic)
            addBook(bankAccount, 1001);
        ChequePayment p = chequePayment();
        p.electronic = electronic;
        // Without this the test would not show that an opening cheque passes with no payee.
        if (payee == Payee::OpeningCheques)
            p.payee.reset();
        QVERIFY(!checkChequePayment(p, payee, FormMode::Insert));
        QCOMPARE(insertMaliDocument(db(), chequePaymentColumns(p, payee)), 1.0);
        QCOMPARE(written(1), expected);
        // Some checks tell the user through the desktop, so silence there is part of being
        // accepted.
        QVERIFY(m_desktop->takeMessages().isEmpty());
    }

    void chequePaymentRefusals_data()
    {
        QTest::addColumn<Payee>("payee");
        QTest::addColumn<ChequePayment>("payment");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("field");
        // Starts from a valid payment and applies the row's change, so that the message expected
        // can only stem from that change.
        const auto with = [](auto change) {
            ChequePayment p = chequePayment();
            change(p);
            return p;
        };
        QTest::newRow("no account")
            << Payee::Party << with([](ChequePayment &p) { p.bankAccount.reset(); })
            << QStringList{u"لطفا نام حساب را انتخاب نمائيد"_s} << u"cmb_bank_acc"_s;
        QTest::newRow("no payee") << Payee::Expense
                                  << with([](ChequePayment &p) { p.payee.reset(); })
                                  << QStringList{u"لطفا نام دريافت کننده را انتخاب نمايئد"_s}
                                  << u"cmb_dar"_s;
        QTest::newRow("no cheque number")
            << Payee::Party << with([](ChequePayment &p) { p.chequeNumber.clear(); })
            << QStringList{u"شماره چک را وارد نمائيد"_s} << u"ed_num"_s;
        // This is the date edit's empty value, so it counts as no date given; month 13 in the next
        // row is a date that was given but is wrong, and has a message of its own.
        QTest::newRow("no due date")
            << Payee::Party << with([](ChequePayment &p) { p.due = u"1300/00/00"_s; })
            << QStringList{u"تاريخ چک را وارد نمائيد"_s} << u"ed_date_cheque"_s;
        QTest::newRow("due date month 13")
            << Payee::Party << with([](ChequePayment &p) { p.due = u"1405/13/01"_s; })
            << QStringList{u"ماه صحيح نمي باشد"_s} << u"ed_date_cheque"_s;
        QTest::newRow("no tracking number") << Payee::Party << with([](ChequePayment &p) {
            p.electronic = true;
            p.chequeNumber.clear();
        }) << QStringList{u"شماره پيگيري را وارد نمائيد"_s}
                                            << u"ed_num"_s;
        QTest::newRow("amount 0") << Payee::Party << with([](ChequePayment &p) { p.amount = 0; })
                                  << QStringList{u"لطفا مبلغ را وارد نمائيد"_s} << u"ed_price"_s;
        // The book added by the test begins at 1001 and does not reach 2001. An account with no
        // book at all, as in the next row, gets a different message.
        QTest::newRow("outside every book")
            << Payee::Party << with([](ChequePayment &p) { p.chequeNumber = u"2001"_s; })
            << QStringList{u"شماره چک در بازه هاي تعريف شده نمي باشد"_s} << u"ed_num"_s;
        QTest::newRow("account without a book")
            << Payee::Party << with([](ChequePayment &p) { p.bankAccount = 9; })
            << QStringList{u"شماره چک تعريف نشده است"_s} << u"ed_num"_s;
    }
    void chequePaymentRefusals()
    {
        QFETCH(Payee, payee);
        QFETCH(ChequePayment, payment);
        QFETCH(QStringList, messages);
        QFETCH(QString, field);
        // Added for all rows, so that a refusal is never merely due to account 3 having no book.
        addBook(bankAccount, 1001);
        const Refusable refusal = checkChequePayment(payment, payee, FormMode::Insert);
        QVERIFY(refusal);
        QCOMPARE(refusal->field, field);
        // The date and cheque-book checks tell the user themselves.
        QStringList shown = m_desktop->takeMessages();
        // The refusal's text is empty when the check has already shown its message. Joining both
        // sources and comparing the whole list proves that the user is told once, and not by both.
        if (!refusal->text.isEmpty())
            shown << refusal->text;
        QCOMPARE(shown, messages);
    }

    void reusedChequeNumber_data()
    {
        QTest::addColumn<int>("earlierState");
        QTest::addColumn<bool>("earlierElectronic");
        QTest::addColumn<FormMode>("mode");
        QTest::addColumn<bool>("refused");
        // The numeric code is stored in the table because the test writes it straight into Mali07.
        const int outstanding = kindCode(ChequeState::Outstanding);
        QTest::newRow("outstanding") << outstanding << false << FormMode::Insert << true;
        QTest::newRow("collected")
            << kindCode(ChequeState::Collected) << false << FormMode::Insert << true;
        // A bounced cheque no longer holds on to its number, and the same goes for one that the
        // party gave back.
        QTest::newRow("bounced") << kindCode(ChequeState::Bounced) << false << FormMode::Insert
                                 << false;
        QTest::newRow("returned from the party")
            << kindCode(ChequeState::ReturnedFromParty) << false << FormMode::Insert << false;
        // The state is the same as in the refused collected row; only the electronic mark differs,
        // so it is the mark that frees the number.
        QTest::newRow("electronic")
            << kindCode(ChequeState::Collected) << true << FormMode::Insert << false;
        // Reuse is asked about only for a new cheque. On an edit the number found may well be the
        // document's own.
        QTest::newRow("editing") << outstanding << false << FormMode::Edit << false;
    }
    // A number already issued on the account is refused for a new cheque, unless
    // that earlier cheque is dead or was never a cheque.
    void reusedChequeNumber()
    {
        QFETCH(int, earlierState);
        QFETCH(bool, earlierElectronic);
        QFETCH(FormMode, mode);
        QFETCH(bool, refused);
        addBook(bankAccount, 1001);
        ChequePayment earlier = chequePayment();
        earlier.electronic = earlierElectronic;
        insertMaliDocument(db(), chequePaymentColumns(earlier, Payee::Party));
        // Set by hand, since a new payment is stored only in state 2 or 1 and the later states
        // could not be reached through it. No WHERE is needed with a single row in the table.
        sqlExec(u"UPDATE BMali SET Mali07 = :p1"_s, {{"p1", earlierState}});

        ChequePayment again = chequePayment();
        // The earlier cheque went to a party and this one is for an expense, so a number counts as
        // used across payee kinds.
        const Refusable refusal = checkChequePayment(again, Payee::Expense, mode);
        QCOMPARE(bool(refusal), refused);
        if (refused)
            QCOMPARE(refusal->text, u"از شماره چک مورد نظر قبلا استفاده شده است"_s);
        // The same number on another account is free.
        addBook(4, 1001);
        again.bankAccount = 4;
        QVERIFY(!checkChequePayment(again, Payee::Expense, FormMode::Insert));
    }

    // Switching a cheque to an electronic payment on an edit drops its due date and
    // settles it.
    void editToElectronic()
    {
        addBook(bankAccount, 1001);
        ChequePayment p = chequePayment();
        insertMaliDocument(db(), chequePaymentColumns(p, Payee::Party));
        p.electronic = true;
        // A tracking number need not be numeric or lie in a book, so TR77 passes although the
        // account's book starts at 1001.
        p.chequeNumber = u"TR77"_s;
        QVERIFY(!checkChequePayment(p, Payee::Party, FormMode::Edit));
        QVERIFY(updateMaliDocument(db(), rowId(1), chequePaymentColumns(p, Payee::Party),
                                   chequePaymentScope(Payee::Party)));
        // Before the edit the row had state 2, a due date and 0 in Mali22. The update must
        // overwrite the date with NULL, not just leave it out, or the old 1405/10/15 would remain.
        const QStringList row = written(1);
        QVERIFY(row.contains(u"mali07=1"_s));
        QVERIFY(row.contains(u"mali09=NULL"_s));
        QVERIFY(row.contains(u"mali08=TR77"_s));
        QVERIFY(row.contains(u"mali22=1"_s));
    }
};

QTEST_MAIN(tst_payment_store)
#include "tst_payment_store.moc"
