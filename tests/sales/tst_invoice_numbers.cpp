#include "core/db/errors.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "database_test.h"
#include "sales/invoice_numbers.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/money_store.h"
#include "treasury/register.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

void insertHeader(const QSqlDatabase &db, qint64 number, InvoiceKind kind, const QString &tag)
{
    sqlExec(db,
            u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact08)"
            " VALUES (:p1, :p2, '1405/09/26', :p3)"_s,
            {{"p1", number}, {"p2", kindCode(kind)}, {"p3", tag}});
}

QString tagOf(qint64 number, InvoiceKind kind)
{
    return sqlValue(u"SELECT SFact08 FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"_s,
                    {{"p1", number}, {"p2", kindCode(kind)}})
        .toString();
}

int headerCount()
{
    return sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt();
}

// Holds each arriving thread until `count` have arrived or the time is up.
class Meeting {
public:
    explicit Meeting(int count) : m_count(count) {}
    void meet(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_cv.notify_all();
        m_cv.wait_for(lock, patience, [this] { return m_arrived >= m_count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_count;
    int m_arrived = 0;
};

} // namespace

class tst_invoice_numbers : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury(); // a sale's number reads the ledger left by deleted sales
    }

    void proposal()
    {
        const QSqlDatabase db = m_db->db();
        QCOMPARE(proposeInvoiceNumber(db, InvoiceKind::Sale), 1);
        insertHeader(db, 41, InvoiceKind::Sale, {});
        insertHeader(db, 7, InvoiceKind::Sale, {});
        insertHeader(db, 90, InvoiceKind::Purchase, {});
        QCOMPARE(proposeInvoiceNumber(db, InvoiceKind::Sale), 42);
        QCOMPARE(proposeInvoiceNumber(db, InvoiceKind::Purchase), 91);
        QCOMPARE(proposeInvoiceNumber(db, InvoiceKind::SalesReturn), 1);
        insertHeader(db, 1, InvoiceKind::OpeningStock, {});
        QCOMPARE(proposeInvoiceNumber(db, InvoiceKind::OpeningStock), 1);
    }

    void numberAndKindAreTheKey()
    {
        const QSqlDatabase db = m_db->db();
        insertHeader(db, 12, InvoiceKind::Sale, {});
        insertHeader(db, 12, InvoiceKind::Purchase, {});
        try {
            insertHeader(db, 12, InvoiceKind::Sale, {});
            QFAIL("a second sale 12 was saved");
        } catch (const DbError &e) {
            QVERIFY2(e.isDuplicateKey(), qPrintable(e.nativeCode()));
        }
        // Other refusals are not mistaken for a taken number.
        try {
            sqlExec(db, u"INSERT INTO BSarFact (SFact01, SFact02, SFact17) VALUES (13, 1, 2)"_s);
            QFAIL("a Boolean column took 2");
        } catch (const DbError &e) {
            QVERIFY2(!e.isDuplicateKey(), qPrintable(e.nativeCode()));
        }
    }

    // Both stations show the same proposal; each save takes its number again.
    void shownNumberIsTakenAgainAtTheSave()
    {
        ScopedDatabase other(m_db->server(), baseDatabaseName());
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        const qint64 shownHere = proposeInvoiceNumber(m_db->db(), InvoiceKind::Sale);
        const qint64 shownThere = proposeInvoiceNumber(other.db(), InvoiceKind::Sale);
        QCOMPARE(shownHere, shownThere);

        const qint64 savedHere =
            saveNewInvoice(m_db->db(), InvoiceKind::Sale, [&](qint64 n, Numbers &) {
                insertHeader(m_db->db(), n, InvoiceKind::Sale, u"here"_s);
            });
        const qint64 savedThere =
            saveNewInvoice(other.db(), InvoiceKind::Sale, [&](qint64 n, Numbers &) {
                insertHeader(other.db(), n, InvoiceKind::Sale, u"there"_s);
            });
        QCOMPARE(savedHere, shownHere);
        QCOMPARE(savedThere, shownHere + 1);
        QCOMPARE(tagOf(savedHere, InvoiceKind::Sale), u"here"_s);
        QCOMPARE(tagOf(savedThere, InvoiceKind::Sale), u"there"_s);
    }

    // Two stations save at the same moment: the second waits for the first and
    // takes the next number; neither save is refused.
    void simultaneousSavesGetDifferentNumbers()
    {
        Meeting opened(2);
        Meeting proposed(2);
        std::atomic<int> attempts = 0;
        qint64 numbers[2] = {0, 0};
        QString errors[2];
        const ServerAddress server = m_db->server();
        const auto station = [&](int i) {
            // A second station: its own connection, used in its own thread only.
            ScopedDatabase s(server, baseDatabaseName());
            opened.meet(10s);
            if (!s.error().isEmpty()) {
                errors[i] = s.error();
                return;
            }
            bool first = true;
            try {
                numbers[i] = saveNewInvoice(s.db(), InvoiceKind::Sale, [&](qint64 n, Numbers &) {
                    ++attempts;
                    if (std::exchange(first, false))
                        proposed.meet(500ms);
                    insertHeader(s.db(), n, InvoiceKind::Sale, QString::number(i));
                });
            } catch (const DbError &e) {
                errors[i] = e.message();
            }
        };
        std::thread a(station, 0);
        std::thread b(station, 1);
        a.join();
        b.join();
        QVERIFY2(errors[0].isEmpty(), qPrintable(errors[0]));
        QVERIFY2(errors[1].isEmpty(), qPrintable(errors[1]));
        QCOMPARE(std::min(numbers[0], numbers[1]), 1);
        QCOMPARE(std::max(numbers[0], numbers[1]), 2);
        QCOMPARE(tagOf(numbers[0], InvoiceKind::Sale), u"0"_s);
        QCOMPARE(tagOf(numbers[1], InvoiceKind::Sale), u"1"_s);
        // Neither save ran again: both backends hold the second station off until
        // the first commits (SQLite's write lock, PostgreSQL's lock on the series).
        QCOMPARE(attempts.load(), 2);
    }

    void failedSaveLeavesNothing()
    {
        const QSqlDatabase db = m_db->db();
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 saveNewInvoice(db, InvoiceKind::Sale, [&](qint64 n, Numbers &) {
                                     insertHeader(db, n, InvoiceKind::Sale, {});
                                     sqlExec(db, u"SELECT * FROM BNoSuchTable"_s);
                                 }));
        QCOMPARE(headerCount(), 0);
    }

    // Another writer that keeps taking the numbers (a program without the locks)
    // makes the save run again, more than once, until it goes through.
    void collisionIsRetriedUntilTheSaveSucceeds()
    {
        const QSqlDatabase db = m_db->db();
        insertHeader(db, 5, InvoiceKind::Sale, {});
        const NumberSeries sales = NumberSeries::invoices(InvoiceKind::Sale);
        int attempts = 0;
        qint64 saved = 0;
        saveUnderFreshNumber(db, {sales}, [&](Numbers &numbers) {
            // The first three attempts meet a row the other writer left.
            saved = ++attempts <= 3 ? 5 : numbers.next(sales);
            insertHeader(db, saved, InvoiceKind::Sale, u"mine"_s);
        });
        QCOMPARE(attempts, 4);
        QCOMPARE(saved, 6);
        QCOMPARE(tagOf(6, InvoiceKind::Sale), u"mine"_s);
    }

    // A save that can never go through gives up after a few seconds.
    void numberTakenForeverIsRefused()
    {
        const QSqlDatabase db = m_db->db();
        insertHeader(db, 5, InvoiceKind::Sale, {});
        int attempts = 0;
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            saveUnderFreshNumber(db, {NumberSeries::invoices(InvoiceKind::Sale)}, [&](Numbers &) {
                ++attempts;
                insertHeader(db, 6, InvoiceKind::Sale, {});
                insertHeader(db, 5, InvoiceKind::Sale, {});
            }));
        QVERIFY(attempts > 2);
        QVERIFY(clock.elapsed() < 15000);
        QCOMPARE(headerCount(), 1);
    }

    // Rows numbered inside their INSERT follow the largest number so far, and the
    // save's later numbers count on from them, whether the series was read before or
    // not.
    void rowsNumberedInsideTheirInsert()
    {
        const QSqlDatabase db = m_db->db();
        insertHeader(db, 7, InvoiceKind::Sale, {});
        const NumberSeries sales = NumberSeries::invoices(InvoiceKind::Sale);
        const QString two = u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact08) VALUES"
                            " (:next0, 1, '1405/09/26', :t), (:next1, 1, '1405/09/26', :t)"_s;
        qint64 inside = 0, counted = 0, bound = 0;
        saveUnderFreshNumber(db, {sales}, [&](Numbers &numbers) {
            inside = numbers.insertNext(sales, two, {{"t", u"inside"_s}}, 2);
            counted = numbers.next(sales);
            insertHeader(db, counted, InvoiceKind::Sale, u"counted"_s);
            bound = numbers.insertNext(sales, two, {{"t", u"bound"_s}}, 2);
        });
        QCOMPARE(inside, 8);
        QCOMPARE(tagOf(9, InvoiceKind::Sale), u"inside"_s);
        QCOMPARE(counted, 10);
        QCOMPARE(bound, 11);
        QCOMPARE(tagOf(12, InvoiceKind::Sale), u"bound"_s);
    }

    // A station in the middle of an invoice holds its invoices' series, not the
    // ledger's until its postings: another station's cash receipt goes through
    // meanwhile, and the invoice's postings come after the receipt's number.
    void invoiceHoldsTheLedgerOnlyForItsPostings()
    {
        if (!m_db->isPostgres())
            QSKIP("SQLite writes one document at a time");
        const NumberSeries sales = NumberSeries::invoices(InvoiceKind::Sale);
        const NumberSeries ledger = NumberSeries::ledger();
        const QString leg = u"INSERT INTO BMali (Mali01, Mali04, Mali05, Mali16, Mali18)"
                            " VALUES (:next0, '1405/09/26', 1, :n, 1)"_s;
        Meeting headerWritten(2);
        Meeting receiptSaved(2);
        QString error;
        qint64 posting = 0;
        std::thread invoice([&] {
            ScopedDatabase s(m_db->server(), baseDatabaseName());
            try {
                saveUnderFreshNumber(
                    s.db(), {sales, ledger},
                    [&](Numbers &numbers) {
                        const qint64 n = numbers.next(sales);
                        insertHeader(s.db(), n, InvoiceKind::Sale, u"held"_s);
                        headerWritten.meet(10s);
                        receiptSaved.meet(10s);
                        posting = numbers.insertNext(ledger, leg, {{"n", n}});
                    },
                    LockAt::Begin);
            } catch (const DbError &e) {
                error = e.message();
            }
        });
        headerWritten.meet(10s);
        QElapsedTimer clock;
        clock.start();
        const double receipt = insertMaliDocument(m_db->db(), {{u"Mali04"_s, u"1405/09/26"_s},
                                                               {u"Mali05"_s, 2.0}});
        const qint64 waited = clock.elapsed();
        receiptSaved.meet(10s);
        invoice.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(waited < 5000, qPrintable(QString::number(waited)));
        QCOMPARE(posting, qint64(receipt) + 1);
    }
};

QTEST_GUILESS_MAIN(tst_invoice_numbers)
#include "tst_invoice_numbers.moc"
