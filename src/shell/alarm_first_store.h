#pragma once

#include "core/db/query.h"
#include "core/kind_words.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;

// What the daily overview shows: the balances of the bank accounts and cash boxes, the
// cheques and card-terminal receipts falling due, and the notes to be reminded of. It
// writes nothing but the connection's own scratch rows of the bank accounts.

// The reminder window: from today to `days` days later. With no days (the setting
// empty or 0) there is no window and every item is listed whatever its date.
struct ReminderWindow {
    QString from;
    QString to;
    bool applies() const { return !from.isEmpty(); }
};
ReminderWindow reminderWindow(const QVariant &days);

// A statement with its bound values.
struct OverviewQuery {
    QString sql;
    SqlParams params;
};

// The cash boxes with their balance today (mojodi) and its side (kind_mande), by code
// and title.
OverviewQuery overviewCashBoxes();
// The received cheques still to come in (outstanding, as a guarantee, lodged) due in
// the window, with their party (Cust02) and bank (Bank02).
OverviewQuery overviewReceivedCheques(const ReminderWindow &window);
// The cheques paid out of a bank account still to be collected (outstanding or as a
// guarantee) due in the window, with the paying account (Bes) and the receiver (Bed).
OverviewQuery overviewPaidCheques(const ReminderWindow &window);
// The card-terminal receipts not yet settled, dated in the window, with their party
// (Cust02) and terminal (Pos06).
OverviewQuery overviewCardReceipts(const ReminderWindow &window);
// The notes whose reminder falls in the window.
OverviewQuery overviewNotes(const ReminderWindow &window);

// Refills the connection's scratch rows with one row per bank account, from one
// grouped statement over the collected ledger rows: TRep01 the account, TRep06 its
// display name, TRep03 its debits, TRep04 its credits, TRep05 the size of their
// difference and TRep07 its side. One transaction: a failure leaves the rows before.
// Throws DbError.
void fillBankAccounts(const QSqlDatabase &db);
// The scratch rows in the order they were written.
OverviewQuery overviewBankAccounts();

// The sums under the bank-account grid: of the debits, of the credits and of the
// balances (added whatever their side).
struct BankAccountSums {
    double debit = 0;
    double credit = 0;
    double balance = 0;
};
BankAccountSums bankAccountSums(const QSqlDatabase &db);

// The side of a cash box's balance: the debtor's word above 0, the creditor's below,
// "-" at 0.
QString cashBoxSide(double balance);

// The state words of the overview's cheque pages.
const CodeWords &receivedChequeStateWords();
const CodeWords &paidChequeStateWords();
