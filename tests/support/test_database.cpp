#include "test_database.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/dm.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

} // namespace

bool TestDatabase::wantsPostgres()
{
    return env("NARVEK_TEST_BACKEND") == QLatin1String("pg");
}

TestDatabase::TestDatabase() : m_previousWorkingFolder(QDir::currentPath())
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    SetProgramFolder(m_folder.path());
    Tfr_dm &dm = Tfr_dm::instance();
    dm.DatabaseName = baseDatabaseName();
    if (wantsPostgres()) {
        if (env("NARVEK_PG_HOST").isEmpty()) {
            m_error = QStringLiteral("NARVEK_PG_HOST is not set");
            return;
        }
        m_server.server = env("NARVEK_PG_HOST");
        if (!env("NARVEK_PG_PORT").isEmpty())
            m_server.server += u':' + env("NARVEK_PG_PORT");
        m_server.login = env("NARVEK_PG_USER");
        m_server.password = env("NARVEK_PG_PASSWORD");
        const bool reset = resetServerDatabase();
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
    Tfr_dm::instance().connection().close();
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
    return ::createDatabase(m_server, name);
}

void TestDatabase::writeServerNameFile(const QStringList &lines)
{
    const QStringList content =
        lines.isEmpty() ? QStringList{m_server.server, m_server.login, m_server.password} : lines;
    QFile file(QDir(m_folder.path()).filePath(QStringLiteral("ServerName.txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content.join(u'\n').toLocal8Bit() + '\n');
    QDir::setCurrent(m_folder.path());
}

QSqlDatabase TestDatabase::serverConnection(const QString &connection,
                                            const QString &database) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(m_server.server.section(u':', 0, 0));
    if (const int port = m_server.server.section(u':', 1, 1).toInt(); port > 0)
        db.setPort(port);
    db.setUserName(m_server.login);
    db.setPassword(m_server.password);
    db.setDatabaseName(database);
    return db;
}

bool TestDatabase::resetServerDatabase()
{
    const QString adminName = QStringLiteral("narvek_test_admin");
    QStringList names;
    bool baseExists = false;
    {
        QSqlDatabase admin = serverConnection(adminName, QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery q(admin);
            q.exec(
                QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'narvekrdb%'"));
            while (q.next())
                names.append(q.value(0).toString());
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(adminName);
    // The year databases a test made go; the base database is emptied and filled
    // again, which is much quicker than making it anew.
    for (const QString &lower : names) {
        if (lower == serverDatabaseName(baseDatabaseName())) {
            baseExists = true;
            continue;
        }
        dropDatabase(m_server, QStringLiteral("NarvekRDB") + lower.mid(9));
    }
    if (!baseExists)
        return false;
    const QString resetName = QStringLiteral("narvek_test_reset");
    bool ok = false;
    {
        QSqlDatabase db = serverConnection(resetName, serverDatabaseName(baseDatabaseName()));
        if (db.open()) {
            try {
                sqlExec(db, QStringLiteral("DROP SCHEMA public CASCADE"));
                sqlExec(db, QStringLiteral("CREATE SCHEMA public"));
                createSchema(db);
                ok = true;
            } catch (const DbError &e) {
                m_error = e.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(resetName);
    return ok;
}
