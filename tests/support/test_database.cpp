#include "test_database.h"

#include "core/db/query.h"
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
        dropAll();
    }
    dm.ServerName = m_server.server;
    m_error = openDatabase(Tfr_dm::connectionName(), m_server, baseDatabaseName(),
                           OpenMode::CreateIfMissing);
}

TestDatabase::~TestDatabase()
{
    Tfr_dm::instance().connection().close();
    if (isPostgres())
        dropAll();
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

void TestDatabase::dropAll()
{
    // Every database of this program on the test server, whatever a test left.
    QStringList names;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                       QStringLiteral("narvek_test_admin"));
        const QString host = m_server.server.section(u':', 0, 0);
        admin.setHostName(host);
        if (const int port = m_server.server.section(u':', 1, 1).toInt(); port > 0)
            admin.setPort(port);
        admin.setUserName(m_server.login);
        admin.setPassword(m_server.password);
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery q(admin);
            q.exec(
                QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'narvekrdb%'"));
            while (q.next())
                names.append(q.value(0).toString());
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("narvek_test_admin"));
    for (const QString &lower : names) {
        const QString name = QStringLiteral("NarvekRDB") + lower.mid(9);
        dropDatabase(m_server, name);
    }
}
