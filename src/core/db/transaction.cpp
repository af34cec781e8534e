#include "core/db/transaction.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/session.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QSet<QString> &openConnections()
{
    static QSet<QString> names;
    return names;
}

// The outcome mark of the transaction open on a connection.
struct Mark {
    // The open transaction's token; empty until its mark is written.
    QString token;
    std::function<void(qint64)> found;
    // The connection's last committed mark, removed with its next one, so the table
    // holds one row a connection.
    QString last;
};

QHash<QString, Mark> &marks()
{
    static QHash<QString, Mark> all;
    return all;
}

QString &outcomeNotice()
{
    static QString notice;
    return notice;
}

enum class Outcome { Saved, NotSaved, Unknown };

// What became of the transaction that wrote the mark `token` on the server process
// `process`, whose COMMIT's answer was lost. Until that process has left, it may still
// apply a COMMIT it has read: it is ended first, and its end is waited for, within
// `waitMs`. `number` receives the document's number the mark names.
Outcome lostCommitOutcome(const QSqlDatabase &db, qint64 process, const QString &token, int waitMs,
                          QVariant *number)
{
    QElapsedTimer clock;
    clock.start();
    while (!reconnect(db)) {
        if (clock.elapsed() >= waitMs)
            return Outcome::Unknown;
        QThread::msleep(100);
    }
    try {
        const SqlParams pid{{"p1", process}};
        sqlValue(db, u"SELECT pg_terminate_backend(:p1)"_s, pid);
        while (
            sqlValue(db, u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :p1"_s, pid).toInt() >
            0) {
            if (clock.elapsed() >= waitMs)
                return Outcome::Unknown;
            QThread::msleep(10);
        }
        const QVariantList row =
            sqlRow(db, u"SELECT Mark02 FROM BSaveMark WHERE Mark01 = :p1"_s, {{"p1", token}});
        if (row.isEmpty())
            return Outcome::NotSaved;
        *number = row.at(0);
        return Outcome::Saved;
    } catch (const DbError &) {
        return Outcome::Unknown;
    }
}

void run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    const StatementDeadline deadline(db);
    if (!q.exec(sql))
        throw deadline.expired() ? statementTimedOut(db, sql)
                                 : statementError(db, q.lastError(), sql);
}

} // namespace

Transaction::Transaction(QSqlDatabase db) : Transaction(std::move(db), QString()) {}

Transaction::Transaction(QSqlDatabase db, const QString &first) : m_db(std::move(db))
{
    begin(backendOf(m_db) == Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                             : QStringLiteral("BEGIN"),
          first);
}

void Transaction::begin(const QString &statement, const QString &first)
{
    // A server that was still down when the last document tried it may be back.
    if (!ensureOpen(m_db))
        throw notOpenError(m_db, statement);
    if (isOpen(m_db))
        throw DbError(QStringLiteral("A transaction is already open on this connection"),
                      statement);
    // On a PostgreSQL server the BEGIN and `first` wait for the save's first statement
    // whose outcome it needs, or for its COMMIT, and go in the same round trip.
    if (!first.isEmpty() && canQueue(m_db)) {
        queueStatement(m_db, {statement}, true);
        queueStatement(m_db, {first});
        m_open = true;
        openConnections().insert(m_db.connectionName());
        return;
    }
    try {
        run(m_db, statement);
    } catch (const DbError &e) {
        // Nothing has been done yet: a server that restarted since the last
        // statement is reached again and the document goes on.
        if (!e.isConnectionLost() || !reconnect(m_db))
            throw;
        run(m_db, statement);
    }
    m_open = true;
    openConnections().insert(m_db.connectionName());
    if (first.isEmpty())
        return;
    try {
        run(m_db, first);
    } catch (const DbError &) {
        rollback();
        throw;
    }
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (const DbError &) {
        // A destructor must not throw; a caller who needs the ROLLBACK's answer calls
        // rollback() itself.
    }
}

void Transaction::finish()
{
    transactionEnded(m_db);
    // The server went away during the document: the rollback happened with it, and
    // the next document finds a working connection.
    if (connectionLost(m_db))
        reconnect(m_db);
}

void Transaction::commit()
{
    if (!m_open)
        throw DbError(QStringLiteral("No transaction is open"), QStringLiteral("COMMIT"));
    markDocument(m_db, {}, {});
    // What the save queued goes with the COMMIT; on a server the COMMIT always goes
    // that way, which tells whether its answer was lost.
    try {
        if (hasQueued(m_db) || canQueue(m_db))
            sendQueued(m_db, QueuedStatement{QStringLiteral("COMMIT"), {}});
        else
            run(m_db, QStringLiteral("COMMIT"));
    } catch (const DbError &e) {
        // A failure the server told is a rollback; only a COMMIT that may have reached
        // a server that then went silent has an outcome to find out.
        if (marks().value(m_db.connectionName()).token.isEmpty() || !commitInDoubt(m_db))
            throw;
        commitAnswerLost(e);
        return;
    }
    Mark &mark = marks()[m_db.connectionName()];
    mark.last = std::exchange(mark.token, {});
    mark.found = {};
    m_open = false;
    openConnections().remove(m_db.connectionName());
    finish();
}

void Transaction::commitAnswerLost(const DbError &lost)
{
    const qint64 process = serverProcessId(m_db);
    // As long as a statement is given, and never less than a server needs to come
    // back from a short stall.
    const int waitMs = std::max(clientDeadlineMs(m_db), 2'000);
    Mark &kept = marks()[m_db.connectionName()];
    const QString token = std::exchange(kept.token, {});
    const std::function<void(qint64)> found = std::exchange(kept.found, {});
    m_open = false;
    openConnections().remove(m_db.connectionName());
    dropQueued(m_db);
    transactionEnded(m_db);
    QVariant number;
    switch (lostCommitOutcome(m_db, process, token, waitMs, &number)) {
    case Outcome::Saved:
        marks()[m_db.connectionName()].last = token;
        if (found && !number.isNull())
            found(number.toLongLong());
        outcomeNotice() =
            number.isNull()
                ? u"پاسخ سرور بانک اطلاعاتي نرسيد، ولي اين کار ثبت شده است."_s
                : u"پاسخ سرور بانک اطلاعاتي نرسيد، ولي اين کار با شماره %1 ثبت شده است."_s.arg(
                      number.toLongLong());
        return;
    case Outcome::NotSaved:
        throw lost;
    case Outcome::Unknown:
        throw outcomeUnknownError(lost.statement());
    }
}

void Transaction::markDocument(const QSqlDatabase &db, const QString &number,
                               const SqlParams &params, const std::function<void(qint64)> &found)
{
    if (!isOpen(db) || !canQueue(db))
        return;
    Mark &mark = marks()[db.connectionName()];
    if (!mark.token.isEmpty())
        return;
    mark.token = QUuid::createUuid().toString(QUuid::Id128);
    mark.found = found;
    SqlParams values = params;
    values.append({"mark", mark.token});
    values.append({"lastMark", mark.last});
    sqlLater(db,
             u"WITH gone AS (DELETE FROM BSaveMark WHERE Mark01 = :lastMark)"
             " INSERT INTO BSaveMark (Mark01, Mark02) VALUES (:mark, %1)"_s.arg(
                 number.isEmpty() ? u"NULL"_s : number),
             values);
}

QString Transaction::takeOutcomeNotice()
{
    return std::exchange(outcomeNotice(), {});
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    openConnections().remove(m_db.connectionName());
    if (const auto mark = marks().find(m_db.connectionName()); mark != marks().end()) {
        mark->token.clear();
        mark->found = {};
    }
    // A BEGIN still queued never reached the server: there is nothing to roll back.
    if (dropQueued(m_db)) {
        finish();
        return;
    }
    QSqlQuery q(m_db);
    const bool done = q.exec(QStringLiteral("ROLLBACK"));
    const QSqlError error = q.lastError();
    finish();
    if (!done && !connectionLost(m_db))
        throw statementError(m_db, error, QStringLiteral("ROLLBACK"));
}

bool Transaction::isOpen(const QSqlDatabase &db)
{
    return openConnections().contains(db.connectionName());
}
