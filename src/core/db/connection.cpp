#include "core/db/connection.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/db/transaction.h"
#include "core/paths.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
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
const char *const damagedText = "فايل بانک اطلاعاتي %1 آسيب ديده است.";
const char *const folderReadOnlyText =
    "در پوشه %1 نمي توان نوشت؛ بانک اطلاعاتي بدون اجازه نوشتن در اين پوشه باز نمي شود.";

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

// The tables every release of this program made: a database without them is not one
// of its own.
bool everyReleaseHad(const QString &table)
{
    return table.compare(QLatin1String("BUsers"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("BTanzimat"), Qt::CaseInsensitive) == 0;
}

// Takes the open database `db` (shown to the user as `shown`) for one of this
// program's: it has every table and key this program expects, or it was made by an
// earlier release, whose missing tables (added since) are made now, empty or with
// their fixed rows, and whose missing plain indexes (added since for speed) too. A database without the tables every release had, or with a
// table that lacks a key its rows rely on, is refused. Returns why it is refused, or
// an empty text. Throws DbError when the database cannot be read.
QString adoptSchema(const QSqlDatabase &db, const QString &shown)
{
    QString missing;
    if (hasExpectedSchema(db, &missing))
        return QString();
    const auto refuse = [&] {
        qWarning("%s lacks %s", qPrintable(db.databaseName()), qPrintable(missing));
        return persian(notOursText, shown);
    };
    QList<const TableDef *> absent;
    for (const TableDef *table : registeredTables()) {
        if (tableExists(db, table->name()))
            continue;
        if (everyReleaseHad(table->name()))
            return refuse();
        absent.append(table);
    }
    const QStringList indexes = missingPlainIndexes(db);
    if (absent.isEmpty() && indexes.isEmpty())
        return refuse(); // a key of a table that is there
    const Backend backend = backendOf(db);
    {
        Transaction transaction(db);
        for (const TableDef *table : absent) {
            for (const QString &statement : table->createStatements(backend))
                sqlExec(db, statement);
            table->insertRows(db);
        }
        for (const QString &statement : indexes)
            sqlExec(db, statement);
        transaction.commit();
    }
    QStringList made;
    for (const TableDef *table : absent)
        made.append(table->name());
    qInfo("%s: made the tables %s and %lld indexes", qPrintable(db.databaseName()),
          qPrintable(made.join(QStringLiteral(", "))), qint64(indexes.size()));
    if (!hasExpectedSchema(db, &missing))
        return refuse();
    return QString();
}

// The first bytes of every SQLite database file.
bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

void removeSqliteFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Makes the embedded database at `path` complete under a temporary name and renames
// it into place; called holding the name's lock file: two first starts at once make
// one database, a start killed half-way leaves at most the temporary file (which the
// next maker removes), and a file this process did not make is never removed.
QString createSqliteFile(const QString &path)
{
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
}

QString openSqliteLocked(const QString &connectionName, const QString &path, OpenMode mode);

// Opened holding the name's lock file, which a restore holds while it checks that no
// other station has the file open and replaces it: a station never opens the file a
// restore is about to replace.
QString openSqlite(const QString &connectionName, const QString &name, OpenMode mode)
{
    const QString path = embeddedDatabasePath(name);
    // An empty file is what SQLite itself treats as a database not yet written.
    if (QFileInfo(path).size() <= 0 && mode == OpenMode::ExistingOnly)
        return persian(notFoundText, QDir::toNativeSeparators(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return withEmbeddedNameLock(path,
                                [&] { return openSqliteLocked(connectionName, path, mode); });
}

QString openSqliteLocked(const QString &connectionName, const QString &path, OpenMode mode)
{
    if (QFileInfo(path).size() <= 0) {
        if (mode == OpenMode::ExistingOnly)
            return persian(notFoundText, QDir::toNativeSeparators(path));
        const QString error = createSqliteFile(path);
        if (!error.isEmpty())
            return error;
    }

    QSqlDatabase db = prepareConnection(connectionName, QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    if (!db.open())
        return db.lastError().text().trimmed();
    waitForOtherWriters(db);
    // Checked before anything is set: a foreign or damaged file stays as it was.
    const QString shown = QDir::toNativeSeparators(path);
    if (!hasSqliteHeader(path)) {
        db.close();
        return persian(notOursText, shown);
    }
    QString problem;
    try {
        // Every page read once: a file with damaged pages is never worked on.
        const QString verdict = sqlValue(db, QStringLiteral("PRAGMA quick_check")).toString();
        if (verdict != QLatin1String("ok"))
            problem = persian(damagedText, shown) + u'\n' + verdict;
    } catch (const DbError &e) {
        problem = persian(damagedText, shown) + u'\n' + e.message();
    }
    if (problem.isEmpty()) {
        try {
            problem = adoptSchema(db, shown);
        } catch (const DbError &e) {
            problem = persian(damagedText, shown) + u'\n' + e.message();
        }
    }
    if (!problem.isEmpty()) {
        db.close();
        return problem;
    }
    try {
        sqlExec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        sqlExec(db, QStringLiteral("PRAGMA synchronous = FULL"));
        // A statement that writes several rows keeps its undo pages, and a sort or a
        // grouping its spill, in memory: left to files, a save's INSERTs of several
        // rows made and removed a file of their own on most saves.
        sqlExec(db, QStringLiteral("PRAGMA temp_store = MEMORY"));
        refreshStatistics(db);
    } catch (const DbError &e) {
        db.close();
        return e.message();
    }
    beginSession(db);
    return QString();
}

// Whether the server has the database of this server name.
bool serverHas(const QSqlDatabase &admin, const QString &serverName)
{
    return sqlValue(admin, QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :p1"),
                    {{"p1", serverName}})
               .toInt() > 0;
}

bool postgresHas(const QSqlDatabase &admin, const QString &name)
{
    return serverHas(admin, serverDatabaseName(name));
}

// Puts back, under the name's lock, what a restore cut short left; true when it
// changed something. A failure leaves the opening's own error to be told.
bool recoverOnServer(const ServerAddress &server, const QString &name)
{
    ScratchConnection admin(server, QStringLiteral("postgres"));
    if (!admin.error().isEmpty())
        return false;
    try {
        lockServerDatabaseName(admin.db(), name, true);
        return recoverServerDatabase(admin.db(), name);
    } catch (const DbError &e) {
        qWarning("%s not put back: %s", qPrintable(name), qPrintable(e.message()));
        return false;
    }
}

QString openPostgres(const QString &connectionName, const ServerAddress &server,
                     const QString &name, OpenMode mode)
{
    QSqlDatabase db = prepareConnection(connectionName, QStringLiteral("QPSQL"));
    configurePostgres(db, server, serverDatabaseName(name));
    if (!db.open()) {
        const QString openError = db.lastError().text().trimmed();
        if (mode == OpenMode::ExistingOnly) {
            if (!recoverOnServer(server, name) || !db.open())
                return openError;
        }
    }
    if (!db.isOpen()) {
        const QString openError = db.lastError().text().trimmed();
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
    QString problem;
    try {
        problem = adoptSchema(db, name);
    } catch (const DbError &e) {
        problem = e.message();
    }
    if (!problem.isEmpty()) {
        db.close();
        return problem;
    }
    beginSession(db);
    return QString();
}

} // namespace

QString postgresConnectOptions()
{
    return QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=5;"
                          "keepalives_interval=2;keepalives_count=3;tcp_user_timeout=10000;"
                          "options='-c statement_timeout=%1 -c plan_cache_mode=force_custom_plan"
                          " -c idle_in_transaction_session_timeout=%2 -c tcp_keepalives_idle=5"
                          " -c tcp_keepalives_interval=2 -c tcp_keepalives_count=3'")
        .arg(StatementTimeoutMs)
        .arg(IdleInTransactionTimeoutMs);
}

bool embeddedFileInUse(const QString &path)
{
    for (const QString &file : {path, path + QStringLiteral("-shm")}) {
        const QByteArray name = QFile::encodeName(file);
        int fd = ::open(name.constData(), O_RDWR);
        if (fd < 0)
            fd = ::open(name.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0;
        probe.l_len = 0; // the whole file
        const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

bool lockServerDatabaseName(const QSqlDatabase &admin, const QString &name, bool wait)
{
    const SqlParams key{{"p1", CreationLockClass}, {"p2", serverDatabaseName(name)}};
    if (wait) {
        sqlValue(admin, QStringLiteral("SELECT pg_advisory_lock(:p1, hashtext(:p2))"), key);
        return true;
    }
    return sqlValue(admin, QStringLiteral("SELECT pg_try_advisory_lock(:p1, hashtext(:p2))"), key)
        .toBool();
}

bool recoverServerDatabase(const QSqlDatabase &admin, const QString &name)
{
    const QString real = serverDatabaseName(name);
    const QString old = real + QStringLiteral("_old");
    bool changed = false;
    if (!serverHas(admin, real)) {
        if (!serverHas(admin, old))
            return false;
        // Cut between the two renames of a restore: the old database is the real one.
        sqlExec(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(old, real));
        changed = true;
    }
    // Only a restore, holding this lock, turns connections away for a moment.
    if (!sqlValue(admin,
                  QStringLiteral("SELECT datallowconn FROM pg_database WHERE datname = :p1"),
                  {{"p1", real}})
             .toBool()) {
        sqlExec(admin, QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(real));
        changed = true;
    }
    if (changed)
        qWarning("%s put back after a restore cut short", qPrintable(real));
    return changed;
}

namespace {

// A maker writes its name into the lock file the moment it has made it. One that is
// still empty after this long was left by a maker killed in between, or by a power
// cut, and names no process whose end would free it.
constexpr qint64 OwnerlessLockMs = 5'000;

// Removes such a lock file, under the same guard file through which Qt removes a lock
// whose process is gone, so that no maker's fresh lock is removed in its place.
void removeOwnerlessLock(const QString &file)
{
    const auto ownerless = [&] {
        const QFileInfo info(file);
        return info.exists() && info.size() == 0 &&
               info.lastModified().msecsTo(QDateTime::currentDateTime()) > OwnerlessLockMs;
    };
    if (!ownerless())
        return;
    QLockFile guard(file + QStringLiteral(".rmlock"));
    if (guard.tryLock(0) && ownerless()) {
        qWarning("%s: a lock file with no owner removed", qPrintable(file));
        QFile::remove(file);
    }
}

} // namespace

QString withEmbeddedNameLock(const QString &path, const std::function<QString()> &make)
{
    const QString file = path + QStringLiteral(".lock");
    QLockFile lock(file);
    // Never stale by age: only when the process that holds it is gone, or when it
    // names no process at all.
    lock.setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(250) && lock.error() == QLockFile::LockFailedError &&
           waited.elapsed() < 60'000)
        removeOwnerlessLock(file);
    if (lock.error() == QLockFile::PermissionError)
        return persian(folderReadOnlyText,
                       QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    if (lock.error() != QLockFile::NoError)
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
                           const std::function<void(const QString &)> &fill, bool *made,
                           const QString &templateName, bool *copied)
{
    if (made)
        *made = false;
    if (copied)
        *copied = false;
    // It goes into the statement unquoted, as every database name does.
    static const QRegularExpression serverName(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9_]+")));
    const bool copy = serverName.match(templateName).hasMatch();
    ScratchConnection admin(server, QStringLiteral("postgres"));
    if (!admin.error().isEmpty())
        return admin.error();
    const QString real = serverDatabaseName(name);
    const QString temporary = real + QStringLiteral("_new");
    try {
        // Another station making the same database may take longer than any one
        // statement is allowed to.
        setStatementTimeout(admin.db(), 300'000);
        // A session lock: the server lets it go when this connection ends, also
        // when the process is killed.
        lockServerDatabaseName(admin.db(), name, true);
        // A database a restore cut short left under its old name is put back, never
        // replaced by a new, empty one.
        recoverServerDatabase(admin.db(), name);
        if (postgresHas(admin.db(), name))
            return QString();
        sqlExec(admin.db(),
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(temporary));
        bool fromTemplate = false;
        if (copy) {
            try {
                sqlExec(
                    admin.db(),
                    QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(temporary, templateName));
                fromTemplate = true;
            } catch (const DbError &e) {
                // Someone connected to it after all: the caller fills the database itself.
                qInfo("No server copy of %s: %s", qPrintable(templateName),
                      qPrintable(e.message()));
            }
        }
        if (!fromTemplate)
            sqlExec(admin.db(),
                    QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                        .arg(temporary));
        if (copied)
            *copied = fromTemplate;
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
