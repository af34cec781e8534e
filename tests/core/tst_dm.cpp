/*
 * Runs the Tfr_dm singleton against a real database and checks what it leaves there: audit and
 * error rows, settings, and the database it picks when connecting. Before a test the clock is
 * fixed and the fixture prepared; the test then calls the singleton and reads the tables back with
 * plain SQL, while messages to the user land in a scripted desktop's list. The singleton outlives
 * each test, so the startup and switching tests set up the state they depend on themselves. One
 * test also runs this same program again as a child process to see it fail.
 */
#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "database_test.h"
#include "scripted_desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Written into Tanz02 of one database only, so reading it back tells which database the connection
// is really on, whatever DatabaseName says.
const QString kYearMark = QStringLiteral("year database");

// The file is opened without text mode, so "\r\n" and "\n" reach the disk exactly as the test rows
// give them. The return type is void because QVERIFY leaves the function with a bare return.
void writeLines(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Makes `year` the only default year of the open database.
void setDefaultYear(const QSqlDatabase &db, int year)
{
    sqlExec(db, QStringLiteral("UPDATE BYear SET Year03 = 0"));
    // Year 0 stops here, with every default flag cleared and no row chosen.
    if (year == 0)
        return;
    // Deleting before inserting gives one row for the year whether or not it was already there.
    // For 1393 the result is a single 1393 row with Year03 = 1 and 0 in all the others.
    sqlExec(db, QStringLiteral("DELETE FROM BYear WHERE Year01 = :p1"), {{"p1", year}});
    sqlExec(db, QStringLiteral("INSERT INTO BYear (Year01, Year02, Year03) VALUES (:p1, '', 1)"),
            {{"p1", year}});
}

// Works on the program's current connection, so it marks whichever database Tfr_dm is connected to
// at that moment.
void markSettings()
{
    sqlExec(QStringLiteral("UPDATE BTanzimat SET Tanz02 = :p1"), {{"p1", kYearMark}});
}

} // namespace

class tst_dm : public DatabaseTest {
    Q_OBJECT

private slots:
    void init()
    {
        // The clock goes in before the base init, so that anything done there already sees the
        // fixed time. Hour 9, minute 5 and second 7 are single digits on purpose: they show
        // whether the stored time is padded.
        Clock::install(
            std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7))));
        DatabaseTest::init();
    }
    void cleanup()
    {
        DatabaseTest::cleanup();
        // The fixture is torn down first, still under the fixed clock, which is then withdrawn so
        // that it does not reach past the test.
        Clock::install(nullptr);
    }

    // The screen name lands in inus05 and the action in inus07, with 0 between them. The second
    // next() must fail, which proves a single row, and the empty message list shows that auditing
    // is silent.
    void inOutUserWritesOneRow()
    {
        Tfr_dm::instance().InOutUser(3, QStringLiteral("تعريف سال مالي/1393"),
                                     QStringLiteral("ثبت"));
        QSqlQuery q = sqlExec(QStringLiteral("SELECT inus02, inus03, inus04, inus05, inus06,"
                                             " inus07 FROM BInOutUser"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toString(), JalaliToday());
        QCOMPARE(q.value(2).toString(), QStringLiteral("09:05:07"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("تعريف سال مالي/1393"));
        QCOMPARE(q.value(4).toInt(), 0);
        QCOMPARE(q.value(5).toString(), QStringLiteral("ثبت"));
        QVERIFY(!q.next());
        QVERIFY(m_desktop->shown.isEmpty());
    }

    // The exact error goes to the table, while the user gets a general sentence instead of "disk
    // full".
    void logWritesRowAndTellsTheUser()
    {
        Tfr_dm::instance().Log(QStringLiteral("fr_Customer_Group"), QStringLiteral("disk full"));
        QSqlQuery q =
            sqlExec(QStringLiteral("SELECT RegisterDate, FormName, Description FROM BLog"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), JalaliToday());
        QCOMPARE(q.value(1).toString(), QStringLiteral("fr_Customer_Group"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("disk full"));
        QVERIFY(!q.next());
        const QList<ScriptedDesktop::Shown> expected{
            {QStringLiteral("message"), QStringLiteral("پيام"),
             QStringLiteral("در برنامه خطايي رخ داده است")}};
        QCOMPARE(m_desktop->shown, expected);
    }

    // The two writers differ when they cannot write: a lost audit row is dropped silently, a lost
    // error row is shown to the user. Neither may throw or leave a transaction open.
    void writersReturnQuietlyWhenTheirTableIsGone()
    {
        sqlExec(QStringLiteral("DROP TABLE BInOutUser"));
        sqlExec(QStringLiteral("DROP TABLE BLog"));
        Tfr_dm::instance().InOutUser(1, QStringLiteral("x"), QStringLiteral("y"));
        QVERIFY(m_desktop->shown.isEmpty());
        // An error whose row cannot be written is not lost with it: the user is
        // shown its own words.
        Tfr_dm::instance().Log(QStringLiteral("fr_x"), QStringLiteral("y"));
        const QList<ScriptedDesktop::Shown> expected{
            {QStringLiteral("message"), QStringLiteral("پيام"), QStringLiteral("y")}};
        QCOMPARE(m_desktop->shown, expected);
        QVERIFY(!Transaction::isOpen(m_db->db()));
        // The connection is still usable afterwards.
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BUsers")).toInt(), 1);
    }

    // The audit and the error log called inside an open transaction: a programming
    // error. The row is not written, so nothing of the caller's transaction is ever
    // committed from there, and the test that does it fails (run here in a child
    // process, which must report exactly that failure).
    void writersInsideATransactionFailTheTest_data()
    {
        QTest::addColumn<bool>("audit");
        QTest::newRow("audit") << true;
        QTest::newRow("log") << false;
    }
    void writersInsideATransactionFailTheTest()
    {
        QFETCH(bool, audit);
        // `t` is never committed, so its destructor undoes the insert. Had the writer committed on
        // the same connection, the 'half-saved' row would survive and the BDefinePath count below
        // would be 1.
        const auto misuse = [&] {
            Transaction t(m_db->db());
            sqlExec(QStringLiteral("INSERT INTO BDefinePath (DPath02) VALUES ('half-saved')"));
            if (audit)
                Tfr_dm::instance().InOutUser(1, QStringLiteral("x"), QStringLiteral("ثبت"));
            else
                Tfr_dm::instance().Log(QStringLiteral("fr_x"), QStringLiteral("y"));
        }; // rolled back
        // In the child no handler is installed here, so the report reaches the test framework and
        // fails the test. Returning now also keeps the child from starting a child of its own.
        if (qEnvironmentVariableIsSet("NARVEK_MISUSE_CHILD")) {
            misuse();
            return;
        }

        // Static because a message handler is a plain function pointer, so the lambda cannot
        // capture. It outlives the first data row and is therefore cleared for the next.
        static QStringList reported;
        reported.clear();
        // While this handler is in place the report is collected instead of failing the parent's
        // run. Other messages are swallowed too, so the previous handler returns straight after
        // misuse().
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (type == QtCriticalMsg &&
                    QByteArray(context.category) == lcProgrammingError().categoryName())
                    reported << message;
            });
        misuse();
        qInstallMessageHandler(previous);
        QCOMPARE(reported.size(), 1);
        // The report has to name the writer that was called, so a mix-up between the two would
        // show.
        QVERIFY(reported.first().contains(audit ? u"InOutUser" : u"Log"));
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BDefinePath")).toInt(), 0);
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BInOutUser")).toInt(), 0);
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BLog")).toInt(), 0);
        QVERIFY(m_desktop->shown.isEmpty());

        // The child makes its own fresh database.
        m_db.reset();
        // From here on m_db is empty and must not be used; the remaining checks read only the
        // child's result.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NARVEK_MISUSE_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // Merged so that the output holds the report whether it went to stdout or stderr.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The "function:tag" argument limits the child to the current row, for example
        // "writersInsideATransactionFailTheTest:audit".
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("writersInsideATransactionFailTheTest:") +
                     QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // A Qt test program exits with its number of failed tests, so 1 means this row failed and
        // nothing else did.
        QVERIFY2(child.exitCode() == 1, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("FAIL!  : tst_dm::writersInsideATransaction")),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("called inside an open transaction")),
                 qPrintable(output));
    }

    void settingsRow()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        QCOMPARE(dm.setting(QStringLiteral("Tanz61")).toBool(), false);
        dm.setSetting(QStringLiteral("Tanz61"), true);
        // Written as "Tanz61" and read as "tanz61": column names are matched without regard to
        // case.
        QCOMPARE(dm.setting(QStringLiteral("tanz61")).toBool(), true);
        dm.setSetting(QStringLiteral("Tanz20"), QStringLiteral("$00985629"));
        // The stored hex runs blue, green, red from the left: in $00985629, 98 is blue, 56 green
        // and 29 red, which gives QColor(0x29, 0x56, 0x98).
        QCOMPARE(dm.titleColor(), QColor(0x29, 0x56, 0x98));
        // An unknown column reads as null but throws on writing, so a mistyped name in a
        // setSetting call cannot pass unnoticed.
        QVERIFY(dm.setting(QStringLiteral("Tanz99")).isNull());
        QVERIFY_THROWS_EXCEPTION(DbError, dm.setSetting(QStringLiteral("Tanz99"), 1));
        // A name that carries a second statement must be refused as a whole; the user count
        // afterwards shows that the DELETE did not run.
        QVERIFY_THROWS_EXCEPTION(
            DbError, dm.setSetting(QStringLiteral("Tanz02 = 'x'; DELETE FROM BUsers; --"), 1));
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BUsers")).toInt(), 1);
    }

    // Reading with [] treats a code outside the range as having no rights, so 179 is simply
    // denied, while at() throws for it. Granting one right leaves the others of that code off, and
    // clear() withdraws them all.
    void rightsOutsideTheCodesAreWithheld()
    {
        UserRights rights;
        rights.at(177).access = true;
        rights.at(100).remove = true;
        QVERIFY(rights[177].access);
        QVERIFY(!rights[177].insert);
        QVERIFY(rights[100].remove);
        QVERIFY(!rights[99].remove && !rights[179].access);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rights.at(179));
        rights.clear();
        QVERIFY(!rights[177].access);
    }

    // Without a file all three values are ".", but a file with too few lines gives empty strings
    // for the missing ones. The line break is removed with its '\r', other blanks stay ("s3cret "
    // keeps its space), and lines after the third are ignored.
    void serverNameFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // "-" for no file
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        const QString dot = QStringLiteral(".");
        QTest::newRow("absent") << QByteArray("-") << dot << dot << dot;
        QTest::newRow("one line") << QByteArray("db.local\n") << QStringLiteral("db.local")
                                  << QString() << QString();
        QTest::newRow("one line, no break")
            << QByteArray("db.local") << QStringLiteral("db.local") << QString() << QString();
        QTest::newRow("three lines") << QByteArray("10.0.0.5:5433\r\nnarvek\r\ns3cret \r\n")
                                     << QStringLiteral("10.0.0.5:5433") << QStringLiteral("narvek")
                                     << QStringLiteral("s3cret ");
        QTest::newRow("more lines") << QByteArray(".\nsa\npw\nignored\n") << dot
                                    << QStringLiteral("sa") << QStringLiteral("pw");
    }
    void serverNameFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, server);
        QFETCH(QString, login);
        QFETCH(QString, password);
        // The name is looked up in the working folder, the login and password in the program's.
        // Making them the same folder lets one file serve all three.
        QDir::setCurrent(m_db->folder());
        if (content != "-")
            writeLines(QDir(m_db->folder()).filePath(QStringLiteral("ServerName.txt")), content);
        QCOMPARE(ReadServerName(), server);
        QCOMPARE(ReadServerLogin(), login);
        QCOMPARE(ReadServerPassword(), password);
    }

    // Two files with different content show which folder each value comes from: the name from the
    // working folder, the login and password from the program folder.
    void serverLineComesFromTheWorkingFolder()
    {
        QTemporaryDir working;
        writeLines(QDir(working.path()).filePath(QStringLiteral("ServerName.txt")),
                   "working-host\nworking-login\nworking-password\n");
        writeLines(QDir(m_db->folder()).filePath(QStringLiteral("ServerName.txt")),
                   "program-host\nprogram-login\nprogram-password\n");
        QDir::setCurrent(working.path());
        QCOMPARE(ReadServerName(), QStringLiteral("working-host"));
        QCOMPARE(ReadServerLogin(), QStringLiteral("program-login"));
        QCOMPARE(ReadServerPassword(), QStringLiteral("program-password"));
        // Leaves the temporary folder before `working` goes out of scope and deletes it.
        QDir::setCurrent(m_db->folder());
    }

    // A year database is chosen only when the default year names it and it exists. "1393 without"
    // has the year but no database, "no default" has the database but no year, and both fall back
    // to NarvekRDB.
    void startupChoosesTheYearDatabase_data()
    {
        QTest::addColumn<int>("defaultYear"); // 0: no default row
        QTest::addColumn<bool>("yearDatabase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1390") << 1390 << false << QStringLiteral("NarvekRDB");
        QTest::newRow("1391") << 1391 << false << QStringLiteral("NarvekRDB");
        QTest::newRow("1393 with its database") << 1393 << true << QStringLiteral("NarvekRDB1393");
        QTest::newRow("1393 without") << 1393 << false << QStringLiteral("NarvekRDB");
        QTest::newRow("no default") << 0 << true << QStringLiteral("NarvekRDB");
    }
    void startupChoosesTheYearDatabase()
    {
        QFETCH(int, defaultYear);
        QFETCH(bool, yearDatabase);
        QFETCH(QString, expected);
        setDefaultYear(m_db->db(), defaultYear);
        if (yearDatabase) {
            // These database functions return the error text, so an empty string means success.
            QCOMPARE(m_db->createDatabase(yearDatabaseName(1393)), QString());
            const QString name = QStringLiteral("narvek_mark");
            // Opened under a connection name of its own, which leaves the program's connection
            // alone while the year database is marked.
            QCOMPARE(
                openDatabase(name, m_db->server(), yearDatabaseName(1393), OpenMode::ExistingOnly),
                QString());
            sqlExec(QSqlDatabase::database(name, false),
                    QStringLiteral("UPDATE BTanzimat SET Tanz02 = :p1"), {{"p1", kYearMark}});
            // removeDatabase needs the connection to be out of use. The handle is fetched anew in
            // each statement instead of being kept in a variable, so none is left when the name is
            // removed.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        m_db->writeServerNameFile();
        Tfr_dm &dm = Tfr_dm::instance();
        // The singleton still holds the name from earlier tests; clearing it makes startup work
        // the choice out again.
        dm.DatabaseName.clear();
        const QString error = dm.ConnectAtStartup();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(dm.DatabaseName, expected);
        QCOMPARE(dm.ServerName, m_db->server().server);
        QVERIFY(dm.connection().isOpen());
        // Both sides are booleans: the mark must be found exactly when a year database was
        // expected. This checks the open connection, not just the name.
        QCOMPARE(dm.setting(QStringLiteral("Tanz02")).toString() == kYearMark,
                 expected != baseDatabaseName());
    }

    void changingTheYearDatabase()
    {
        QCOMPARE(m_db->createDatabase(yearDatabaseName(1393)), QString());
        m_db->writeServerNameFile();
        Tfr_dm &dm = Tfr_dm::instance();
        dm.DatabaseName = baseDatabaseName();
        QCOMPARE(dm.ConnectToDatabase(yearDatabaseName(1393)), QString());
        QCOMPARE(dm.DatabaseName, yearDatabaseName(1393));
        // Marked after the successful switch, so finding the mark again after the failed one
        // proves the connection is still on 1393.
        markSettings();
        // A year without a database leaves the program where it was.
        QVERIFY(!dm.ConnectToDatabase(yearDatabaseName(1399)).isEmpty());
        QCOMPARE(dm.DatabaseName, yearDatabaseName(1393));
        QVERIFY(dm.connection().isOpen());
        QCOMPARE(dm.setting(QStringLiteral("Tanz02")).toString(), kYearMark);
        // A failed switch must not create the database it was asked for.
        QVERIFY(!databaseExists(m_db->server(), yearDatabaseName(1399)));
    }

    void startupCreatesAMissingDatabase()
    {
        // Closed first, because PostgreSQL refuses to drop a database that still has connections.
        m_db->db().close();
        QCOMPARE(dropDatabase(m_db->server(), baseDatabaseName()), QString());
        QVERIFY(!databaseExists(m_db->server(), baseDatabaseName()));
        m_db->writeServerNameFile();
        Tfr_dm &dm = Tfr_dm::instance();
        const QString error = dm.ConnectAtStartup();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(dm.DatabaseName, baseDatabaseName());
        QCOMPARE(dm.setting(QStringLiteral("Tanz61")).toBool(), false);
        // The new database must come with its starting rows, not just empty tables.
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BMenu")).toInt(), 79);
    }

    void startupReportsAServerThatDoesNotAnswer()
    {
        // Nothing listens on port 1 of this machine.
        m_db->writeServerNameFile(
            {QStringLiteral("127.0.0.1:1"), QStringLiteral("narvek"), QStringLiteral("pw")});
        const QDir data(m_db->folder() + QStringLiteral("/data"));
        // Files may already be there, so the listing is compared before and after: a failed
        // connection to a server must not leave a new local database file behind.
        const QStringList before = data.entryList({QStringLiteral("*.db")});
        const QString error = Tfr_dm::instance().ConnectAtStartup();
        QVERIFY(!error.isEmpty());
        QVERIFY(!Tfr_dm::instance().connection().isOpen());
        QCOMPARE(data.entryList({QStringLiteral("*.db")}), before);
    }

    void startupReportsAWrongPassword()
    {
        if (!m_db->isPostgres())
            QSKIP("the embedded backend has no login");
        m_db->db().close();
        // With the database gone, startup has a reason to create it. The last check shows that a
        // refused login does not get that far.
        QCOMPARE(dropDatabase(m_db->server(), baseDatabaseName()), QString());
        m_db->writeServerNameFile({m_db->server().server, m_db->server().login,
                                   m_db->server().password + QStringLiteral("x")});
        const QString error = Tfr_dm::instance().ConnectAtStartup();
        // The reason for the refusal has to reach the caller in the returned text, not just the
        // fact that connecting failed.
        QVERIFY(error.contains(QStringLiteral("password")));
        QVERIFY(!Tfr_dm::instance().connection().isOpen());
        QVERIFY(!databaseExists(m_db->server(), baseDatabaseName()));
    }
};

// No GUI application is created, so these tests need no display; messages go to the scripted
// desktop instead of real dialogs.
QTEST_GUILESS_MAIN(tst_dm)
#include "tst_dm.moc"
