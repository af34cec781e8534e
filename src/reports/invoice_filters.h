#pragma once

#include "core/search_panel.h"

#include <QString>

// The pieces the sales-invoice reports share: their filters over the invoice header
// (BSarFact) with the boxes' names every such report uses, and the amounts worked out
// from the header's columns. An amount column left empty (the courier's columns of an
// invoice sent without one) counts as 0, so no invoice drops out of a sum or a filter.
namespace invoiceReport {

// The invoice number, a range.
SearchFilter number();
// The cashier, the party and the cash box: a code box before a combo.
SearchFilter cashier();
SearchFilter customer();
SearchFilter cashBox();
// The sale kind: a combo alone.
SearchFilter saleKind();
// A range of amounts on a column or an expression, its boxes `<prefix>1` and `<prefix>2`.
SearchFilter amounts(const QString &column, const QString &check, const QString &caption,
                     const QString &prefix);

// The column as an amount: 0 when empty.
QString amount(const QString &column);
// What the customer pays: lines, additions and courier cost less deductions and
// discount; with the VAT when asked.
QString paid(bool withVat);

} // namespace invoiceReport
