// Four stations, each a process of its own (narvek_db_station beside this test),
// saving every kind of document that numbers in the ledger at the same time: sales
// invoices with their courier settlements, new and edited sales returns, purchases,
// received cheques and their collection, pay slips. None may be refused, no ledger
// number may repeat and every document must stand whole.

#include "catalog/register.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "database_test.h"
#include "payroll/pay_base_store.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "treasury/register.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Stations = 4;
// Rounds per station; each round is eight documents, so every kind is saved 100
// times in all, in seconds on a server.
constexpr int Rounds = 25;

int count(const QString &sql, const SqlParams &params = {})
{
    return sqlValue(sql, params).toInt();
}

} // namespace

class tst_ledger_stations : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        registerCatalog();
        registerPayroll();
    }

    void everyKindSavesAtOnce()
    {
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (12, 'Reza'), (9, 'Peyk'),"
                " (7, 'Ali')"_s);
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04) VALUES (1, 'A', 0, 1)"_s);
        PayBase base;
        base.employee = 7;
        base.rates[int(WorkLine::Normal)] = {1000, 100};
        QVERIFY(!savePayBase(m_db->db(), base, FormMode::Insert));

        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < Stations; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProgram(QCoreApplication::applicationDirPath() + u"/narvek_db_station"_s);
            process->setArguments({m_db->folder(), u"documents"_s, QString::number(Rounds),
                                   QString::number(100 + i)});
            process->setProcessEnvironment(TestDatabase::stationEnvironment());
            process->start();
            stations.push_back(std::move(process));
        }
        QMap<QString, int> reported;
        for (const auto &process : stations) {
            QVERIFY(process->waitForFinished(180'000));
            const QStringList lines = QString::fromUtf8(process->readAllStandardOutput())
                                          .split(u'\n', Qt::SkipEmptyParts);
            QStringList failures = lines.filter(u"failed"_s);
            failures.append(QString::fromUtf8(process->readAllStandardError()));
            QVERIFY2(lines.contains(u"errors 0"_s), qPrintable(failures.mid(0, 5).join(u'\n')));
            for (const QString &line : lines)
                ++reported[line.section(u' ', 0, 0)];
        }
        qInfo("%d documents in %lld ms", Stations * Rounds * 8, qint64(clock.elapsed()));
        const int documents = Stations * Rounds;
        for (const QString &kind : {u"sale"_s, u"courier"_s, u"return"_s, u"purchase"_s,
                                    u"cheque"_s, u"collection"_s, u"slip"_s})
            QCOMPARE(reported.value(kind), documents);

        // No ledger number twice.
        QCOMPARE(count(u"SELECT COUNT(*) - COUNT(DISTINCT Mali01) FROM BMali WHERE Mali01 > 0"_s),
                 0);
        // Every invoice under a number of its own, with all its lines.
        for (const InvoiceKind kind :
             {InvoiceKind::Sale, InvoiceKind::SalesReturn, InvoiceKind::Purchase}) {
            const SqlParams k{{"k", kindCode(kind)}};
            QCOMPARE(
                count(u"SELECT COUNT(DISTINCT SFact01) FROM BSarFact WHERE SFact02 = :k"_s, k),
                documents);
            const int lines = kind == InvoiceKind::SalesReturn ? 1 : 2;
            QCOMPARE(count(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact02 = :k"_s, k),
                     documents * lines);
        }
        const auto rows = [](InvoiceKind kind, DocumentKind document) {
            return count(u"SELECT COUNT(*) FROM BMali WHERE Mali18 = :k AND Mali21 = :d"_s,
                         {{"k", kindCode(kind)}, {"d", kindCode(document)}});
        };
        // A sale posts its total, the courier's cost and the courier's debt; the
        // settlement one row; an edited return its total and additions; a purchase
        // its total.
        QCOMPARE(rows(InvoiceKind::Sale, DocumentKind::InvoicePosting), documents * 3);
        QCOMPARE(rows(InvoiceKind::Sale, DocumentKind::CourierSettlement), documents);
        QCOMPARE(rows(InvoiceKind::SalesReturn, DocumentKind::InvoicePosting), documents * 2);
        QCOMPARE(rows(InvoiceKind::Purchase, DocumentKind::InvoicePosting), documents);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali21 = :d"_s,
                       {{"d", kindCode(DocumentKind::ChequeReceived)}}),
                 documents);
        // Each slip with its own ledger row of the same number.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSalary JOIN BMali ON Mali01 = Sal01"_s), documents);
    }
};

QTEST_GUILESS_MAIN(tst_ledger_stations)
#include "tst_ledger_stations.moc"
