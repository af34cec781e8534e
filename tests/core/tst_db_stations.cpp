// The database layer as several stations meet it: two first starts at once, a
// station killed while a database is made or copied, a server that restarts or
// stalls, statements that fail by the hundred. Child stations are the program
// narvek_db_station beside this test.

#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/procedures.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/paths.h"
#include "core/register.h"
#include "database_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<QProcess> startStation(const QString &folder, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/narvek_db_station"));
    process->setArguments(QStringList{folder} + arguments);
    process->setProcessEnvironment(TestDatabase::stationEnvironment());
    process->start();
    return process;
}

// Runs a station to its end; its output, or why it failed.
QString runStation(const QString &folder, const QStringList &arguments, bool *ok)
{
    auto process = startStation(folder, arguments);
    const bool finished = process->waitForFinished(60'000);
    const QString output =
        QString::fromUtf8(process->readAllStandardOutput() + process->readAllStandardError());
    *ok = finished && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    return output;
}

void killAfter(QProcess &process, int ms)
{
    QVERIFY(process.waitForStarted(10'000));
    QThread::msleep(ms);
    process.kill();
    process.waitForFinished(10'000);
}

// Opens the database on a connection of its own and says what is wrong with it
// (an empty text when it opens and is complete).
QString openAndCheck(const ServerAddress &server, const QString &name, OpenMode mode)
{
    const QString connection = QStringLiteral("narvek_check");
    QString error = openDatabase(connection, server, name, mode);
    if (error.isEmpty()) {
        QString missing;
        if (!hasExpectedSchema(QSqlDatabase::database(connection, false), &missing))
            error = QStringLiteral("incomplete: ") + missing;
    }
    closeSession(QSqlDatabase::database(connection, false));
    QSqlDatabase::removeDatabase(connection);
    return error;
}

int countWhere(const QSqlDatabase &db, const QString &sql)
{
    return sqlValue(db, sql).toInt();
}

} // namespace

class tst_db_stations : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerCore(); }

    // Two first starts at once make one database, and both save into it.
    void twoFirstStartsShareOneDatabase()
    {
        for (int round = 0; round < 3; ++round) {
            // SQLite: an empty data/ of its own; PostgreSQL: a database not there yet.
            const QString folder = m_db->folder() + QStringLiteral("/start%1").arg(round);
            QVERIFY(QDir().mkpath(folder));
            const QString name =
                m_db->isPostgres() ? yearDatabaseName(1380 + round) : baseDatabaseName();
            auto first = startStation(folder, {QStringLiteral("open"), name, QStringLiteral("A")});
            auto second =
                startStation(folder, {QStringLiteral("open"), name, QStringLiteral("B")});
            for (QProcess *p : {first.get(), second.get()}) {
                QVERIFY(p->waitForFinished(60'000));
                const QString output = QString::fromUtf8(p->readAllStandardOutput());
                QVERIFY2(p->exitCode() == 0 && output.startsWith(QLatin1String("ok")),
                         qPrintable(output));
            }
            SetProgramFolder(folder);
            {
                ScopedDatabase made(m_db->server(), name);
                QVERIFY2(made.isOpen(), qPrintable(made.error()));
                QCOMPARE(countWhere(made.db(), QStringLiteral("SELECT COUNT(*) FROM BLog WHERE"
                                                              " FormName = 'station'")),
                         2);
            }
            SetProgramFolder(m_db->folder());
            if (!m_db->isPostgres())
                QCOMPARE(QDir(folder + QStringLiteral("/data"))
                             .entryList({QStringLiteral("*.new*")}, QDir::Files),
                         QStringList());
        }
    }

    // A station killed while it makes a database leaves nothing that stops the next
    // start: that start makes the database, or opens the complete one.
    void killedWhileMakingADatabase()
    {
        const auto name = [this](int round) {
            return m_db->isPostgres() ? yearDatabaseName(1370 + round) : baseDatabaseName();
        };
        const auto folder = [this](int round) {
            return m_db->folder() + QStringLiteral("/kill%1").arg(round);
        };
        // How long a whole making takes here, to kill the others within it.
        QElapsedTimer timer;
        timer.start();
        bool ok = false;
        const QString output = runStation(folder(0), {QStringLiteral("open"), name(0)}, &ok);
        QVERIFY2(ok, qPrintable(output));
        const int whole = int(timer.elapsed());
        for (int round = 1; round <= 4; ++round) {
            QVERIFY(QDir().mkpath(folder(round)));
            auto station = startStation(folder(round), {QStringLiteral("open"), name(round)});
            killAfter(*station, whole * round / 5);
            SetProgramFolder(folder(round));
            const QString error =
                openAndCheck(m_db->server(), name(round), OpenMode::CreateIfMissing);
            SetProgramFolder(m_db->folder());
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("round %1 (%2 of %3 ms): %4")
                                                     .arg(round)
                                                     .arg(whole * round / 5)
                                                     .arg(whole)
                                                     .arg(error)));
        }
    }

    // A year copy cut short leaves no year of that name, or a complete one, and the
    // next copy succeeds.
    void killedYearCopy()
    {
        const QString folder = m_db->folder();
        QElapsedTimer timer;
        timer.start();
        bool ok = false;
        const QString output =
            runStation(folder, {QStringLiteral("yearcopy"), yearDatabaseName(1401)}, &ok);
        QVERIFY2(ok, qPrintable(output));
        const int whole = int(timer.elapsed());
        const QString transfer = QDir(folder).filePath(QStringLiteral("DBBackUp.Dat"));
        for (int round = 1; round <= 3; ++round) {
            const QString name = yearDatabaseName(1401 + round);
            auto station = startStation(folder, {QStringLiteral("yearcopy"), name});
            killAfter(*station, whole * round / 4);
            if (databaseExists(m_db->server(), name)) {
                const QString error = openAndCheck(m_db->server(), name, OpenMode::ExistingOnly);
                QVERIFY2(error.isEmpty(), qPrintable(error));
                continue;
            }
            QFile::remove(transfer);
            SP_Create_Year_Mali(m_db->db(), m_db->server(), transfer, name);
            const QString error = openAndCheck(m_db->server(), name, OpenMode::ExistingOnly);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }

    // A database without a unique key, an index or a table of this program's is not
    // taken for one of its own.
    void halfMadeDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("a unique key") << QStringLiteral("DROP INDEX UQ_BMenu_Menu02");
        QTest::newRow("an index") << QStringLiteral("DROP INDEX IX_BInOutUser_inus03");
        QTest::newRow("a table") << QStringLiteral("DROP TABLE BLog");
    }
    void halfMadeDatabaseIsRefused()
    {
        QFETCH(QString, statement);
        const QString name = yearDatabaseName(1395);
        QCOMPARE(m_db->createDatabase(name), QString());
        {
            ScopedDatabase year(m_db->server(), name);
            QVERIFY2(year.isOpen(), qPrintable(year.error()));
            sqlExec(year.db(), statement);
        }
        const QString error = openAndCheck(m_db->server(), name, OpenMode::CreateIfMissing);
        QVERIFY(error.contains(QStringLiteral("بانک اطلاعاتي اين برنامه نيست")));
    }

    // Databases, backups and dumps are readable by their owner only.
    void newFilesArePrivate()
    {
        const auto privateFile = [](const QString &path) {
            const QFileDevice::Permissions p = QFileInfo(path).permissions();
            return QFileInfo::exists(path) &&
                   !(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteGroup | QFileDevice::WriteOther));
        };
        const QString backup = QDir(m_db->folder()).filePath(QStringLiteral("backup.bak"));
        SP_Auto_Backup(m_db->db(), backup);
        QVERIFY(privateFile(backup));
        if (m_db->isPostgres())
            return;
        QVERIFY(privateFile(embeddedDatabasePath(baseDatabaseName())));
        QVERIFY(privateFile(embeddedDatabasePath(baseDatabaseName()) + QStringLiteral("-wal")));
        SP_Create_Year_Mali(m_db->db(), m_db->server(), QString(), yearDatabaseName(1396));
        QVERIFY(privateFile(embeddedDatabasePath(yearDatabaseName(1396))));
    }

    // A server that restarted between two saves: the second save reconnects and
    // succeeds; a statement outside a document is run again on the new connection.
    void serverRestartedBetweenSaves()
    {
        if (!m_db->isPostgres())
            QSKIP("an embedded database has no server to lose");
        const QSqlDatabase db = m_db->db();
        const auto save = [&db](const QString &mark) {
            Transaction transaction(db);
            sqlExec(db,
                    QStringLiteral("INSERT INTO BLog (RegisterDate, FormName, Description)"
                                   " VALUES (:p1, :p2, :p3)"),
                    {{"p1", QStringLiteral("1405/09/26")}, {"p2", mark}, {"p3", mark}});
            transaction.commit();
        };
        for (const bool inDocument : {true, false}) {
            save(QStringLiteral("before"));
            dropServerConnection();
            if (inDocument)
                save(QStringLiteral("after"));
            else
                QCOMPARE(countWhere(db, QStringLiteral("SELECT COUNT(*) FROM BLog WHERE"
                                                       " FormName = 'before'")),
                         2);
        }
        QCOMPARE(countWhere(db, QStringLiteral("SELECT COUNT(*) FROM BLog WHERE"
                                               " FormName = 'after'")),
                 1);

        // Down for a while: a save meanwhile fails with a Persian message; the first
        // one after the server is back goes through.
        ScratchConnection admin(m_db->server(), QStringLiteral("postgres"));
        QVERIFY2(admin.error().isEmpty(), qPrintable(admin.error()));
        const QString allow = QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                                  .arg(serverDatabaseName(baseDatabaseName()));
        sqlExec(admin.db(), allow.arg(QStringLiteral("false")));
        auto allowAgain = qScopeGuard([&] { sqlExec(admin.db(), allow.arg(u"true"_s)); });
        dropServerConnection();
        for (int i = 0; i < 2; ++i) {
            try {
                save(QStringLiteral("down"));
                QFAIL("saved while the server was down");
            } catch (const DbError &e) {
                QVERIFY(e.isConnectionLost());
                QVERIFY(
                    e.message().contains(QStringLiteral("ارتباط با سرور بانک اطلاعاتي قطع شد")));
            }
        }
        allowAgain.dismiss();
        sqlExec(admin.db(), allow.arg(QStringLiteral("true")));
        save(QStringLiteral("after"));
        QCOMPARE(countWhere(db, QStringLiteral("SELECT COUNT(*) FROM BLog WHERE"
                                               " FormName IN ('after', 'down')")),
                 2);
    }

    // The server lost in the middle of a document: the document fails with a Persian
    // message, nothing of it is saved, and the next document goes through.
    void serverLostDuringADocument()
    {
        if (!m_db->isPostgres())
            QSKIP("an embedded database has no server to lose");
        const QSqlDatabase db = m_db->db();
        const auto write = [&db](int row) {
            sqlExec(db, QStringLiteral("INSERT INTO BLog (FormName) VALUES (:p1)"),
                    {{"p1", QStringLiteral("row %1").arg(row)}});
        };
        try {
            Transaction transaction(db);
            write(1);
            dropServerConnection();
            write(2);
            transaction.commit();
            QFAIL("the document was saved without its server");
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            QVERIFY(e.message().contains(QStringLiteral("ارتباط با سرور بانک اطلاعاتي قطع شد")));
        }
        QCOMPARE(countWhere(db, QStringLiteral("SELECT COUNT(*) FROM BLog")), 0);
        Transaction transaction(db);
        write(3);
        transaction.commit();
        QCOMPARE(countWhere(db, QStringLiteral("SELECT COUNT(*) FROM BLog")), 1);
    }

    // A server that stops answering: the save fails with a Persian message within
    // the timeout, and nothing of it is saved.
    void stalledServerTimesOut()
    {
        if (!m_db->isPostgres())
            QSKIP("SQLite's waiting is its busy handler");
        const QSqlDatabase db = m_db->db();
        // Every connection carries the program's timeout.
        QCOMPARE(sqlValue(db, QStringLiteral("SHOW statement_timeout")).toString(),
                 QStringLiteral("%1s").arg(StatementTimeoutMs / 1000));
        // The stall: another session holds the table the save writes last. The
        // test's own timeout is shorter, to stay quick.
        ScratchConnection other(m_db->server(), serverDatabaseName(baseDatabaseName()));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        sqlExec(other.db(), QStringLiteral("BEGIN"));
        sqlExec(other.db(), QStringLiteral("LOCK TABLE BLog IN ACCESS EXCLUSIVE MODE"));
        sqlExec(db, QStringLiteral("SET statement_timeout = 1000"));
        QElapsedTimer timer;
        timer.start();
        try {
            Transaction transaction(db);
            sqlExec(db, QStringLiteral("INSERT INTO BInOutUser (inus02) VALUES (:p1)"),
                    {{"p1", 1}});
            sqlExec(db, QStringLiteral("INSERT INTO BLog (FormName) VALUES (:p1)"),
                    {{"p1", QStringLiteral("stalled")}});
            transaction.commit();
            QFAIL("the save went through a held table");
        } catch (const DbError &e) {
            QVERIFY(e.isTimeout());
            QVERIFY(e.message().contains(QStringLiteral("در زمان مقرر پاسخ نداد")));
        }
        QVERIFY(timer.elapsed() < 5'000);
        sqlExec(other.db(), QStringLiteral("ROLLBACK"));
        QCOMPARE(countWhere(db, QStringLiteral("SELECT COUNT(*) FROM BInOutUser")), 0);
    }

    // Statements that fail inside a document leave no prepared statement behind on
    // the server.
    void failedStatementsAreFreed()
    {
        if (!m_db->isPostgres())
            QSKIP("SQLite keeps no statements on a server");
        const QSqlDatabase db = m_db->db();
        sqlExec(db, QStringLiteral("INSERT INTO BYear (Year01) VALUES (:p1)"), {{"p1", 1500}});
        const auto prepared = [&db] {
            return countWhere(db, QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements"));
        };
        const int before = prepared();
        for (int i = 0; i < 50; ++i) {
            for (const bool select : {false, true}) {
                try {
                    Transaction transaction(db);
                    if (select)
                        sqlExec(db, QStringLiteral("SELECT 1 / :p1 FROM BYear"), {{"p1", 0}});
                    else
                        sqlExec(db, QStringLiteral("INSERT INTO BYear (Year01) VALUES (:p1)"),
                                {{"p1", 1500}});
                    transaction.commit();
                    QFAIL("the statement should have failed");
                } catch (const DbError &) {
                }
            }
        }
        QVERIFY2(prepared() <= before + 2,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(prepared())));
    }

private:
    // Ends this station's server session from another one, as a server restart does,
    // and waits until the server has let it go.
    void dropServerConnection()
    {
        const QVariant pid = sqlValue(m_db->db(), QStringLiteral("SELECT pg_backend_pid()"));
        ScratchConnection admin(m_db->server(), QStringLiteral("postgres"));
        QVERIFY2(admin.error().isEmpty(), qPrintable(admin.error()));
        sqlValue(admin.db(), QStringLiteral("SELECT pg_terminate_backend(:p1)"), {{"p1", pid}});
        for (int i = 0; i < 100; ++i) {
            if (sqlValue(admin.db(),
                         QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :p1"),
                         {{"p1", pid}})
                    .toInt() == 0)
                return;
            QThread::msleep(20);
        }
        QFAIL("the server kept the session");
    }
};

QTEST_GUILESS_MAIN(tst_db_stations)
#include "tst_db_stations.moc"
