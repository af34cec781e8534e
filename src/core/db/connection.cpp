#include "core/db/connection.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const notFoundText = "بانک اطلاعاتي %1 وجود ندارد";
const char *const notOursText = "%1 بانک اطلاعاتي اين برنامه نيست";
const char *const badNameText = "نام بانک اطلاعاتي %1 معتبر نيست";

QString persian(const char *text, const QString &arg)
{
    return QString::fromUtf8(text).arg(arg);
}

// A second key of the server-side locks on database names, apart from the number
// series' locks.
constexpr int CreationLockClass = 0x4e44; // "ND"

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
    endSession(name);
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase existing = QSqlDatabase::database(name, false);
            closeSession(existing);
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
    db.setConnectOptions(postgresConnectOptions());
}

// A database of this program has every table and key this program expects.
bool isOurs(const QSqlDatabase &db)
{
    QString missing;
    if (hasExpectedSchema(db, &missing))
        return true;
    qWarning("%s lacks %s", qPrintable(db.databaseName()), qPrintable(missing));
    return false;
}

void removeSqliteFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Makes the embedded database at `path` complete under a temporary name and renames
// it into place, holding the name's lock file while doing so: two first starts at
// once make one database, a start killed half-way leaves at most the temporary file
// (which the next maker removes), and a file this process did not make is never
// removed.
QString createSqliteFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return withEmbeddedNameLock(path, [&path]() -> QString {
        if (QFileInfo(path).size() > 0)
            return QString(); // another station made it while this one waited
        return makeEmbeddedFile(path, [](const QString &temporary) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("narvek_new_file"));
            db.setDatabaseName(temporary);
            QString error;
            if (!db.open()) {
                error = db.lastError().text().trimmed();
            } else {
                try {
                    sqlExec(db, QStringLiteral("PRAGMA synchronous = FULL"));
                    createSchema(db);
                    // Kept in the file's header, so every later opening is in WAL.
                    sqlExec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
                } catch (const DbError &e) {
                    error = e.message();
                }
                closeSession(db);
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("narvek_new_file"));
            if (!error.isEmpty())
                throw DbError(error, QStringLiteral("createSchema"));
        });
    });
}

QString openSqlite(const QString &connectionName, const QString &name, OpenMode mode)
{
    const QString path = embeddedDatabasePath(name);
    // An empty file is what SQLite itself treats as a database not yet written.
    bool exists = QFileInfo(path).size() > 0;
    if (!exists && mode == OpenMode::ExistingOnly)
        return persian(notFoundText, QDir::toNativeSeparators(path));
    if (!exists) {
        const QString error = createSqliteFile(path);
        if (!error.isEmpty())
            return error;
    }

    QSqlDatabase db = prepareConnection(connectionName, QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    if (!db.open())
        return db.lastError().text().trimmed();
    waitForOtherWriters(db);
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
    try {
        sqlExec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        sqlExec(db, QStringLiteral("PRAGMA synchronous = FULL"));
        refreshStatistics(db);
    } catch (const DbError &e) {
        db.close();
        return e.message();
    }
    beginSession(db);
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
    if (!db.open()) {
        const QString openError = db.lastError().text().trimmed();
        if (mode == OpenMode::ExistingOnly)
            return openError;
        // Ask the server through its maintenance database whether the database is
        // missing or the server itself refused (host, login, password).
        bool made = false;
        const QString error = makeServerDatabase(
            server, name,
            [&server](const QString &temporary) {
                ScratchConnection fresh(server, temporary);
                if (!fresh.error().isEmpty())
                    throw DbError(fresh.error(), temporary);
                createSchema(fresh.db());
            },
            &made);
        if (!error.isEmpty())
            return error;
        if (!made && !databaseExists(server, name))
            return openError;
        if (!db.open())
            return db.lastError().text().trimmed();
    }
    try {
        if (isOurs(db)) {
            beginSession(db);
            return QString();
        }
    } catch (const DbError &e) {
        db.close();
        return e.message();
    }
    db.close();
    return persian(notOursText, name);
}

} // namespace

QString postgresConnectOptions()
{
    return QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=5;"
                          "keepalives_interval=2;keepalives_count=3;tcp_user_timeout=10000;"
                          "options='-c statement_timeout=%1 -c plan_cache_mode=force_custom_plan'")
        .arg(StatementTimeoutMs);
}

QString withEmbeddedNameLock(const QString &path, const std::function<QString()> &make)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    // Never stale by age: only when the process that holds it is gone.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(60'000))
        return QStringLiteral("بانک اطلاعاتي %1 را برنامه ديگري در حال ساختن است؛"
                              " چند لحظه بعد دوباره امتحان کنيد.")
            .arg(QDir::toNativeSeparators(path));
    return make();
}

QString createPrivateFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}

QString makeEmbeddedFile(const QString &path, const std::function<void(const QString &)> &fill)
{
    const QString temporary = path + QStringLiteral(".new");
    // Left by a maker that died; this one holds the name's lock now.
    removeSqliteFiles(temporary);
    QString error = createPrivateFile(temporary);
    if (!error.isEmpty())
        return error;
    try {
        fill(temporary);
    } catch (const DbError &e) {
        removeSqliteFiles(temporary);
        return e.message();
    }
    const auto sync = [](const QString &name, int flags) {
        const int fd = ::open(QFile::encodeName(name).constData(), flags);
        if (fd < 0)
            return false;
        const bool done = ::fsync(fd) == 0;
        ::close(fd);
        return done;
    };
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    // rename() replaces an empty file a crashed older version may have left.
    if (!sync(temporary, O_RDONLY) || ::rename(from.constData(), to.constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        removeSqliteFiles(temporary);
        return error;
    }
    sync(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
    return QString();
}

QString makeServerDatabase(const ServerAddress &server, const QString &name,
                           const std::function<void(const QString &)> &fill, bool *made)
{
    if (made)
        *made = false;
    ScratchConnection admin(server, QStringLiteral("postgres"));
    if (!admin.error().isEmpty())
        return admin.error();
    const QString real = serverDatabaseName(name);
    const QString temporary = real + QStringLiteral("_new");
    try {
        // Another station making the same database may take longer than any one
        // statement is allowed to.
        sqlExec(admin.db(), QStringLiteral("SET statement_timeout = 300000"));
        // A session lock: the server lets it go when this connection ends, also
        // when the process is killed.
        sqlValue(admin.db(), QStringLiteral("SELECT pg_advisory_lock(:p1, hashtext(:p2))"),
                 {{"p1", CreationLockClass}, {"p2", real}});
        if (postgresHas(admin.db(), name))
            return QString();
        sqlExec(admin.db(),
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(temporary));
        sqlExec(admin.db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                                .arg(temporary));
        try {
            fill(temporary);
        } catch (const DbError &) {
            sqlExec(admin.db(),
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(temporary));
            throw;
        }
        sqlExec(admin.db(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(temporary, real));
    } catch (const DbError &e) {
        return e.message();
    }
    if (made)
        *made = true;
    return QString();
}

void refreshStatistics(const QSqlDatabase &db)
{
    if (backendOf(db) != Backend::Sqlite)
        return;
    sqlExec(db, QStringLiteral("PRAGMA analysis_limit = 400"));
    sqlExec(db, QStringLiteral("ANALYZE"));
}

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
    closeSession(QSqlDatabase::database(m_name, false));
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
    closeSession(QSqlDatabase::database(connection, false));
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
    closeSession(QSqlDatabase::database(m_connection, false));
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase ScopedDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}
