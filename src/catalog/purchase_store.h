#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

class QSqlDatabase;
enum class FormMode;
enum class InvoiceKind : int;

// A purchase invoice (kind Purchase) or a purchase return (kind PurchaseReturn) as
// its form holds it; the lines are the user's scratch lines (sales/scratch_lines.h).
// A return has no discount, VAT or cash payment: those fields stay 0 on it.
struct PurchaseInvoice {
    InvoiceKind kind;
    qint64 number = 0; // the stored number; on a new invoice only the proposal
    QString date;
    QVariant supplier; // null: no supplier chosen
    double total = 0;  // of the lines
    double deductions = 0;
    double additions = 0;
    QString description;
    double cashPaid = 0;
    QString discountPercent = QStringLiteral("0"); // as typed
    double discount = 0;
    double vat = 0;
    double taxPercent = 0;
    double taxFixed = 0;
};

// The totals of a purchase, computed as a sales invoice's are: the discount is the
// percent of the total, the VAT the percent of the total less the discount plus the
// fixed amount.
struct PurchaseTotals {
    double total = 0;
    double discount = 0;
    double vat = 0;
    double payable = 0;
};
PurchaseTotals purchaseTotals(double total, double discountPercent, double additions,
                              double deductions, double taxPercent, double taxFixed);
// A return's payable: total plus additions less deductions.
double returnPayable(double total, double additions, double deductions);

// The cash payment of a purchase: the amount paid out of the cash box.
struct CashPayment {
    double cashBox = 0;
    double amount = 0;
};

// The cash box a purchase is paid from: the one the settings name (`setting`, -1 for
// none), else the cash box with the smallest code; none when there is no cash box.
std::optional<double> paymentCashBox(const QSqlDatabase &db, double setting);
// The cash box's balance today, when it does not cover the amount; none when it does.
std::optional<double> cashBoxShortfall(const QSqlDatabase &db, double cashBox, double amount,
                                       const QString &today);

// The cash box no longer covers a purchase's payment when the save reads its balance
// again inside the transaction; nothing is saved.
class CashShortfall : public std::runtime_error {
public:
    explicit CashShortfall(double balance);
    double balance() const { return m_balance; }

private:
    double m_balance;
};

// Saves the invoice in one transaction: the header, the user's scratch lines as its
// lines (numbered 1, 2, 3 ...), its posting legs in the ledger, and with a payment
// its one cash-payment row (any earlier one of the invoice goes). A new invoice
// takes a fresh number of its kind inside the transaction, so two stations never
// share one; an edited one keeps its number, replaces its lines and legs, and its
// other ledger rows (a cash payment) follow a changed supplier; an edited one another
// station deleted is refused (RowGone) and never saved again. Returns the number.
// With a payment, the cash box's balance is checked again under the ledger's lock
// (CashShortfall). Throws DbError; then nothing is saved.
qint64 savePurchase(const QSqlDatabase &db, const PurchaseInvoice &invoice, FormMode mode,
                    int user, const std::optional<CashPayment> &payment = std::nullopt);

// Fills the user's scratch lines with the stored invoice's lines, in their order, and
// gives its header; none when there is no such invoice.
std::optional<PurchaseInvoice> loadPurchase(const QSqlDatabase &db, qint64 number,
                                            InvoiceKind kind, int user);

// Deletes the invoice's lines, posting legs and header, and its cash payment when
// `withPayment`, inside the caller's transaction (the kit's guarded delete). Throws
// RowGone when the invoice is gone (another station deleted it).
void deletePurchase(const QSqlDatabase &db, qint64 number, InvoiceKind kind, bool withPayment);
