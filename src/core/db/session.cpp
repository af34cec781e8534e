#include "core/db/session.h"

#include "core/db/backend.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/row_change.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <utility>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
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

// A statement as the server's pipeline takes it: its text with $1, $2, ... for the
// names, and its name on the server once prepared there.
struct ServerStatement {
    QByteArray name;
    QByteArray text;
    QStringList parameters;
};

struct Session {
    int generation = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
    QList<QSqlQuery> held;
    QHash<QString, ServerStatement> serverStatements;
    QList<QueuedStatement> queued;
    bool queuedBegin = false;
};

// The server process each connection's last round trip went to.
QHash<QString, qint64> &lastServerProcesses()
{
    static QHash<QString, qint64> processes;
    return processes;
}

// The connections whose last round trip carried a COMMIT and lost its answer.
QSet<QString> &commitsInDoubt()
{
    static QSet<QString> names;
    return names;
}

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

// The statement timeout the connection's server session runs with.
int statementTimeoutOf(const QSqlDatabase &db)
{
    const QVariant set = db.driver() ? db.driver()->property(timeoutProperty) : QVariant();
    return set.isValid() ? set.toInt() : StatementTimeoutMs;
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
        // On a server the preparation is a round trip of its own.
        const StatementDeadline deadline(db);
        if (!query->prepare(sql)) {
            const DbError error = deadline.expired() ? statementTimedOut(db, sql)
                                                     : statementError(db, query->lastError(), sql);
            found->statements.remove(sql);
            throw error;
        }
        kept = std::move(query);
    }
    return kept.get();
}

namespace {

Session *managedSession(const QSqlDatabase &db)
{
    const int generation = generationOf(db);
    if (generation == 0)
        return nullptr;
    const auto found = sessions().find(db.connectionName());
    return found == sessions().end() || found->generation != generation ? nullptr : &*found;
}

// The statement's text with the server's numbered parameters in place of the names;
// quoted texts and names, and the "::" of a cast, are left as they stand.
ServerStatement serverStatement(const QString &sql)
{
    ServerStatement statement;
    QString text;
    text.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            qsizetype end = i + 1;
            while (end < sql.size()) {
                if (sql.at(end) == c) {
                    if (end + 1 < sql.size() && sql.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            text += QStringView(sql).mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && sql.at(i + 1) == u':') {
            text += u"::";
            i += 2;
            continue;
        }
        if (c == u':') {
            qsizetype end = i + 1;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            if (end > i + 1) {
                const QString name = sql.mid(i, end - i);
                qsizetype k = statement.parameters.indexOf(name);
                if (k < 0) {
                    statement.parameters.append(name);
                    k = statement.parameters.size() - 1;
                }
                text += u'$' + QString::number(k + 1);
                i = end;
                continue;
            }
        }
        text += c;
        ++i;
    }
    statement.text = text.toUtf8();
    return statement;
}

// A value as the server reads it in text (binary for bytes); null for NULL.
struct ServerValue {
    QByteArray data;
    bool null = false;
    bool binary = false;
};

ServerValue serverValue(const QVariant &value)
{
    if (value.isNull())
        return {{}, true, false};
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return {value.toByteArray(), false, true};
    case QMetaType::Double:
    case QMetaType::Float:
        return {QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)};
    case QMetaType::QDate:
        return {value.toDate().toString(Qt::ISODate).toLatin1()};
    case QMetaType::QTime:
        return {value.toTime().toString(u"HH:mm:ss.zzz").toLatin1()};
    case QMetaType::QDateTime:
        return {value.toDateTime().toString(Qt::ISODateWithMs).toLatin1()};
    default:
        return {value.toString().toUtf8()};
    }
}

// A column of a result row as the driver would give it.
QVariant readValue(const PGresult *result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return {};
    const char *text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case 16: // bool
        return QVariant(text[0] == 't');
    case 20: // int8
        return QVariant(QByteArray(text).toLongLong());
    case 21: // int2
    case 23: // int4
        return QVariant(QByteArray(text).toInt());
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return QVariant(QByteArray(text).toDouble());
    case 1082: // date
        return QVariant(QDate::fromString(QString::fromLatin1(text), Qt::ISODate));
    case 17: { // bytea
        size_t length = 0;
        unsigned char *bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        const QByteArray value(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return value;
    }
    default:
        return QString::fromUtf8(text);
    }
}

QList<QVariantList> readRows(const PGresult *result)
{
    QList<QVariantList> rows;
    const int count = PQntuples(result);
    const int columns = PQnfields(result);
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(readValue(result, r, c));
        rows.append(std::move(row));
    }
    return rows;
}

DbError pipelineError(const QSqlDatabase &db, const QString &message, const QString &state,
                      const QString &sql, const StatementDeadline &deadline)
{
    const QSqlError error(QStringLiteral("QPSQL: Unable to run the statements"), message,
                          QSqlError::StatementError, state);
    return deadline.expired() ? statementTimedOut(db, sql) : statementError(db, error, sql);
}

// Runs the statements in one round trip, each prepared once per connection (a text
// first met is prepared in the same round trip); returns every statement's rows.
// The batch is small (a save's statements), so it is written whole before its
// results are read, without the two ever waiting for each other.
QList<QList<QVariantList>> runPipeline(const QSqlDatabase &db, const QList<QueuedStatement> &batch,
                                       qsizetype &failedAt)
{
    failedAt = -1;
    PGconn *connection = postgresHandle(db);
    Session *session = managedSession(db);
    if (!connection || !session || PQstatus(connection) != CONNECTION_OK)
        throw notOpenError(db, batch.first().sql);
    lastServerProcesses().insert(db.connectionName(), PQbackendPID(connection));

    // Everything is resolved before anything is sent: a statement without a value for
    // one of its names fails the batch with nothing run.
    struct Resolved {
        ServerStatement statement;
        bool prepare = false;
        QList<ServerValue> values;
    };
    static int counter = 0;
    QHash<QString, ServerStatement> fresh;
    QList<Resolved> resolved;
    resolved.reserve(batch.size());
    for (const QueuedStatement &queued : batch) {
        Resolved r;
        if (const auto kept = session->serverStatements.constFind(queued.sql);
            kept != session->serverStatements.cend()) {
            r.statement = *kept;
        } else if (const auto met = fresh.constFind(queued.sql); met != fresh.cend()) {
            r.statement = *met; // prepared earlier in this batch
        } else {
            r.statement = serverStatement(queued.sql);
            // Past the bound of kept statements a text runs unnamed, parsed each time.
            if (session->serverStatements.size() + fresh.size() < KeptStatementsBound) {
                r.statement.name = "narvek_" + QByteArray::number(++counter);
                r.prepare = true;
                fresh.insert(queued.sql, r.statement);
            }
        }
        for (const QString &name : std::as_const(r.statement.parameters)) {
            const auto param = std::find_if(queued.params.cbegin(), queued.params.cend(),
                                            [&](const SqlParam &p) { return p.name == name; });
            if (param == queued.params.cend())
                throw DbError(QStringLiteral("No value for ") + name, queued.sql);
            r.values.append(serverValue(param->value));
        }
        resolved.append(std::move(r));
    }

    // What was sent, in order: each statement, a new text after its preparation.
    struct Sent {
        qsizetype statement;
        bool preparation;
    };
    QList<Sent> sent;
    const StatementDeadline deadline(db);
    if (PQenterPipelineMode(connection) != 1)
        throw pipelineError(db, QString::fromUtf8(PQerrorMessage(connection)), {},
                            batch.first().sql, deadline);
    bool written = true;
    for (qsizetype i = 0; i < resolved.size() && written; ++i) {
        const Resolved &r = resolved.at(i);
        const int count = int(r.values.size());
        if (r.prepare) {
            written = PQsendPrepare(connection, r.statement.name.constData(),
                                    r.statement.text.constData(), count, nullptr) == 1;
            if (!written)
                break;
            sent.append({i, true});
        }
        QList<const char *> data(count);
        QList<int> lengths(count), formats(count);
        for (int k = 0; k < count; ++k) {
            const ServerValue &v = r.values.at(k);
            data[k] = v.null ? nullptr : v.data.constData();
            lengths[k] = int(v.data.size());
            formats[k] = v.binary ? 1 : 0;
        }
        written = r.statement.name.isEmpty()
                      ? PQsendQueryParams(connection, r.statement.text.constData(), count, nullptr,
                                          data.constData(), lengths.constData(),
                                          formats.constData(), 0) == 1
                      : PQsendQueryPrepared(connection, r.statement.name.constData(), count,
                                            data.constData(), lengths.constData(),
                                            formats.constData(), 0) == 1;
        if (written)
            sent.append({i, false});
    }
    // Ends the round trip even after a statement that could not be written: what was
    // sent runs inside the caller's transaction, which its failure rolls back.
    const bool synced = PQpipelineSync(connection) == 1;
    // The failure is told once the round trip is over, when the connection's state is
    // known: a server that ended the session sends its reason before it closes.
    struct Failure {
        qsizetype statement = 0;
        QString message;
        QString state;
    };
    std::optional<Failure> failure;
    if (!written || !synced)
        failure =
            Failure{sent.isEmpty() ? 0 : -1, QString::fromUtf8(PQerrorMessage(connection)), {}};

    QList<QList<QVariantList>> rows(batch.size());
    for (const Sent &s : std::as_const(sent)) {
        if (!synced || PQstatus(connection) != CONNECTION_OK)
            break;
        PGresult *result = PQgetResult(connection);
        if (!result)
            break;
        const QString &sql = batch.at(s.statement).sql;
        switch (PQresultStatus(result)) {
        case PGRES_TUPLES_OK:
            rows[s.statement] = readRows(result);
            break;
        case PGRES_COMMAND_OK:
            if (s.preparation)
                session->serverStatements.insert(sql, resolved.at(s.statement).statement);
            break;
        case PGRES_PIPELINE_ABORTED: // after a failure: not run
            break;
        default:
            if (!failure) {
                // An error the client made up when the connection broke (it has no
                // state) says nothing of which statements the server ran.
                const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
                failure = Failure{state ? s.statement : -1,
                                  QString::fromUtf8(PQresultErrorMessage(result)),
                                  QString::fromLatin1(state)};
            }
        }
        PQclear(result);
        // Each statement's results end with a null.
        while (PGresult *rest = PQgetResult(connection))
            PQclear(rest);
    }
    if (synced && PQstatus(connection) == CONNECTION_OK) {
        while (PGresult *r = PQgetResult(connection)) {
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
    }
    PQexitPipelineMode(connection);
    if (!failure && PQstatus(connection) != CONNECTION_OK)
        failure = Failure{-1, QString::fromUtf8(PQerrorMessage(connection)), {}};
    if (failure) {
        failedAt = failure->statement;
        throw pipelineError(db, failure->message, failure->state,
                            batch.at(std::max<qsizetype>(failedAt, 0)).sql, deadline);
    }
    return rows;
}

} // namespace

bool canQueue(const QSqlDatabase &db)
{
    return postgresHandle(db) && managedSession(db);
}

void queueStatement(const QSqlDatabase &db, QueuedStatement statement, bool opensTransaction)
{
    Session *session = managedSession(db);
    if (!session)
        throw DbError(QStringLiteral("Statements are queued only on a server connection the"
                                     " program opened"),
                      statement.sql);
    if (opensTransaction && session->queued.isEmpty())
        session->queuedBegin = true;
    session->queued.append(std::move(statement));
}

bool hasQueued(const QSqlDatabase &db)
{
    if (sessions().isEmpty())
        return false;
    const auto found = sessions().constFind(db.connectionName());
    return found != sessions().cend() && !found->queued.isEmpty();
}

QList<QVariantList> sendQueued(const QSqlDatabase &db, const std::optional<QueuedStatement> &last)
{
    QList<QueuedStatement> batch;
    bool opensTransaction = false;
    if (Session *session = managedSession(db)) {
        batch = std::exchange(session->queued, {});
        opensTransaction = std::exchange(session->queuedBegin, false);
    }
    if (last)
        batch.append(*last);
    if (batch.isEmpty())
        return {};
    QList<QList<QVariantList>> rows;
    qsizetype failedAt = -1;
    const bool commits = batch.last().sql == u"COMMIT";
    commitsInDoubt().remove(db.connectionName());
    // The COMMIT may have run when the connection broke before the server told the
    // failure of a statement ahead of it.
    const auto noteDoubt = [&] {
        if (commits && (failedAt < 0 || failedAt == batch.size() - 1) && connectionLost(db))
            commitsInDoubt().insert(db.connectionName());
    };
    try {
        rows = runPipeline(db, batch, failedAt);
    } catch (const DbError &e) {
        if (failedAt >= 0 && !batch.at(failedAt).refusal.isEmpty() && e.nativeCode() == u"22012")
            throw RowGone(RowGone::Edit, batch.at(failedAt).sql, batch.at(failedAt).refusal);
        // A server that restarted since the last document is reached again and the
        // document goes on, when nothing of it can have run: its BEGIN failed, or the
        // round trip did not carry the COMMIT (which the server may have reached before
        // the connection broke).
        if (!opensTransaction || (commits && failedAt != 0) || !e.isConnectionLost() ||
            !reconnect(db)) {
            noteDoubt();
            throw;
        }
        try {
            rows = runPipeline(db, batch, failedAt);
        } catch (const DbError &) {
            noteDoubt();
            throw;
        }
    }
    for (qsizetype i = 0; i < batch.size(); ++i)
        if (batch.at(i).rows)
            batch.at(i).rows(rows.at(i));
    return last ? rows.last() : QList<QVariantList>();
}

bool commitInDoubt(const QSqlDatabase &db)
{
    return commitsInDoubt().contains(db.connectionName());
}

bool dropQueued(const QSqlDatabase &db)
{
    Session *session = managedSession(db);
    if (!session)
        return false;
    const bool unsentBegin = session->queuedBegin;
    session->queued.clear();
    session->queuedBegin = false;
    return unsentBegin;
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

int clientDeadlineMarginMs(int statementTimeoutMs)
{
    // A server that answers at all ends a statement at its own timeout; the margin only
    // covers the way back, so a short timeout needs no two seconds.
    return std::clamp(statementTimeoutMs / 5, 100, ClientDeadlineMarginMs);
}

int clientDeadlineMs(const QSqlDatabase &db)
{
    const int timeout = statementTimeoutOf(db);
    return timeout + clientDeadlineMarginMs(timeout);
}

qint64 serverProcessId(const QSqlDatabase &db)
{
    PGconn *connection = postgresHandle(db);
    if (connection && PQstatus(connection) == CONNECTION_OK)
        return PQbackendPID(connection);
    // libpq forgets it with the connection.
    return connection ? lastServerProcesses().value(db.connectionName()) : 0;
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
    // After the cancel, how long the statement has to come back before the
    // connection is cut.
    std::chrono::milliseconds cutAfter{1'000};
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
                        watch->deadline = now + watch->cutAfter;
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
    const int timeout = statementTimeoutOf(db);
    const int margin = clientDeadlineMarginMs(timeout);
    m_watch = std::make_shared<Watch>();
    m_watch->cancel = PQgetCancel(connection);
    m_watch->socket = PQsocket(connection);
    m_watch->deadline = WatchClock::now() + std::chrono::milliseconds(timeout + margin);
    m_watch->cutAfter = std::chrono::milliseconds(std::min(margin, 1'000));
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
