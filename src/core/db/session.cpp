#include "core/db/session.h"

#include "core/db/backend.h"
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

#include <memory>

namespace {

const char *const generationProperty = "narvekSession";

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
