/*
 * Keeps a registry of named delete guards and uses it on both sides of a conflict between
 * stations: one deleting a master row, the other saving a document that names it. Deleting takes
 * lockForDelete() first and deleteGuardCount() next, inside one transaction, so the count cannot
 * go stale before the delete. Saving calls keepNamedRows(), whose shared lock on PostgreSQL
 * conflicts with the deleter's, so one waits for the other. Table and column names are resolved
 * through the schema when a guard is used, not when it is declared.
 */
#include "core/db/delete_guards.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>

#include <map>
#include <optional>

namespace {

std::map<QString, DeleteGuard> &registry()
{
    // Built on first use, so guards registered from static objects in other files find it ready
    // whatever the order of initialisation. Map nodes do not move, so pointers to guards stay
    // valid as more are added.
    static std::map<QString, DeleteGuard> guards;
    return guards;
}

// The column's name as the schema declares it; the statement is built only from
// names the schema knows, so a mistyped declaration fails loudly instead of
// counting nothing.
QString schemaColumn(const DeleteGuard &guard, const QString &table, const QString &column)
{
    // An unknown table leaves the column null too, so one check covers both mistakes.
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
    // Only rows whose condition column equals this fixed value count as uses.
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
    // Here the condition is the kind the caller passes to deleteGuardCount(), which then cannot be
    // null.
    m_uses.append({QString::fromLatin1(table),
                   QString::fromLatin1(column),
                   {},
                   {},
                   QString::fromLatin1(kindColumn),
                   {}});
    return *this;
}

DeleteGuard &DeleteGuard::rows(const char *table, const char *key)
{
    // Names the guarded table and its key. A guard without it still counts uses, but
    // lockForDelete() and keepNamedRows() do nothing for it.
    m_table = QString::fromLatin1(table);
    m_key = QString::fromLatin1(key);
    return *this;
}

DeleteGuard &DeleteGuard::forKind(const QVariant &kind)
{
    // Applies to the use added last, so it must directly follow that use; the assertion checks
    // this in debug builds only.
    Q_ASSERT(!m_uses.isEmpty());
    m_uses.last().onlyForKind = kind;
    return *this;
}

DeleteGuardRegistration::DeleteGuardRegistration(DeleteGuard guard)
{
    // Lower-case keys make lookups ignore case. On a duplicate the first declaration stays and a
    // warning is logged.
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
    // References declared with the tables come first, then the guard's own uses; a use declared in
    // both places would be counted twice.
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
        // A use tied to one kind is skipped when the kind is missing or different: one for kind 2
        // adds nothing when asked with 3 or null.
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
        // Sums mentions, not rows: a row naming the code in two guarded columns adds 2.
        count += sqlValue(db, sql, params).toLongLong();
    }
    return count;
}

namespace {

// The guard's rows as the schema declares them; none when the guard names none.
std::optional<std::pair<QString, QString>> guardedRows(const QString &name)
{
    const DeleteGuard *guard = registeredDeleteGuard(name);
    if (!guard)
        throw DbError(QStringLiteral("No delete guard is named %1").arg(name), QString());
    // A guard without rows is a valid case and returns nothing, unlike an unknown name, which
    // throws.
    if (guard->table().isEmpty())
        return std::nullopt;
    const TableDef *table = registeredTable(guard->table());
    return std::pair{table ? table->name() : guard->table(),
                     schemaColumn(*guard, guard->table(), guard->key())};
}

} // namespace

QString namedRowGoneText()
{
    return QStringLiteral("اطلاعاتي که اين سند نام مي برد در ايستگاه ديگري حذف شده است و اين"
                          " سند ثبت نشد.");
}

void lockForDelete(const QSqlDatabase &db, const QString &guard, const QVariant &code)
{
    const auto rows = guardedRows(guard);
    if (!rows || backendOf(db) != Backend::Postgres)
        return;
    // The result is ignored, since only the row lock is wanted. It lasts until the transaction
    // ends, and a code with no row locks nothing.
    sqlRows(db,
            QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :code FOR UPDATE")
                .arg(rows->second, rows->first),
            {{"code", code}});
}

void keepNamedRows(const QSqlDatabase &db, const QString &guard, const QVariantList &codes,
                   const NamedByRow &namedBy)
{
    const auto rows = guardedRows(guard);
    if (!rows)
        return;
    // Null, zero and repeated codes are dropped, because the number found is compared with the
    // number wanted: 5, 5, 0, 7 becomes 5 and 7 with a count of 2.
    QVariantList named;
    for (const QVariant &code : codes)
        if (!code.isNull() && code.toDouble() != 0 && !named.contains(code))
            named.append(code);
    if (named.isEmpty() && namedBy.sql.isEmpty())
        return;
    QStringList names;
    SqlParams params;
    for (qsizetype i = 0; i < named.size(); ++i) {
        names.append(QStringLiteral(":c%1").arg(i));
        params.append({QStringLiteral("c%1").arg(i), named.at(i)});
    }
    QString wanted = names.join(QStringLiteral(", "));
    QString expected = QStringLiteral(":count");
    if (namedBy.sql.isEmpty()) {
        params.append({"count", named.size()});
    } else {
        // The codes given and the one the database reads, each once.
        QStringList values;
        // The casts give both sources one type, so UNION can merge equal codes: 5 and 7 given and
        // 7 read make two. The parameters of namedBy must not reuse the names c0, c1 and so on.
        for (const QString &name : std::as_const(names))
            values.append(QStringLiteral("SELECT CAST(%1 AS DOUBLE PRECISION) AS v").arg(name));
        values.append(QStringLiteral("SELECT CAST((%1) AS DOUBLE PRECISION) AS v").arg(namedBy.sql));
        wanted = QStringLiteral("SELECT v FROM (%1) AS named_codes WHERE v IS NOT NULL AND v <> 0")
                     .arg(values.join(QStringLiteral(" UNION ")));
        expected = QStringLiteral("(SELECT COUNT(*) FROM (%1) AS wanted)").arg(wanted);
        params.append(namedBy.params);
    }
    // The lock sits in the inner SELECT because PostgreSQL does not allow a locking clause beside
    // an aggregate.
    const QString found =
        QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 WHERE %1 IN (%3)%4) AS named")
            .arg(rows->second, rows->first, wanted,
                 backendOf(db) == Backend::Postgres ? QStringLiteral(" FOR KEY SHARE")
                                                    : QString());
    // Without an open transaction that can queue, the check runs at once and throws RowGone.
    // Otherwise it is queued with the save, where a mismatch divides by zero.
    if (!(Transaction::isOpen(db) && canQueue(db))) {
        if (sqlValue(db, QStringLiteral("SELECT CASE WHEN (%1) = %2 THEN 1 ELSE 0 END")
                             .arg(found, expected),
                     params)
                .toInt() != 1)
            throw RowGone(RowGone::Edit, found, namedRowGoneText());
        return;
    }
    // Fails the round trip, and the save with it, on the server itself.
    queueStatement(
        db, {QStringLiteral("SELECT 1 / CASE WHEN (%1) = %2 THEN 1 ELSE 0 END").arg(found, expected),
             params,
             {},
             namedRowGoneText()});
}
