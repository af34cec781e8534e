#pragma once

#include "core/db/list_query.h"
#include "core/db/query.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDatabase>
#include <QString>

// The ledger reports' rules, without widgets: an account's running-balance ledger and
// the parties' balances of the customer status (over the connection's scratch table
// BTempReport, report_scratch.h). Every function throws DbError.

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

// An account's ledger, read straight from its statement a block at a time: the
// account's debit-side and credit-side rows in document-number order (equal numbers by
// row id, a row with the account on both sides debit first), each row with TRep01
// number, TRep02 date, TRep03 debit, TRep04 credit, TRep05 |C − D| and TRep06 its side
// after the row, TRep07 the side's description followed by Mali10, TRep08 the other
// side's name, and its place in the ledger (number, row id, side, C − D) in the
// columns named below, from which the next block goes on: a block is one statement
// however far into the year it starts, and its balances go on from the row before.
class LedgerRows {
public:
    LedgerRows(QSqlDatabase db, LedgerSearch search);

    // The columns that carry a row's place in the ledger and its balance C − D.
    static inline const QString idColumn = QStringLiteral("LedgerId");
    static inline const QString sideColumn = QStringLiteral("LedgerSide");
    static inline const QString balanceColumn = QStringLiteral("LedgerBalance");

    // The statement of the rows after `last` (a row of this ledger read before; an
    // empty record for the first rows), `rows` of them at most, all the rest when 0;
    // after() runs it.
    ListQuery statement(const QSqlRecord &last, int rows) const;
    QSqlQuery after(const QSqlRecord &last, int rows) const;
    // The ledger's rows in all, by one count of each side, so that a long read can say
    // how far it has come.
    int rowCount() const;
    // The balance C − D after the period's last row, by one sum of each side (whole
    // amounts in the party ledger): the last row's balance, without reading the rows.
    double closing() const;

private:
    // One side's rows (`after` the given place when it has one), to be merged with the
    // other's in document order.
    QString sideRows(bool credit, const QSqlRecord &after, SqlParams &params) const;

    QSqlDatabase m_db;
    LedgerSearch m_search;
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
