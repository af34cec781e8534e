#include "core/db/connection.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

const char *const notFoundText = "بانک اطلاعاتي %1 وجود ندارد";
const char *const notOursText = "%1 بانک اطلاعاتي اين برنامه نيست";
const char *const badNameText = "نام بانک اطلاعاتي %1 معتبر نيست";

QString persian(const char *text, const QString &arg)
{
    return QString::fromUtf8(text).arg(arg);
}

// Lines 1 to n of a file; "." when it is absent, empty past its end.
QString readLine(const QString &path, int n)
{
    QFile file(path);
    if (!file.exists())
        return QStringLiteral(".");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString line;
    for (int i = 0; i < n; ++i) {
        if (file.atEnd())
            return QString();
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line = QString::fromLocal8Bit(bytes);
    }
    return line;
}

QString fileInWorkingFolder()
{
    return QDir::current().filePath(QStringLiteral("ServerName.txt"));
}

QString fileInProgramFolder()
{
    return ProgramPath(QStringLiteral("ServerName.txt"));
}

// The connection under `name`, closed, on the wanted driver.
QSqlDatabase prepareConnection(const QString &name, const QString &driver)
{
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase existing = QSqlDatabase::database(name, false);
            existing.close();
            if (existing.driverName() == driver)
                return existing;
        }
        QSqlDatabase::removeDatabase(name);
    }
    return QSqlDatabase::addDatabase(driver, name);
}

void configurePostgres(QSqlDatabase &db, const ServerAddress &server, const QString &database)
{
    QString host = server.server.trimmed();
    const qsizetype colon = host.lastIndexOf(u':');
    if (colon > 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            db.setPort(port);
            host.truncate(colon);
        }
    }
    db.setHostName(host);
    db.setUserName(server.login);
    db.setPassword(server.password);
    db.setDatabaseName(database);
    // A host that does not answer fails in seconds rather than hanging the start.
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
}

// A database of this program carries its settings and year tables.
bool isOurs(const QSqlDatabase &db)
{
    return tableExists(db, QStringLiteral("BTanzimat")) &&
           tableExists(db, QStringLiteral("BYear"));
}

void removeSqliteFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

QString openSqlite(const QString &connectionName, const QString &name, OpenMode mode)
{
    const QString path = embeddedDatabasePath(name);
    const QFileInfo info(path);
    // An empty file is what SQLite itself treats as a database not yet written.
    const bool exists = info.exists() && info.size() > 0;
    if (!exists && mode == OpenMode::ExistingOnly)
        return persian(notFoundText, QDir::toNativeSeparators(path));

    QSqlDatabase db = prepareConnection(connectionName, QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!exists) {
        QDir().mkpath(info.absolutePath());
        QFile::remove(path);
    }
    if (!db.open())
        return db.lastError().text().trimmed();
    if (exists) {
        // Checked before anything is set: a foreign file stays as it was.
        bool ours = false;
        try {
            ours = isOurs(db);
        } catch (const DbError &) {
            ours = false; // not a database at all
        }
        if (!ours) {
            db.close();
            return persian(notOursText, QDir::toNativeSeparators(path));
        }
    }
    try {
        sqlExec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        sqlExec(db, QStringLiteral("PRAGMA synchronous = FULL"));
        if (!exists)
            createSchema(db);
    } catch (const DbError &e) {
        db.close();
        if (!exists)
            removeSqliteFiles(path);
        return e.message();
    }
    return QString();
}

bool postgresHas(const QSqlDatabase &admin, const QString &name)
{
    return sqlValue(admin, QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :p1"),
                    {{"p1", serverDatabaseName(name)}})
               .toInt() > 0;
}

QString openPostgres(const QString &connectionName, const ServerAddress &server,
                     const QString &name, OpenMode mode)
{
    QSqlDatabase db = prepareConnection(connectionName, QStringLiteral("QPSQL"));
    configurePostgres(db, server, serverDatabaseName(name));
    if (db.open()) {
        try {
            if (isOurs(db))
                return QString();
        } catch (const DbError &e) {
            db.close();
            return e.message();
        }
        db.close();
        return persian(notOursText, name);
    }
    const QString openError = db.lastError().text().trimmed();
    if (mode == OpenMode::ExistingOnly)
        return openError;

    // Ask the server through its maintenance database whether the database is
    // missing or the server itself refused (host, login, password).
    {
        ScratchConnection admin(server, QStringLiteral("postgres"));
        if (!admin.error().isEmpty())
            return admin.error();
        try {
            if (postgresHas(admin.db(), name))
                return openError;
            sqlExec(admin.db(),
                    QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                        .arg(serverDatabaseName(name)));
        } catch (const DbError &e) {
            return e.message();
        }
    }
    QString error;
    if (!db.open()) {
        error = db.lastError().text().trimmed();
    } else {
        try {
            createSchema(db);
            return QString();
        } catch (const DbError &e) {
            error = e.message();
        }
        db.close();
    }
    // Nothing half-made stays on the server.
    dropDatabase(server, name);
    return error;
}

} // namespace

ScratchConnection::ScratchConnection(const ServerAddress &server, const QString &database)
{
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("narvek_scratch_%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    configurePostgres(db, server, database);
    if (!db.open())
        m_error = db.lastError().text().trimmed();
}

ScratchConnection::~ScratchConnection()
{
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ScratchConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

QString ReadServerName()
{
    return readLine(fileInWorkingFolder(), 1);
}

QString ReadServerLogin()
{
    return readLine(fileInProgramFolder(), 2);
}

QString ReadServerPassword()
{
    return readLine(fileInProgramFolder(), 3);
}

ServerAddress serverFromFiles()
{
    return {ReadServerName(), ReadServerLogin(), ReadServerPassword()};
}

QString mainConnectionName()
{
    return QStringLiteral("ADOConnection1");
}

QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(mainConnectionName(), false);
}

QString baseDatabaseName()
{
    return QStringLiteral("NarvekRDB");
}

QString yearDatabaseName(int year)
{
    return baseDatabaseName() + QString::number(year);
}

bool isValidDatabaseName(const QString &name)
{
    // Anchored as a whole: "$" alone would let a trailing line break through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("NarvekRDB([0-9]{4})?")));
    return pattern.match(name).hasMatch();
}

QString embeddedDatabasePath(const QString &name)
{
    return ProgramPath(QStringLiteral("data/") + name + QStringLiteral(".db"));
}

namespace {

QString &prefixSetting()
{
    static QString prefix;
    return prefix;
}

} // namespace

bool setServerDatabasePrefix(const QString &prefix)
{
    // It goes into statements unquoted, like the names it stands before.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9_]*")));
    if (!pattern.match(prefix).hasMatch())
        return false;
    prefixSetting() = prefix;
    return true;
}

QString serverDatabasePrefix()
{
    return prefixSetting();
}

QString serverDatabaseName(const QString &name)
{
    return prefixSetting() + name.toLower();
}

QString openDatabase(const QString &connectionName, const ServerAddress &server,
                     const QString &name, OpenMode mode)
{
    if (!isValidDatabaseName(name))
        return persian(badNameText, name);
    if (server.isEmbedded())
        return openSqlite(connectionName, name, mode);
    return openPostgres(connectionName, server, name, mode);
}

bool databaseExists(const ServerAddress &server, const QString &name, QString *error)
{
    if (error)
        error->clear();
    if (!isValidDatabaseName(name))
        return false;
    if (server.isEmbedded()) {
        const QFileInfo info(embeddedDatabasePath(name));
        return info.exists() && info.size() > 0;
    }
    ScratchConnection admin(server, QStringLiteral("postgres"));
    if (!admin.error().isEmpty()) {
        if (error)
            *error = admin.error();
        return false;
    }
    try {
        return postgresHas(admin.db(), name);
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

QStringList databaseNames(const ServerAddress &server, QString *error)
{
    if (error)
        error->clear();
    QStringList found;
    if (server.isEmbedded()) {
        const QDir data(ProgramPath(QStringLiteral("data")));
        for (const QString &file : data.entryList({QStringLiteral("*.db")}, QDir::Files)) {
            const QString name = file.chopped(3);
            if (isValidDatabaseName(name) && QFileInfo(data.filePath(file)).size() > 0)
                found.append(name);
        }
    } else {
        ScratchConnection admin(server, QStringLiteral("postgres"));
        if (!admin.error().isEmpty()) {
            if (error)
                *error = admin.error();
            return {};
        }
        try {
            QSqlQuery q = sqlExec(admin.db(), QStringLiteral("SELECT datname FROM pg_database"));
            while (q.next()) {
                const QString lower = q.value(0).toString();
                const qsizetype start = serverDatabasePrefix().size() + baseDatabaseName().size();
                const QString name = baseDatabaseName() + lower.mid(start);
                if (serverDatabaseName(name) == lower && isValidDatabaseName(name))
                    found.append(name);
            }
        } catch (const DbError &e) {
            if (error)
                *error = e.message();
            return {};
        }
    }
    found.sort();
    return found;
}

QString createDatabase(const ServerAddress &server, const QString &name)
{
    if (!isValidDatabaseName(name))
        return persian(badNameText, name);
    QString error;
    if (databaseExists(server, name, &error))
        return QString::fromUtf8("بانک اطلاعاتي %1 وجود دارد").arg(name);
    if (!error.isEmpty())
        return error;
    const QString connection = QStringLiteral("narvek_create_database");
    error = openDatabase(connection, server, name, OpenMode::CreateIfMissing);
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    return error;
}

QString dropDatabase(const ServerAddress &server, const QString &name)
{
    if (!isValidDatabaseName(name))
        return persian(badNameText, name);
    if (server.isEmbedded()) {
        removeSqliteFiles(embeddedDatabasePath(name));
        return QString();
    }
    ScratchConnection admin(server, QStringLiteral("postgres"));
    if (!admin.error().isEmpty())
        return admin.error();
    try {
        sqlExec(admin.db(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                .arg(serverDatabaseName(name)));
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

ScopedDatabase::ScopedDatabase(const ServerAddress &server, const QString &name)
{
    static std::atomic<int> counter{0};
    m_connection = QStringLiteral("narvek_database_%1").arg(++counter);
    m_error = openDatabase(m_connection, server, name, OpenMode::ExistingOnly);
}

ScopedDatabase::~ScopedDatabase()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase ScopedDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}
