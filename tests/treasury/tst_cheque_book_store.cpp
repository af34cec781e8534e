/*
 * Checks ChequeBookStore against a test database: the number range it stores for a book, the input
 * it refuses, which ledger cheques make a book count as used, and deletion. Cases create books
 * through addBook, pass the returned id back to the store, and read the result from BChequeSerial
 * with plain SQL. Several of those reads have no WHERE clause, so every case needs the table to
 * start empty.
 */
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "database_test.h"
#include "ledger_rows.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "test_database.h"
#include "treasury/cheque_book_store.h"
#include "treasury/register.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int account = 3;

int addBook(qint64 first, int leaves)
{
    // save returns a Refusable that tests true when the book was refused, so the false branch is
    // success. Without its book a case would prove nothing, hence the hard stop.
    if (ChequeBookStore(account).save({first, leaves, {}, u"1405/09/26"_s, {}}))
        qFatal("book refused");
    // The highest id is taken as the new book's, which holds while ids grow and nothing else
    // inserts in between.
    return sqlValue(u"SELECT MAX(ChequeS01) FROM BChequeSerial"_s).toInt();
}

} // namespace

class tst_cheque_book_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }
    void lastNumberOfTheBook()
    {
        // The first leaf counts as one of the leaves: 1001 + 25 - 1 = 1025.
        QCOMPARE(ChequeBookStore::lastNumber(1001, 25), 1025);
        // Cheque numbers longer than 32 bits.
        QCOMPARE(ChequeBookStore::lastNumber(9000000000, 100), 9000000099);
        const int id = addBook(1001, 25);
        QSqlQuery q = sqlExec(u"SELECT ChequeS02, ChequeS03, ChequeS04, ChequeS05, ChequeS08"
                              " FROM BChequeSerial WHERE ChequeS01 = :p1"_s,
                              {{"p1", id}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), account);
        QCOMPARE(q.value(1).toLongLong(), 1001);
        QCOMPARE(q.value(2).toLongLong(), 1025);
        QCOMPARE(q.value(3).toInt(), 25);
        QCOMPARE(q.value(4).toString(), u"1405/09/26"_s);

        // Changing the leaf count of a book moves its last number.
        QVERIFY(!ChequeBookStore(account).save({1001, 50, u"س-1"_s, u"1405/09/26"_s, {}}, id));
        // With the id given, save rewrites the existing row: 1001 + 50 - 1 = 1050 where 1025
        // stood.
        QCOMPARE(sqlValue(u"SELECT ChequeS04 FROM BChequeSerial"_s).toLongLong(), 1050);
        QCOMPARE(sqlValue(u"SELECT ChequeS07 FROM BChequeSerial"_s).toString(), u"س-1"_s);
    }

    void refusals()
    {
        const ChequeBookStore store(account);
        const Refusable noFirst = store.save({std::nullopt, 25, {}, {}, {}});
        QVERIFY(noFirst);
        QCOMPARE(noFirst->text, u"لطفا شماره شروع را وارد نمائيد"_s);
        QCOMPARE(noFirst->field, u"ed_num1"_s);
        const Refusable noLeaves = store.save({1001, std::nullopt, {}, {}, {}});
        QVERIFY(noLeaves);
        QCOMPARE(noLeaves->text, u"لطفا تعداد برگه را انتخاب نمائيد"_s);
        QCOMPARE(noLeaves->field, u"cmb_count"_s);
        // Neither refused save may leave a row behind.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BChequeSerial"_s).toInt(), 0);
    }

    // Compared as texts, "1000" would sort before "990" and the book 990-1014 would
    // look unused; and "999" of another book would fall inside 1000-1024.
    void issuedCheque_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<QString>("cheque");
        QTest::addColumn<bool>("electronic");
        QTest::addColumn<int>("fromAccount");
        QTest::addColumn<bool>("issued");
        QTest::newRow("1000 in 990-1014") << qint64(990) << u"1000"_s << false << account << true;
        QTest::newRow("999 not in 1000-1024")
            << qint64(1000) << u"999"_s << false << account << false;
        // 990 + 25 - 1 = 1014, so the upper end of the range is included.
        QTest::newRow("last leaf") << qint64(990) << u"1014"_s << false << account << true;
        QTest::newRow("past the last") << qint64(990) << u"1015"_s << false << account << false;
        QTest::newRow("padded with blanks")
            << qint64(990) << u" 995 "_s << false << account << true;
        // The number lies inside the range, but an electronic payment uses up no leaf.
        QTest::newRow("electronic payment")
            << qint64(990) << u"1000"_s << true << account << false;
        QTest::newRow("another account") << qint64(990) << u"1000"_s << false << 4 << false;
        QTest::newRow("tracking text") << qint64(990) << u"TR-1000"_s << false << account << false;
    }
    void issuedCheque()
    {
        QFETCH(qint64, first);
        QFETCH(QString, cheque);
        QFETCH(bool, electronic);
        QFETCH(int, fromAccount);
        QFETCH(bool, issued);
        const int id = addBook(first, 25);
        // The account sits on the credit side, so the "another account" case differs from the
        // first one only in this code.
        addLedgerRow({.debit = 8,
                      .credit = double(fromAccount),
                      .creditKind = PartyKind::BankAccount,
                      .amount = 10,
                      .cheque = cheque,
                      .electronic = electronic});
        const ChequeBookStore store(account);
        QCOMPARE(store.hasIssuedCheque(id), issued);
    }

    void removeDeletesOnlyThatBook()
    {
        const int kept = addBook(1, 10);
        // The two books adjoin (1-10 and 11-20) on one account, so a delete keyed on the account
        // alone would take both.
        const int gone = addBook(11, 10);
        Transaction transaction(Tfr_dm::instance().connection());
        ChequeBookStore(account).remove(gone);
        transaction.commit();
        QCOMPARE(sqlValue(u"SELECT ChequeS01 FROM BChequeSerial"_s).toInt(), kept);
    }
};

QTEST_MAIN(tst_cheque_book_store)
#include "tst_cheque_book_store.moc"
