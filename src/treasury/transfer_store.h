#pragma once

#include "core/form_commands.h"
#include "core/kinds.h"
#include "treasury/money_store.h"
#include "treasury/refusal.h"

#include <QString>

#include <optional>

// Money moved between the business's own accounts: bank account to bank account,
// cash box to bank account, bank account to cash box. Each is one ledger row, settled
// at once (state 1). A transfer out of a bank account goes by a cheque of that account
// or electronically with a tracking number; its cheque counts as issued on the paying
// account like a cheque payment's.

// A transfer out of a bank account, into another bank account or into a cash box.
struct BankTransfer {
    QString date;
    std::optional<int> from; // the paying bank account
    std::optional<int> to;   // the receiving bank account or cash box
    bool electronic = false;
    QString chequeNumber; // the tracking number of an electronic transfer
    QString chequeDate;   // "1300/00/00" when empty
    double amount = 0;
    QString description;
};

// The checks in the order the bank-to-bank form asks them: both accounts, the
// amount, two different accounts, then the cheque (number, date, cheque book, and
// for a new transfer a number not issued before) or the tracking number. A refusal
// with an empty text stands for a message the date or cheque-book check has shown.
Refusable checkBankToBank(const BankTransfer &transfer, FormMode mode);
// The receiving account debited, the paying one credited; a cheque names the
// receiving account as where it went (Mali17).
MaliColumns bankToBankColumns(const BankTransfer &transfer);
MaliScope bankToBankScope();

// The description of an electronic withdrawal into a cash box carries this in front.
QString electronicPrefix();
// The checks of the bank-to-cash-box form, in its order: bank account, cash box,
// amount, then the cheque or the tracking number as for bank to bank.
Refusable checkBankToCashBox(const BankTransfer &transfer, FormMode mode);
// The cash box debited, the bank account credited. An electronic withdrawal's
// description takes electronicPrefix() in front unless it has it already, so editing
// a withdrawal never doubles it.
MaliColumns bankToCashBoxColumns(const BankTransfer &transfer);
MaliScope bankToCashBoxScope();

// Cash paid from a cash box into a bank account with the bank's paying-in slip.
struct CashDeposit {
    QString date;
    std::optional<int> cashBox;
    std::optional<int> bankAccount;
    QString slip;
    double amount = 0;
    QString description;
};

// Cash box, bank account, slip number, amount; a slip number may repeat.
Refusable checkCashBoxToBank(const CashDeposit &deposit);
// The bank account debited, the cash box credited.
MaliColumns cashBoxToBankColumns(const CashDeposit &deposit);
MaliScope cashBoxToBankScope();
