#include "core/db/session.h"

#include "core/db/backend.h"
#include "core/db/connection.h"
#include "core/db/errors.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/socket.h>

namespace {

const char *const generationProperty = "narvekSession";
const char *const timeoutProperty = "narvekStatementTimeout";
constexpr qsizetype KeptStatementsBound = 400;

struct Session {
    int generation = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
    QList<QSqlQuery> held;
};

QHash<QString, Session> &sessions()
{
    static QHash<QString, Session> all;
    return all;
}

int generationOf(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver ? driver->property(generationProperty).toInt() : 0;
}

PGconn *postgresHandle(const QSqlDatabase &db)
{
    if (backendOf(db) != Backend::Postgres || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Qt names the type by the struct's tag or by libpq's typedef.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 &&
                              qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// How long a station waits for another station's write before it gives up.
constexpr qint64 WriterWaitMs = 30'000;

// SQLite's own waiting sleeps ever longer, up to a tenth of a second between
// tries, so under several busy stations one of them keeps missing its turn and
// fails after the timeout. This one tries again every millisecond.
int waitForWriter(void *, int tries)
{
    thread_local QElapsedTimer waited;
    if (tries == 0)
        waited.start();
    if (waited.elapsed() >= WriterWaitMs)
        return 0;
    QThread::usleep(1000);
    return 1;
}

} // namespace

void waitForOtherWriters(const QSqlDatabase &db)
{
    if (backendOf(db) != Backend::Sqlite || !db.driver())
        return;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData()))
        sqlite3_busy_handler(connection, waitForWriter, nullptr);
}

bool isManaged(const QSqlDatabase &db)
{
    return generationOf(db) != 0;
}

void beginSession(const QSqlDatabase &db)
{
    static int counter = 0;
    endSession(db.connectionName());
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(generationProperty, ++counter);
    sessions()[db.connectionName()].generation = counter;
}

void endSession(const QString &connectionName)
{
    // Moved out first: a statement's destructor may run SQL on the connection.
    Session ended = sessions().take(connectionName);
    ended.statements.clear();
    ended.held.clear();
}

QSqlQuery *keptStatement(const QSqlDatabase &db, const QString &sql)
{
    const int generation = generationOf(db);
    if (generation == 0)
        return nullptr;
    const auto found = sessions().find(db.connectionName());
    if (found == sessions().end() || found->generation != generation)
        return nullptr; // opened again behind the program's back: not managed now
    // Texts that carry a number of their own (the lines of one invoice) would grow the
    // set without end: past the bound one statement makes room for the next.
    if (!found->statements.contains(sql) && found->statements.size() >= KeptStatementsBound)
        found->statements.erase(found->statements.begin());
    std::shared_ptr<QSqlQuery> &kept = found->statements[sql];
    if (!kept) {
        auto query = std::make_shared<QSqlQuery>(db);
        if (!query->prepare(sql)) {
            const DbError error = statementError(db, query->lastError(), sql);
            found->statements.remove(sql);
            throw error;
        }
        kept = std::move(query);
    }
    return kept.get();
}

void runBatch(const QSqlDatabase &db, const QString &sql)
{
    PGconn *connection = postgresHandle(db);
    if (!connection)
        throw DbError(QStringLiteral("The database connection is not open"), sql);
    const StatementDeadline deadline(db);
    PGresult *result = PQexec(connection, sql.toUtf8().constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        PQclear(result);
        return;
    }
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result)
                                                     : PQerrorMessage(connection));
    const QString state =
        result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    PQclear(result);
    const QSqlError error(QStringLiteral("QPSQL: Unable to run the statements"), message,
                          QSqlError::StatementError, state);
    throw deadline.expired() ? statementTimedOut(db, sql) : statementError(db, error, sql);
}

void holdUntilTransactionEnds(const QSqlDatabase &db, const QSqlQuery &query)
{
    // The copy shares the failed statement, keeping it alive.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (backendOf(db) == Backend::Postgres)
        sessions()[db.connectionName()].held.append(query);
    QT_WARNING_POP
}

void transactionEnded(const QSqlDatabase &db)
{
    const auto found = sessions().find(db.connectionName());
    if (found == sessions().end())
        return;
    const QList<QSqlQuery> held = std::move(found->held);
    found->held.clear();
}

bool connectionLost(const QSqlDatabase &db)
{
    PGconn *connection = postgresHandle(db);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

bool reconnect(const QSqlDatabase &db)
{
    QSqlDatabase copy = db;
    const bool managed = generationOf(db) != 0;
    endSession(db.connectionName());
    // A new server session starts with the timeout of the connection options.
    if (QSqlDriver *driver = copy.driver())
        driver->setProperty(timeoutProperty, QVariant());
    copy.close();
    // A failure leaves the connection marked as the program's, so that its next use
    // tries again (ensureOpen).
    if (!copy.open())
        return false;
    if (managed)
        beginSession(copy);
    return true;
}

bool ensureOpen(const QSqlDatabase &db)
{
    if (db.isOpen())
        return true;
    // Only a server connection the program opened and did not close itself; an
    // embedded file is never lost, and opening a missing one would make it anew.
    return isManaged(db) && backendOf(db) == Backend::Postgres && reconnect(db);
}

void closeSession(const QSqlDatabase &db)
{
    QSqlDatabase copy = db;
    if (copy.isOpen() && backendOf(copy) == Backend::Sqlite) {
        // Statistics for the tables this connection used, where they have grown.
        QSqlQuery optimize(copy);
        optimize.exec(QStringLiteral("PRAGMA optimize"));
    }
    endSession(db.connectionName());
    if (QSqlDriver *driver = copy.driver())
        driver->setProperty(generationProperty, QVariant());
    copy.close();
}

void setStatementTimeout(const QSqlDatabase &db, int ms)
{
    if (backendOf(db) != Backend::Postgres)
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET statement_timeout = %1").arg(ms)))
        throw statementError(db, q.lastError(), q.lastQuery());
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(timeoutProperty, ms);
}

DbError statementTimedOut(const QSqlDatabase &db, const QString &statement)
{
    // query_canceled, as when the server itself gives up.
    return statementError(
        db, QSqlError(QString(), QString(), QSqlError::StatementError, QStringLiteral("57014")),
        statement);
}

using WatchClock = std::chrono::steady_clock;

struct StatementDeadline::Watch {
    PGcancel *cancel = nullptr;
    int socket = -1;
    WatchClock::time_point deadline;
    bool cancelled = false;
    bool cut = false;
    ~Watch()
    {
        if (cancel)
            PQfreeCancel(cancel);
    }
};

namespace {

// One thread watches every statement under way; it sleeps until the nearest
// deadline. Everything it touches is guarded by its mutex.
class Watchdog {
public:
    static Watchdog &instance()
    {
        static Watchdog dog;
        return dog;
    }

    void add(const std::shared_ptr<StatementDeadline::Watch> &watch)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_watches.push_back(watch);
        // The thread sleeps until the nearest deadline it knows; a later one (every
        // statement's, while another's sleep is under way) is found when it wakes, so
        // it is woken only for an earlier one, not once a statement.
        if (watch->deadline < m_sleepsUntil)
            m_wake.notify_one();
    }

    void remove(const std::shared_ptr<StatementDeadline::Watch> &watch)
    {
        std::lock_guard lock(m_mutex);
        m_watches.remove(watch);
    }

    bool expired(const StatementDeadline::Watch &watch)
    {
        std::lock_guard lock(m_mutex);
        return watch.cancelled;
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_wake.notify_one();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // After the cancel, how long the statement has to come back before the
    // connection is cut.
    static constexpr std::chrono::milliseconds CutAfter{1'000};

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            auto next = WatchClock::time_point::max();
            const auto now = WatchClock::now();
            for (const auto &watch : m_watches) {
                if (watch->cut)
                    continue;
                if (watch->deadline <= now) {
                    if (!watch->cancelled) {
                        watch->cancelled = true;
                        char error[256];
                        PQcancel(watch->cancel, error, int(sizeof error));
                        watch->deadline = now + CutAfter;
                    } else {
                        // The server process does not answer even a cancel: the
                        // statement waits on a socket nobody writes to.
                        watch->cut = true;
                        ::shutdown(watch->socket, SHUT_RDWR);
                        continue;
                    }
                }
                next = std::min(next, watch->deadline);
            }
            m_sleepsUntil = next;
            if (next == WatchClock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::list<std::shared_ptr<StatementDeadline::Watch>> m_watches;
    std::thread m_thread;
    WatchClock::time_point m_sleepsUntil = WatchClock::time_point::min();
    bool m_stop = false;
};

} // namespace

StatementDeadline::StatementDeadline(const QSqlDatabase &db)
{
    PGconn *connection = postgresHandle(db);
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        return;
    const QVariant set = db.driver()->property(timeoutProperty);
    const int timeout = set.isValid() ? set.toInt() : StatementTimeoutMs;
    m_watch = std::make_shared<Watch>();
    m_watch->cancel = PQgetCancel(connection);
    m_watch->socket = PQsocket(connection);
    m_watch->deadline =
        WatchClock::now() + std::chrono::milliseconds(timeout + ClientDeadlineMarginMs);
    if (!m_watch->cancel || m_watch->socket < 0) {
        m_watch.reset();
        return;
    }
    Watchdog::instance().add(m_watch);
}

StatementDeadline::~StatementDeadline()
{
    if (m_watch)
        Watchdog::instance().remove(m_watch);
}

bool StatementDeadline::expired() const
{
    return m_watch && Watchdog::instance().expired(*m_watch);
}
