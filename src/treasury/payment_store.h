#pragma once

#include "core/form_commands.h"
#include "core/kinds.h"
#include "treasury/money_store.h"
#include "treasury/refusal.h"

#include <QString>

#include <optional>

// Who a payment goes to: a party, an expense heading, or (cheques only) the fixed
// account of the cheques paid before the year's books were opened.
enum class Payee { Party, Expense, OpeningCheques };

// The ledger values of each payee: the document kind of a cash and of a cheque
// payment, and the account kind of the debit side.
DocumentKind cashPaymentKind(Payee payee);
DocumentKind chequePaymentKind(Payee payee);
PartyKind payeeAccountKind(Payee payee);

// A cash payment as its form holds it: out of a cash box, to a party or for an
// expense heading, perhaps naming the bank slip it was paid in with.
struct CashPayment {
    double number = 0; // the number the form shows
    QString date;
    std::optional<int> cashBox;  // none while no cash box is chosen
    std::optional<double> payee; // a party's or expense heading's code
    double amount = 0;
    QString description;
    std::optional<int> bank;
    QString branch;
    QString slip;
};

// Why the payment cannot be saved, in the order the form asks: cash box, payee,
// amount (a payment of nothing is refused).
Refusable checkCashPayment(const CashPayment &payment, Payee payee);
// The ledger row: the payee debited, the cash box credited. Without a bank the row
// names none, and an edit leaves the bank it had.
MaliColumns cashPaymentColumns(const CashPayment &payment, Payee payee);
// The rows of one payee's cash payments: plain documents out of a cash box.
MaliScope cashPaymentScope(Payee payee);

// A payment out of a bank account by cheque, or electronically with a tracking number.
struct ChequePayment {
    QString date;
    std::optional<int> bankAccount;
    std::optional<double> payee; // unused for the opening cheques
    bool electronic = false;
    QString chequeNumber; // the tracking number of an electronic payment
    QString due;          // the cheque's date; "1300/00/00" when empty
    double amount = 0;
    QString description;
};

// The payment's checks in the order the form asks them. A cheque must lie in a cheque
// book of the account and, when new, must not repeat a live cheque of the account
// (one bounced or returned from the party may be issued again); an electronic payment
// is checked against neither. A refusal with an empty text stands for a message that
// the date or cheque-book check has shown already.
Refusable checkChequePayment(const ChequePayment &payment, Payee payee, FormMode mode);
// The ledger row: the payee debited, the bank account credited; a cheque is
// outstanding (state 2) with its due date, an electronic payment settled (state 1)
// without one.
MaliColumns chequePaymentColumns(const ChequePayment &payment, Payee payee);
// The payments of one payee that the list keeps: cheques while outstanding, electronic
// payments; a cheque collected through the bank leaves it.
MaliScope chequePaymentScope(Payee payee);
