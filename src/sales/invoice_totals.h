#pragma once

#include <QString>

// What an invoice's amounts are computed from: the sums of the user's lines and the
// amount boxes of the screen.
struct InvoiceAmounts {
    double linesTotal = 0;    // quantity times unit price, summed
    double linesQuantity = 0; // quantities summed
    // The discount is a percent of the lines' total when ticked, else a typed amount.
    bool discountIsPercent = false;
    double discountPercent = 0;
    double discountAmount = 0;
    double additions = 0;
    double deductions = 0;
    double taxPercent = 0;
    double taxFixed = 0;
    // The courier's cost counts only while a courier is chosen.
    bool courierChosen = false;
    double courierCost = 0;
    double paidCash = 0;
    double paidCheque = 0;
    double paidCard = 0;
    double courierSettled = 0; // already settled with the courier
};

// The computed amounts. Nothing is rounded: a percent can leave fractions of a rial,
// which are shown and stored as they are.
struct InvoiceTotals {
    double total = 0;    // of the lines
    double quantity = 0; // of the lines
    double discount = 0;
    double vat = 0;         // follows from the tax terms, never typed
    double courierCost = 0; // as counted in the payable
    double payable = 0;
    double balance = 0; // payable less what is paid and what the courier settled
};

InvoiceTotals computeInvoiceTotals(const InvoiceAmounts &amounts);

// The VAT of a base amount: its percent plus the fixed amount.
double vatOf(double base, double percent, double fixed);

// An amount as the invoice screens show it: whole rials grouped with ",", fractions of
// a rial kept behind a ".".
QString invoiceAmountText(double value);
// The number in an amount box's text (commas and either keyboard's digits allowed);
// 0 for an empty or unreadable text.
double invoiceAmountValue(const QString &text);
