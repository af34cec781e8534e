#pragma once

#include "core/kinds.h"

#include <QString>

#include <optional>

class QSqlDatabase;
class QSqlRecord;

// How an invoice was paid: cash receipts into a cash box, received cheques and
// card-terminal receipts, each one ledger row tied to the invoice by its number and
// kind. The courier's settlement (its cash brought into a cash box and the courier's
// own share) counts as paid too, but is the courier settlement's to write: nothing
// here edits or deletes it.
//
// Works on Tfr_dm's connection; failures are thrown (DbError) and roll back; no audit
// or log row is written here.

// The invoice being settled.
struct SettledInvoice {
    qint64 number = 0;
    InvoiceKind kind = InvoiceKind::Sale;
    double party = 0;   // the credit side of every row
    double payable = 0; // VAT included
};

// One payment as the settlement form's page holds it.
struct Payment {
    DocumentKind kind = DocumentKind::CashReceived; // cash, cheque or card terminal
    double amount = 0;
    QString date; // the row's date
    QString note; // the page's description
    // cash
    int cashBox = 0;
    // cheque
    QString chequeNumber;
    QString dueDate;
    std::optional<int> bank; // also the customer's card bank on a card receipt
    QString branch;
    QString account;
    ChequeKind chequeKind = ChequeKind::ThirdParty;
    // card terminal: the terminal's bank account and the receipt's number
    int terminalAccount = 0;
    QString voucher;
};

// What the invoice's rows add up to. Cash counts the courier's cash brought into a
// cash box with the cash receipts, as the invoice header keeps them together.
struct SettlementSums {
    double cash = 0;
    double cheque = 0;
    double card = 0;
    double courierShare = 0; // what the courier kept (the header's own figure)

    double paid() const { return cash + cheque + card + courierShare; }
};

enum class PaymentCheck {
    Accepted,
    FullyPaid,    // nothing left to pay: no new payment
    AboveBalance, // the amount is more than what is left
    NotEditable,  // the edited row is not one of the invoice's receipts (the courier's)
};

class SettlementStore {
public:
    explicit SettlementStore(const SettledInvoice &invoice);

    const SettledInvoice &invoice() const { return m_invoice; }

    SettlementSums sums() const;
    // The payable less everything paid.
    double balance() const;

    // Whether the amount may be paid: a new payment needs something left to pay and
    // at most that much; an edited payment may take up to what is left plus its own
    // old amount.
    PaymentCheck check(double amount, std::optional<qint64> editedRow = std::nullopt) const;

    // Writes a new payment under a fresh document number, or rewrites the edited one
    // (its number kept, the other kinds' columns emptied when its kind changed), in
    // one transaction that checks the amount again first; a row that is not one of
    // the invoice's receipts, or is gone, is left as it is (NotEditable). A cheque or a
    // card receipt that has moved on (collected, lodged, passed on, bounced) is never
    // rewritten: RowGone names it. An invoice another station deleted takes no
    // payment (RowGone). A new row's description is "فاکتور فروش شماره " with the
    // number and the note; an edited row's is the note.
    PaymentCheck save(const Payment &payment,
                      std::optional<qint64> editedRow = std::nullopt) const;
    // Deletes one of the invoice's cash, cheque or card rows inside the caller's
    // transaction; a courier's row or a row of another invoice is left alone. True
    // when it went. A cheque or a card receipt that has moved on is refused (RowGone).
    bool remove(const QSqlDatabase &db, qint64 rowId) const;

    // Writes the sums back into the invoice header (cash, cheque, card terminal), in
    // one transaction; the courier's cash stays in the cash figure. Nothing to write
    // for an invoice another station deleted.
    void writePaidSums() const;

    // Whether a row may be edited or deleted here: cash, cheque and card receipts.
    static bool isEditable(const QSqlRecord &row);

    // The statement of the invoice's rows for the settlement grid (all but its
    // postings), with the values it binds as p1 and p2.
    static QString rowsSql();

    // The quick settlements of the invoice screen: the rows of the one kind are
    // replaced by one row of what is still to pay after every other payment, and the
    // header's figure of that kind follows; nothing is written when nothing is left.
    // A card receipt the card list has collected stays and counts as paid. The amount
    // posted is returned.
    //
    // Cash into the cash box, dated as the invoice.
    double settleInCash(int cashBox, const QString &invoiceDate, const QString &note) const;
    // Card terminal into its bank account, dated today; the bank only when chosen.
    double settleByCard(int terminalAccount, std::optional<int> bank, const QString &voucher,
                        const QString &note) const;
    // What the one kind would post now.
    double stillToPayBy(DocumentKind kind) const;

    // The first terminal on the bank account settles at once (Pos05).
    static bool terminalSettlesAtOnce(int terminalAccount);

private:
    double balanceFor(std::optional<qint64> editedRow) const;
    double paidBy(DocumentKind kind) const;
    double settleAtOnce(Payment payment) const;
    void writeSums(const QSqlDatabase &db) const;
    QString description(const QString &note) const;
    void insertRow(double number, const Payment &payment, const QString &description) const;

    SettledInvoice m_invoice;
};
