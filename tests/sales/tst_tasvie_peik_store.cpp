/*
 * Checks the arithmetic of the courier split and what a settlement writes, without a form. Each
 * case starts from one invoice whose paid sums are 0, builds a settlement for 200000 and saves it
 * directly or through the automatic run of an invoice save. The ledger rows and the invoice header
 * are then read back as short strings, so a whole posting is compared at once. Refusals are
 * checked the same way, by what they leave unwritten.
 */
#include "core/clock.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "database_test.h"
#include "sales/register.h"
#include "sales/tasvie_peik_store.h"
#include "treasury/register.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const qint64 kInvoice = 12;

// Both sums start at 0 and the courier is 9, so header() reads "0/0/9" until something is saved.
void addInvoice()
{
    sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact10, SFact14, SFact24)"
            " VALUES (:n, 1, '1402/05/01', 0, 9, 0)"_s,
            {{"n", kInvoice}});
}

// Updates without a condition, so it relies on the settings row being in the fresh database
// already. An invalid QVariant stores NULL, which is how the cases leave the percent unset. It has
// to run before the settlement that reads it.
void setSettings(const QVariant &mode, const QVariant &percent, bool automatic)
{
    sqlExec(u"UPDATE BTanzimat SET Tanz58 = :m, Tanz59 = :p, Tanz60 = :a"_s,
            {{"m", mode}, {"p", percent}, {"a", automatic ? 1 : 0}});
}

// The invoice's courier rows as "debit(kind)>credit(kind):amount:movement:text".
QStringList rows()
{
    // The filter on Mali21 = 18 keeps other postings of the same invoice out of the list.
    // "4(1)>9(16):200000:2:" followed by the text is a debit of 4, kind 1, and a credit of 9, kind
    // 16. Sorting by the key keeps the order fixed for the comparison.
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali23, Mali03, Mali24, Mali05, Mali06, Mali10"
                          " FROM BMali WHERE Mali16 = :n AND Mali18 = 1 AND Mali21 = 18"
                          " ORDER BY Mali00"_s,
                          {{"n", kInvoice}});
    QStringList list;
    // arg prints a double with six significant digits, so amounts up to 999999 stay plain; 1000000
    // would read "1e+06".
    while (q.next())
        list.append(u"%1(%2)>%3(%4):%5:%6:%7"_s.arg(q.value(0).toDouble())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toDouble())
                        .arg(q.value(3).toInt())
                        .arg(q.value(4).toDouble())
                        .arg(q.value(5).toInt())
                        .arg(q.value(6).toString()));
    return list;
}

// Gives the cash box's sum, the courier's sum and the courier's code: "180000/20000/9" after a 10
// percent split of 200000. A missing invoice gives an empty string.
QString header()
{
    QSqlQuery q = sqlExec(u"SELECT SFact10, SFact24, SFact14 FROM BSarFact WHERE SFact01 = :n"
                          " AND SFact02 = 1"_s,
                          {{"n", kInvoice}});
    return q.next() ? u"%1/%2/%3"_s.arg(q.value(0).toDouble())
                          .arg(q.value(1).toDouble())
                          .arg(q.value(2).toDouble())
                    : QString();
}

// The common base of the cases. The two shares are left at their defaults, so a case that saves a
// split in mode 2 has to fill them first.
CourierSettlement settlement(int mode)
{
    CourierSettlement s;
    s.invoice = kInvoice;
    s.amount = 200000;
    s.courier = 9;
    s.cashBox = 4;
    s.mode = mode;
    return s;
}

// Spells out the number held in kInvoice, so the two have to change together.
const QString kInvoiceText = u"فاکتور فروش شماره 12"_s;

} // namespace

class tst_tasvie_peik_store : public DatabaseTest {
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
        if (QTest::currentTestFailed())
            return;
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(9, 0))));
        // Comes after the base's init, which prepares the database the row goes into.
        addInvoice();
    }

    void splits_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<double>("courier");
        QTest::addColumn<double>("cashBox");
        QTest::newRow("10 % of 200,000")
            << "percent" << 200000.0 << 10.0 << "10" << 20000.0 << 180000.0;
        // 100000 of 300000 has no finite decimal form, so the percent is expected cut at 15
        // significant digits.
        QTest::newRow("courier's amount")
            << "courier" << 300000.0 << 100000.0 << "33.3333333333333" << 100000.0 << 200000.0;
        // The courier gets what the cash box leaves: 200000 - 150000 = 50000, which is 25 percent.
        QTest::newRow("cash box's amount")
            << "cashbox" << 200000.0 << 150000.0 << "25" << 50000.0 << 150000.0;
        // 2.5 percent of 1001 is 25.025. The courier's share is rounded to 25 and the cash box
        // takes the rest, 976, so the shares still add up to the amount.
        QTest::newRow("percent, rounded share")
            << "percent" << 1001.0 << 2.5 << "2.5" << 25.0 << 976.0;
        // No division by zero: the percent of nothing stays 0.
        QTest::newRow("amount 0, courier") << "courier" << 0.0 << 500.0 << "0" << 500.0 << -500.0;
        QTest::newRow("amount 0, cash box") << "cashbox" << 0.0 << 0.0 << "0" << 0.0 << 0.0;
        // A percent that was given is kept even when there is nothing to divide.
        QTest::newRow("amount 0, percent") << "percent" << 0.0 << 10.0 << "10" << 0.0 << 0.0;
    }

    void splits()
    {
        QFETCH(QString, by);
        QFETCH(double, amount);
        QFETCH(double, value);
        QFETCH(QString, percent);
        QFETCH(double, courier);
        QFETCH(double, cashBox);
        // Any name other than the first two falls through to the cash box function, so a misspelt
        // row would test that one.
        const CourierSplit s = by == u"percent"_s   ? splitByPercent(amount, value)
                               : by == u"courier"_s ? splitByCourierAmount(amount, value)
                                                    : splitByCashBoxAmount(amount, value);
        // Compared as text, the form in which a user meets it, since a third cannot be held
        // exactly in a double.
        QCOMPARE(percentText(s.percent), percent);
        QCOMPARE(s.courierAmount, courier);
        QCOMPARE(s.cashBoxAmount, cashBox);
    }

    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("ledger");
        QTest::addColumn<QString>("header");
        QTest::newRow("all to the cash box")
            << 0 << QStringList{u"4(1)>9(16):200000:2:"_s + kInvoiceText} << u"200000/0/9"_s;
        // When the courier keeps everything no ledger row is written; only the header records the
        // 200000.
        QTest::newRow("all the courier's") << 1 << QStringList{} << u"0/200000/9"_s;
        // The first row brings the cash box its 180000 from the courier, and the second books the
        // courier's own 20000 against 17.
        QTest::newRow("split 10 %") << 2
                                    << QStringList{u"4(1)>9(16):180000:2:"_s + kInvoiceText,
                                                   u"9(16)>17(17):20000:2:"_s + kInvoiceText}
                                    << u"180000/20000/9"_s;
    }

    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, ledger);
        QFETCH(QString, header);
        CourierSettlement s = settlement(mode);
        // The shares are filled for every mode, though only mode 2 may use them: mode 0 must still
        // post the full 200000 and not 180000.
        const CourierSplit split = splitByPercent(s.amount, 10);
        s.courierAmount = split.courierAmount;
        s.cashBoxAmount = split.cashBoxAmount;
        saveCourierSettlement(m_db->db(), s);
        QCOMPARE(rows(), ledger);
        // The fetched column is also called header, so the function needs the leading colons.
        QCOMPARE(::header(), header);
        // Each row takes its own document number.
        QCOMPARE(sqlValue(u"SELECT COUNT(DISTINCT Mali01) FROM BMali WHERE Mali21 = 18"_s).toInt(),
                 ledger.size());
    }

    void refusedSettlementsWriteNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("message");
        // The known modes are 0 to 2; -1 and 7 lie on either side of them.
        QTest::newRow("no mode") << -1 << true << u"لطفا يک گزينه را انتخاب نمائيد"_s;
        QTest::newRow("mode 7") << 7 << true << u"لطفا يک گزينه را انتخاب نمائيد"_s;
        // A valid mode, refused only because splitComplete is false.
        QTest::newRow("split left empty") << 2 << false << u"اطلاعات را کامل وارد نمائيد"_s;
    }

    void refusedSettlementsWriteNothing()
    {
        QFETCH(int, mode);
        QFETCH(bool, complete);
        QFETCH(QString, message);
        CourierSettlement s = settlement(mode);
        s.splitComplete = complete;
        // The refusal can be asked for without saving, and the save must refuse the same
        // settlement by throwing.
        QCOMPARE(courierSettlementRefusal(s), message);
        QVERIFY_THROWS_EXCEPTION(CourierSettlementRefused, saveCourierSettlement(m_db->db(), s));
        QCOMPARE(rows(), QStringList{});
        QCOMPARE(::header(), u"0/0/9"_s);
    }

    // The invoice save runs the settlement inside its own transaction: a refused
    // run rolls the whole save back.
    void automaticRun_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariant>("percent");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("ledger");
        // The automatic run puts its own words straight before the invoice text, with no space
        // between.
        const QString text = u"تسويه اتومات"_s + kInvoiceText;
        QTest::newRow("split") << QVariant(2) << QVariant(10.0) << true << true
                               << QStringList{u"4(1)>9(16):180000:2:"_s + text,
                                              u"9(16)>17(17):20000:2:"_s + text};
        // Mode 0 divides nothing, so a missing percent does not stop it.
        QTest::newRow("cash box") << QVariant(0) << QVariant() << true << true
                                  << QStringList{u"4(1)>9(16):200000:2:"_s + text};
        // With the switch off the invoice is saved and no settlement runs, which counts as success
        // with an empty ledger.
        QTest::newRow("not asked") << QVariant(0) << QVariant() << false << true << QStringList{};
        QTest::newRow("split without percent")
            << QVariant(2) << QVariant() << true << false << QStringList{};
        QTest::newRow("unknown mode")
            << QVariant(5) << QVariant() << true << false << QStringList{};
    }

    void automaticRun()
    {
        QFETCH(QVariant, mode);
        QFETCH(QVariant, percent);
        QFETCH(bool, automatic);
        QFETCH(bool, saved);
        QFETCH(QStringList, ledger);
        setSettings(mode, percent, automatic);
        const QSqlDatabase db = m_db->db();
        bool refused = false;
        try {
            bool ran = false;
            // The settlement runs inside this callback and draws on the numbers it is handed, so
            // its rows and the invoice change are committed or rolled back together.
            saveUnderFreshNumber(db, {NumberSeries::ledger()}, [&](Numbers &numbers) {
                // Marks the invoice before the settlement runs. If the run is refused, the mark
                // has to vanish with the rollback.
                sqlExec(db, u"UPDATE BSarFact SET SFact08 = 'saved' WHERE SFact01 = :n"_s,
                        {{"n", kInvoice}});
                ran = runAutomaticCourierSettlement(db, numbers, kInvoice, 200000, 9, 4);
            });
            // Reached only when nothing was thrown; a refusal jumps from the callback, through
            // saveUnderFreshNumber, to the handler below.
            QCOMPARE(ran, automatic);
        } catch (const CourierSettlementRefused &e) {
            refused = true;
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(refused, !saved);
        // The mark is there exactly when the save was expected to succeed.
        QCOMPARE(sqlValue(u"SELECT SFact08 FROM BSarFact WHERE SFact01 = :n"_s, {{"n", kInvoice}})
                         .toString() == u"saved"_s,
                 saved);
        QCOMPARE(rows(), ledger);
    }

    void courierChangeMovesTheCourierSides()
    {
        CourierSettlement s = settlement(2);
        // The shares are set by hand to the 10 percent split, giving one row with the courier on
        // the credit side and one with him on the debit side.
        s.courierAmount = 20000;
        s.cashBoxAmount = 180000;
        saveCourierSettlement(m_db->db(), s);
        // A posting of the invoice with the courier on the debit side, and another
        // invoice's courier row that must not move.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali05, Mali16, Mali18, Mali21,"
                " Mali23, Mali24) VALUES (50, 9, 5, 120000, :n, 1, 16, 16, 5),"
                " (51, 9, 5, 1000, 13, 1, 16, 16, 5)"_s,
                {{"n", kInvoice}});
        // Courier 11 must replace 9 on whichever side carries it, while the cash box and the other
        // accounts stay as they were.
        changeInvoiceCourier(m_db->db(), kInvoice, 11);
        QCOMPARE(::header(), u"180000/20000/11"_s);
        // The parentheses keep the commas inside the braces from being read as separate macro
        // arguments.
        QCOMPARE(rows(), (QStringList{u"4(1)>11(16):180000:2:"_s + kInvoiceText,
                                      u"11(16)>17(17):20000:2:"_s + kInvoiceText}));
        // The added postings carry 16 in Mali21, so rows() leaves them out and they are read by
        // document number. Number 50 belongs to this invoice and moves; 51 belongs to invoice 13
        // and keeps 9.
        QCOMPARE(sqlValue(u"SELECT Mali02 FROM BMali WHERE Mali01 = 50"_s).toDouble(), 11.0);
        QCOMPARE(sqlValue(u"SELECT Mali02 FROM BMali WHERE Mali01 = 51"_s).toDouble(), 9.0);
    }
};

QTEST_MAIN(tst_tasvie_peik_store)
#include "tst_tasvie_peik_store.moc"
