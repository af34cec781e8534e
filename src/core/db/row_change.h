#pragma once

#include "core/db/errors.h"
#include "core/db/query.h"

#include <QString>

// An edit or a delete addresses its row: by its code or id, and by the state the row
// must still be in (a document's kind and state, an account's type). A statement that
// touched nothing means another station deleted the row or moved it on since the
// screen read it. RowGone then leaves the work like any DbError, so the transaction
// rolls back on the way out; guardedRun() and guardedDelete() tell the user its text
// instead of the log's, and the form writes no audit row and reports no success.
class RowGone : public DbError {
public:
    enum Change { Edit, Delete };
    // The text told to the user; empty: "اطلاعاتي براي ويرايش وجود ندارد" for an edit,
    // "اطلاعاتي براي حذف وجود ندارد" for a delete.
    explicit RowGone(Change change, const QString &statement = {}, const QString &text = {});

    QString userText() const { return message(); }
};

// Runs an UPDATE (sqlEditRow) or a DELETE (sqlDeleteRow) that must touch its row, and
// returns how many rows it touched; throws RowGone, with `goneText` when given, when
// it touched none.
int sqlEditRow(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {},
               const QString &goneText = {});
int sqlDeleteRow(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {},
                 const QString &goneText = {});

// How many rows a statement touched (an UPDATE or a DELETE run by sqlExec()).
int rowsTouched(const QSqlQuery &query);
