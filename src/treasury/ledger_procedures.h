#pragma once

#include <QString>

class QSqlDatabase;

// The database's procedures over the money ledger BMali, as functions of the
// program; each throws DbError when it fails.
//
// Dates are "YYYY/MM/DD" texts; the empty date "1300/00/00" (or an empty text) at
// either end of a range leaves that end open, and so do "9999/99/99" and "13999/99/99"
// at the upper end (core/date_range.h).

// The rows on the debit side of an account of kind `kind` whose code is the SQL
// expression `code`. A received cheque lodged in a bank account keeps Mali02 6 with
// Mali23 2: it counts on the received documents until it is collected (its
// collection row then debits the bank account) and on no bank account, so no
// balance holds money that has not come in.
QString ledgerDebitCondition(const QString &code, int kind);

// The balance of an account (code and PartyKind) up to and including a date: the
// sum of its rows as the debit account minus the sum as the credit account.
// Positive means debtor.
double SP_Remain_Amount(const QSqlDatabase &db, double code, const QString &date, int kind);

// The same over the rows dated from `start` to `finish`, both included.
double SP_Remain_Amount_between_dates(const QSqlDatabase &db, double code, const QString &start,
                                      const QString &finish, int kind);
