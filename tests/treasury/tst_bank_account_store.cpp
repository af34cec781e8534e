/*
 * Checks how banks and bank accounts are saved, refused, edited, searched, guarded against
 * deletion and removed, on a test database. A save hands back a refusal with its text and the
 * field concerned, or nothing when it succeeded, so !save(...) means the row was written. Saving
 * an account also writes its opening balance as a ledger row, and the edit, guard and balance
 * tests build on that row. init() adds one bank before each test and keeps its code in m_mellat
 * for the accounts to refer to.
 */
#include "core/db/delete_guards.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "database_test.h"
#include "ledger_rows.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "test_database.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/stripedgrid.h"
#include "treasury/bank_account_store.h"
#include "treasury/bank_store.h"
#include "treasury/listBankAcc.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;


namespace {

int addBank(const QString &name)
{
    // QFAIL cannot be used in a function that returns a value, so a refused bank ends the whole
    // run through qFatal().
    if (BankStore().save(name, true))
        qFatal("bank refused");
    // save() reports only refusals, so the new code is looked up by name. That works because a new
    // bank with a name already taken is refused.
    return sqlValue(u"SELECT Bank01 FROM BBank WHERE Bank02 = :p1"_s, {{"p1", name}}).toInt();
}

BankAccount bankAccount(int code, int bank, const QString &number, double amount = 0)
{
    BankAccount a;
    a.code = code;
    a.bank = bank;
    a.number = number;
    a.amount = amount;
    return a;
}

// Serves both stores, whose remove() is called here inside a transaction that must be committed.
// It does not ask the delete guard; a test that cares calls uses() itself.
template <typename Store> void removeIn(const Store &store, int key)
{
    Transaction transaction(Tfr_dm::instance().connection());
    store.remove(key);
    transaction.commit();
}

// Gives the number of uses the named guard counts for a code. The kind tells apart parties that
// share a code, such as cash box 5 and bank account 5.
qint64 uses(const QString &guard, int code, const QVariant &kind = {})
{
    return deleteGuardCount(Tfr_dm::instance().connection(), guard, code, kind);
}

QList<int> codesOf(const TreasuryList &list, const QString &field)
{
    // The text and its bound values travel together in the list, so the search tests run the
    // statement just as the store built it. The codes keep the query's order.
    QSqlQuery q = sqlExec(list.sql, list.params);
    QList<int> codes;
    while (q.next())
        codes << q.value(field).toInt();
    return codes;
}

} // namespace

class tst_bank_account_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }
    void init()
    {
        DatabaseTest::init();
        // Without this stop addBank() would run on a database that failed to set up, and its
        // qFatal() would end every remaining test too.
        if (QTest::currentTestFailed())
            return;
        m_mellat = addBank(u"ملت"_s);
    }

    void bankNames()
    {
        const BankStore banks;
        QCOMPARE(banks.save(QString(), true)->text, u"لطفا نام بانک را وارد نمائيد"_s);
        const Refusable twice = banks.save(u"ملت"_s, true);
        QVERIFY(twice);
        QCOMPARE(twice->text, u"نام بانک تکراري مي باشد"_s);
        QCOMPARE(twice->field, u"ed_title"_s);
        // An edit is not compared with the other banks.
        const int sepah = addBank(u"سپه"_s);
        // The same name that was refused for a new bank is accepted here, so two banks are now
        // called alike.
        QVERIFY(!banks.save(u"ملت"_s, false, sepah));
        QCOMPARE(banks.name(sepah), u"ملت"_s);
    }

    void bankSearchFindsTheTextAnywhere()
    {
        addBank(u"سپه"_s);
        addBank(u"ملي ايران"_s);
        // Two of the three banks contain this text, both at the start; the next search finds its
        // word at the end of a name.
        QCOMPARE(codesOf(BankStore::search(u"مل"_s), u"Bank01"_s).size(), 2);
        QCOMPARE(codesOf(BankStore::search(u"ايران"_s), u"Bank01"_s).size(), 1);
        // The quote must reach the query as plain text. Spliced into the statement, the condition
        // would be true for every bank and give 3.
        QCOMPARE(codesOf(BankStore::search(u"x' OR 1=1 --"_s), u"Bank01"_s).size(), 0);
    }

    void bankInUseIsKept()
    {
        const BankStore banks;
        QCOMPARE(uses(u"SP_D_Bank"_s, m_mellat), 0);
        QVERIFY(!BankAccountStore().save(bankAccount(1, m_mellat, u"1"_s), true));
        QCOMPARE(uses(u"SP_D_Bank"_s, m_mellat), 1);
        const int sepah = addBank(u"سپه"_s);
        // A ledger row that names the bank in Mali11 holds it as well, even with no account at
        // that bank.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali05, Mali11) VALUES (4, 10, :p1)"_s,
                {{"p1", sepah}});
        QCOMPARE(uses(u"SP_D_Bank"_s, sepah), 1);
        const int tejarat = addBank(u"تجارت"_s);
        removeIn(banks, tejarat);
        QVERIFY(banks.name(tejarat).isEmpty());
    }

    void displayNameTrimsTheNumber()
    {
        QVERIFY(!BankAccountStore().save(bankAccount(1, m_mellat, u" 123 "_s), true));
        QSqlQuery q = sqlExec(u"SELECT BAcc05, BAcc12 FROM BBankAccount WHERE BAcc01 = 1"_s);
        QVERIFY(q.next());
        // The number is stored as typed, spaces included; only the display name in BAcc12 is built
        // from the trimmed one.
        QCOMPARE(q.value(0).toString(), u" 123 "_s);
        QCOMPARE(q.value(1).toString(), u"ملت شماره حساب 123"_s);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("withBank");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("no code") << 0 << true << u"1"_s << u"لطفا کد حساب بانکي را وارد نمائيد"_s
                                 << u"ed_code"_s;
        QTest::newRow("no bank") << 2 << false << u"1"_s << u"لطفا نام بانک را انتخاب نمائيد"_s
                                 << u"cmb_bank"_s;
        // The number is two spaces, so a blank one must count as missing.
        QTest::newRow("no number")
            << 2 << true << u"  "_s << u"لطفا شماره حساب را وارد نمائيد"_s << u"ed_account"_s;
        // The number 9 differs from the saved 100, which leaves the code as the only clash.
        QTest::newRow("code in use")
            << 1 << true << u"9"_s << u"کد حساب بانکي تکراري مي باشد"_s << u"ed_code"_s;
    }
    void refusals()
    {
        QFETCH(int, code);
        QFETCH(bool, withBank);
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QString, field);
        const BankAccountStore store;
        QVERIFY(!store.save(bankAccount(1, m_mellat, u"100"_s), true));
        BankAccount typed = bankAccount(code, m_mellat, number);
        // The data table cannot hold an unset code, so 0 stands for it and is turned into an empty
        // value here.
        if (!code)
            typed.code.reset();
        if (!withBank)
            typed.bank.reset();
        const Refusable refusal = store.save(typed, true);
        QVERIFY(refusal);
        QCOMPARE(refusal->text, text);
        QCOMPARE(refusal->field, field);
        // A refused save must leave nothing behind: the first account is still the only one, and
        // its opening row still holds 0.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BBankAccount"_s).toInt(), 1);
        QCOMPARE(openingRows(1), QStringList{u"2:0"_s});
    }

    void editRewritesTheAccountAndItsOpeningRow()
    {
        const BankAccountStore store;
        QCOMPARE(store.proposeCode(), 1);
        QVERIFY(!store.save(bankAccount(3, m_mellat, u"100"_s, 5000), true));
        // The proposal follows the highest code in use, 3 + 1, and does not fill the gap at 1 and
        // 2.
        QCOMPARE(store.proposeCode(), 4);
        const int sepah = addBank(u"سپه"_s);
        BankAccount edited = bankAccount(3, sepah, u"200"_s, 7000);
        edited.holder = u"رستوران"_s;
        edited.branchCode = 12;
        QVERIFY(!store.save(edited, false));
        QSqlQuery q = sqlExec(u"SELECT BAcc02, BAcc04, BAcc07, BAcc12 FROM BBankAccount"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), sepah);
        QCOMPARE(q.value(1).toInt(), 12);
        QCOMPARE(q.value(2).toString(), u"رستوران"_s);
        QCOMPARE(q.value(3).toString(), u"سپه شماره حساب 200"_s);
        // The query has no WHERE, so the end of the result here proves that the edit changed the
        // account and did not add another.
        QVERIFY(!q.next());
        // One row with the new amount: the 5,000 was replaced, not joined by a second row. The row
        // is found under the negated account code, -3.
        QCOMPARE(openingRows(3), QStringList{u"2:7000"_s});
        QCOMPARE(sqlValue(u"SELECT Mali10 FROM BMali WHERE Mali01 = -3"_s).toString(),
                 u"موجودي اوليه بانک"_s);
        QCOMPARE(sqlValue(u"SELECT Mali21 FROM BMali WHERE Mali01 = -3"_s).toInt(),
                 kindCode(DocumentKind::BankAccountOpening));
    }

    void deleteGuard_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("only its opening row") << QString() << true;
        QTest::newRow("a payment out of it") << u"payment"_s << false;
        QTest::newRow("a cheque lodged in it") << u"lodged"_s << false;
        QTest::newRow("a cheque book") << u"book"_s << false;
        QTest::newRow("a card terminal") << u"terminal"_s << false;
        QTest::newRow("cash box of the same code") << u"cashbox"_s << true;
    }
    void deleteGuard()
    {
        QFETCH(QString, use);
        QFETCH(bool, allowed);
        const BankAccountStore store;
        QVERIFY(!store.save(bankAccount(5, m_mellat, u"55"_s, 900), true));
        if (use == u"payment"_s)
            addLedgerRow(
                {.debit = 8, .credit = 5, .creditKind = PartyKind::BankAccount, .amount = 10});
        if (use == u"lodged"_s)
            addLedgerRow(
                {.debit = 6, .debitKind = PartyKind::BankAccount, .credit = 8, .amount = 10});
        // What ties the cheque to account 5 is Mali17; the row's debit side names account 6. The
        // opening row has a negative number, so this ledger row is number 1.
        if (use == u"lodged"_s)
            sqlExec(u"UPDATE BMali SET Mali17 = 5 WHERE Mali01 = 1"_s);
        if (use == u"book"_s)
            sqlExec(u"INSERT INTO BChequeSerial (ChequeS02, ChequeS03, ChequeS04, ChequeS05)"
                    " VALUES (5, 1, 10, 10)"_s);
        if (use == u"terminal"_s)
            sqlExec(u"INSERT INTO BDevicePos (Pos01, Pos02, Pos06) VALUES (1, 5, 'x')"_s);
        if (use == u"cashbox"_s)
            addLedgerRow({.debit = 5, .debitKind = PartyKind::CashBox, .credit = 8, .amount = 10});
        // The opening row counts as a use of its own account, so the count is held against
        // allowedUses and not against 0.
        QCOMPARE(uses(u"SP_D_Account"_s, 5, kindCode(PartyKind::BankAccount)) <=
                     BankAccountStore::allowedUses,
                 allowed);
        if (!allowed)
            return;
        removeIn(store, 5);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BBankAccount"_s).toInt(), 0);
        // Removing the account must take its opening row along, or the ledger would keep a balance
        // for an account that is gone.
        QCOMPARE(openingRows(5), QStringList());
    }

    // The list's filters as the user ticks them: a check box and the text of its box
    // (for the bank, "sepah" chooses that bank and an empty text none).
    void search_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("no filter") << QStringList{} << QStringList{} << QList<int>{1, 2, 12};
        QTest::newRow("code digits")
            << QStringList{u"chb_code"_s} << QStringList{u"2"_s} << QList<int>{2, 12};
        QTest::newRow("description anywhere")
            << QStringList{u"chb_exp"_s} << QStringList{u"حقوق"_s} << QList<int>{12};
        // A word stands for the bank because Qt Test calls the data function before init(), when
        // no bank has a code yet.
        QTest::newRow("bank") << QStringList{u"chb_bank"_s} << QStringList{u"sepah"_s}
                              << QList<int>{2};
        // A ticked bank with none chosen must list nothing, not fall back to all accounts.
        QTest::newRow("bank ticked, none chosen")
            << QStringList{u"chb_bank"_s} << QStringList{QString()} << QList<int>{};
        // Filters narrow each other: 1 matches codes 1 and 12, and 77 occurs only in 4477, which
        // leaves 12.
        QTest::newRow("two filters") << QStringList{u"chb_code"_s, u"chb_account"_s}
                                     << QStringList{u"1"_s, u"77"_s} << QList<int>{12};
        QTest::newRow("a quote is text")
            << QStringList{u"chb_name"_s} << QStringList{u"'"_s} << QList<int>{};
    }
    void search()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, codes);
        const int sepah = addBank(u"سپه"_s);
        const BankAccountStore store;
        QVERIFY(!store.save(bankAccount(1, m_mellat, u"100"_s), true));
        QVERIFY(!store.save(bankAccount(2, sepah, u"200"_s), true));
        BankAccount payroll = bankAccount(12, m_mellat, u"4477"_s);
        payroll.description = u"حساب حقوق کارکنان"_s;
        QVERIFY(!store.save(payroll, true));

        Tfr_listBankAcc list;
        list.show();
        list.act_show_search->trigger();
        for (int i = 0; i < ticked.size(); ++i) {
            list.findChild<QCheckBox *>(ticked[i])->setChecked(true);
            if (ticked[i] == u"chb_bank"_s) {
                if (texts[i] == u"sepah"_s)
                    list.cmb_bank->setCode(sepah);
            } else {
                // Each check box is paired with its edit by object name; any name not listed here,
                // in practice chb_name, falls to ed_name.
                const QString name = ticked[i] == u"chb_code"_s      ? u"ed_code"_s
                                     : ticked[i] == u"chb_account"_s ? u"ed_account"_s
                                     : ticked[i] == u"chb_exp"_s     ? u"ed_exp"_s
                                                                     : u"ed_name"_s;
                list.findChild<QLineEdit *>(name)->setText(texts[i]);
            }
        }
        list.btn_searchClick();
        QList<int> shown;
        for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
            shown << list.DBGrid1->value(row, u"BAcc01"_s).toInt();
        // Compared without sorting, so the list must also show the accounts in rising code order.
        QCOMPARE(shown, codes);
    }

    void listCarriesTodaysBalance()
    {
        const BankAccountStore store;
        QVERIFY(!store.save(bankAccount(1, m_mellat, u"100"_s, 2000), true));
        addLedgerRow(
            {.debit = 8, .credit = 1, .creditKind = PartyKind::BankAccount, .amount = 300});
        const TreasuryList list = qry_bank_acc();
        QSqlQuery q = sqlExec(list.sql, list.params);
        QVERIFY(q.next());
        // The opening 2,000 less the 300 credited to the account gives 1,700.
        QCOMPARE(q.value(u"mojoodi"_s).toDouble(), 1700.0);
        QCOMPARE(q.value(u"Bank02"_s).toString(), u"ملت"_s);
    }

private:
    int m_mellat = 0;
};

// The macro supplies a QApplication, which the list window in search() needs.
QTEST_MAIN(tst_bank_account_store)
#include "tst_bank_account_store.moc"
