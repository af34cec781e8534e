#pragma once

#include <QtGlobal>

#include <functional>

class Numbers;
class QSqlDatabase;
enum class InvoiceKind : int;

// Invoice numbers restart for each kind. A form proposes the next number when a
// new invoice starts and shows it; the save takes the number again inside its
// transaction, so the number saved may be larger than the one shown.

// The largest number of the kind plus one, 1 for the first invoice of a kind. All
// opening stock shares the one header number 1.
qint64 proposeInvoiceNumber(const QSqlDatabase &db, InvoiceKind kind);

// Saves a new invoice in one transaction under a fresh number of its kind and
// returns that number. `write` inserts the header, the lines and the postings with
// the number it is given, taking its ledger numbers from `numbers`; it may run
// again when another writer took the same number at the same moment (see
// core/db/numbering.h). Throws DbError.
qint64 saveNewInvoice(const QSqlDatabase &db, InvoiceKind kind,
                      const std::function<void(qint64 number, Numbers &numbers)> &write);
