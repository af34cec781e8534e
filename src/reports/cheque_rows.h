#pragma once

#include "core/db/list_query.h"
#include "core/kind_words.h"

#include <QString>

#include <functional>

// The ledger rows that are cheques, as the cheque reports and the daily overview read
// them, so a cheque is counted the same way on every screen that lists it.

// A received cheque: a party's cheque on the received documents' debit side, received
// in the period or brought in at the opening (MovementKind 1, Mali23 6, Mali24 5), with
// its party's Cust01, Cust02 and its bank's Bank01, Bank02. A lodged cheque and a
// cheque collected through the bank name a bank account on their debit side and are
// not listed; nor is a bounce row, whose sides are the other way round.
// The select list, joins and first condition; conditions follow as " AND ...".
QString receivedChequeRows();
// " FROM BMali WHERE ..." of the same rows without the joins, for their sums.
QString receivedChequeFrom();

// The cheques drawn on the business's own bank accounts (the credit side a bank
// account, not an electronic payment, MovementKind 3 or 10: payments to parties and
// for expenses, opening paid cheques, bank-to-bank and bank-to-cash-box transfers),
// with the paying account's BAcc01 and BAcc12. A row written before the electronic
// flag existed counts as a cheque.
QString chequeBookRows();
QString chequeBookFrom();

// The money paid out of the business's bank accounts (the credit side a bank account),
// by cheque or electronically, to a receiver of one of four kinds (a bank account, a
// party, an expense heading, a cash box), naming the receiver as Code_Bed, Bed and the
// paying account as Code_Bes, Bes. An opening paid cheque, whose receiver is of none of
// these kinds, is not listed. One pass over the ledger: each row is joined to the
// table of its receiver's kind only.
//
// addConditions appends " AND ..." conditions on the BMali columns to the query it is
// given (the period, the filters).
ListQuery paidChequeRows(const std::function<void(ListQuery &)> &addConditions);

// The cheque states as the cheque reports' grids and prints show them, and as the
// cheque-book export writes them (states 7 and 8 read "deposited into ...", unlike
// the kit's ChequeState words the other cheque exports write).
const CodeWords &reportChequeStateWords();

// A cheque report's count and total over the rows of `from` (" FROM ... WHERE ...",
// or " FROM (a statement) t WHERE 1 = 1") and the search's conditions, in one
// statement, so the grid need not read every row to count them. The sum's text has
// its digits grouped; it is empty when no row matched, since the sum of nothing has
// no value. Throws DbError.
struct ChequeTotals {
    qint64 count = 0;
    QString sum;
};
ChequeTotals chequeTotals(const ListQuery &where, const QString &from);
