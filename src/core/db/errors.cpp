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
