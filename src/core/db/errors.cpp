#include "core/db/errors.h"

#include <QSqlError>

DbError::DbError(const QString &message, const QString &statement, const QString &nativeCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement),
      m_nativeCode(nativeCode)
{
}

DbError::DbError(const QSqlError &error, const QString &statement)
    : DbError(error.text().trimmed(), statement, error.nativeErrorCode())
{
}

bool DbError::isDuplicateKey() const
{
    // PostgreSQL's unique_violation; SQLite's primary-key and unique constraints.
    return m_nativeCode == QLatin1String("23505") || m_nativeCode == QLatin1String("1555") ||
           m_nativeCode == QLatin1String("2067");
}
