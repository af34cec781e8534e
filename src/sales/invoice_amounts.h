#pragma once

#include <QString>

// An invoice header's amounts (BSarFact) as SQL expressions, for the lists, reports
// and charts that compute with them. An amount column left empty (the courier's
// columns of an invoice sent without one, the VAT of an invoice without it) counts as
// 0, so no invoice drops out of a sum, a filter or a computed amount.

// The column as an amount: COALESCE(column, 0).
QString invoiceAmount(const QString &column);

// What the customer pays: lines, additions and courier cost less deductions and
// discount; with the VAT when asked.
QString invoicePayable(bool withVat);

// What was settled: in cash, by cheque, by card and with the courier.
QString invoicePaid();

// What is still open: the payable (with the VAT when asked) less what was settled.
QString invoiceOpen(bool withVat);
