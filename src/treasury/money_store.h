#pragma once

#include "core/db/list_query.h"

#include "core/db/query.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QSqlDatabase;

// What the money-document lists and their document forms write and read in the
// ledger BMali, without widgets. A list is a fixed head (its document kind and
// joins), the period and the search panel's filters, every value bound; a document
// is one row written or rewritten in one transaction.

// The columns one document writes, by name, with their values.
using MaliColumns = QList<std::pair<QString, QVariant>>;

// The rows a list owns: a condition on BMali alone (its document kind, and for the
// plain documents the state and the movement) with the values it binds. A document
// is rewritten or deleted only while it still answers it, so a row that another
// station has moved on (a cheque collected meanwhile) is left alone.
struct MaliScope {
    QString condition;
    SqlParams params;
};

// The columns a list's documents are numbered and dated by: the ledger's, unless the
// list is over another table of documents that take their numbers from the ledger.
struct ListKeyColumns {
    QString number = QStringLiteral("BMali.Mali01");
    QString date = QStringLiteral("BMali.Mali04");
};

// A list's query, built condition by condition in the order they are added; each
// condition binds its own values, so nothing the user typed enters the text.
class MaliListQuery {
public:
    // select: the columns and joins up to the WHERE; scope: the list's own rows (none
    // when its condition is empty). Opening-balance rows (negative numbers) never come
    // in.
    MaliListQuery(const QString &select, const MaliScope &scope, QString order = {},
                  const ListKeyColumns &keys = {});

    // The period on the list's date column: an end holding the empty date is open.
    void period(const QString &from, const QString &to);
    // The conditions after the list's own: a search panel's, or the form's.
    ListQuery &conditions() { return m_conditions; }

    QString sql() const;
    SqlParams params() const { return m_conditions.params; }

private:
    QString m_head;
    QString m_order;
    QString m_dateColumn;
    ListQuery m_conditions;
};

// Today's date, the separator (a blank for most documents) and the time of day: the
// stamp Mali20 of a document.
QString maliEntryStamp(QStringView separator = u" ");

// Writes a new document under a number taken inside its transaction (the largest
// positive Mali01 plus one), with `columns` and the entry stamp, and returns that
// number; the number a form showed is only a proposal. Throws DbError.
double insertMaliDocument(const QSqlDatabase &db, const MaliColumns &columns);
// Columns whose value an edit decides from the row as it stands at the write, not as
// the screen read it: the column's name and an SQL expression over the row, in which
// :<column> is the value the form gives (a card receipt's state keeps a collection
// another station made meanwhile).
using MaliAtWrite = QList<std::pair<QString, QString>>;

// Rewrites the columns (and the entry stamp) of the row with that id in one
// transaction, while the row still belongs to the scope; false when it no longer
// does (deleted, or moved on by another station). A column of `atWrite` is written
// by its expression. Throws DbError.
bool updateMaliDocument(const QSqlDatabase &db, qint64 rowId, const MaliColumns &columns,
                        const MaliScope &scope, const MaliAtWrite &atWrite = {});
// Deletes the row with that id while it still belongs to the scope; false when it
// does not. Runs inside the caller's transaction. Throws DbError.
bool deleteMaliDocument(const QSqlDatabase &db, qint64 rowId, const MaliScope &scope);

// Collects a card-terminal receipt (state 1, collected today) or undoes that (state 2,
// no collection day), by its row id, only while it still stands in the other state,
// by a condition in the UPDATE's own WHERE. A receipt another station collected or
// took back meanwhile is left as it is, and so is a row that is no longer a card
// receipt: RowGone (core/db/row_change.h) names the receipt and its state ("شماره فيش
// : ...", "موقعيت فيش : ...", "اجازه ويرايش نداريد"), or says the row is gone. Throws
// DbError.
void setCardReceiptCollected(const QSqlDatabase &db, qint64 rowId, bool collected);
