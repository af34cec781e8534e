#pragma once

#include "core/db/query.h"

#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DbError;
class QSqlDatabase;

// What the program keeps per open connection beside Qt's own state: the statements
// prepared on it, reused by their text, and the knowledge of whether the server is
// still there.
//
// A connection opened through openDatabase() is "managed": its statements with
// values are prepared once and kept until the connection is closed or reopened. On
// PostgreSQL that turns prepare + execute + deallocate (three round trips) into one
// execute; on SQLite it saves compiling the statement. A connection opened any other
// way runs every statement prepared afresh, as before.

// Marks a connection just opened by the program as managed, and forgets whatever
// was kept for an earlier opening under the same name.
void beginSession(const QSqlDatabase &db);

// Makes an SQLite connection wait for another station's write, trying again every
// millisecond for up to half a minute, instead of failing after SQLite's own
// timeout or missing its turn between ever longer sleeps.
void waitForOtherWriters(const QSqlDatabase &db);

// Whether the connection was opened by the program (and not closed by it since).
bool isManaged(const QSqlDatabase &db);

// Drops the statements kept for the connection; call it before closing it.
void endSession(const QString &connectionName);

// A statement a transaction sends later, together with the next statement whose
// outcome is needed or with the COMMIT, so that on a PostgreSQL server several
// statements cost one round trip (libpq's pipeline; the driver has none). Its failure
// is thrown by whichever call sends it; the transaction then fails whole.
struct QueuedStatement {
    QString sql;
    SqlParams params;
    // Receives the statement's rows once it has run; may be empty.
    std::function<void(const QList<QVariantList> &)> rows = {};
    // Told to the user (as RowGone) when the statement fails by dividing by zero, the
    // way a check that must fail the whole round trip on the server says no.
    QString refusal = {};
};

// Whether statements can be queued on the connection: a PostgreSQL connection the
// program opened.
bool canQueue(const QSqlDatabase &db);
// Queues a statement. `opensTransaction` marks the BEGIN of a transaction whose first
// round trip is still to come: should that round trip find the server gone, the
// connection is opened again and the statements sent once more, as nothing had run.
void queueStatement(const QSqlDatabase &db, QueuedStatement statement,
                    bool opensTransaction = false);
bool hasQueued(const QSqlDatabase &db);
// Sends the queued statements and then `last`, in one round trip; returns the rows of
// `last`. Throws DbError when one of them fails (those after it are not run).
QList<QVariantList> sendQueued(const QSqlDatabase &db,
                               const std::optional<QueuedStatement> &last = std::nullopt);
// Whether the last round trip sendQueued() sent with a COMMIT failed without knowing
// whether the COMMIT ran: the connection broke before the server answered it or told
// the failure of a statement ahead of it.
bool commitInDoubt(const QSqlDatabase &db);
// Forgets the queued statements unsent; true when the queue still held its
// transaction's BEGIN, so that the server has no transaction to roll back.
bool dropQueued(const QSqlDatabase &db);

// The kept statement for this text on the connection, prepared on first use; null
// when the connection is not managed. Throws DbError when the preparation fails.
QSqlQuery *keptStatement(const QSqlDatabase &db, const QString &sql);

// A statement that failed inside a transaction cannot be freed on the server until
// the transaction has ended (PostgreSQL refuses every command until the rollback).
// Keeping it here until then lets its deallocation succeed instead of leaking a
// prepared statement per failure.
void holdUntilTransactionEnds(const QSqlDatabase &db, const QSqlQuery &query);
void transactionEnded(const QSqlDatabase &db);

// Whether the server connection is gone (the server restarted, the network failed):
// only PostgreSQL connections can be lost.
bool connectionLost(const QSqlDatabase &db);

// Opens a lost connection again with the same settings; false when the server
// still does not answer. Must not be called inside a transaction.
bool reconnect(const QSqlDatabase &db);

// A connection the program opened and lost, whose reopening failed (the server was
// still down), is opened again before its next use; true when it is open.
bool ensureOpen(const QSqlDatabase &db);

// Closes a connection the program opened, after dropping its kept statements; on
// SQLite the statistics the planner relies on are brought up to date first.
void closeSession(const QSqlDatabase &db);

// Sets the server's statement timeout of a PostgreSQL connection (for the session, as
// a long administration step needs) and the client's own deadline with it.
void setStatementTimeout(const QSqlDatabase &db, int ms);

// The client's own deadline for one statement on a PostgreSQL connection, for a
// server process that stops answering (frozen, not closed) and so never enforces its
// statement timeout: when the timeout plus a margin has passed, a watchdog thread
// asks the server to cancel the statement, and a moment later cuts the connection,
// so the station is free again and its next statement reconnects. Does nothing on
// SQLite.
//
//     StatementDeadline deadline(db);
//     if (!q.exec())
//         throw deadline.expired() ? timeoutError(...) : statementError(...);
class StatementDeadline {
public:
    explicit StatementDeadline(const QSqlDatabase &db);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline &) = delete;
    StatementDeadline &operator=(const StatementDeadline &) = delete;

    // Whether the watchdog had to step in.
    bool expired() const;

    struct Watch;

private:
    std::shared_ptr<Watch> m_watch;
};

// How long the client waits beyond the statement timeout before it steps in: a fifth
// of the timeout, at least a tenth of a second and at most this.
inline constexpr int ClientDeadlineMarginMs = 2'000;
int clientDeadlineMarginMs(int statementTimeoutMs);

// How long the client gives one statement on the connection before it steps in: the
// statement timeout set on it plus the margin.
int clientDeadlineMs(const QSqlDatabase &db);

// The id of the server process that serves the connection (0 on SQLite or when it
// is not open); after the connection was cut, that of the process its last round trip
// of queued statements went to.
qint64 serverProcessId(const QSqlDatabase &db);

// The error of a statement whose deadline expired: the Persian timeout message.
DbError statementTimedOut(const QSqlDatabase &db, const QString &statement);
