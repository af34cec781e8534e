#pragma once

#include "core/db/row_change.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QSqlDatabase;
enum class FormMode;
enum class InvoiceKind : int;

// An invoice's header row (BSarFact) stands for the whole stored document: its lines
// and every ledger row hung on its (number, kind) belong to it. Every store that
// changes a stored invoice, or the money hung on one, goes through its header here
// first, inside the change's transaction, so that a document another station deleted
// meanwhile is never re-created, added to or reported as changed: the change stops
// with RowGone (core/db/row_change.h), its transaction rolls back, and guardedRun()
// tells the user "اطلاعاتي براي ويرايش وجود ندارد" (or "... حذف ...") with no audit
// row. Only a document the user starts new is inserted.

// A header's columns, by name, with their values (never a user's text as a name).
using InvoiceColumns = QList<std::pair<QString, QVariant>>;

// Inserts the header of a new invoice (Insert) or rewrites the stored one (Edit); an
// edit whose header is gone throws RowGone and never inserts it again.
void writeInvoiceHeader(const QSqlDatabase &db, InvoiceKind kind, qint64 number,
                        const InvoiceColumns &columns, FormMode mode);

// Rewrites columns of a stored header; throws RowGone when the header is gone.
void updateInvoiceHeader(const QSqlDatabase &db, InvoiceKind kind, qint64 number,
                         const InvoiceColumns &columns);

// Claims a stored header for a change of the rows hung on it (a payment written,
// edited or deleted), without changing it; throws RowGone, told as an edit or as a
// delete, when the header is gone.
void claimInvoice(const QSqlDatabase &db, InvoiceKind kind, qint64 number,
                  RowGone::Change change = RowGone::Edit);

// Deletes a stored header, last in a document's delete, after the rows hung on it;
// throws RowGone when another station deleted it first, so the whole delete rolls
// back.
void deleteInvoiceHeader(const QSqlDatabase &db, InvoiceKind kind, qint64 number);
