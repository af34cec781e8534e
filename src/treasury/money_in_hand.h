#pragma once

#include "core/db/query.h"

#include <QString>

class QSqlDatabase;

// Which paths may change or delete the money a document took: a received cheque and a
// card-terminal receipt. While it is in hand, the document that took it (a money
// document, an invoice's settlement, the invoice itself) changes or deletes it with
// itself. Once it has moved on (a cheque lodged, collected, passed on or bounced; a card
// receipt collected by the card list's collect command, its collection day set) only
// the operations that moved it move it again, and every other path is refused, naming
// it, and changes nothing.
//
// The condition stands in the changing statement's own WHERE, so a row another
// station moved on between the screen's read and the write is left alone; what the
// statement left is then named by refuseMovedOn(), which rolls the change back.
namespace CardReceipts {

// A BMali condition, without bound values, true for every row but a card receipt the
// collect command has collected.
QString notCollected();

// The text that names a card receipt (its voucher number and its state) and says that
// it may not be edited ("اجازه ويرايش نداريد") or deleted ("اجازه حذف نداريد").
QString refusalText(const QString &voucher, int state, bool deleting);

} // namespace CardReceipts

namespace MoneyInHand {

// A BMali condition, without bound values: every row but a received cheque that has
// moved on or a collected card receipt.
QString condition();

// Refuses a change of the BMali rows that `where` picks (bound `params`) when one of
// them is not in hand: throws RowGone (core/db/row_change.h) whose text names the
// cheque or the card receipt, so the caller's transaction rolls back and guardedRun()
// tells the user.
void refuseMovedOn(const QSqlDatabase &db, const QString &where, const SqlParams &params,
                   bool deleting);

} // namespace MoneyInHand
