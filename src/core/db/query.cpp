#include "core/db/query.h"

#include "core/db/connection.h"
#include "core/db/errors.h"

#include <QSqlDatabase>
#include <QSqlError>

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
}

namespace {

void bindAll(QSqlQuery &q, const SqlParams &params)
{
    for (const SqlParam &p : params)
        q.bindValue(p.name, p.value);
}

} // namespace

QSqlQuery sqlExec(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("The database connection is not open"), sql);
    QSqlQuery q(db);
    // PostgreSQL prepares only data statements; one without values (a CREATE, a
    // DROP) runs as it stands.
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw DbError(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        throw DbError(q.lastError(), sql);
    bindAll(q, params);
    if (!q.exec())
        throw DbError(q.lastError(), sql);
    return q;
}

QVariant sqlValue(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    QSqlQuery q = sqlExec(db, sql, params);
    return q.next() ? q.value(0) : QVariant();
}

QSqlQuery sqlExec(const QString &sql, const SqlParams &params)
{
    return sqlExec(mainConnection(), sql, params);
}

QVariant sqlValue(const QString &sql, const SqlParams &params)
{
    return sqlValue(mainConnection(), sql, params);
}

SqlStatement::SqlStatement(const QSqlDatabase &db, const QString &sql) : m_query(db), m_sql(sql)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("The database connection is not open"), sql);
    if (!m_query.prepare(sql))
        throw DbError(m_query.lastError(), sql);
}

QSqlQuery &SqlStatement::exec(const SqlParams &params)
{
    bindAll(m_query, params);
    if (!m_query.exec())
        throw DbError(m_query.lastError(), m_sql);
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
