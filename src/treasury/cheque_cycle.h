#pragma once

#include "core/db/query.h"
#include "treasury/refusal.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The life of a cheque in the money ledger, without widgets: each operation finds
// the cheque by its document number (Mali01), checks that its state still allows
// the operation, and writes every row it adds, changes or deletes in one
// transaction, so a cheque never stands half-moved. A state that does not allow
// the operation (another station may have moved the cheque since the form's list
// was read) is refused with a message and writes nothing. Database failures are
// thrown (DbError) after the rollback.
//
// Rules this engine settles:
//  - The bounce of a cheque that had been passed on credits the account it had
//    been passed on to (the passing row's debit side, party or expense heading):
//    the receiver handed it back, so what was set against the receiver is undone,
//    and the party who gave the cheque owes its amount again.
//  - A lodged received cheque keeps Mali02 6 with Mali23 2; the balances count it
//    on the received documents until it is collected and on no bank account
//    (see ledgerDebitCondition in treasury/ledger_procedures.h).

// What an operation did: refused (nothing written), or done, with the number of
// the row it added (0 when it added none).
struct ChequeResult {
    Refusable refusal;
    double number = 0;

    bool done() const { return !refusal; }
};

// Who a received cheque is passed on to.
struct ChequeReceiver {
    bool expense = false; // an expense heading, otherwise a party
    double code = 0;
};

class ChequeCycle {
public:
    explicit ChequeCycle(QSqlDatabase db) : m_db(std::move(db)) {}

    // A paid cheque (to a party or for an expense) outstanding: collected on `date`;
    // its issue date is kept in Mali15 for the undo.
    ChequeResult collectPaid(double cheque, const QString &date);
    ChequeResult undoPaidCollection(double cheque);

    // A received cheque lying in a cash box, collected in cash into `cashBox`.
    ChequeResult collectInCash(double cheque, double cashBox, const QString &date);
    // A received cheque lying in a cash box, lodged into a bank account.
    ChequeResult lodge(double cheque, double bankAccount);
    // A lodged cheque collected into the bank account it lies in.
    ChequeResult collectThroughBank(double cheque, const QString &date);
    // An outstanding (in a cash box or lodged) or passed-on received cheque bounced.
    ChequeResult bounce(double cheque, const QString &date);
    // A received cheque lying in a cash box handed to a party or an expense heading;
    // the passing document takes the next free number.
    ChequeResult passOn(double cheque, const ChequeReceiver &receiver, const QString &date,
                        const QString &description);

    // Back into the first cash box, whichever cash box it came from.
    ChequeResult undoPassing(double cheque);
    ChequeResult undoLodging(double cheque);
    // Back where it lay before the bounce, or to its receiver when it had been
    // passed on. A cheque bounced while lodged is not taken back.
    ChequeResult undoBounce(double cheque);
    // A received cheque collected in cash or through the bank, outstanding again
    // where it was collected from.
    ChequeResult undoCollection(double cheque);

    // The first cash box (by code, then title): where a received cheque comes back
    // to; 0 when there is none.
    double firstCashBox() const;

    static QString notAllowedText();

private:
    QSqlDatabase m_db;
};

// Which paths may change or delete a received cheque. While it lies in hand
// (outstanding in a cash box) the document that took it (a money document, an
// invoice's settlement, the invoice, a return) may change or delete it with itself.
// Once it has moved on (lodged, collected, passed on, bounced) only the operations
// above move it; every other path is refused, naming the cheque, and changes nothing.
namespace ReceivedCheques {

// A BMali condition, without bound values, true for every row but a received cheque
// that has moved on: what a document's edit or delete of its own rows adds to its
// WHERE.
QString notMovedOn();

// Refuses a change of the BMali rows that `where` picks (bound `params`) when one of
// them is a received cheque that has moved on: throws RowGone (core/db/row_change.h)
// whose text names the cheque (its number and where it stands) and says that it may
// not be edited ("اجازه ويرايش نداريد") or deleted ("اجازه حذف نداريد"), so the
// caller's transaction rolls back and guardedRun() tells the user.
void refuseMovedOn(const QSqlDatabase &db, const QString &where, const SqlParams &params,
                   bool deleting);

} // namespace ReceivedCheques
