#pragma once

#include "core/db/list_query.h"

#include <QString>

class QSqlDatabase;
enum class InvoiceKind : int;

// The list's rows: number, date, supplier's name, payable, additions, deductions,
// total and description first (the export writes these eight), then the header's
// other columns. A purchase's payable counts its discount and VAT; a return has none.
// The rows are those of the kind that meet the conditions (the list's period and its
// search panel's filters).
ListQuery purchaseListQuery(InvoiceKind kind, const ListQuery &conditions);

struct PurchaseListTotals {
    double total = 0;
    double deductions = 0;
    double additions = 0;
    double discount = 0;
    double vat = 0;
    double payable = 0; // the sum of the rows' payable column
};
// The totals of exactly the rows of purchaseListQuery() under the same conditions.
PurchaseListTotals purchaseListTotals(const QSqlDatabase &db, InvoiceKind kind,
                                      const ListQuery &conditions);
