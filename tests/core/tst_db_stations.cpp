// The database layer as several stations meet it: two first starts at once, a
// station killed while a database is made or copied, a server that restarts or
// stalls, statements that fail by the hundred. Child stations are the program
// narvek_db_station beside this test.

#include "core/db/backup.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/numbering.h"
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
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

#include <signal.h>
#include <unistd.h>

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

// What stands in a database name's lock file and in the file that guards its removal,
// for the message of an opening that was refused.
QString lockFileState(const QString &databasePath)
{
    QString state;
    for (const QString &suffix : {u".lock"_s, u".lock.rmlock"_s}) {
        QFile file(databasePath + suffix);
        if (!file.exists()) {
            state += suffix + u": none; "_s;
            continue;
        }
        file.open(QIODevice::ReadOnly);
        const QByteArray content = file.readAll();
        const qint64 pid = content.split('\n').value(0).toLongLong();
        QFile comm(u"/proc/%1/comm"_s.arg(pid));
        comm.open(QIODevice::ReadOnly);
        state += u"%1: %2 bytes [%3], owner %4 %5 (%6), modified %7 ms ago; "_s.arg(
            suffix, QString::number(content.size()),
            QString::fromUtf8(content).replace(u'\n', u'|'), QString::number(pid),
            pid > 0 && ::kill(pid_t(pid), 0) == 0 ? u"alive"_s : u"gone"_s,
            QString::fromUtf8(comm.readAll()).trimmed(),
            QString::number(QFileInfo(file).lastModified().msecsTo(QDateTime::currentDateTime())));
    }
    return state;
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

// Error-log rows marked `mark`, saved as one document.
void saveMarks(const QSqlDatabase &db, const QString &mark, int rows)
{
    Transaction transaction(db);
    for (int i = 0; i < rows; ++i)
        sqlExec(db, QStringLiteral("INSERT INTO BLog (FormName) VALUES (:p1)"), {{"p1", mark}});
    transaction.commit();
}

// The rows of one mark in the base database, read on a connection of its own.
int marksInBase(const ServerAddress &server, const QString &mark)
{
    ScopedDatabase base(server, baseDatabaseName());
    if (!base.isOpen())
        return -1;
    return sqlValue(base.db(), QStringLiteral("SELECT COUNT(*) FROM BLog WHERE FormName = :p1"),
                    {{"p1", mark}})
        .toInt();
}

// The numbers a "saves" station printed as saved.
QList<int> savedNumbers(const QString &output)
{
    QList<int> numbers;
    for (const QString &line : output.split(u'\n')) {
        bool ok = false;
        const int number = line.trimmed().toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    return numbers;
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

    // A database without a unique key or a table every release of this program made is
    // not taken for one of its own (a restore cut short lacks its keys, made last).
    void halfMadeDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("a unique key") << QStringLiteral("DROP INDEX UQ_BMenu_Menu02");
        QTest::newRow("the users") << QStringLiteral("DROP TABLE BUsers");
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

    // A database of an earlier release, without a plain index added since for speed,
    // gets it on the way in.
    void olderDatabaseGetsNewIndexes()
    {
        const QString name = yearDatabaseName(1393);
        QCOMPARE(m_db->createDatabase(name), QString());
        {
            ScopedDatabase year(m_db->server(), name);
            QVERIFY2(year.isOpen(), qPrintable(year.error()));
            sqlExec(year.db(), QStringLiteral("DROP INDEX IX_BInOutUser_inus03"));
            QVERIFY(!hasExpectedSchema(year.db()));
        }
        const QString error = openAndCheck(m_db->server(), name, OpenMode::ExistingOnly);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ScopedDatabase year(m_db->server(), name);
        QVERIFY(hasExpectedSchema(year.db()));
    }

    // A database of an earlier release, without tables added since, gets them, and
    // keeps what it holds.
    void olderDatabaseGetsNewTables()
    {
        const QString name = yearDatabaseName(1394);
        QCOMPARE(m_db->createDatabase(name), QString());
        {
            ScopedDatabase year(m_db->server(), name);
            QVERIFY2(year.isOpen(), qPrintable(year.error()));
            saveMarks(year.db(), QStringLiteral("kept"), 2);
            sqlExec(year.db(), QStringLiteral("DROP TABLE BInOutUser"));
            sqlExec(year.db(), QStringLiteral("DROP TABLE BBackup"));
        }
        const QString error = openAndCheck(m_db->server(), name, OpenMode::ExistingOnly);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ScopedDatabase year(m_db->server(), name);
        QCOMPARE(countWhere(year.db(), u"SELECT COUNT(*) FROM BLog WHERE FormName = 'kept'"_s), 2);
        QCOMPARE(countWhere(year.db(), u"SELECT COUNT(*) FROM BInOutUser"_s), 0);
    }

    // A file that is not a database, one cut short and one with a damaged page are
    // each told for what they are, with the file's path.
    void startUpTellsWhatIsWrong_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("told");
        const QString notOurs = QStringLiteral("بانک اطلاعاتي اين برنامه نيست");
        const QString damaged = QStringLiteral("آسيب ديده است");
        QTest::newRow("a foreign file") << u"foreign"_s << notOurs;
        QTest::newRow("cut short") << u"truncate"_s << damaged;
        QTest::newRow("a damaged page") << u"page"_s << damaged;
    }
    void startUpTellsWhatIsWrong()
    {
        if (m_db->isPostgres())
            QSKIP("the server keeps its own files");
        QFETCH(QString, damage);
        QFETCH(QString, told);
        const QString name = yearDatabaseName(1397);
        const QString path = embeddedDatabasePath(name);
        saveMarks(m_db->db(), QStringLiteral("rows"), 200);
        sqlExec(m_db->db(), QStringLiteral("VACUUM INTO :p1"), {{"p1", path}});
        const int page = sqlValue(m_db->db(), u"PRAGMA page_size"_s).toInt();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 8 * page);
        if (damage == u"foreign"_s) {
            file.write(QByteArray(int(file.size()), 'x'));
        } else if (damage == u"truncate"_s) {
            QVERIFY(file.resize(file.size() / 2));
        } else {
            // The header of a table's page, in the middle of the file.
            QVERIFY(file.seek((file.size() / page / 2) * page));
            file.write(QByteArray(64, '\xff'));
        }
        file.close();
        const QString error = openAndCheck(m_db->server(), name, OpenMode::ExistingOnly);
        QVERIFY2(error.contains(told), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    }

    // A data folder the program may not write in is told as such, not as a database
    // being made by another program.
    void unwritableFolderIsTold()
    {
        if (m_db->isPostgres())
            QSKIP("the server keeps its own files");
        if (::geteuid() == 0)
            QSKIP("the superuser writes in any folder");
        const QString folder = m_db->folder() + QStringLiteral("/locked");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/data")));
        QVERIFY(QFile::setPermissions(folder + QStringLiteral("/data"),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        SetProgramFolder(folder);
        const QString error =
            openAndCheck(m_db->server(), baseDatabaseName(), OpenMode::CreateIfMissing);
        SetProgramFolder(m_db->folder());
        QFile::setPermissions(folder + QStringLiteral("/data"), QFileDevice::ReadOwner |
                                                                    QFileDevice::WriteOwner |
                                                                    QFileDevice::ExeOwner);
        QVERIFY2(error.contains(QStringLiteral("نمي توان نوشت")), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(folder)), qPrintable(error));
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
        // A plain transaction, and a numbered save whose BEGIN, lock, row and COMMIT
        // travel in one round trip.
        const auto save = [&db](const QString &mark, bool together = false) {
            const QString insert = QStringLiteral("INSERT INTO BLog (RegisterDate, FormName,"
                                                  " Description) VALUES (:p1, :p2, :p3)");
            const SqlParams values{
                {"p1", QStringLiteral("1405/09/26")}, {"p2", mark}, {"p3", mark}};
            if (together) {
                const NumberSeries series(QStringLiteral("BLog"), QStringLiteral("LogID"), {},
                                          QStringLiteral("BLog/restart"));
                saveUnderFreshNumber(
                    db, {series}, [&](Numbers &) { sqlLater(db, insert, values); }, LockAt::Begin);
                return;
            }
            Transaction transaction(db);
            sqlExec(db, insert, values);
            transaction.commit();
        };
        for (const bool together : {false, true}) {
            for (const bool inDocument : {true, false}) {
                save(QStringLiteral("before"), together);
                dropServerConnection();
                if (inDocument)
                    save(QStringLiteral("after"), together);
                else
                    QCOMPARE(countWhere(db, QStringLiteral("SELECT COUNT(*) FROM BLog WHERE"
                                                           " FormName = 'before'")),
                             together ? 4 : 2);
            }
        }
        QCOMPARE(countWhere(db, QStringLiteral("SELECT COUNT(*) FROM BLog WHERE"
                                               " FormName = 'after'")),
                 2);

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
                 3);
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

    // A restore while another station works never loses a save that station was told
    // is done: SQLite refuses it while the file is open elsewhere; on PostgreSQL the
    // station's later saves land in the restored database.
    void restoreWhileAnotherStationSaves()
    {
        const QString backup = QDir(m_db->folder()).filePath(QStringLiteral("before.bak"));
        SP_Auto_Backup(m_db->db(), backup);
        // On PostgreSQL the station goes on until it has saved a while after the
        // restore, and is then ended.
        const int count = m_db->isPostgres() ? 1'000'000 : 600;
        auto station =
            startStation(m_db->folder(), {QStringLiteral("saves"), QString::number(count)});
        QVERIFY(station->waitForReadyRead(10'000));
        const QString connection = m_db->db().connectionName();
        QString refused;
        try {
            restoreDatabase(connection, m_db->server(), baseDatabaseName(), backup);
        } catch (const DbError &e) {
            refused = e.message();
        }
        const bool stillRunning = station->state() == QProcess::Running;
        QByteArray printed;
        if (m_db->isPostgres()) {
            for (int lines = 0; lines < 50 && station->waitForReadyRead(10'000);) {
                const QByteArray more = station->readAllStandardOutput();
                lines += int(more.count('\n'));
                printed += more;
            }
            station->kill();
        }
        QVERIFY(station->waitForFinished(60'000));
        const QString output = QString::fromUtf8(printed + station->readAllStandardOutput());
        const QList<int> saved = savedNumbers(output);
        const QSqlDatabase db = m_db->db();
        QVERIFY(db.isOpen());
        QSqlQuery q = sqlExec(db, QStringLiteral("SELECT FormName FROM BLog"
                                                 " WHERE FormName LIKE 'saved %'"));
        QSet<int> inFile;
        while (q.next())
            inFile.insert(q.value(0).toString().mid(6).toInt());
        if (!m_db->isPostgres()) {
            QVERIFY2(stillRunning, "the station ended before the restore was tried");
            QVERIFY2(refused.contains(QStringLiteral("در ايستگاه ديگري باز است")),
                     qPrintable(refused));
            QCOMPARE(saved.size(), count);
            QCOMPARE(inFile.size(), count);
            // Alone now, the restore goes through.
            restoreDatabase(connection, m_db->server(), baseDatabaseName(), backup);
            QCOMPARE(countWhere(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM BLog"
                                                           " WHERE FormName LIKE 'saved %'")),
                     0);
            return;
        }
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        // Saves told as done after the swap are all in the restored database, and
        // nothing is there that was not told as saved (but the one the kill may
        // have ended between its commit and its line).
        QVERIFY(!saved.isEmpty() && !inFile.isEmpty());
        const QSet<int> told(saved.cbegin(), saved.cend());
        const int first = *std::min_element(inFile.cbegin(), inFile.cend());
        const int last = *std::max_element(inFile.cbegin(), inFile.cend());
        QVERIFY2(last >= saved.last(), qPrintable(output.right(400)));
        for (int number = first; number <= saved.last(); ++number)
            QVERIFY2(inFile.contains(number) == told.contains(number),
                     qPrintable(QStringLiteral("save %1").arg(number)));
        QVERIFY(last <= saved.last() + 1);
        qInfo("restore during saves: %lld told saved, %lld in the restored database",
              qsizetype(saved.size()), qsizetype(inFile.size()));
    }

    // A restore killed at any moment leaves the base database whole, as it was or as
    // restored, and never under its old name only; the next restore goes through.
    void killedRestore()
    {
        const QString backup = QDir(m_db->folder()).filePath(QStringLiteral("restore.bak"));
        saveMarks(m_db->db(), QStringLiteral("backed up"), 3);
        SP_Auto_Backup(m_db->db(), backup);
        saveMarks(m_db->db(), QStringLiteral("after backup"), 2);
        closeSession(m_db->db());
        QElapsedTimer timer;
        timer.start();
        bool ok = false;
        QString output = runStation(m_db->folder(), {QStringLiteral("restore"), backup}, &ok);
        QVERIFY2(ok, qPrintable(output));
        const int whole = int(timer.elapsed());
        QCOMPARE(marksInBase(m_db->server(), QStringLiteral("after backup")), 0);
        int restored = 0;
        const int rounds = 8;
        for (int round = 1; round <= rounds; ++round) {
            {
                ScopedDatabase base(m_db->server(), baseDatabaseName());
                QVERIFY2(base.isOpen(), qPrintable(base.error()));
                saveMarks(base.db(), QStringLiteral("after backup"), 1);
            }
            auto station = startStation(m_db->folder(), {QStringLiteral("restore"), backup});
            killAfter(*station, whole * round / (rounds + 1));
            const QString before = lockFileState(embeddedDatabasePath(baseDatabaseName()));
            const QString error =
                openAndCheck(m_db->server(), baseDatabaseName(), OpenMode::CreateIfMissing);
            QVERIFY2(error.isEmpty(),
                     qPrintable(u"round %1: %2 (before the opening: %3; after: %4)"_s.arg(
                         QString::number(round), error, before,
                         lockFileState(embeddedDatabasePath(baseDatabaseName())))));
            // Either the restore happened or nothing did.
            QCOMPARE(marksInBase(m_db->server(), QStringLiteral("backed up")), 3);
            const int after = marksInBase(m_db->server(), QStringLiteral("after backup"));
            QVERIFY2(after == 0 || after == 1, qPrintable(QString::number(after)));
            if (after == 0) {
                ++restored;
            } else {
                ScopedDatabase base(m_db->server(), baseDatabaseName());
                sqlExec(base.db(), QStringLiteral("DELETE FROM BLog WHERE FormName = :p1"),
                        {{"p1", QStringLiteral("after backup")}});
            }
        }
        output = runStation(m_db->folder(), {QStringLiteral("restore"), backup}, &ok);
        QVERIFY2(ok, qPrintable(output));
        qInfo("restore of %d ms killed %d times: %d had replaced the database, %d had not", whole,
              rounds, restored, rounds - restored);
        const QString reopened = openDatabase(m_db->db().connectionName(), m_db->server(),
                                              baseDatabaseName(), OpenMode::ExistingOnly);
        QVERIFY2(reopened.isEmpty(), qPrintable(reopened));
    }

    // A lock file with no owner written in it (its maker killed between making it and
    // writing its name, or a power cut) keeps the database closed only while it could
    // still be a maker at work.
    void ownerlessLockFile_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<int>("leastWaitMs");
        QTest::newRow("left a minute ago") << 60 << 0;
        QTest::newRow("just made") << 0 << 4'000;
    }
    void ownerlessLockFile()
    {
        if (m_db->isPostgres())
            QSKIP("a server database has no lock file");
        QFETCH(int, ageSeconds);
        QFETCH(int, leastWaitMs);
        saveMarks(m_db->db(), QStringLiteral("kept"), 2);
        closeSession(m_db->db());
        const QString lockFile = embeddedDatabasePath(baseDatabaseName()) + u".lock"_s;
        {
            QFile empty(lockFile);
            QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::NewOnly));
            const QDateTime made = QDateTime::currentDateTime().addSecs(-ageSeconds);
            QVERIFY(empty.setFileTime(made, QFileDevice::FileModificationTime));
        }
        QElapsedTimer timer;
        timer.start();
        const QString error =
            openAndCheck(m_db->server(), baseDatabaseName(), OpenMode::ExistingOnly);
        const qint64 waited = timer.elapsed();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(waited >= leastWaitMs, qPrintable(QString::number(waited)));
        QVERIFY2(waited < 30'000, qPrintable(QString::number(waited)));
        QVERIFY(!QFile::exists(lockFile));
        ScopedDatabase base(m_db->server(), baseDatabaseName());
        QVERIFY2(base.isOpen(), qPrintable(base.error()));
        QCOMPARE(marksInBase(m_db->server(), QStringLiteral("kept")), 2);
    }

    // Every point at which a server restore can be cut: the next start finds the
    // database whole under its own name, and never makes an empty one beside the old.
    void cutRestoreIsPutBack_data()
    {
        QTest::addColumn<QStringList>("cut");
        QTest::addColumn<bool>("firstStart");
        // %1 is the base database's server name.
        QTest::newRow("turned away")
            << QStringList{u"ALTER DATABASE %1 ALLOW_CONNECTIONS false"_s} << false;
        const QStringList renamed{u"ALTER DATABASE %1 ALLOW_CONNECTIONS false"_s,
                                  u"ALTER DATABASE %1 RENAME TO %1_old"_s};
        QTest::newRow("under its old name") << renamed << false;
        QTest::newRow("under its old name, a first start") << renamed << true;
    }
    void cutRestoreIsPutBack()
    {
        if (!m_db->isPostgres())
            QSKIP("an embedded file is replaced by one rename");
        QFETCH(QStringList, cut);
        QFETCH(bool, firstStart);
        saveMarks(m_db->db(), QStringLiteral("kept"), 4);
        closeSession(m_db->db());
        {
            ScratchConnection admin(m_db->server(), QStringLiteral("postgres"));
            QVERIFY2(admin.error().isEmpty(), qPrintable(admin.error()));
            for (const QString &statement : cut)
                sqlExec(admin.db(), statement.arg(serverDatabaseName(baseDatabaseName())));
        }
        const QString error =
            openAndCheck(m_db->server(), baseDatabaseName(),
                         firstStart ? OpenMode::CreateIfMissing : OpenMode::ExistingOnly);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(marksInBase(m_db->server(), QStringLiteral("kept")), 4);
        ScratchConnection admin(m_db->server(), QStringLiteral("postgres"));
        QCOMPARE(sqlValue(admin.db(),
                          QStringLiteral("SELECT COUNT(*) FROM pg_database"
                                         " WHERE datname = :p1"),
                          {{"p1", serverDatabaseName(baseDatabaseName()) + u"_old"_s}})
                     .toInt(),
                 0);
    }

    // Two restores at once: the later one is told so in Persian and changes nothing.
    void secondRestoreIsTold()
    {
        if (!m_db->isPostgres())
            QSKIP("an embedded restore waits for the name's lock file");
        const QString backup = QDir(m_db->folder()).filePath(QStringLiteral("second.bak"));
        SP_Auto_Backup(m_db->db(), backup);
        saveMarks(m_db->db(), QStringLiteral("kept"), 2);
        ScratchConnection first(m_db->server(), QStringLiteral("postgres"));
        QVERIFY2(first.error().isEmpty(), qPrintable(first.error()));
        QVERIFY(lockServerDatabaseName(first.db(), baseDatabaseName(), false));
        try {
            restoreDatabase(m_db->db().connectionName(), m_db->server(), baseDatabaseName(),
                            backup);
            QFAIL("two restores ran at once");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("در حال بازيابي يا ساختن است")),
                     qPrintable(e.message()));
        }
        QCOMPARE(countWhere(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM BLog"
                                                       " WHERE FormName = 'kept'")),
                 2);
    }

    // A new year killed at any step leaves no database of its name, or a whole one
    // (cleared and listing its year); the next attempt makes the year.
    void killedNewYear()
    {
        m_db->writeServerNameFile();
        saveMarks(m_db->db(), QStringLiteral("last year"), 5);
        const QString folder = m_db->folder();
        QElapsedTimer timer;
        timer.start();
        bool ok = false;
        QString output = runStation(folder, {QStringLiteral("newyear"), u"1410"_s}, &ok);
        QVERIFY2(ok, qPrintable(output));
        const int whole = int(timer.elapsed());
        const int rounds = 6;
        int leftWhole = 0;
        for (int round = 1; round <= rounds; ++round) {
            const int year = 1410 + round;
            const QString name = yearDatabaseName(year);
            auto station =
                startStation(folder, {QStringLiteral("newyear"), QString::number(year)});
            killAfter(*station, whole * round / (rounds + 1));
            if (databaseExists(m_db->server(), name)) {
                ++leftWhole;
                ScopedDatabase left(m_db->server(), name);
                QVERIFY2(left.isOpen(), qPrintable(left.error()));
                QCOMPARE(countWhere(left.db(), u"SELECT COUNT(*) FROM BLog"_s), 0);
            }
            output = runStation(folder, {QStringLiteral("newyear"), QString::number(year)}, &ok);
            QVERIFY2(ok, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(output)));
            ScopedDatabase made(m_db->server(), name);
            QVERIFY2(made.isOpen(), qPrintable(made.error()));
            QCOMPARE(countWhere(made.db(), u"SELECT COUNT(*) FROM BLog"_s), 0);
            const QString listed = u"SELECT COUNT(*) FROM BYear WHERE Year01 = %1"_s.arg(year);
            QCOMPARE(countWhere(made.db(), listed), 1);
            QCOMPARE(countWhere(m_db->db(), listed), 1);
        }
        qInfo("new year of %d ms killed %d times: %d left a whole database, %d none", whole,
              rounds, leftWhole, rounds - leftWhole);
    }

    // A station that holds a number series: another station's save that cannot have
    // it in time is told so in Persian and its connection goes on; once the holder
    // goes silent, the server ends its session within seconds and saves go through.
    void heldNumberSeries()
    {
        if (!m_db->isPostgres())
            QSKIP("SQLite has no session to lose");
        const QString series = QStringLiteral("BLog/held");
        auto holder = startStation(m_db->folder(), {QStringLiteral("hold"), series});
        auto end = qScopeGuard([&holder] {
            holder->kill();
            holder->waitForFinished(10'000);
        });
        QVERIFY(holder->waitForReadyRead(10'000));
        QVERIFY2(holder->readAllStandardOutput().startsWith("holding"), "the holder failed");
        const QSqlDatabase db = m_db->db();
        const NumberSeries held(QStringLiteral("BLog"), QStringLiteral("LogID"), {}, series);
        const auto save = [&db, &held](LockAt lockAt = LockAt::FirstNumber) {
            saveUnderFreshNumber(
                db, {held},
                [&db](Numbers &numbers) {
                    numbers.lock();
                    sqlExec(db, QStringLiteral("INSERT INTO BLog (FormName) VALUES (:p1)"),
                            {{"p1", QStringLiteral("numbered")}});
                },
                lockAt);
        };
        const QString saved = QStringLiteral("SELECT COUNT(*) FROM BLog WHERE FormName = "
                                             "'numbered'");
        setStatementTimeout(db, 1000);
        // Whether the lock is asked for on its own or in the BEGIN's round trip.
        for (const LockAt lockAt : {LockAt::FirstNumber, LockAt::Begin}) {
            try {
                save(lockAt);
                QFAIL("saved while another station held the series");
            } catch (const DbError &e) {
                QVERIFY2(e.isTimeout(), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("در زمان مقرر پاسخ نداد")),
                         qPrintable(e.message()));
            }
            QVERIFY(!Transaction::isOpen(db));
        }
        QCOMPARE(countWhere(db, saved), 0);

        QCOMPARE(::kill(pid_t(holder->processId()), SIGSTOP), 0);
        setStatementTimeout(db, StatementTimeoutMs);
        QElapsedTimer timer;
        timer.start();
        save();
        const qint64 waited = timer.elapsed();
        QCOMPARE(countWhere(db, saved), 1);
        QVERIFY2(waited < IdleInTransactionTimeoutMs + 1'000, qPrintable(QString::number(waited)));
        qInfo("a silent station held the series another %lld ms", waited);
    }

    // A server process that stops answering: the client's own deadline ends the save
    // with the Persian timeout message, and the next save reconnects.
    void frozenServerProcessIsLeft()
    {
        if (!m_db->isPostgres())
            QSKIP("an embedded database has no server process");
        const QSqlDatabase db = m_db->db();
        setStatementTimeout(db, 1000);
        const pid_t pid = pid_t(sqlValue(db, u"SELECT pg_backend_pid()"_s).toLongLong());
        if (::kill(pid, SIGSTOP) != 0)
            QSKIP("the server's processes cannot be stopped from here");
        auto thaw = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
        QElapsedTimer timer;
        timer.start();
        try {
            saveMarks(db, QStringLiteral("frozen"), 1);
            QFAIL("saved on a frozen server process");
        } catch (const DbError &e) {
            QVERIFY2(e.isTimeout(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("در زمان مقرر پاسخ نداد")),
                     qPrintable(e.message()));
        }
        const qint64 waited = timer.elapsed();
        QVERIFY2(waited < 1000 + ClientDeadlineMarginMs + 3'000,
                 qPrintable(QString::number(waited)));
        thaw.dismiss();
        ::kill(pid, SIGCONT);
        saveMarks(db, QStringLiteral("after"), 1);
        QCOMPARE(countWhere(db, u"SELECT COUNT(*) FROM BLog WHERE FormName = 'after'"_s), 1);
        QCOMPARE(countWhere(db, u"SELECT COUNT(*) FROM BLog WHERE FormName = 'frozen'"_s), 0);
        qInfo("a frozen server process was left after %lld ms", waited);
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
