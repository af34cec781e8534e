#pragma once

#include "core/db/query.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The ledger reports' rules over the connection's scratch table BTempReport
// (report_scratch.h), without widgets: an account's running-balance ledger and the
// parties' balances of the customer status. Every function throws DbError.

// The side words of a balance C − D: "بستانكار" above 0, "بدهكار" below, "-" at 0.
QString ledgerSide(double creditMinusDebit);

// Which ledger a search lists: one account (its PartyKind and code) over a period
// ("1300/00/00" leaves an end open). Nothing is carried into the period: the balance
// starts at 0 at its first row.
struct LedgerSearch {
    int kind = 0;
    double code = 0;
    QString from;
    QString to;
    // The party ledger adds whole amounts: each truncated toward zero.
    bool wholeNumbers = false;
    // The accounting report names the other side of each row's document (TRep08).
    bool otherSide = false;
};

// Fills BTempReport with a ledger's rows: the account's debit-side and credit-side
// rows in document-number order (equal numbers by row id, a row with the account on
// both sides debit first), TRep01 number, TRep02 date, TRep03 debit, TRep04 credit,
// TRep05 |C − D| and TRep06 its side after the row, TRep07 the side's description
// followed by Mali10, TRep08 the other side's name. The rows can come in blocks: the
// first when the report opens, the rest when they are wanted, each block's balance
// going on from the row before it.
class LedgerFill {
public:
    LedgerFill(QSqlDatabase db, LedgerSearch search);

    // Empties the connection's BTempReport and fills it with the first `rows` rows (all
    // when 0), in one transaction: a failure leaves the rows of the search before.
    void start(int rows = 0);
    // Appends the next `rows` rows (all the rest when 0) in one transaction; false when
    // there were none.
    bool next(int rows = 0);
    bool atEnd() const { return m_atEnd; }
    // Reads the rest, when some are still to come.
    void finish();
    // The rows filled since start(), and the ledger's rows in all (one count of each
    // side), so that a long read can say how far it has come.
    int rowsFilled() const { return m_rowsFilled; }
    int rowCount() const;

    // The balance C − D after the period's last row, by one sum of each side (whole
    // amounts in the party ledger): the last row's balance, without reading the rows.
    double closing() const;

private:
    int fill(int rows);
    // One side's rows in document order (only their keys when keysOnly), after the
    // last key when `after`, limited to `rows` (0: all).
    QString sideRows(bool credit, bool keysOnly, bool after, int rows, SqlParams &params) const;
    // Where the next block begins: the last row of the block filled before.
    void findKey();

    QSqlDatabase m_db;
    LedgerSearch m_search;
    bool m_started = false;
    bool m_atEnd = true;
    // The last row filled: its number, row id and side, and C − D after it.
    double m_lastNumber = 0;
    qint64 m_lastId = 0;
    int m_lastSide = 0;
    double m_balance = 0;
    // The rows of the last block whose end is still to be found, and whether that
    // block began after a key.
    int m_pendingRows = 0;
    bool m_pendingAfter = false;
    int m_rowsFilled = 0;
};

// What the customer status lists: the parties whose balance over the period, in whole
// rials, is above 0 (debtors), below 0 (creditors) or 0 (settled, including the parties
// that never moved). The values are the form's Tag.
enum class CustomerStatus { Debtors = 0, Creditors = 1, Settled = 2 };

// Every party's balance debit − credit over the period, in code order, by one grouped
// statement; the parties without a movement give 0. The balance is in whole rials,
// rounded half away from zero from the sum of the amounts to the hundredth of a rial
// (each amount rounded so), so that a party square to the rial is 0 on both backends
// whatever the fractions and the order of the rows. An open end ("1300/00/00", the
// empty text, "9999/99/99", "13999/99/99") counts every row on that side.
struct PartyBalance {
    double code = 0;
    double balance = 0;
    bool operator==(const PartyBalance &) const = default;
};
QList<PartyBalance> partyBalances(const QSqlDatabase &db, const QString &from, const QString &to);

// Empties the connection's BTempReport and fills it, in one transaction, with one row
// per party of the mode: TRep09 its code, TRep05 |balance| in whole rials, as the grid,
// the print and the sheet show it. Returns the sum of the amounts.
double fillCustomerStatus(const QSqlDatabase &db, CustomerStatus status, const QString &from,
                          const QString &to);
