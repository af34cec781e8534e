/*
 * Runs an UPDATE or DELETE through sqlExec(), whose own DbError passes through unchanged, and
 * turns a count of no touched rows into RowGone.
 */
#include "core/db/row_change.h"

namespace {

QString defaultText(RowGone::Change change)
{
    return change == RowGone::Edit ? QStringLiteral("اطلاعاتي براي ويرايش وجود ندارد")
                                   : QStringLiteral("اطلاعاتي براي حذف وجود ندارد");
}

int changeRow(RowGone::Change change, const QSqlDatabase &db, const QString &sql,
              const SqlParams &params, const QString &goneText)
{
    const int touched = rowsTouched(sqlExec(db, sql, params));
    // Qt reports -1 when it cannot tell the count, which is refused like 0; a statement matching 3
    // rows passes and returns 3.
    if (touched <= 0)
        throw RowGone(change, sql, goneText);
    return touched;
}

} // namespace

// The change only picks the default text and is not kept.
RowGone::RowGone(Change change, const QString &statement, const QString &text)
    : DbError(text.isEmpty() ? defaultText(change) : text, statement)
{
}

// Gives -1 for a query that is not active.
int rowsTouched(const QSqlQuery &query)
{
    return query.numRowsAffected();
}

int sqlEditRow(const QSqlDatabase &db, const QString &sql, const SqlParams &params,
               const QString &goneText)
{
    return changeRow(RowGone::Edit, db, sql, params, goneText);
}

int sqlDeleteRow(const QSqlDatabase &db, const QString &sql, const SqlParams &params,
                 const QString &goneText)
{
    return changeRow(RowGone::Delete, db, sql, params, goneText);
}
