#pragma once

#include <type_traits>

// The code values stored in the ledger, invoice and party columns, named once so
// that every subsystem writes and reads the same numbers. The values are part of
// the stored data: never renumber them.
//
// Bind a value with kindCode(): sqlExec(..., {{"p1", kindCode(PartyKind::CashBox)}}).

// BMali.Mali21: which document or posting wrote a ledger row. Party opening
// balances and cheque operations leave it NULL.
enum class DocumentKind : int {
    CashBoxOpening = 1,
    BankAccountOpening = 2,
    CashReceived = 3,
    ChequeReceived = 4,
    CardTerminalReceipt = 5,
    TransferReceived = 6,
    BankToBank = 7,
    CashPaidToParty = 8,
    CashPaidForExpense = 9,
    CashBoxToBank = 10,
    BankToCashBox = 11,
    ChequePaidToParty = 12, // also an electronic payment (Mali22)
    ChequePaidForExpense = 13,
    Salary = 14,
    ReceivedChequePassedOn = 15,
    InvoicePosting = 16,
    PurchaseCashPayment = 17,
    CourierSettlement = 18,
    SalesReturnCashRefund = 19,
    OpeningReceivedCheque = 20,
    OpeningPaidCheque = 21,
};

// BMali.Mali23 / Mali24: what kind of account the code on that side names. The
// fixed accounts (opening balance, received documents, payroll and the invoice
// posting accounts) have a code equal to their kind. 4 is not used.
enum class PartyKind : int {
    CashBox = 1,
    BankAccount = 2,
    OpeningBalance = 3,
    Party = 5,
    ReceivedDocuments = 6, // cheques in hand
    ExpenseHeading = 7,
    Payroll = 8,
    Purchases = 9,
    PurchaseDeductions = 10,
    PurchaseAdditions = 11,
    Sales = 12,
    SalesDeductions = 13,
    SalesAdditions = 14,
    CourierCost = 15,
    Courier = 16,
    CourierShare = 17,
    SalesVat = 18,
    SalesReturns = 19,
    SalesReturnDeductions = 20,
    SalesReturnAdditions = 21,
    PurchaseVat = 22,
    OpeningPaidCheques = 23,
    PurchaseReturns = 24,
    PurchaseReturnDeductions = 25,
    PurchaseReturnAdditions = 26,
    ReferralCommission = 27,
};

// BMali.Mali06: the direction of the money a row moves.
enum class MovementKind : int {
    ReceivedCheque = 1, // also the mirror row of a bounce
    IntoCashBox = 2,
    OutOfBankAccount = 3,
    OutOfCashBox = 4,
    InvoicePosting = 5,
    AccountOpening = 6, // cash box or bank account
    PartyOpeningDebtor = 7,
    PartyOpeningCreditor = 8,
    IntoBankAccount = 9,
    ChequePassedOn = 10,
    Salary = 11,
};

// BMali.Mali07: where a cheque or card receipt stands; 1 on every plain document.
enum class ChequeState : int {
    Collected = 1,
    Outstanding = 2,
    Guarantee = 3,
    Void = 4,
    PassedOn = 5,
    Bounced = 6,
    IntoBank = 7,
    IntoCashBox = 8,
    Lodged = 9,
    ReturnedToParty = 10,
    ReturnedFromParty = 11,
    TakenOutOfAccount = 12,
};

// BMali.Mali25: whose cheque a received cheque is.
enum class ChequeKind : int {
    Personal = 1, // the party's own
    ThirdParty = 2,
};

// BSarFact.SFact02 = BDetailFact.DFact02 = BMali.Mali18. Invoices are numbered per
// kind: an invoice is the pair (number, kind).
enum class InvoiceKind : int {
    Sale = 1,
    Purchase = 2,
    OpeningStock = 3, // one header, number 1, for all opening stock
    SalesReturn = 4,
    PurchaseReturn = 5,
};

// BCustomer.Cust15.
enum class PartyRole : int {
    Buyer = 0,
    Seller = 1,
    Storekeeper = 2,
    Employee = 3,
    Cashier = 4,
};

// BCustomer.Cust22, meaningful for employees only.
enum class EmployeeKind : int {
    Staff = 0,
    Courier = 1,
};

// BCustomer.Cust12: the side of a party's opening balance.
enum class BalanceSide : int {
    None = 0,
    Debtor = 1,
    Creditor = 2,
};

// BAccount.Acct04: the table holds cash boxes and expense headings side by side.
enum class AccountType : int {
    ExpenseHeading = 0,
    CashBox = 1,
};

// BMenu.Menu03 (and BUserTool.Utl04): which group of the rights form a menu code
// belongs to.
enum class MenuKind : int {
    DataEntry = 1,
    Reports = 2,
    Features = 3,
};

// The stored number of a code value.
template <typename Kind> constexpr int kindCode(Kind kind)
{
    static_assert(std::is_enum_v<Kind>, "kindCode takes one of the code enumerations");
    return static_cast<int>(kind);
}
