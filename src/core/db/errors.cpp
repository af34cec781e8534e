/*
 * Turns a failed statement into the DbError its caller catches, choosing between the driver's own
 * text and a Persian sentence. The two predicates judge only the native code, while the
 * lost-connection flag is set by the three friend functions after construction, since no
 * constructor takes it. statementError serves statements that ran and failed, notOpenError those
 * that found no open connection, and outcomeUnknownError a commit whose result is unknown.
 */
#include "core/db/errors.h"

#include "core/db/backend.h"
#include "core/db/session.h"

#include <QSqlDatabase>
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

bool DbError::isTimeout() const
{
    // query_canceled (the statement timeout) and lock_not_available (lock timeout).
    return m_nativeCode == QLatin1String("57014") || m_nativeCode == QLatin1String("55P03");
}

namespace {

const char *const lostText = "ارتباط با سرور بانک اطلاعاتي قطع شد و اين کار ثبت نشد."
                             " چند لحظه بعد دوباره امتحان کنيد.";

const char *const unknownText =
    "ارتباط با سرور بانک اطلاعاتي قطع شد و معلوم نشد که اين کار ثبت شد يا نه. پيش از ثبت"
    " دوباره، آن را در فهرست جستجو کنيد.";

} // namespace

DbError outcomeUnknownError(const QString &statement)
{
    // No native code is passed, so isDuplicateKey() and isTimeout() are both false and a retry
    // that goes by the code does not run the work again.
    DbError unknown(QString::fromUtf8(unknownText), statement);
    unknown.m_connectionLost = true;
    return unknown;
}

DbError notOpenError(const QSqlDatabase &db, const QString &statement)
{
    // Only a managed PostgreSQL connection counts as a lost server; any other closed connection
    // gets the plain English message with the flag unset.
    if (isManaged(db) && backendOf(db) == Backend::Postgres) {
        DbError lost(QString::fromUtf8(lostText), statement);
        lost.m_connectionLost = true;
        return lost;
    }
    return DbError(QStringLiteral("The database connection is not open"), statement);
}

DbError statementError(const QSqlDatabase &db, const QSqlError &error, const QString &statement)
{
    // Built first because isTimeout() needs the native code; it is also the result when neither
    // special case applies.
    DbError plain(error, statement);
    // Before the lost connection: a statement the client's own deadline ended had its
    // connection cut on purpose.
    if (!plain.isTimeout() && connectionLost(db)) {
        DbError lost(QString::fromUtf8(lostText), statement, error.nativeErrorCode());
        lost.m_connectionLost = true;
        return lost;
    }
    // The native code is carried over, so isTimeout() still holds on the new error although the
    // driver's text is replaced.
    if (plain.isTimeout())
        return DbError(QStringLiteral("سرور بانک اطلاعاتي در زمان مقرر پاسخ نداد و اين کار ثبت"
                                      " نشد. چند لحظه بعد دوباره امتحان کنيد."),
                       statement, plain.nativeCode());
    return plain;
}
