#include "core/db/transaction.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/session.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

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
    // On PostgreSQL `first` goes with the BEGIN in one round trip; should it fail,
    // the BEGIN has left a transaction open on the server, which is ended here.
    const bool together = !first.isEmpty() && backendOf(m_db) == Backend::Postgres;
    const auto start = [&] {
        if (!together) {
            run(m_db, statement);
            return;
        }
        try {
            runBatch(m_db, statement + u"; "_s + first);
        } catch (const DbError &) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    };
    try {
        start();
    } catch (const DbError &e) {
        // Nothing has been done yet: a server that restarted since the last
        // statement is reached again and the document goes on.
        if (!e.isConnectionLost() || !reconnect(m_db))
            throw;
        start();
    }
    m_open = true;
    openConnections().insert(m_db.connectionName());
    if (first.isEmpty() || together)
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
    if (m_open) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
        openConnections().remove(m_db.connectionName());
        finish();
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
