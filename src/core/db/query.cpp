#include "core/db/query.h"

#include "core/db/backend.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/session.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>

SqlParam::SqlParam(const char *paramName, QVariant paramValue)
    : SqlParam(QString::fromLatin1(paramName), std::move(paramValue))
{
}

SqlParam::SqlParam(QString paramName, QVariant paramValue)
    : name(std::move(paramName)), value(std::move(paramValue))
{
    if (!name.startsWith(u':'))
        name.prepend(u':');
    // PostgreSQL refuses TRUE/FALSE in a SMALLINT column; both backends take 0/1.
    if (value.typeId() == QMetaType::Bool)
        value = QVariant(value.toBool() ? 1 : 0);
    // An empty box's text may be a null string; it is stored as the empty text it
    // shows, so "= ''" finds it. NULL is written only for a null variant.
    else if (value.typeId() == QMetaType::QString && value.toString().isNull())
        value = QVariant(QStringLiteral(""));
    // PostgreSQL keeps no NUL in a text, and its protocol ends a text at the first
    // one: whatever followed would be lost there while SQLite kept it all. A NUL has
    // no glyph and no meaning in any text of the program (it comes only from a
    // damaged file or a pasted control character), so it is dropped here, where every
    // value is bound: each backend stores every visible character, the same text, and
    // a search for the text finds it on both.
    else if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
        value = QVariant(value.toString().remove(QChar(0)));
}

namespace {

void bindAll(QSqlQuery &q, const SqlParams &params)
{
    for (const SqlParam &p : params)
        q.bindValue(p.name, p.value);
}

DbError failure(const QSqlDatabase &db, const QSqlError &error, const QString &sql,
                const StatementDeadline &deadline)
{
    return deadline.expired() ? statementTimedOut(db, sql) : statementError(db, error, sql);
}

bool startsWithWord(const QString &sql, QLatin1StringView word)
{
    const QStringView text = QStringView(sql).trimmed();
    return text.startsWith(word, Qt::CaseInsensitive) &&
           (text.size() == word.size() || !text.at(word.size()).isLetterOrNumber());
}

bool isSelect(const QString &sql)
{
    return startsWithWord(sql, QLatin1StringView("select")) ||
           startsWithWord(sql, QLatin1StringView("with"));
}

// A SELECT handed back to a caller is prepared afresh each time: its rows may still be
// walked (a list holds its query's rows while it is shown) when the same text runs
// again. Every other statement, and a SELECT whose rows are read here at once, is kept
// on the connection.
bool mayKeep(const QString &sql)
{
    return !isSelect(sql);
}

QSqlQuery execOnce(const QSqlDatabase &db, const QString &sql, const SqlParams &params, bool kept)
{
    if (!db.isOpen())
        throw notOpenError(db, sql);
    // Statements a transaction queued run before this one.
    if (hasQueued(db))
        sendQueued(db);
    // PostgreSQL prepares only data statements; one without values (a CREATE, a
    // DROP) runs as it stands unless it is a SELECT read at once.
    if (params.isEmpty() && !(kept && isSelect(sql))) {
        QSqlQuery q(db);
        const StatementDeadline deadline(db);
        if (!q.exec(sql))
            throw failure(db, q.lastError(), sql, deadline);
        return q;
    }
    if (QSqlQuery *statement = kept ? keptStatement(db, sql) : nullptr) {
        bindAll(*statement, params);
        const StatementDeadline deadline(db);
        if (!statement->exec())
            throw failure(db, statement->lastError(), sql, deadline);
        // A copy shares the kept statement's result; Qt discourages copying only
        // because of that sharing, which is what is wanted here.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        return *statement;
        QT_WARNING_POP
    }
    QSqlQuery q(db);
    const StatementDeadline deadline(db);
    if (!q.prepare(sql))
        throw failure(db, q.lastError(), sql, deadline);
    bindAll(q, params);
    if (!q.exec()) {
        if (Transaction::isOpen(db))
            holdUntilTransactionEnds(db, q);
        throw failure(db, q.lastError(), sql, deadline);
    }
    return q;
}

// Outside a transaction a statement that found the server gone is run once more on
// a new connection; inside one the document fails whole (see Transaction).
QSqlQuery execWithRetry(const QSqlDatabase &db, const QString &sql, const SqlParams &params,
                        bool kept)
{
    if (!Transaction::isOpen(db))
        ensureOpen(db);
    try {
        return execOnce(db, sql, params, kept);
    } catch (const DbError &e) {
        if (!e.isConnectionLost() || Transaction::isOpen(db) || !reconnect(db))
            throw;
    }
    return execOnce(db, sql, params, kept);
}

} // namespace

QSqlQuery sqlExec(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    return execWithRetry(db, sql, params, mayKeep(sql));
}

namespace {

// Rows read whole (or only the first), so that the statement may stay kept: no caller
// holds its rows afterwards.
QList<QVariantList> readAtOnce(const QSqlDatabase &db, const QString &sql, const SqlParams &params,
                               bool firstOnly)
{
    // Queued statements and this read go in one round trip.
    if (hasQueued(db)) {
        QList<QVariantList> rows = sendQueued(db, QueuedStatement{sql, params});
        if (firstOnly && rows.size() > 1)
            rows.resize(1);
        return rows;
    }
    QSqlQuery q = execWithRetry(db, sql, params, true);
    QList<QVariantList> rows;
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(q.value(i));
        rows.append(std::move(row));
        if (firstOnly)
            break;
    }
    // A kept statement left on a row would hold SQLite's read snapshot open.
    q.finish();
    return rows;
}

} // namespace

void sqlLater(const QSqlDatabase &db, const QString &sql, const SqlParams &params,
              const std::function<void(const QList<QVariantList> &)> &rows)
{
    if (Transaction::isOpen(db) && canQueue(db)) {
        queueStatement(db, {sql, params, rows});
        return;
    }
    if (rows)
        rows(readAtOnce(db, sql, params, false));
    else
        sqlExec(db, sql, params);
}

QVariant sqlValue(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    return sqlRow(db, sql, params).value(0);
}

QList<QVariantList> sqlRows(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    return readAtOnce(db, sql, params, false);
}

QVariantList sqlRow(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    return readAtOnce(db, sql, params, true).value(0);
}

QSqlQuery sqlExec(const QString &sql, const SqlParams &params)
{
    return sqlExec(mainConnection(), sql, params);
}

QVariant sqlValue(const QString &sql, const SqlParams &params)
{
    return sqlValue(mainConnection(), sql, params);
}

SqlStatement::SqlStatement(const QSqlDatabase &db, const QString &sql)
    : m_db(db), m_query(db), m_sql(sql)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("The database connection is not open"), sql);
    if (!m_query.prepare(sql))
        throw statementError(db, m_query.lastError(), sql);
}

QSqlQuery &SqlStatement::exec(const SqlParams &params)
{
    if (hasQueued(m_db))
        sendQueued(m_db);
    bindAll(m_query, params);
    const StatementDeadline deadline(m_db);
    if (!m_query.exec()) {
        if (Transaction::isOpen(m_db))
            holdUntilTransactionEnds(m_db, m_query);
        throw failure(m_db, m_query.lastError(), m_sql, deadline);
    }
    return m_query;
}

bool isNumericValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
