#pragma once

#include "core/search_panel.h"
#include "sales/invoice_amounts.h"

#include <QString>

// The filters the sales-invoice reports share over the invoice header (BSarFact), with
// the boxes' names every such report uses. Their amounts are sales/invoice_amounts.h.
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

} // namespace invoiceReport
