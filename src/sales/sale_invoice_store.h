#pragma once

#include "core/form_commands.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Numbers;

// A sales invoice as the screen holds it. The amounts are the screen's own (see
// invoice_totals.h): what is saved is what the cashier saw.
struct SaleInvoice {
    qint64 number = 0; // the shown number: a proposal for a new invoice
    QString date;      // as typed
    QVariant party;    // Cust01; null when none is chosen
    QVariant saleKind; // SaleT01; null when none is chosen
    double total = 0;  // of the lines
    double deductions = 0;
    double additions = 0;
    double discount = 0;
    QString discountPercent; // the percent box's text
    double vat = 0;
    double taxPercent = 0;
    double taxFixed = 0;
    double payable = 0;
    QString description;
    double paidCash = 0;
    double paidCheque = 0;
    double paidCard = 0;
    QVariant courier; // Cust01 of the courier; null when the invoice is not sent
    double courierCost = 0;
    double courierSettled = 0; // read back only; a save writes 0 with a courier
    bool sent = false;
    QString guests;                     // empty when not typed
    std::optional<QString> subCustomer; // only for parties that take one
    QVariant table;                     // Table01; null when none is chosen
    double cashier = 0;                 // Tfr_dm::CashierCode at the save
    int cashBox = 0;                    // Tfr_dm::CashBoxCode at the save
};

// What a courier settlement made together with a courier's invoice needs.
struct CourierHandOver {
    qint64 number = 0;
    double payable = 0;
    double courier = 0;
};

// The sales invoice's rules over the database: the checks before a save, the save of
// the header, the user's lines and the ledger postings, and loading a saved invoice
// into the user's lines. Each save is one transaction under a fresh number, so an
// invoice is stored whole or not at all and two stations never share a number. It
// writes no audit row: the form does, after the save. Failures throw DbError.
class SaleInvoiceStore {
public:
    SaleInvoiceStore(QSqlDatabase db, int userCode);

    // Why the invoice may not be saved, each reason a message in the order the user
    // is told them; empty when it may.
    QStringList refusals(const SaleInvoice &invoice, FormMode mode) const;

    // Saves the invoice with the user's lines in their order and its postings, and
    // returns the number it is stored under: a new invoice (also an edited one whose
    // header has gone) takes the next free number then. A re-save rewrites the
    // header, the lines and the invoice's postings; the invoice's settlement rows stay
    // and take the party as their credit side, except the courier's settlement.
    qint64 save(const SaleInvoice &invoice, FormMode mode) const;

    // Reads a saved invoice and puts its lines in the user's lines in their order;
    // nullopt (and the user's lines emptied) when there is no such invoice.
    std::optional<SaleInvoice> load(qint64 number) const;

    // Runs inside the save, right after the courier takes the invoice over, when set:
    // the automatic courier settlement writes its rows in the same transaction.
    std::function<void(const QSqlDatabase &, Numbers &, const CourierHandOver &)>
        courierSettlement;

private:
    QSqlDatabase m_db;
    int m_user;
};

// The refusal of a line's quantity of 0 or less, wherever it is typed or saved.
QString quantityRefusal();

// Whether a food goes on the kitchen ticket; false for an unknown food.
bool isKitchenFood(const QSqlDatabase &db, qint64 food);

// The default discount percent of the party's group; none when the party has no group
// or the group has no default.
std::optional<double> partyGroupDiscount(const QSqlDatabase &db, double party);
