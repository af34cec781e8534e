#pragma once

#include "core/db/connection.h"

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh, complete NarvekRDB opened as Tfr_dm's connection, on the backend that
// the environment names (NARVEK_TEST_BACKEND = sqlite, the default, or pg).
//
// SQLite: the database lives in data/ of a temporary folder that is set as the
// program's folder for the test's lifetime. PostgreSQL: the server given by
// NARVEK_PG_HOST, NARVEK_PG_PORT, NARVEK_PG_USER and NARVEK_PG_PASSWORD, under
// database names of this test program's own (setServerDatabasePrefix), so pg runs go
// side by side; every year database is dropped and NarvekRDB is made new again.
//
// The tables are those registered: the core's always (registerCore()); a test
// calls the register function of every other folder it uses (sales/register.h, ...)
// before its first fixture, e.g. in initTestCase().
//
// Make one per test function, in init(), and drop it in cleanup():
//
//     void init()
//     {
//         ScriptedDesktop::install();
//         m_db = std::make_unique<TestDatabase>();
//         QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
//     }
//     void cleanup() { m_db.reset(); }
//
// Then write through sqlExec(...) or Tfr_dm::instance().connection(). The
// destructor closes the connection; the SQLite files go with the temporary folder.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    bool isPostgres() const { return !m_server.isEmbedded(); }

    QSqlDatabase db() const;
    // The address the fixture used ("." for SQLite).
    ServerAddress server() const { return m_server; }
    // The program's folder the test runs with (the temporary folder).
    QString folder() const { return m_folder.path(); }

    // Creates another complete database (a fiscal year's, "NarvekRDB1393") beside
    // the open one; removed with the fixture. Returns the error text or empty.
    QString createDatabase(const QString &name);
    // Writes ServerName.txt with the given lines into the program's folder (which is
    // also made the working folder), so the start-up reads this server. With no
    // lines given, the fixture's own server, login and password.
    void writeServerNameFile(const QStringList &lines = {});

    // The backend the environment asks for.
    static bool wantsPostgres();
    // The server the environment names: "." for SQLite, else the PostgreSQL test
    // server (an empty server text when its variables are missing).
    static ServerAddress serverFromEnvironment();
    // The environment of a station process the test starts, so that the station
    // works on the test's own databases; the station calls useTestsDatabases().
    static QProcessEnvironment stationEnvironment();
    static void useTestsDatabases();

    // From the first fixture on, a programming error that the program reports
    // (lcProgrammingError, core/dm.h) fails the test function that caused it, after
    // QtTest has printed it. Install it after QtTest's own handler, as the fixture does.
    static void failTestsOnProgrammingErrors();

private:
    // Drops the year databases and empties NarvekRDB back to a new database's
    // content; true when NarvekRDB is there, complete.
    bool resetServerDatabase();

    QTemporaryDir m_folder;
    QString m_previousWorkingFolder;
    ServerAddress m_server;
    QString m_error;
};

// The rows of the tables, in the order of their first column, as text: what a test
// compares to see that a step changed nothing.
QString dumpTables(const QStringList &tables);
