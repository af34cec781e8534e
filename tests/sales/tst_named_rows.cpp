// A party deleted at one station while another saves an invoice naming it: whichever
// comes second is refused, so no invoice names a party that is gone.

#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/delete_guards.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/session.h"
#include "core/db/transaction.h"
#include "core/desktop.h"
#include "core/form_commands.h"
#include "database_test.h"
#include "sales/party_store.h"
#include "sales/register.h"
#include "sales/sale_invoice_store.h"
#include "sales/scratch_lines.h"
#include "treasury/register.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kUser = 3;
constexpr double kParty = 1'000'001;
const QString kOther = u"other_station"_s;
const QString kTimedOut = u"در زمان مقرر پاسخ نداد"_s;

SaleInvoice invoice()
{
    SaleInvoice inv;
    inv.date = u"1402/05/01"_s;
    inv.party = kParty;
    inv.saleKind = 1;
    inv.total = 1'250'000'000'000;
    inv.payable = 1'250'000'000'000;
    inv.cashier = 40;
    inv.cashBox = 2;
    return inv;
}

DeleteRequest partyDelete()
{
    return {.formName = u"fr_listCust"_s,
            .place = {},
            .guard = u"SP_D_Customer"_s,
            .code = kParty,
            .kind = {},
            .allowedUses = 0,
            .remove = [](const QSqlDatabase &db) { return deleteParty(db, kParty); }};
}

int count(const QString &sql)
{
    return sqlValue(sql, {{"p1", kParty}}).toInt();
}

} // namespace

class tst_named_rows : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCatalog();
        registerTreasury();
        registerSales();
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(21, 5))));
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (:p1, :p2, 0)"_s,
                {{"p1", kParty}, {"p2", u"رستوران سنتي خانواده بزرگ شيرازي"_s}});
        const QString opened =
            openDatabase(kOther, m_db->server(), baseDatabaseName(), OpenMode::ExistingOnly);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        ScratchLine line;
        line.item = 10;
        line.quantity = 2'500'000.5;
        line.price = 500'000;
        line.name = u"چلو کباب برگ"_s;
        ScratchLines(other(), kUser).add(line);
    }

    void cleanup()
    {
        closeSession(other());
        QSqlDatabase::removeDatabase(kOther);
        DatabaseTest::cleanup();
    }

    // The save at another station holds the party it names until it commits: the delete
    // waits for it (here until its timeout) and, once the invoice is saved, counts it.
    void saveKeepsItsParty()
    {
        {
            Transaction save(other());
            keepNamedRows(other(), u"SP_D_Customer"_s, {kParty});
            sqlValue(other(), u"SELECT 1"_s); // the save's round trip
            if (m_db->isPostgres()) {
                setStatementTimeout(m_db->db(), 300);
                m_desktop->answerConfirm(Desktop::Yes);
                QCOMPARE(guardedDelete(partyDelete()), DeleteResult::Failed);
                const QStringList told = m_desktop->takeMessages();
                QVERIFY2(told.size() == 1 && told.first().contains(kTimedOut),
                         qPrintable(told.join(u" | "_s)));
                setStatementTimeout(m_db->db(), StatementTimeoutMs);
            }
            sqlExec(other(),
                    u"INSERT INTO BSarFact (SFact01, SFact02, SFact04) VALUES (1, 1, :p1)"_s,
                    {{"p1", kParty}});
            save.commit();
        }
        m_desktop->answerConfirm(Desktop::Yes);
        QCOMPARE(guardedDelete(partyDelete()), DeleteResult::InUse);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BCustomer WHERE Cust01 = :p1"_s), 1);
    }

    // A delete under way holds the party: the invoice's save waits for it and, once the
    // party is gone, is refused whole with words that say why.
    void deleteRefusesTheSave()
    {
        SaleInvoiceStore store(other(), kUser);
        {
            Transaction remove(m_db->db());
            lockForDelete(m_db->db(), u"SP_D_Customer"_s, kParty);
            if (m_db->isPostgres()) {
                setStatementTimeout(other(), 300);
                try {
                    store.save(invoice(), FormMode::Insert);
                    QFAIL("saved while the party was being deleted");
                } catch (const DbError &e) {
                    QVERIFY2(e.message().contains(kTimedOut), qPrintable(e.message()));
                }
            }
            QVERIFY(deleteParty(m_db->db(), kParty));
            remove.commit();
        }
        refusedWhole(store);
    }

    // The party's referrer, named by the party's own row, is kept by the save as the
    // party is: a referrer deleted before the save refuses it whole; one that stays
    // gets its commission leg.
    void theReferrerIsKeptToo()
    {
        constexpr double referrer = 2'000'002;
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (:p1, :p2, 0)"_s,
                {{"p1", referrer}, {"p2", u"معرف"_s}});
        sqlExec(u"UPDATE BCustomer SET Cust32 = :p1, Cust33 = 3.3 WHERE Cust01 = :p2"_s,
                {{"p1", referrer}, {"p2", kParty}});
        SaleInvoiceStore store(other(), kUser);
        const qint64 number = store.save(invoice(), FormMode::Insert);
        QCOMPARE(sqlValue(u"SELECT Mali05 FROM BMali WHERE Mali16 = :p1 AND Mali03 = :p2"_s,
                          {{"p1", number}, {"p2", referrer}})
                     .toDouble(),
                 invoice().payable * 3.3 / 100);
        {
            Transaction remove(m_db->db());
            sqlExec(u"DELETE FROM BMali WHERE Mali16 = :p1"_s, {{"p1", number}});
            sqlExec(u"DELETE FROM BSarFact WHERE SFact01 = :p1"_s, {{"p1", number}});
            lockForDelete(m_db->db(), u"SP_D_Customer"_s, referrer);
            QVERIFY(deleteParty(m_db->db(), referrer));
            remove.commit();
        }
        refusedWhole(store);
    }

private:
    static QSqlDatabase other() { return QSqlDatabase::database(kOther, false); }

    // The save is refused in the words that say why, and nothing of it is written.
    void refusedWhole(const SaleInvoiceStore &store)
    {
        QVERIFY(!guardedRun(u"test"_s, [&] { store.save(invoice(), FormMode::Insert); }));
        QCOMPARE(m_desktop->takeMessages(), QStringList{namedRowGoneText()});
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact WHERE SFact04 = :p1"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali02 = :p1 OR Mali03 = :p1"_s), 0);
    }
};

QTEST_GUILESS_MAIN(tst_named_rows)
#include "tst_named_rows.moc"
