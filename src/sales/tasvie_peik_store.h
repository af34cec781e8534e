#pragma once

#include <QString>
#include <QtGlobal>

#include <stdexcept>

class Numbers;
class QSqlDatabase;
enum class CourierMode;

// The money a courier brings back from a sales invoice: all of it into the cash box,
// all of it the courier's, or split between the two. Written as ledger rows of the
// courier settlement and as the invoice header's cash and courier-settled amounts.

struct CourierSettlement {
    qint64 invoice = 0;        // the sales invoice's number
    double amount = 0;         // its payable, VAT included
    double courier = 0;        // the courier's party code
    double cashBox = 0;        // the cashier's cash box
    int mode = -1;             // a CourierMode value; anything else is no choice
    double courierAmount = 0;  // the courier's share (split only)
    double cashBoxAmount = 0;  // what goes into the cash box (split only)
    bool splitComplete = true; // false when a box of the split was left empty
    QString description;
};

// The three linked boxes of a split. Amounts are whole rials; the cash box takes what
// the courier's rounded share leaves, so the two always add up to the amount. With
// an amount of 0 the percent cannot be derived and stays 0.
struct CourierSplit {
    double percent = 0;
    double courierAmount = 0;
    double cashBoxAmount = 0;
};
CourierSplit splitByPercent(double amount, double percent);
CourierSplit splitByCourierAmount(double amount, double courierAmount);
CourierSplit splitByCashBoxAmount(double amount, double cashBoxAmount);
// The percent as its box shows it: plain, without grouping, decimals only when needed.
QString percentText(double percent);

// A settlement the user may not save, with the message that says why.
class CourierSettlementRefused : public std::runtime_error {
public:
    explicit CourierSettlementRefused(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The message of a settlement that cannot be saved (no mode, an incomplete split);
// empty when it can.
QString courierSettlementRefusal(const CourierSettlement &settlement);

// Writes the settlement's ledger rows (each under the next document number) and the
// invoice's SFact10 / SFact24 (RowGone when another station deleted the invoice),
// inside the caller's open transaction: the sales
// invoice save calls it within its own, so the invoice and its automatic settlement
// commit together or not at all. Throws CourierSettlementRefused before writing
// anything when the settlement cannot be saved, DbError when a statement fails.
void writeCourierSettlement(const QSqlDatabase &db, Numbers &numbers,
                            const CourierSettlement &settlement);

// The settlement form's save: the same in a transaction of its own, under fresh
// document numbers.
void saveCourierSettlement(const QSqlDatabase &db, const CourierSettlement &settlement);

// The settlement the settings ask for when the invoice save settles with the courier
// on its own (Tanz58 the mode, Tanz59 the courier's percent of a split), described as
// an automatic one. Reads the settings row of `db`.
CourierSettlement automaticCourierSettlement(const QSqlDatabase &db, qint64 invoice, double amount,
                                             double courier, double cashBox);

// For the sales invoice save: when the settings ask for the automatic run (Tanz60),
// writes the automatic settlement inside the caller's transaction and returns true;
// false when they do not. Throws as writeCourierSettlement(); the caller's rollback
// then leaves the invoice unsaved, and it shows the refusal's message.
bool runAutomaticCourierSettlement(const QSqlDatabase &db, Numbers &numbers, qint64 invoice,
                                   double amount, double courier, double cashBox);

// The settings' group of the courier settlement (Tanz58, Tanz59), which the automatic
// run's refusal names.
QString courierSettingCaption();

// What the settlement form and the automatic run say after a save.
QString courierSettlementSavedText();

// Gives an invoice another courier: the header and the courier's side of every
// ledger row of the invoice, in one transaction; RowGone when another station deleted
// the invoice. The caller writes the audit row.
void changeInvoiceCourier(const QSqlDatabase &db, qint64 invoice, double courier);
