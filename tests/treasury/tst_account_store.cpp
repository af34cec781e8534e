/*
 * Runs AccountStore against a test database and checks the outcome in the tables BAccount and
 * BMali. One store class serves cash boxes and expense headings, told apart by the type given to
 * its constructor. save() hands back a refusal or nothing, so QVERIFY(!save(...)) means the
 * account was accepted; its second argument is true for a new account and false for an edit.
 * Expected dates depend on the fixed clock that init() installs before the database is made, and
 * the ledger rows of other documents are laid down directly through addLedgerRow().
 */
#include "core/clock.h"
#include "core/db/delete_guards.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/kinds.h"
#include "database_test.h"
#include "ledger_rows.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "test_database.h"
#include "treasury/account_store.h"
#include "treasury/ledger_helpers.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The hour is fixed too, because the opening row's time stamp is compared down to the second
// (1405/09/26-10:00:00).
void setToday(int year, int month, int day)
{
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(year, month, day), QTime(10, 0))));
}

// The code is always filled in here; refusals() builds its Account by hand because it also needs
// one without a code.
Account account(int code, const QString &title, double amount = 0)
{
    return {code, title, amount};
}

// Deletes without asking the delete guard; deleteGuard() makes that check itself before it calls
// this.
void remove(const AccountStore &store, int code)
{
    Transaction transaction(Tfr_dm::instance().connection());
    store.remove(code);
    transaction.commit();
}

} // namespace

class tst_account_store : public DatabaseTest {
    Q_OBJECT

private slots:
    // QtTest runs this once, ahead of the first init(), so both folders' tables are registered by
    // the time the first database is made.
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }
    void init()
    {
        // Set before the base class makes the database, so that whatever reads the clock from here
        // on sees 1405/09/26.
        setToday(2026, 12, 17);
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
    }
    void cleanup()
    {
        DatabaseTest::cleanup();
        // Comes after the base's cleanup, which thus still runs under the fixed day; the day must
        // not carry over into the next test.
        Clock::install(nullptr);
    }

    void proposedCodeIsPerType()
    {
        const AccountStore boxes(AccountType::CashBox);
        const AccountStore headings(AccountType::ExpenseHeading);
        // With no account yet the proposal is 1. After code 7 it is 8, one past the highest code
        // and not the lowest free one, while the headings still get 1 because the box's 7 does not
        // count for them.
        QCOMPARE(boxes.proposeCode(), 1);
        QVERIFY(!boxes.save(account(7, u"صندوق اصلي"_s), true));
        QCOMPARE(boxes.proposeCode(), 8);
        QCOMPARE(headings.proposeCode(), 1);
    }

    void refusals_data()
    {
        // Each row breaks one rule against the two accounts that refusals() saves first, both
        // under code 1. A title clash therefore uses the free code 9, and a code clash uses a
        // title not yet taken, so that the expected message can have one cause only.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("code"); // 0: the code box is empty
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");

        const int box = kindCode(AccountType::CashBox);
        const int heading = kindCode(AccountType::ExpenseHeading);
        // The messages are compared character by character, so the Arabic yeh in them must stay as
        // it is; the Persian yeh looks alike but would fail the comparison.
        QTest::newRow("box without code")
            << box << 0 << u"صندوق"_s << u"لطفا کد صندوق را وارد نمائيد"_s << u"ed_code"_s;
        QTest::newRow("box without title")
            << box << 9 << QString() << u"لطفا عنوان صندوق را وارد نمائيد"_s << u"ed_title"_s;
        QTest::newRow("box code in use")
            << box << 1 << u"ديگر"_s << u"کد صندوق تکراري مي باشد"_s << u"ed_code"_s;
        QTest::newRow("box title in use")
            << box << 9 << u"صندوق اصلي"_s << u"عنوان صندوق تکراري مي باشد"_s << u"ed_title"_s;
        QTest::newRow("heading without code")
            << heading << 0 << u"اجاره"_s << u"لطفا کد هزينه را وارد نمائيد"_s << u"ed_code"_s;
        QTest::newRow("heading code in use")
            << heading << 1 << u"ديگر"_s << u"کد هزينه تکراري مي باشد"_s << u"ed_code"_s;
        QTest::newRow("heading title in use")
            << heading << 9 << u"اجاره"_s << u"عنوان هزينه تکراري مي باشد"_s << u"ed_title"_s;
    }
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, field);
        // These are saved again for every data row, since QtTest runs init() and cleanup() around
        // each one.
        QVERIFY(!AccountStore(AccountType::CashBox).save(account(1, u"صندوق اصلي"_s), true));
        QVERIFY(!AccountStore(AccountType::ExpenseHeading).save(account(1, u"اجاره"_s), true));

        // A 0 in the table turns into an absent code, which is what an empty code box gives; a
        // real 0 is never tried.
        Account typed{code ? std::optional<int>(code) : std::nullopt, title, 0};
        const Refusable refusal = AccountStore(AccountType(type)).save(typed, true);
        QVERIFY(refusal);
        QCOMPARE(refusal->title, u"پيام"_s);
        QCOMPARE(refusal->text, text);
        QCOMPARE(refusal->field, field);
        // Still the two accounts from above: a refused save must not have written anything.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BAccount"_s).toInt(), 2);
    }

    // A heading and a cash box are different accounts even under one code and title;
    // an edit is not compared with the others.
    void sameCodeAcrossTypesAndEdits()
    {
        QVERIFY(!AccountStore(AccountType::CashBox).save(account(1, u"مشترک"_s), true));
        QVERIFY(!AccountStore(AccountType::ExpenseHeading).save(account(1, u"مشترک"_s), true));
        QVERIFY(!AccountStore(AccountType::CashBox).save(account(2, u"دوم"_s), true));
        // The edit saves the code and title that box 2 already has in the table, so a duplicate
        // check that also ran on edits would refuse it.
        QVERIFY(!AccountStore(AccountType::CashBox).save(account(2, u"دوم"_s, 500), false));
        QCOMPARE(sqlValue(u"SELECT Acct03 FROM BAccount WHERE Acct01 = 2"_s).toDouble(), 500.0);
        // A heading has no opening row.
        QCOMPARE(openingRows(1), QStringList{u"1:0"_s});
    }

    void cashBoxWithAmountZeroHasItsOpeningRow()
    {
        // An amount of 0 must not be taken as a reason to leave the row out; the row is expected
        // under -4, the negative of the box's code.
        QVERIFY(!AccountStore(AccountType::CashBox).save(account(4, u"صندوق"_s, 0), true));
        QSqlQuery q = sqlExec(u"SELECT Mali02, Mali03, Mali04, Mali05, Mali06, Mali07, Mali10,"
                              " Mali20, Mali21, Mali23, Mali24 FROM BMali WHERE Mali01 = -4"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 4.0);
        QCOMPARE(q.value(1).toDouble(), 3.0);
        // 2026-12-17, the day set in init(), in the Jalali calendar.
        QCOMPARE(q.value(2).toString(), u"1405/09/26"_s);
        QCOMPARE(q.value(3).toDouble(), 0.0);
        QCOMPARE(q.value(4).toInt(), kindCode(MovementKind::AccountOpening));
        QCOMPARE(q.value(5).toInt(), kindCode(ChequeState::Collected));
        QCOMPARE(q.value(6).toString(), u"موجودي اوليه صندوق"_s);
        QCOMPARE(q.value(7).toString(), u"1405/09/26-10:00:00"_s);
        QCOMPARE(q.value(8).toInt(), kindCode(DocumentKind::CashBoxOpening));
        QCOMPARE(q.value(9).toInt(), kindCode(PartyKind::CashBox));
        QCOMPARE(q.value(10).toInt(), kindCode(PartyKind::OpeningBalance));
        // Exactly one row: a second one under -4 would count the opening twice.
        QVERIFY(!q.next());
    }

    void openingRowKeepsItsDateUnlessTheAmountChanges()
    {
        const AccountStore boxes(AccountType::CashBox);
        QVERIFY(!boxes.save(account(2, u"صندوق"_s, 1000), true));
        const auto date = [] {
            return sqlValue(u"SELECT Mali04 FROM BMali WHERE Mali01 = -2"_s).toString();
        };
        setToday(2026, 12, 20);
        // Three days later only the title changes, so the row keeps 1405/09/26. The next save
        // raises 1000 to 1500 and moves the date to 1405/09/29.
        QVERIFY(!boxes.save(account(2, u"صندوق دوم"_s, 1000), false));
        QCOMPARE(date(), u"1405/09/26"_s);
        QVERIFY(!boxes.save(account(2, u"صندوق دوم"_s, 1500), false));
        QCOMPARE(date(), u"1405/09/29"_s);
        QCOMPARE(openingRows(2), QStringList{u"1:1500"_s});

        // A cash box that lost its row gets it back on its next save.
        sqlExec(u"DELETE FROM BMali"_s);
        // The amount is the same as before, so the store cannot go by a changed amount alone; it
        // also has to notice that the row is gone.
        QVERIFY(!boxes.save(account(2, u"صندوق دوم"_s, 1500), false));
        QCOMPARE(openingRows(2), QStringList{u"1:1500"_s});
    }

    // Cash box 5, bank account 5 and party 5 each keep their own row under -5.
    void openingRowsOfOneCodeStayApart()
    {
        // The party's row: debitKind is left at its default, Party, which openingRows() shows as
        // kind 5.
        addLedgerRow({.number = -5,
                      .debit = 5,
                      .credit = 3,
                      .creditKind = PartyKind::OpeningBalance,
                      .amount = 300});
        // The bank account's row, written in plain SQL because addLedgerRow() fixes Mali06 at 3
        // and does not set Mali21.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
                " Mali21, Mali23, Mali24) VALUES (-5, 5, 3, '1405/01/01', 200, 6, 1, 2, 2, 3)"_s);
        const AccountStore boxes(AccountType::CashBox);
        QVERIFY(!boxes.save(account(5, u"صندوق"_s, 100), true));
        // The kind in Mali23 is what separates the three rows. Saving and editing the box may
        // touch kind 1 only, and removing it must leave 2:200 and 5:300 behind.
        QCOMPARE(openingRows(5), (QStringList{u"1:100"_s, u"2:200"_s, u"5:300"_s}));
        QVERIFY(!boxes.save(account(5, u"صندوق"_s, 150), false));
        QCOMPARE(openingRows(5), (QStringList{u"1:150"_s, u"2:200"_s, u"5:300"_s}));
        remove(boxes, 5);
        QCOMPARE(openingRows(5), (QStringList{u"2:200"_s, u"5:300"_s}));
    }

    void deleteGuard_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<bool>("allowed");
        const int box = kindCode(AccountType::CashBox);
        const int heading = kindCode(AccountType::ExpenseHeading);
        // A box is saved together with its opening row, so that row alone must not block the
        // deletion.
        QTest::newRow("box with only its opening row") << box << false << true;
        QTest::newRow("box with a document") << box << true << false;
        QTest::newRow("unused heading") << heading << false << true;
        QTest::newRow("heading with a payment") << heading << true << false;
    }
    void deleteGuard()
    {
        QFETCH(int, type);
        QFETCH(bool, withDocument);
        QFETCH(bool, allowed);
        const AccountStore store{AccountType(type)};
        QVERIFY(!store.save(account(3, u"حساب"_s, 700), true));
        // Another kind of account under the same code never counts.
        addLedgerRow({.number = 8,
                      .debit = 3,
                      .debitKind = PartyKind::Party,
                      .credit = 3,
                      .creditKind = PartyKind::BankAccount,
                      .amount = 10});
        if (withDocument)
            addLedgerRow({.number = 9,
                          .debit = 3,
                          .debitKind = store.partyKind(),
                          .credit = 1,
                          .creditKind = PartyKind::Party,
                          .amount = 10});
        // The guard only counts; the decision is the comparison with allowedUses(), which the
        // store gives for its own type.
        const qint64 uses = deleteGuardCount(Tfr_dm::instance().connection(), u"SP_D_Account"_s, 3,
                                             kindCode(store.partyKind()));
        QCOMPARE(uses <= store.allowedUses(), allowed);
        if (!allowed)
            return;
        remove(store, 3);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BAccount"_s).toInt(), 0);
        // The row numbered 8 is still in BMali, but openingRows() looks under -3, where the box's
        // opening row must be gone.
        QCOMPARE(openingRows(3), QStringList());
    }

    // The list's balance is the account's balance today, as GetRemainAmount gives it.
    void listBalanceIsTodaysBalance()
    {
        const AccountStore boxes(AccountType::CashBox);
        QVERIFY(!boxes.save(account(1, u"اول"_s, 1000), true));
        QVERIFY(!boxes.save(account(2, u"دوم"_s, 0), true));
        // Box 1 comes to 1000 + 250 - 100 = 1150. The sides without a kind are parties, and the
        // rows without a date count as today's.
        addLedgerRow({.number = 1,
                      .debit = 1,
                      .debitKind = PartyKind::CashBox,
                      .credit = 7,
                      .amount = 250});
        addLedgerRow({.number = 2,
                      .debit = 9,
                      .credit = 1,
                      .creditKind = PartyKind::CashBox,
                      .amount = 100});
        // Dated one day after the fixed today, so box 2 must stay at 0 and not show 40.
        addLedgerRow({.number = 3,
                      .debit = 2,
                      .debitKind = PartyKind::CashBox,
                      .credit = 7,
                      .amount = 40,
                      .date = u"1405/09/27"_s});
        const TreasuryList list = qry_sandogh();
        QSqlQuery q = sqlExec(list.sql, list.params);
        QList<double> balances;
        while (q.next()) {
            QCOMPARE(q.value(u"mojodi"_s).toDouble(),
                     GetRemainAmount(q.value(u"Acct01"_s).toDouble(), JalaliToday(),
                                     kindCode(PartyKind::CashBox)));
            balances << q.value(u"mojodi"_s).toDouble();
        }
        // Compared in the order of the list, so box 1 has to come before box 2.
        QCOMPARE(balances, (QList<double>{1150, 0}));
    }

    void headingSearch_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("codes");
        // The word ends one title and starts the other, so both places must match. The codes are
        // expected in ascending order, although headingSearch() saves 21 first.
        QTest::newRow("title anywhere") << false << u"برق"_s << QList<int>{12, 21};
        QTest::newRow("code digits") << true << u"2"_s << QList<int>{12, 21};
        // Pasted into the SQL text, a lone quote would break the statement; as a bound value it
        // simply matches no title.
        QTest::newRow("quote is only text") << false << u"'"_s << QList<int>{};
        QTest::newRow("empty text lists all") << false << QString() << QList<int>{3, 12, 21};
    }
    void headingSearch()
    {
        QFETCH(bool, byCode);
        QFETCH(QString, text);
        QFETCH(QList<int>, codes);
        const AccountStore headings(AccountType::ExpenseHeading);
        QVERIFY(!headings.save(account(21, u"قبض برق"_s), true));
        QVERIFY(!headings.save(account(3, u"اجاره"_s), true));
        QVERIFY(!headings.save(account(12, u"برق آشپزخانه"_s), true));
        // This cash box would match both by its title and by the digit 2, so it shows up in the
        // result if the search forgets to filter by type.
        QVERIFY(!AccountStore(AccountType::CashBox).save(account(2, u"برق"_s), true));
        const TreasuryList list = AccountStore::searchHeadings(byCode, text);
        QSqlQuery q = sqlExec(list.sql, list.params);
        QList<int> found;
        while (q.next())
            found << q.value(u"Acct01"_s).toInt();
        QCOMPARE(found, codes);
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is declared in this
// .cpp and not in a header.
QTEST_MAIN(tst_account_store)
#include "tst_account_store.moc"
