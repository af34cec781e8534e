// Saves whose server process stalls at one of their round trips, after it has the
// statements, until the station's deadline cuts the connection: what the station then
// tells is what the database holds.

#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/session.h"
#include "core/form_commands.h"
#include "database_test.h"
#include "sales/register.h"
#include "sales/sale_invoice_store.h"
#include "sales/scratch_lines.h"
#include "stalling_server.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

constexpr int kUser = 3;
const QString kStation = u"stalled_station"_s;

const QString kNotSaved = u"اين کار ثبت نشد"_s;
const QString kUnknown = u"معلوم نشد که اين کار ثبت شد يا نه"_s;

// The station's connection, through the way that stalls, with a short statement
// timeout so that its deadline comes quickly; opened again after a cut.
QSqlDatabase station()
{
    const QSqlDatabase db = QSqlDatabase::database(kStation, false);
    ensureOpen(db);
    setStatementTimeout(db, 300);
    return db;
}

SaleInvoice invoice(const QString &description)
{
    SaleInvoice inv;
    inv.date = u"1402/05/01"_s;
    inv.party = 1.0;
    inv.saleKind = 1;
    inv.total = 2'500'000'000'000.5;
    inv.payable = 2'500'000'000'000.5;
    inv.description = description;
    inv.cashier = 40;
    inv.cashBox = 2;
    return inv;
}

void writeLines(const QSqlDatabase &db)
{
    ScratchLines lines(db, kUser);
    lines.clear();
    for (qint64 food : {10, 11}) {
        ScratchLine line;
        line.item = food;
        line.quantity = 2'500'000.5;
        line.price = 500'000;
        line.name = u"چلو کباب برگ مخصوص با گوجه کبابي %1"_s.arg(food);
        lines.add(line);
    }
}

// An invoice as stored: its description, lines and postings, read on the fixture's
// own connection.
QString stored(qint64 number)
{
    const QVariant description = sqlValue(
        u"SELECT SFact08 FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = 1"_s, {{"p1", number}});
    if (description.isNull())
        return {};
    return u"%1 lines %2 postings %3"_s.arg(description.toString())
        .arg(sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = :p1 AND DFact02 = 1"_s,
                      {{"p1", number}})
                 .toInt())
        .arg(sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali16 = :p1 AND Mali18 = 1"_s,
                      {{"p1", number}})
                 .toInt());
}

int invoices()
{
    return sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt();
}

// Waits until the server process has left, so that what the database holds is final.
void waitGone(qint64 pid)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10'000 &&
           sqlValue(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :p1"_s, {{"p1", pid}})
                   .toInt() > 0)
        QThread::msleep(10);
}

} // namespace

Q_DECLARE_METATYPE(StallingServer::Resume)

class tst_stalled_saves : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCatalog();
        registerSales();
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(21, 5))));
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (1, :p1, 0)"_s,
                {{"p1", u"شرکت پخش مواد غذايي زرين گستر شمال"_s}});
    }

    void cleanup()
    {
        if (QSqlDatabase::contains(kStation)) {
            closeSession(QSqlDatabase::database(kStation, false));
            QSqlDatabase::removeDatabase(kStation);
        }
        DatabaseTest::cleanup();
    }

    // The server process stops just before each round trip of a save in turn (but those
    // in which Qt's driver frees a statement it prepared, when the query ends: the
    // station cannot put them under its deadline). Let go
    // once the station has asked the server to end it, it ends without saving; let go
    // as soon as the station cut the connection, it saves what it had read, which is
    // the whole invoice when it had the COMMIT; never let go in time, the station
    // cannot tell and says so. Each time the station tells what the database holds, and
    // its next save goes through.
    void toldWhatIsStored_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<StallingServer::Resume>("resume");
        for (const bool edit : {false, true}) {
            const char *kind = edit ? "edited invoice" : "new invoice";
            QTest::addRow("%s, let go once ended", kind)
                << edit << StallingServer::Resume::AfterEnded;
            QTest::addRow("%s, let go once cut", kind) << edit << StallingServer::Resume::AfterCut;
            QTest::addRow("%s, never let go", kind) << edit << StallingServer::Resume::Never;
        }
    }
    void toldWhatIsStored()
    {
        if (!m_db->isPostgres())
            QSKIP("an embedded database has no server process to stall");
        QFETCH(bool, edit);
        QFETCH(StallingServer::Resume, resume);
        StallingServer way(m_db->server());
        QVERIFY(way.isListening());
        const QString opened =
            openDatabase(kStation, way.address(), baseDatabaseName(), OpenMode::ExistingOnly);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        SaleInvoiceStore store(station(), kUser);
        const FormMode mode = edit ? FormMode::Edit : FormMode::Insert;

        SaleInvoice inv = invoice(u"نخست"_s);
        writeLines(station());
        inv.number = store.save(inv, FormMode::Insert);
        // How many round trips the save takes, once the statements it keeps are
        // prepared on the connection.
        for (const bool counted : {false, true}) {
            writeLines(station());
            if (counted)
                way.count();
            inv.description = u"شمارش"_s;
            inv.number = store.save(inv, mode);
        }
        const int trips = way.roundTrips();
        QVERIFY(trips >= 1);

        QList<int> stalls;
        for (int trip = 1; trip <= trips; ++trip)
            if (!way.freesStatement(trip))
                stalls.append(trip);
        for (const int trip : std::as_const(stalls)) {
            const QString what = u"round trip %1 of %2"_s.arg(trip).arg(trips);
            const QSqlDatabase db = station();
            writeLines(db);
            const qint64 pid = sqlValue(db, u"SELECT pg_backend_pid()"_s).toLongLong();
            const int before = invoices();
            const QString beforeEdit = stored(inv.number);
            inv.description = u"بار %1"_s.arg(trip);
            way.stallAt(pid, trip, resume);
            qint64 number = 0;
            const bool ran = guardedRun(u"test"_s, [&] { number = store.save(inv, mode); });
            const QStringList told = m_desktop->takeMessages();
            QVERIFY2(way.stalled(), qPrintable(what));
            way.resume();
            waitGone(pid);

            const bool commits = trip == trips;
            if (resume == StallingServer::Resume::AfterCut && commits) {
                QVERIFY2(ran, qPrintable(what + u": "_s + told.join(u" | "_s)));
                QCOMPARE(number, edit ? inv.number : before + 1);
                QVERIFY2(told.size() == 1 && told.first().contains(u"ثبت شده است"_s) &&
                             (edit || told.first().contains(QString::number(number))),
                         qPrintable(what + u": "_s + told.join(u" | "_s)));
                QCOMPARE(stored(number), u"%1 lines 2 postings 1"_s.arg(inv.description));
                QCOMPARE(invoices(), edit ? before : before + 1);
            } else {
                const QString words =
                    resume == StallingServer::Resume::Never && commits ? kUnknown : kNotSaved;
                QVERIFY2(!ran && told.size() == 1 && told.first().contains(words),
                         qPrintable(what + u": "_s + told.join(u" | "_s)));
                QCOMPARE(invoices(), before);
                QCOMPARE(stored(inv.number), beforeEdit);
            }
            // The station goes on.
            writeLines(station());
            inv.description = u"پس از بار %1"_s.arg(trip);
            inv.number = store.save(inv, mode);
            QCOMPARE(stored(inv.number), u"%1 lines 2 postings 1"_s.arg(inv.description));
        }
    }
};

QTEST_GUILESS_MAIN(tst_stalled_saves)
#include "tst_stalled_saves.moc"
