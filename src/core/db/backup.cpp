#include "core/db/backup.h"

#include "core/db/backend.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace {

const char *const notBackupText = "فايل %1 فايل پشتيبان اين برنامه نيست يا آسيب ديده است";
const char *const badDatabaseNameText = "نام بانک اطلاعاتي %1 معتبر نيست";
const char *const stoppedText = "بازيابي فايل پشتيبان متوقف شد و بانک اطلاعاتي تغييري نکرد.";
const char *const inUseText = "بانک اطلاعاتي %1 در ايستگاه ديگري باز است؛ پيش از بازيابي، برنامه"
                              " را در همه ايستگاه ها ببنديد.";
const char *const restoreBusyText = "بانک اطلاعاتي %1 را ايستگاه ديگري در حال بازيابي يا ساختن"
                                    " است؛ چند لحظه بعد دوباره امتحان کنيد.";
const char *const toolMissingText =
    "برنامه %1 نسخه %2 (هم نسخه سرور PostgreSQL) روي اين کامپيوتر نصب نيست";
const char *const toolVersionText =
    "نسخه برنامه %1 (%2) با نسخه سرور PostgreSQL (%3) يکي نيست؛ %1 نسخه %3 را نصب کنيد";

QString withArgument(const char *text, const QString &arg)
{
    return QString::fromUtf8(text).arg(arg);
}

DbError notABackup(const QString &file, const QString &statement, const QString &why = {})
{
    QString message = withArgument(notBackupText, QDir::toNativeSeparators(file));
    if (!why.isEmpty())
        message += QStringLiteral("\n") + why;
    return DbError(message, statement);
}

// The empty file `path`, readable and writable by its owner only: a backup holds
// every figure of the business. Refuses a file that is already there.
void createBackupFile(const QString &path, const QString &statement)
{
    if (const QString error = createPrivateFile(path); !error.isEmpty())
        throw DbError(error, statement);
    // Set again: the creation mask is not the only thing that decides.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Whether the open database holds every table and key this program makes.
void checkOurSchema(const QSqlDatabase &db, const QString &file, const QString &statement)
{
    QString missing;
    if (!hasExpectedSchema(db, &missing))
        throw notABackup(file, statement, missing);
}

// Tells a restore's progress no more often than a window can show it: a new step at
// once, the same step's share about every twentieth of a second.
class StepTeller {
public:
    explicit StepTeller(const RestoreProgress &progress) : m_progress(progress) {}

    void tell(int step, int share = 0)
    {
        if (!m_progress)
            return;
        share = std::clamp(share, 0, 100);
        if (step == m_told.step && m_clock.isValid() && m_clock.elapsed() < 50)
            return;
        m_told = {step, RestoreSteps, share};
        m_clock.start();
        m_progress(m_told);
    }

private:
    const RestoreProgress &m_progress;
    RestoreStep m_told{0, RestoreSteps, 0};
    QElapsedTimer m_clock;
};

// A connection of its own under a fresh name, removed from Qt's registry at the end.
class OwnConnection {
public:
    explicit OwnConnection(const QString &driver)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("narvek_backup_%1").arg(++counter);
        QSqlDatabase::addDatabase(driver, m_name);
    }
    ~OwnConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// The embedded file `path` made anew by `fill(temporary)` (throwing DbError), through
// the same locked temporary-name-then-rename step as a first start or a year's copy:
// only a complete file replaces `path`, and no other process makes it meanwhile.
void replaceEmbeddedFile(const QString &path, const std::function<void(const QString &)> &fill)
{
    const QString error =
        withEmbeddedNameLock(path, [&] { return makeEmbeddedFile(path, fill); });
    if (!error.isEmpty())
        throw DbError(error, QStringLiteral("rename ") + path);
}

class SqliteBackup final : public BackupEngine {
public:
    void backup(const QSqlDatabase &db, const QString &path) override
    {
        const QString statement = QStringLiteral("VACUUM INTO :p1");
        createBackupFile(path, statement);
        try {
            // A consistent copy, taken while other stations go on working; never
            // a copy of the live file, which may be in the middle of a write.
            sqlExec(db, statement, {{"p1", path}});
        } catch (const DbError &) {
            QFile::remove(path);
            throw;
        }
        // SQLite writes the copy as a new file of its own.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void checkBackupFile(const QString &file) override
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw notABackup(file, QStringLiteral("open"), f.errorString());
        if (!f.read(16).startsWith(QByteArrayLiteral("SQLite format 3")))
            throw notABackup(file, QStringLiteral("open"));
    }

    void restore(const QString &name, const QString &file,
                 const RestoreProgress &progress) override
    {
        checkBackupFile(file);
        StepTeller teller(progress);
        const QString path = embeddedDatabasePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        replaceEmbeddedFile(path, [&](const QString &temporary) {
            // A station that has the file open would go on saving into the file
            // replaced under it, its saves told as done and lost. Asked under the
            // name's lock, which every opening takes: none opens it meanwhile.
            if (embeddedFileInUse(path))
                throw DbError(withArgument(inUseText, QDir::toNativeSeparators(path)),
                              QStringLiteral("restore ") + path);
            teller.tell(2);
            copyInto(file, temporary, teller);
            teller.tell(3);
            checkCopy(file, temporary);
            teller.tell(4);
            // The old file's journal belongs to the old file: left beside the new
            // one, SQLite would play it back into it.
            for (const char *suffix : {"-wal", "-shm", "-journal"})
                QFile::remove(path + QLatin1String(suffix));
        });
    }

private:
    static void copyInto(const QString &from, const QString &to, StepTeller &teller)
    {
        const QString statement = QStringLiteral("copy ") + from;
        QFile source(from);
        QFile target(to);
        if (!source.open(QIODevice::ReadOnly))
            throw DbError(source.errorString(), statement);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw DbError(target.errorString(), statement);
        const qint64 size = std::max<qint64>(source.size(), 1);
        qint64 copied = 0;
        while (!source.atEnd()) {
            const QByteArray block = source.read(1 << 20);
            if (block.isEmpty() && source.error() != QFileDevice::NoError)
                throw DbError(source.errorString(), statement);
            if (target.write(block) != block.size())
                throw DbError(target.errorString(), statement);
            copied += block.size();
            teller.tell(2, int(copied * 100 / size));
        }
        if (!target.flush())
            throw DbError(target.errorString(), statement);
    }

    // The copy opens, is whole and holds this program's tables.
    static void checkCopy(const QString &file, const QString &copy)
    {
        const QString statement = QStringLiteral("PRAGMA integrity_check");
        OwnConnection connection(QStringLiteral("QSQLITE"));
        QSqlDatabase db = connection.db();
        db.setDatabaseName(copy);
        if (!db.open())
            throw notABackup(file, statement, db.lastError().text());
        QString result;
        try {
            result = sqlValue(db, statement).toString();
        } catch (const DbError &e) {
            throw notABackup(file, statement, e.message());
        }
        if (result != QLatin1String("ok"))
            throw notABackup(file, statement, result);
        checkOurSchema(db, file, statement);
        sqlExec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    }
};

class PostgresBackup final : public BackupEngine {
public:
    explicit PostgresBackup(const ServerAddress &server) : m_server(server) {}

    void backup(const QSqlDatabase &db, const QString &path) override
    {
        const QString statement = QStringLiteral("pg_dump ") + db.databaseName();
        createBackupFile(path, statement);
        try {
            runPostgresTool(db, QStringLiteral("pg_dump"),
                            {QStringLiteral("--format=custom"), QStringLiteral("--file"), path,
                             db.databaseName()});
        } catch (const DbError &) {
            QFile::remove(path);
            throw;
        }
    }

    void checkBackupFile(const QString &file) override { archiveEntries(file); }

    void restore(const QString &name, const QString &file,
                 const RestoreProgress &progress) override
    {
        const int entries = archiveEntries(file);
        StepTeller teller(progress);
        replaceServerDatabase(name, [&](const QSqlDatabase &admin, const QString &temporary) {
            teller.tell(2);
            // Each entry restored is a line of its own on the tool's verbose account.
            int restored = 0;
            const auto entryDone = [&](const QString &line) {
                static const QRegularExpression entry(
                    QStringLiteral("^pg_restore: (creating |processing data |executing )"));
                const bool done = entry.match(line).hasMatch();
                if (done)
                    ++restored;
                teller.tell(2, entries > 0 ? restored * 100 / entries : 0);
                return done || line.startsWith(QLatin1String("pg_restore: connecting"));
            };
            try {
                runPostgresTool(admin, QStringLiteral("pg_restore"),
                                {QStringLiteral("--verbose"), QStringLiteral("--no-owner"),
                                 QStringLiteral("--exit-on-error"), QStringLiteral("--dbname"),
                                 temporary, file},
                                entryDone);
            } catch (const DbError &e) {
                throw notABackup(file, e.statement(), e.message());
            }
            teller.tell(3);
            ScratchConnection copy(m_server, temporary);
            if (!copy.error().isEmpty())
                throw DbError(copy.error(), temporary);
            checkOurSchema(copy.db(), file, QStringLiteral("pg_restore"));
            teller.tell(4);
        });
    }

private:
    // The number of entries in the archive's table of contents, read without touching
    // a database; refuses a file that is no archive.
    int archiveEntries(const QString &file)
    {
        ScratchConnection admin(m_server, QStringLiteral("postgres"));
        if (!admin.error().isEmpty())
            throw DbError(admin.error(), QStringLiteral("pg_restore --list"));
        QByteArray list;
        try {
            list = runPostgresTool(admin.db(), QStringLiteral("pg_restore"),
                                   {QStringLiteral("--list"), file});
        } catch (const DbError &e) {
            throw notABackup(file, e.statement(), e.message());
        }
        int entries = 0;
        for (const QByteArray &line : list.split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith(';'))
                ++entries;
        return entries;
    }

    // The make-under-a-temporary-name-then-swap step on the server: `fill` makes
    // an empty database complete; only then does it replace `name`, whose
    // connections are ended first (a station reconnects to the new one).
    void replaceServerDatabase(
        const QString &name,
        const std::function<void(const QSqlDatabase &, const QString &)> &fill)
    {
        ScratchConnection admin(m_server, QStringLiteral("postgres"));
        if (!admin.error().isEmpty())
            throw DbError(admin.error(), QStringLiteral("restore ") + name);
        const QSqlDatabase db = admin.db();
        const QString real = serverDatabaseName(name);
        const QString temporary = real + QStringLiteral("_restore");
        const QString old = real + QStringLiteral("_old");
        const auto drop = [&db](const QString &database) {
            sqlExec(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        };
        // The lock database creation takes, held to the end (the server frees it
        // with this session, also when the process is killed): no second restore or
        // first start meets the swap half-way, and a start that finds it cut short
        // puts the old database back under the same lock.
        if (!lockServerDatabaseName(db, name, false))
            throw DbError(withArgument(restoreBusyText, name), QStringLiteral("restore ") + name);
        recoverServerDatabase(db, name);
        drop(temporary);
        sqlExec(db, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                        .arg(temporary));
        try {
            fill(db, temporary);
        } catch (const DbError &) {
            drop(temporary);
            throw;
        }
        drop(old);
        sqlExec(db, QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(real));
        try {
            sqlExec(db, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                       " WHERE datname = :p1 AND pid <> pg_backend_pid()"),
                    {{"p1", real}});
            sqlExec(db, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(real, old));
        } catch (const DbError &) {
            sqlExec(db, QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(real));
            drop(temporary);
            throw;
        }
        try {
            sqlExec(db, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(temporary, real));
        } catch (const DbError &) {
            sqlExec(db, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(old, real));
            sqlExec(db, QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(real));
            drop(temporary);
            throw;
        }
        drop(old);
    }

    ServerAddress m_server;
};

// The major version a PostgreSQL client tool reports ("pg_dump (PostgreSQL) 15.5").
int toolMajorVersion(const QString &program)
{
    static QHash<QString, int> known;
    if (const auto it = known.constFind(program); it != known.cend())
        return *it;
    QProcess process;
    process.start(program, {QStringLiteral("--version")});
    int major = 0;
    if (process.waitForFinished(10'000) && process.exitCode() == 0) {
        static const QRegularExpression pattern(QStringLiteral("\\)\\s*(\\d+)"));
        const auto match = pattern.match(QString::fromLocal8Bit(process.readAllStandardOutput()));
        if (match.hasMatch())
            major = match.captured(1).toInt();
    }
    known.insert(program, major);
    return major;
}

} // namespace

BackupEngine::~BackupEngine() = default;

std::unique_ptr<BackupEngine> backupEngine(const ServerAddress &server)
{
    if (server.isEmbedded())
        return std::make_unique<SqliteBackup>();
    return std::make_unique<PostgresBackup>(server);
}

std::unique_ptr<BackupEngine> backupEngine(const QSqlDatabase &db)
{
    if (backendOf(db) == Backend::Sqlite)
        return std::make_unique<SqliteBackup>();
    ServerAddress server;
    server.server = db.hostName();
    if (db.port() > 0)
        server.server += u':' + QString::number(db.port());
    server.login = db.userName();
    server.password = db.password();
    return std::make_unique<PostgresBackup>(server);
}

namespace {

// Runs `work` on a thread of its own while the calling thread tells `progress` the step
// the work last reached, at least every twentieth of a second: the window that shows
// it keeps answering whatever the work waits for (a file of hundreds of megabytes
// written to disk, a table SQLite checks in one go, the server). Without `progress`
// the work runs here. What the work throws is thrown here.
void runTelling(const std::function<void(const RestoreProgress &)> &work,
                const RestoreProgress &progress, const std::function<bool()> &stopAsked,
                std::atomic<bool> &stopped)
{
    if (!progress) {
        work({});
        return;
    }
    std::mutex mutex;
    std::condition_variable changed;
    // Every step reached, each told once at least: a new one goes behind, a new share
    // of the last one takes its place.
    std::deque<RestoreStep> reached;
    bool done = false;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work([&](const RestoreStep &step) {
                // The user's stop is heeded at the work's next step, before anything
                // is replaced.
                if (stopped)
                    throw RestoreStopped(QString::fromUtf8(stoppedText),
                                         QStringLiteral("restore"));
                const std::lock_guard lock(mutex);
                if (!reached.empty() && reached.back().step == step.step)
                    reached.back() = step;
                else
                    reached.push_back(step);
                changed.notify_one();
            });
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        changed.notify_one();
    }));
    thread->start();
    RestoreStep told{1, RestoreSteps, 0};
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait_for(lock, std::chrono::milliseconds(50),
                         [&] { return done || !reached.empty(); });
        if (!reached.empty()) {
            told = reached.front();
            reached.pop_front();
        } else if (done) {
            break;
        }
        lock.unlock();
        progress(told);
        if (stopAsked && stopAsked())
            stopped = true;
        lock.lock();
    }
    lock.unlock();
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

void restoreDatabase(const QString &connectionName, const ServerAddress &server,
                     const QString &name, const QString &file, const RestoreProgress &progress,
                     const std::function<bool()> &stopAsked)
{
    const QString statement = QStringLiteral("restore ") + name;
    if (!isValidDatabaseName(name))
        throw DbError(withArgument(badDatabaseNameText, name), statement);
    const std::unique_ptr<BackupEngine> engine = backupEngine(server);
    // A file that is plainly not a backup is refused before the connection goes.
    std::atomic<bool> stopped = false;
    runTelling(
        [&](const RestoreProgress &tell) {
            if (tell)
                tell({1, RestoreSteps, 0});
            engine->checkBackupFile(file);
        },
        progress, stopAsked, stopped);
    if (stopped)
        throw RestoreStopped(QString::fromUtf8(stoppedText), statement);
    // Its kept statements go with it, and it is not opened again behind the restore.
    closeSession(QSqlDatabase::database(connectionName, false));
    try {
        runTelling([&](const RestoreProgress &tell) { engine->restore(name, file, tell); },
                   progress, stopAsked, stopped);
    } catch (const DbError &) {
        openDatabase(connectionName, server, name, OpenMode::ExistingOnly);
        // A stop comes back from some steps in the words of the step it ended.
        if (stopped)
            throw RestoreStopped(QString::fromUtf8(stoppedText), statement);
        throw;
    }
    const QString error = openDatabase(connectionName, server, name, OpenMode::ExistingOnly);
    if (!error.isEmpty())
        throw DbError(error, statement);
    if (progress)
        progress({RestoreSteps, RestoreSteps, 100});
}

QString postgresToolFor(const QSqlDatabase &db, const QString &tool)
{
    const int server = sqlValue(db, QStringLiteral("SHOW server_version_num")).toInt() / 10000;
    QStringList candidates{
        QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(QString::number(server), tool),
        QStandardPaths::findExecutable(tool)};
    QString found;
    int foundVersion = 0;
    for (const QString &program : candidates) {
        if (program.isEmpty() || !QFileInfo(program).isExecutable())
            continue;
        const int version = toolMajorVersion(program);
        if (version == server)
            return program;
        if (found.isEmpty()) {
            found = program;
            foundVersion = version;
        }
    }
    const QString statement = tool + QStringLiteral(" --version");
    if (found.isEmpty())
        throw DbError(QString::fromUtf8(toolMissingText).arg(tool, QString::number(server)),
                      statement);
    throw DbError(QString::fromUtf8(toolVersionText)
                      .arg(tool, QString::number(foundVersion), QString::number(server)),
                  statement);
}

QByteArray runPostgresTool(const QSqlDatabase &db, const QString &tool,
                           const QStringList &arguments,
                           const std::function<bool(const QString &)> &eachLine)
{
    const QString program = postgresToolFor(db, tool);
    const QString statement = tool + u' ' + arguments.join(u' ');
    QStringList connection{QStringLiteral("--host"), db.hostName(), QStringLiteral("--username"),
                           db.userName(), QStringLiteral("--no-password")};
    if (db.port() > 0)
        connection << QStringLiteral("--port") << QString::number(db.port());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), db.password());
    process.setProcessEnvironment(environment);
    process.start(program, connection + arguments);
    if (!process.waitForStarted())
        throw DbError(process.errorString(), statement);
    // The lines that are no account of progress: the failure's message.
    QStringList told;
    QByteArray pending;
    const auto readLines = [&](bool toTheEnd) {
        pending += process.readAllStandardError();
        for (qsizetype end = pending.indexOf('\n'); end >= 0 || (toTheEnd && !pending.isEmpty());
             end = pending.indexOf('\n')) {
            const qsizetype length = end >= 0 ? end : pending.size();
            const QString line = QString::fromLocal8Bit(pending.left(length)).trimmed();
            pending.remove(0, length + 1);
            if (!eachLine || !eachLine(line))
                told.append(line);
        }
    };
    if (eachLine) {
        while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning) {
            readLines(false);
            eachLine(QString());
        }
    } else if (!process.waitForFinished(-1)) {
        throw DbError(process.errorString(), statement);
    }
    readLines(true);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw DbError(told.join(u'\n').trimmed(), statement, QString::number(process.exitCode()));
    return process.readAllStandardOutput();
}
