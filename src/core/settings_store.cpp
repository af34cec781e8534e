/*
 * Writes chosen columns of the settings row and supplies fixed values for its form. SaveSettings
 * checks every column while it builds a single UPDATE, and opens the transaction only after that.
 */
#include "core/settings_store.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/dm.h"

#include <QStringList>

void SaveSettings(const SettingValues &values)
{
    // An UPDATE with an empty SET list is not valid SQL.
    if (values.isEmpty())
        return;
    const TableDef *table = registeredTable(QStringLiteral("BTanzimat"));
    QStringList assignments;
    SqlParams params;
    for (const auto &[column, value] : values) {
        // If the table is not registered, def is null as well and the first column is refused.
        const ColumnDef *def = table ? table->column(column) : nullptr;
        if (!def || def->type == ColumnType::Identity32)
            throw DbError(QStringLiteral("The settings row has no column %1").arg(column),
                          QStringLiteral("UPDATE BTanzimat"));
        // The column's name comes from the table's description, never from the caller.
        const QString holder = QStringLiteral("p%1").arg(params.size());
        assignments.append(def->name + QStringLiteral(" = :") + holder);
        params.append({holder, value});
    }
    const QSqlDatabase db = Tfr_dm::instance().connection();
    Transaction transaction(db);
    // There is no WHERE clause: this relies on the table holding one row. If it throws, commit()
    // is not reached.
    sqlExec(db, QStringLiteral("UPDATE BTanzimat SET ") + assignments.join(QStringLiteral(", ")),
            params);
    transaction.commit();
}

QList<ColourTheme> colourThemes()
{
    return {
        {QStringLiteral("آبي"), QStringLiteral("$00DBA079")},
        {QStringLiteral("نارنجي"), QStringLiteral("$007CD3F6")},
        {QStringLiteral("آبي پررنگ"), QStringLiteral("$009B6900")},
        {QStringLiteral("خاکستري"), QStringLiteral("$00CFCFCF")},
    };
}

QString titleBarColourText()
{
    return QStringLiteral("$00985629");
}

// " 12 " gives 12; "1,200" or a number too large for 64 bits gives null, like an empty box.
QVariant numberOrEmpty(const QString &digits)
{
    bool ok = false;
    const qlonglong number = digits.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant();
}
