#include "core/clock.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/FarsiDate.h"
#include "sales/price_helpers.h"
#include "core/kinds.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "test_database.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void addInvoiceLine(qint64 number, InvoiceKind kind, const QString &date, double party, int line,
                    qint64 item, double price)
{
    const SqlParams key{{"p1", number}, {"p2", kindCode(kind)}};
    if (sqlValue(u"SELECT COUNT(*) FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"_s, key)
            .toInt() == 0)
        sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04)"
                " VALUES (:p1, :p2, :p3, :p4)"_s,
                {{"p1", number}, {"p2", kindCode(kind)}, {"p3", date}, {"p4", party}});
    sqlExec(u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04, DFact06, DFact07,"
            " DFact09) VALUES (:p1, :p2, :p3, :p4, :p5, 1, :p6)"_s,
            {{"p1", number},
             {"p2", kindCode(kind)},
             {"p3", date},
             {"p4", line},
             {"p5", item},
             {"p6", price}});
}

} // namespace

class tst_price_helpers : public QObject {
    Q_OBJECT

private slots:
    // One database for the whole run; every case starts from empty invoices.
    void initTestCase()
    {
        registerSales();
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(12, 0))));
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    }
    void cleanupTestCase() { m_db.reset(); }

    void init()
    {
        ScriptedDesktop::install();
        for (const char *table : {"BSarFact", "BDetailFact"})
            sqlExec(u"DELETE FROM "_s + QLatin1String(table));
    }

    void lastPrices()
    {
        const QString today = JalaliToday();
        const QString earlier = JalaliAddDays(today, -3);
        // Food 10 sold to party 7 at 100, later at 120; to party 8 at 150 last. A
        // higher invoice number with an earlier date is not the last sale.
        addInvoiceLine(1, InvoiceKind::Sale, earlier, 7, 1, 10, 100);
        addInvoiceLine(2, InvoiceKind::Sale, today, 7, 1, 11, 90);
        addInvoiceLine(2, InvoiceKind::Sale, today, 7, 2, 10, 120);
        addInvoiceLine(3, InvoiceKind::Sale, today, 8, 1, 10, 150);
        addInvoiceLine(4, InvoiceKind::Sale, earlier, 8, 1, 10, 130);
        // Material 10 bought from supplier 7 at 60, from supplier 30 at 70 last.
        addInvoiceLine(1, InvoiceKind::Purchase, earlier, 7, 1, 10, 60);
        addInvoiceLine(2, InvoiceKind::Purchase, today, 30, 1, 10, 70);

        QCOMPARE(GetLastCustomerSalePrice(10, 7), 120.0);
        QCOMPARE(GetLastCustomerSalePrice(10, 8), 150.0);
        QCOMPARE(GetLastCustomerSalePrice(10, 9), 0.0);
        QCOMPARE(GetLastInvoicePrice(10, kindCode(InvoiceKind::Sale)), 150.0);
        QCOMPARE(GetLastInvoicePrice(10, kindCode(InvoiceKind::Purchase)), 70.0);
        QCOMPARE(GetLastInvoicePrice(12, kindCode(InvoiceKind::Sale)), 0.0);
        QCOMPARE(GetLastCustomerBuyPrice(10, 7), 60.0);
        QCOMPARE(GetLastCustomerBuyPrice(10, 30), 70.0);
        QCOMPARE(GetLastCustomerBuyPrice(11, 7), 0.0);
    }

    // The walk-in customer holds most invoices; his last price is found by walking
    // the food's lines instead of his invoices, with the same answer.
    void lastPriceOfABusyParty()
    {
        const QString today = JalaliToday();
        const double walkIn = 1;
        Transaction rows(m_db->db());
        for (int n = 1; n <= 240; ++n)
            addInvoiceLine(n, InvoiceKind::Sale, JalaliAddDays(today, -n), walkIn, 1, 20 + n % 3,
                           n);
        // Food 10 on two of them: invoice 230 is the later one by date.
        addInvoiceLine(230, InvoiceKind::Sale, JalaliAddDays(today, -230), walkIn, 2, 10, 111);
        addInvoiceLine(235, InvoiceKind::Sale, JalaliAddDays(today, -235), walkIn, 2, 10, 99);
        // Later sales of the food to another party do not count.
        addInvoiceLine(300, InvoiceKind::Sale, today, 8, 1, 10, 500);
        rows.commit();
        QCOMPARE(GetLastCustomerSalePrice(10, walkIn), 111.0);
        QCOMPARE(GetLastCustomerSalePrice(21, walkIn), 1.0);
        QCOMPARE(GetLastCustomerSalePrice(12, walkIn), 0.0);
        QCOMPARE(GetLastCustomerSalePrice(10, 8), 500.0);
    }

    void openingStockLineNumber()
    {
        QCOMPARE(GetOpeningStockRecNo(), 1);
        for (int line = 1; line <= 3; ++line)
            addInvoiceLine(1, InvoiceKind::OpeningStock, u"1300/00/00"_s, 0, line, line, 5);
        addInvoiceLine(1, InvoiceKind::Sale, JalaliToday(), 7, 9, 1, 5);
        QCOMPARE(GetOpeningStockRecNo(), 4);
    }

private:
    std::unique_ptr<TestDatabase> m_db;
};

QTEST_GUILESS_MAIN(tst_price_helpers)
#include "tst_price_helpers.moc"
