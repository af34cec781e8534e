/*
 * Writes, claims and deletes one invoice header row, found by number and kind. Column names go
 * into the SQL text while their values are bound, and changes to a stored row pass through the
 * row-change helpers, which notice that the row is gone.
 */
#include "sales/invoice_header.h"

#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/form_commands.h"
#include "core/kinds.h"

#include <QSqlDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

SqlParams keyOf(InvoiceKind kind, qint64 number)
{
    return {{"number", number}, {"kind", kindCode(kind)}};
}

// Needs the parameters of keyOf, whose names must match these placeholders.
const QString kWhere = u" WHERE SFact01 = :number AND SFact02 = :kind"_s;

} // namespace

void writeInvoiceHeader(const QSqlDatabase &db, InvoiceKind kind, qint64 number,
                        const InvoiceColumns &columns, FormMode mode)
{
    if (mode == FormMode::Edit) {
        updateInvoiceHeader(db, kind, number, columns);
        return;
    }
    SqlParams params = keyOf(kind, number);
    // The key columns are already listed here, so columns must not name SFact01 or SFact02 on an
    // insert.
    QStringList names{u"SFact01"_s, u"SFact02"_s};
    QStringList values{u":number"_s, u":kind"_s};
    for (const auto &[column, value] : columns) {
        names << column;
        values << u":v"_s + column;
        // The placeholder is the column name behind a v: SFact05 is bound as :vSFact05, which
        // cannot collide with :number or :kind.
        params.append({u"v"_s + column, value});
    }
    sqlExec(
        db,
        u"INSERT INTO BSarFact (%1) VALUES (%2)"_s.arg(names.join(u", "_s), values.join(u", "_s)),
        params);
}

void updateInvoiceHeader(const QSqlDatabase &db, InvoiceKind kind, qint64 number,
                         const InvoiceColumns &columns)
{
    SqlParams params = keyOf(kind, number);
    QStringList sets;
    // At least one column is required, since an empty list would leave SET with nothing after it.
    for (const auto &[column, value] : columns) {
        sets << column + u" = :v"_s + column;
        params.append({u"v"_s + column, value});
    }
    sqlEditRow(db, u"UPDATE BSarFact SET "_s + sets.join(u", "_s) + kWhere, params);
}

void claimInvoice(const QSqlDatabase &db, InvoiceKind kind, qint64 number, RowGone::Change change)
{
    // The key rewritten with itself: the statement finds the row or tells that it is
    // gone, and on PostgreSQL holds it until the commit.
    sqlEditRow(db, u"UPDATE BSarFact SET SFact02 = SFact02"_s + kWhere, keyOf(kind, number),
               RowGone(change).userText());
}

void deleteInvoiceHeader(const QSqlDatabase &db, InvoiceKind kind, qint64 number)
{
    sqlDeleteRow(db, u"DELETE FROM BSarFact"_s + kWhere, keyOf(kind, number));
}
