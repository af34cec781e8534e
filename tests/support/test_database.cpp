/*
 * Prepares the database a test runs on and opens it as the data module's connection, with a
 * temporary folder as the program folder. The environment chooses PostgreSQL; otherwise the server
 * address stays empty. On PostgreSQL an existing base database is emptied and refilled, and a name
 * prefix keeps test programs apart. Failures the constructor detects go to m_error, so a test
 * checks it before using the database. The program folder, the message handler and the data module
 * belong to the whole process, so two fixtures cannot live side by side.
 */
#include "test_database.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/dm.h"
#include "core/paths.h"
#include "core/register.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

#include <cstring>

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

QtMessageHandler previousHandler = nullptr;

void failOnProgrammingError(QtMsgType type, const QMessageLogContext &context,
                            const QString &message)
{
    // Passed on first, so the message is still reported as it was before this handler.
    if (previousHandler)
        previousHandler(type, context, message);
    if (type == QtCriticalMsg && context.category &&
        std::strcmp(context.category, lcProgrammingError().categoryName()) == 0)
        QTest::qFail(qPrintable(message), context.file ? context.file : "", context.line);
}

} // namespace

void TestDatabase::failTestsOnProgrammingErrors()
{
    // A second installation would return this same handler as the previous one, and it would then
    // call itself without end.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previousHandler = qInstallMessageHandler(failOnProgrammingError);
}

bool TestDatabase::wantsPostgres()
{
    return env("NARVEK_TEST_BACKEND") == QLatin1String("pg");
}

QProcessEnvironment TestDatabase::stationEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The started station reads this in useTestsDatabases() and so works on the databases of the
    // test that started it.
    environment.insert(QStringLiteral("NARVEK_TEST_DATABASE_PREFIX"), serverDatabasePrefix());
    return environment;
}

void TestDatabase::useTestsDatabases()
{
    setServerDatabasePrefix(env("NARVEK_TEST_DATABASE_PREFIX"));
}

ServerAddress TestDatabase::serverFromEnvironment()
{
    ServerAddress server;
    if (!wantsPostgres())
        return server;
    server.server = env("NARVEK_PG_HOST");
    if (!env("NARVEK_PG_PORT").isEmpty())
        server.server += u':' + env("NARVEK_PG_PORT");
    server.login = env("NARVEK_PG_USER");
    server.password = env("NARVEK_PG_PASSWORD");
    return server;
}

TestDatabase::TestDatabase() : m_previousWorkingFolder(QDir::currentPath())
{
    failTestsOnProgrammingErrors();
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // Every database holds the core's tables, which the data module reads; a test
    // registers the other folders it uses itself.
    registerCore();
    SetProgramFolder(m_folder.path());
    Tfr_dm &dm = Tfr_dm::instance();
    dm.DatabaseName = baseDatabaseName();
    if (wantsPostgres()) {
        if (env("NARVEK_PG_HOST").isEmpty()) {
            m_error = QStringLiteral("NARVEK_PG_HOST is not set");
            return;
        }
        m_server = serverFromEnvironment();
        // Test programs share the server: each keeps to databases of its own (a
        // station the test starts keeps to its test's, see stationEnvironment).
        const QString inherited = env("NARVEK_TEST_DATABASE_PREFIX");
        // Process 4711 gets the prefix t4711_, unless a parent test handed its own down.
        setServerDatabasePrefix(
            inherited.isEmpty() ? QStringLiteral("t%1_").arg(QCoreApplication::applicationPid())
                                : inherited);
        const bool reset = resetServerDatabase();
        // A false `reset` with no error means that the base database does not exist yet, and the
        // open below creates it.
        if (!m_error.isEmpty())
            return;
        dm.ServerName = m_server.server;
        m_error = openDatabase(Tfr_dm::connectionName(), m_server, baseDatabaseName(),
                               reset ? OpenMode::ExistingOnly : OpenMode::CreateIfMissing);
        return;
    }
    dm.ServerName = m_server.server;
    m_error = openDatabase(Tfr_dm::connectionName(), m_server, baseDatabaseName(),
                           OpenMode::CreateIfMissing);
}

TestDatabase::~TestDatabase()
{
    // Members such as m_folder are destroyed after this body, so the session is closed and the
    // working folder left while the folder still exists.
    closeSession(Tfr_dm::instance().connection());
    // On PostgreSQL the next fixture clears what this one left; the test server
    // itself is thrown away after the run.
    QDir::setCurrent(m_previousWorkingFolder);
    SetProgramFolder(QString());
}

QSqlDatabase TestDatabase::db() const
{
    return Tfr_dm::instance().connection();
}

QString TestDatabase::createDatabase(const QString &name)
{
    // The leading :: reaches the free function, which the member of the same name hides.
    return ::createDatabase(m_server, name);
}

void TestDatabase::writeServerNameFile(const QStringList &lines)
{
    // With no lines given, the file names this test's own server, login and password, one to a
    // line.
    const QStringList content =
        lines.isEmpty() ? QStringList{m_server.server, m_server.login, m_server.password} : lines;
    QFile file(QDir(m_folder.path()).filePath(QStringLiteral("ServerName.txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content.join(u'\n').toLocal8Bit() + '\n');
    // Stays the working folder until the destructor puts the previous one back.
    QDir::setCurrent(m_folder.path());
}

bool TestDatabase::resetServerDatabase()
{
    QString error;
    const QStringList names = databaseNames(m_server, &error);
    if (!error.isEmpty()) {
        m_error = error;
        return false;
    }
    // The year databases a test made go; the base database is emptied and filled
    // again, which is much quicker than making it anew.
    for (const QString &name : names)
        if (name != baseDatabaseName())
            dropDatabase(m_server, name);
    // Leaves m_error empty, which tells the constructor to create the database rather than give
    // up.
    if (!names.contains(baseDatabaseName()))
        return false;
    ScratchConnection base(m_server, serverDatabaseName(baseDatabaseName()));
    if (!base.error().isEmpty()) {
        m_error = base.error();
        return false;
    }
    try {
        // CASCADE takes every table in the schema along; the schema must exist again before
        // createSchema() fills it.
        sqlExec(base.db(), QStringLiteral("DROP SCHEMA public CASCADE"));
        sqlExec(base.db(), QStringLiteral("CREATE SCHEMA public"));
        createSchema(base.db());
    } catch (const DbError &e) {
        m_error = e.message();
        return false;
    }
    return true;
}

QString dumpTables(const QStringList &tables)
{
    QString out;
    for (const QString &table : tables) {
        // Sorted by the first column, so dumps can be compared; rows equal in it may come in
        // either order. The table name is put into the text because a name cannot be bound as a
        // value.
        QSqlQuery q = sqlExec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        while (q.next()) {
            // A row of 7 and NULL gives "7||", the same as 7 and an empty text.
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + u'|';
            out += u'\n';
        }
    }
    return out;
}
