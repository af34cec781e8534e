#include "core/db/transaction.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/session.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QSet<QString> &openConnections()
{
    static QSet<QString> names;
    return names;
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
    // What the save queued goes with the COMMIT.
    if (hasQueued(m_db))
        sendQueued(m_db, QueuedStatement{QStringLiteral("COMMIT"), {}});
    else
        run(m_db, QStringLiteral("COMMIT"));
    m_open = false;
    openConnections().remove(m_db.connectionName());
    finish();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    openConnections().remove(m_db.connectionName());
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
