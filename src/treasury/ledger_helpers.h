#pragma once

#include <QString>
#include <QtGlobal>

// The ledger helpers many forms share, over the program's main connection; they read
// the ledger this folder owns, so a form includes this header itself. Account kinds are PartyKind values
// (core/kinds.h). Database failures are thrown (DbError) to the form that called,
// which handles them in its own save or search.

// The next money-document number: the largest positive Mali01 plus one, or 1. The
// number is a proposal; a save takes it again inside its transaction
// (core/db/numbering.h).
double NextMaliNumber();

// The balance of an account up to and including a date; positive when the account
// is a debtor (for a cash box or bank account: the money it holds). The empty
// date "1300/00/00", OpenUpperDate and NoLimitDate ("13999/99/99") count every row.
double GetRemainAmount(double code, const QString &date, int kind);
// The balance of an account over the rows dated from `start` to `finish`; the
// empty date at either end leaves that end open, and so do OpenUpperDate and
// NoLimitDate as `finish`.
double GetRemainAmountBetween(const QString &start, const QString &finish, int kind, double code);

// Whether a live cheque with this number was paid out of the bank account: a
// payment by cheque (not electronic) that was neither bounced nor returned from
// the party.
bool IsChequeNumberUsed(const QString &number, double bankAccount);
// Whether the number lies in one of the bank account's cheque books. Otherwise
// tells the user why (no books, or outside every book) and gives false.
bool CheckChequeInSerial(const QString &number, double bankAccount);

// A ledger row's description as its credit party and its debit party see it; an
// empty text for a row that is not found or whose kind has none.
QString MaliCreditDescription(qint64 rowId);
QString MaliDebitDescription(qint64 rowId);
// The name of a document's party: side 2 the debit party, side 1 the credit
// party; an empty text for any other side, a missing document or an unnamed kind.
QString MaliPartyName(int side, double documentNumber);
