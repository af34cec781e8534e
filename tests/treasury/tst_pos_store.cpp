/*
 * Tests storing, refusing, editing and removing card terminals through PosStore, directly against
 * the test database and without a form. init() supplies bank account 2 for each run, terminal()
 * builds records that point to it, and the results are read back from BDevicePos or through the
 * list query. A successful save returns an empty Refusable, which is why success is written as
 * !store.save(...).
 */
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "database_test.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "test_database.h"
#include "treasury/pos_store.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Leaves active and immediate at the defaults of Terminal, which the first test expects to be
// true. Account 2 is the row that init() inserts.
Terminal terminal(int code, const QString &name)
{
    Terminal t;
    t.code = code;
    t.bankAccount = 2;
    t.name = name;
    return t;
}

} // namespace

class tst_pos_store : public DatabaseTest {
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
        // A failed check inside the base init() returns from that function alone, so the insert
        // below has to be held back here.
        if (QTest::currentTestFailed())
            return;
        sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc12) VALUES (2, 'ملت شماره حساب 1')"_s);
    }

    void newTerminalIsActiveAndSettlesAtOnce()
    {
        const PosStore store;
        QCOMPARE(store.proposeCode(), 1);
        Terminal t = terminal(1, u"کارتخوان سالن"_s);
        QVERIFY(t.active && t.immediate);
        t.immediate = false;
        t.number = u"T-77"_s;
        // The second argument tells a new row (true) from a change to an existing one (false, as
        // in editAndRemove).
        QVERIFY(!store.save(t, true));
        QCOMPARE(store.proposeCode(), 2);
        const TreasuryList list = qry_pos();
        QSqlQuery q = sqlExec(list.sql, list.params);
        QVERIFY(q.next());
        // Pos02 is the bank account, Pos04 the active flag left at its default, and Pos05 the
        // immediate flag cleared above. BAcc12 comes from the account's own row, so the list query
        // has to join it.
        QCOMPARE(q.value(u"Pos02"_s).toInt(), 2);
        QCOMPARE(q.value(u"Pos03"_s).toString(), u"T-77"_s);
        QCOMPARE(q.value(u"Pos04"_s).toInt(), 1);
        QCOMPARE(q.value(u"Pos05"_s).toInt(), 0);
        QCOMPARE(q.value(u"BAcc12"_s).toString(), u"ملت شماره حساب 1"_s);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("code") << u"code"_s << u"پيام"_s << u"لطفا کد پايانه را وارد نمائيد"_s
                              << u"ed_code"_s;
        QTest::newRow("account") << u"account"_s << u"پيام"_s
                                 << u"لطفا نام حساب بانکي را انتخاب نمائيد"_s << u"cmb_bank_acc"_s;
        QTest::newRow("name") << u"name"_s << u"پيام"_s << u"لطفا نام پايانه را وارد نمائيد"_s
                              << u"ed_name"_s;
        QTest::newRow("code in use")
            << u"unique"_s << u"اخطار"_s << u"کد پايانه تکراري مي باشد"_s << u"ed_code"_s;
    }
    void refusals()
    {
        QFETCH(QString, missing);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, field);
        const PosStore store;
        // Gives the "code in use" row something to collide with, and sets the count of 1 that must
        // still hold after each refusal.
        QVERIFY(!store.save(terminal(1, u"اول"_s), true));
        // Code 2 is free, so in the other rows the one blanked field is the sole cause of refusal.
        Terminal t = terminal(missing == u"unique"_s ? 1 : 2, u"دوم"_s);
        if (missing == u"code"_s)
            t.code.reset();
        if (missing == u"account"_s)
            t.bankAccount.reset();
        if (missing == u"name"_s)
            t.name.clear();
        const Refusable refusal = store.save(t, true);
        // Leaves the test if nothing was refused, so the reads through refusal-> below have a
        // value.
        QVERIFY(refusal);
        QCOMPARE(refusal->title, title);
        QCOMPARE(refusal->text, text);
        QCOMPARE(refusal->field, field);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDevicePos"_s).toInt(), 1);
    }

    void editAndRemove()
    {
        const PosStore store;
        QVERIFY(!store.save(terminal(1, u"اول"_s), true));
        QVERIFY(!store.save(terminal(2, u"دوم"_s), true));
        Terminal edited = terminal(1, u"سالن"_s);
        edited.active = false;
        QVERIFY(!store.save(edited, false));
        QCOMPARE(sqlValue(u"SELECT Pos06 FROM BDevicePos WHERE Pos01 = 1"_s).toString(),
                 u"سالن"_s);
        QCOMPARE(sqlValue(u"SELECT Pos04 FROM BDevicePos WHERE Pos01 = 1"_s).toInt(), 0);
        // Here the caller owns the transaction around remove(), on the same connection, and
        // commits it before the result is read.
        Transaction transaction(Tfr_dm::instance().connection());
        store.remove(1);
        transaction.commit();
        QCOMPARE(sqlValue(u"SELECT Pos01 FROM BDevicePos"_s).toInt(), 2);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(tst_pos_store)
#include "tst_pos_store.moc"
