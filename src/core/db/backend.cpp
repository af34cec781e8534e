/*
 * Tells a connection's engine by its driver name.
 */
#include "core/db/backend.h"

#include <QSqlDatabase>

Backend backendOf(const QSqlDatabase &db)
{
    // Any other driver counts as Sqlite.
    return db.driverName() == QLatin1String("QPSQL") ? Backend::Postgres : Backend::Sqlite;
}
