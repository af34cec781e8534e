#pragma once

#include "core/db/list_query.h"

#include "core/db/query.h"

#include <QString>
#include <QtGlobal>

#include <stdexcept>

class QSqlDatabase;

// A sales return: food a party gives back. Its lines are the user's scratch lines
// (ScratchLines) until it is saved; the saved return is a header of invoice kind
// SalesReturn with its lines, posted to the ledger on the fixed return accounts, and
// the cash refund is a ledger row from a cash box to the party.

struct SalesReturn {
    qint64 number = 0; // 0: a new return, numbered when it is saved
    QString date;      // "YYYY/MM/DD"
    double party = 0;  // 0: none chosen
    double deductions = 0;
    double additions = 0;
    QString description;
    double refunded = 0; // the cash refunded so far
    // Read from the saved header; the save takes it from the user's lines.
    double total = 0;

    double payable() const { return total + additions - deductions; }
};

// The number a new return is shown with: the largest plus one, 1 for the first.
qint64 proposeReturnNumber(const QSqlDatabase &db);

// Saves the return with the user's scratch lines in one transaction: the header, its
// lines 1..n and its postings (lines total 19→party, deductions party→20, additions
// 21→party, the last two only when above 0). The return's cash refund stays and moves
// to the return's party. A new return (number 0) takes a fresh number there, written
// back into `ret.number`; `ret.total` becomes the lines' total. A stored return that
// another station deleted is refused (RowGone), never saved again. Throws DbError.
void saveSalesReturn(const QSqlDatabase &db, SalesReturn &ret, int user);

// Loads a saved return and puts its lines into the user's scratch lines (in their
// saved order); false when there is no such return.
bool loadSalesReturn(const QSqlDatabase &db, qint64 number, int user, SalesReturn &ret);

// Deletes a return with its lines and postings, its cash refund only when asked,
// inside the caller's transaction (the kit's guarded delete). Throws RowGone when the
// return is gone (another station deleted it).
void deleteSalesReturn(const QSqlDatabase &db, qint64 number, bool withRefund);

// The cash box a refund comes out of: the setting when one is given (not -1),
// otherwise the cash box with the lowest code; 0 when there is none.
double refundCashBox(const QSqlDatabase &db, double setting);

// Why the refund of the return's payable from the cash box cannot be made today, or
// an empty text: nothing left to refund (the payable equals what was refunded), no
// cash box, or a balance short of the payable.
QString refundRefusal(const QSqlDatabase &db, const SalesReturn &ret, double cashBox);

class RefundRefused : public std::runtime_error {
public:
    explicit RefundRefused(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Saves the return and refunds its payable in cash from the cash box, in one
// transaction that checks the refund again first (another station may have taken
// money out meanwhile); the earlier refund row of the return is replaced. Throws
// RefundRefused (nothing written) or DbError (rolled back).
void refundSalesReturn(const QSqlDatabase &db, SalesReturn &ret, int user, double cashBox);

struct ReturnQuery {
    QString sql;
    SqlParams params;
};
// The list's rows (SFact01, SFact03, Cust02, Price_Pardakhti, SFact07, SFact06,
// SFact05, SFact10, SFact08 first, as the grid and the export show them), and the five
// sums over the same returns (Price_Factor, Kasriat, Ezafat, Price_Pardakhti, naghdi),
// under the list's conditions (its period and its search panel's filters).
ReturnQuery returnListQuery(const ListQuery &conditions);
ReturnQuery returnTotalsQuery(const ListQuery &conditions);
