/*
 * Turns the sums of an invoice's lines and its amount boxes into payable and balance, and converts
 * amounts to and from their displayed text. The functions keep no state.
 */
#include "sales/invoice_totals.h"

#include "core/amounts.h"

using namespace Qt::StringLiterals;

InvoiceTotals computeInvoiceTotals(const InvoiceAmounts &a)
{
    InvoiceTotals t;
    t.total = a.linesTotal;
    t.quantity = a.linesQuantity;
    t.courierCost = a.courierChosen ? a.courierCost : 0;
    // Percent first, then the division: whole percents of whole rials stay exact.
    t.discount = a.discountIsPercent ? a.discountPercent * t.total / 100 : a.discountAmount;
    // Tax is taken after the discount: 1000 less 10 percent, taxed at 9 percent, gives 81 of VAT
    // and 981 payable.
    t.vat = vatOf(t.total - t.discount, a.taxPercent, a.taxFixed);
    t.payable = t.total + a.additions + t.vat + t.courierCost - (t.discount + a.deductions);
    t.balance = t.payable - (a.paidCash + a.paidCheque + a.paidCard) - a.courierSettled;
    return t;
}

double vatOf(double base, double percent, double fixed)
{
    return base * percent / 100 + fixed;
}

QString invoiceAmountText(double value)
{
    return groupedNumber(value, 4);
}

double invoiceAmountValue(const QString &text)
{
    bool ok = false;
    const double value = RemoveCommas(text).trimmed().toDouble(&ok);
    return ok ? value : 0;
}
