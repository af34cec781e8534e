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

} // namespace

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
    if (!copy.open())
        return false;
    if (managed)
        beginSession(copy);
    return true;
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
