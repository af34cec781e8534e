#include "core/db/list_query.h"

using namespace Qt::StringLiterals;

QString ListQuery::bind(const QVariant &value)
{
    const QString name = u"p%1"_s.arg(params.size() + 1);
    params.append({name, value});
    return u":"_s + name;
}

void ListQuery::addRange(const QString &column, const QVariant &from, const QVariant &to)
{
    if (!from.isNull() && !to.isNull()) {
        const QString first = bind(from);
        sql += u" AND %1 BETWEEN %2 AND %3"_s.arg(column, first, bind(to));
    } else if (!from.isNull()) {
        sql += u" AND %1 >= %2"_s.arg(column, bind(from));
    } else if (!to.isNull()) {
        sql += u" AND %1 <= %2"_s.arg(column, bind(to));
    }
}

void ListQuery::addEqual(const QString &column, const QVariant &value)
{
    if (!value.isNull())
        sql += u" AND %1 = %2"_s.arg(column, bind(value));
}

void ListQuery::addContains(const QString &column, const QString &text)
{
    if (!text.isEmpty())
        sql += u" AND %1 LIKE %2"_s.arg(column, bind(u"%"_s + text + u"%"_s));
}
