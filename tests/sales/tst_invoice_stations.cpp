// Several cashier stations saving sales back to back, each a process of its own
// (narvek_db_station beside this test): every save must go through, each under a
// number of its own.

#include "core/db/query.h"
#include "core/kinds.h"
#include "database_test.h"
#include "sales/register.h"
#include "treasury/register.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>
#include <vector>

class tst_invoice_stations : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury(); // the invoices' postings
    }

    void fourStationsSaveEveryInvoice()
    {
        constexpr int Stations = 4;
        constexpr int Saves = 200;
        // A QProcess can be neither copied nor moved, so the vector holds pointers. They also end
        // the stations: when a QVERIFY below returns early, the destructors kill the processes
        // still running.
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < Stations; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProgram(QCoreApplication::applicationDirPath() +
                                QStringLiteral("/narvek_db_station"));
            process->setArguments(
                {m_db->folder(), QStringLiteral("invoices"), QString::number(Saves)});
            process->setProcessEnvironment(TestDatabase::stationEnvironment());
            // start() does not wait for the process, so all four stations are launched before the
            // first wait below. Waiting inside this loop would run them one after another and
            // their saves would not compete.
            process->start();
            stations.push_back(std::move(process));
        }
        QSet<qint64> numbers;
        int reported = 0;
        for (const auto &process : stations) {
            QVERIFY(process->waitForFinished(120'000));
            const QStringList lines = QString::fromUtf8(process->readAllStandardOutput())
                                          .split(u'\n', Qt::SkipEmptyParts);
            // contains() compares whole lines, so "errors 10" does not pass for "errors 0". On
            // failure the first five lines and the station's error output are shown.
            QVERIFY2(lines.contains(QStringLiteral("errors 0")),
                     qPrintable(lines.mid(0, 5).join(u'\n') +
                                QString::fromUtf8(process->readAllStandardError())));
            for (const QString &line : lines) {
                bool isNumber = false;
                // A line counts as a saved invoice only if all of it reads as a number; the errors
                // line fails the conversion and is passed over.
                const qint64 number = line.toLongLong(&isNumber);
                if (isNumber) {
                    numbers.insert(number);
                    ++reported;
                }
            }
        }
        QCOMPARE(reported, Stations * Saves);
        // 800 reports must give 800 different numbers: one number handed out twice would leave
        // reported at 800 but the set at 799.
        QCOMPARE(numbers.size(), Stations * Saves);
        const int sale = kindCode(InvoiceKind::Sale);
        // The same 800, now from the table rather than from what the stations printed.
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(DISTINCT SFact01) FROM BSarFact"
                                         " WHERE SFact02 = :p1"),
                          {{"p1", sale}})
                     .toInt(),
                 Stations * Saves);
        // Every invoice whole: four lines and three ledger rows each.
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BDetailFact WHERE DFact02 = :p1"),
                          {{"p1", sale}})
                     .toInt(),
                 Stations * Saves * 4);
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BMali WHERE Mali18 = :p1"),
                          {{"p1", sale}})
                     .toInt(),
                 Stations * Saves * 3);
    }
};

QTEST_GUILESS_MAIN(tst_invoice_stations)
#include "tst_invoice_stations.moc"
