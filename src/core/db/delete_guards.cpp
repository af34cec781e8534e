#include "core/db/delete_guards.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"

#include <QSqlDatabase>

#include <map>

namespace {

std::map<QString, DeleteGuard> &registry()
{
    static std::map<QString, DeleteGuard> guards;
    return guards;
}

// The column's name as the schema declares it; the statement is built only from
// names the schema knows, so a mistyped declaration fails loudly instead of
// counting nothing.
QString schemaColumn(const DeleteGuard &guard, const QString &table, const QString &column)
{
    const TableDef *def = registeredTable(table);
    const ColumnDef *col = def ? def->column(column) : nullptr;
    if (!col)
        throw DbError(QStringLiteral("The delete guard %1 names %2.%3, which the schema lacks")
                          .arg(guard.name(), table, column),
                      QString());
    return col->name;
}

} // namespace

DeleteGuard::DeleteGuard(const char *name) : m_name(QString::fromLatin1(name)) {}

DeleteGuard &DeleteGuard::use(const char *table, const char *column)
{
    m_uses.append({QString::fromLatin1(table), QString::fromLatin1(column), {}, {}, {}, {}});
    return *this;
}

DeleteGuard &DeleteGuard::use(const char *table, const char *column, const char *conditionColumn,
                              const QVariant &value)
{
    m_uses.append({QString::fromLatin1(table),
                   QString::fromLatin1(column),
                   QString::fromLatin1(conditionColumn),
                   value,
                   {},
                   {}});
    return *this;
}

DeleteGuard &DeleteGuard::useOfKind(const char *table, const char *column, const char *kindColumn)
{
    m_uses.append({QString::fromLatin1(table),
                   QString::fromLatin1(column),
                   {},
                   {},
                   QString::fromLatin1(kindColumn),
                   {}});
    return *this;
}

DeleteGuard &DeleteGuard::forKind(const QVariant &kind)
{
    Q_ASSERT(!m_uses.isEmpty());
    m_uses.last().onlyForKind = kind;
    return *this;
}

DeleteGuardRegistration::DeleteGuardRegistration(DeleteGuard guard)
{
    const QString key = guard.name().toLower();
    if (!registry().try_emplace(key, std::move(guard)).second)
        qWarning("The delete guard %s is declared twice", qPrintable(key));
}

const DeleteGuard *registeredDeleteGuard(const QString &name)
{
    const auto it = registry().find(name.toLower());
    return it == registry().end() ? nullptr : &it->second;
}

QList<DeleteGuardUse> deleteGuardUses(const DeleteGuard &guard)
{
    QList<DeleteGuardUse> uses;
    for (const TableDef *table : registeredTables())
        for (const ReferenceDef &r : table->references())
            if (r.guard.compare(guard.name(), Qt::CaseInsensitive) == 0)
                uses.append({table->name(), r.column, r.conditionColumn, r.conditionValue,
                             r.kindColumn, r.onlyForKind});
    uses.append(guard.uses());
    return uses;
}

qint64 deleteGuardCount(const QSqlDatabase &db, const QString &name, const QVariant &code,
                        const QVariant &kind)
{
    const DeleteGuard *guard = registeredDeleteGuard(name);
    if (!guard)
        throw DbError(QStringLiteral("No delete guard is named %1").arg(name), QString());
    qint64 count = 0;
    for (const DeleteGuardUse &use : deleteGuardUses(*guard)) {
        if (!use.onlyForKind.isNull() &&
            (kind.isNull() || kind.toInt() != use.onlyForKind.toInt()))
            continue;
        const TableDef *table = registeredTable(use.table);
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :code")
                          .arg(table ? table->name() : use.table,
                               schemaColumn(*guard, use.table, use.column));
        SqlParams params{{"code", code}};
        if (!use.conditionColumn.isEmpty()) {
            sql += QStringLiteral(" AND %1 = :fixed")
                       .arg(schemaColumn(*guard, use.table, use.conditionColumn));
            params.append({"fixed", use.conditionValue});
        }
        if (!use.kindColumn.isEmpty()) {
            if (kind.isNull())
                throw DbError(QStringLiteral("The delete guard %1 needs a kind").arg(name), sql);
            sql += QStringLiteral(" AND %1 = :kind")
                       .arg(schemaColumn(*guard, use.table, use.kindColumn));
            params.append({"kind", kind});
        }
        count += sqlValue(db, sql, params).toLongLong();
    }
    return count;
}
