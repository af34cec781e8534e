#pragma once

#include "core/db/list_query.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;
enum class InvoiceKind : int;

// The filters of the purchase and purchase-return lists; a range end counts when it
// is set, the dates when they are not the empty date.
struct PurchaseFilter {
    QString from, to; // "1300/00/00" leaves that end open
    QVariant numberFrom, numberTo;
    QVariant party;
    QVariant additionsFrom, additionsTo;
    QVariant deductionsFrom, deductionsTo;
    QVariant totalFrom, totalTo;
    QVariant payableFrom, payableTo; // over total plus additions less deductions
    QString description;             // contained in the description
};

// The list's rows: number, date, supplier's name, payable, additions, deductions,
// total and description first (the export writes these eight), then the header's
// other columns. A purchase's payable counts its discount and VAT; a return has none.
ListQuery purchaseListQuery(InvoiceKind kind, const PurchaseFilter &filter);

struct PurchaseListTotals {
    double total = 0;
    double deductions = 0;
    double additions = 0;
    double discount = 0;
    double vat = 0;
    double payable = 0; // the sum of the rows' payable column
};
PurchaseListTotals purchaseListTotals(const QSqlDatabase &db, InvoiceKind kind,
                                      const PurchaseFilter &filter);
