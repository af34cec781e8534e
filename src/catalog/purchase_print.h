#pragma once

#include "core/report/report.h"

#include <QStandardItemModel>

#include <memory>

class QSqlDatabase;
enum class InvoiceKind : int;

// A stored purchase invoice made ready to print: its header, the user's lines as
// the form shows them, the supplier and the settings, with the settings' choices
// of what shows. The lines' model lives as long as the report.
struct PurchasePrint {
    std::unique_ptr<QStandardItemModel> lines;
    std::unique_ptr<report::Report> report;
};
PurchasePrint purchaseInvoicePrint(const QSqlDatabase &db, qint64 number, InvoiceKind kind,
                                   int user, const QString &payableText, const QString &formName);

// The built-in A4 layout of the purchase invoice (and of the return).
report::Layout purchaseInvoiceLayout();
// Where a designed layout is kept, beside the slips' layouts; while there is no such
// file the built-in layout prints.
QString purchaseLayoutPath();
// The print designer on the layout that prints; what it saves is kept in the file
// above and prints from then on.
void designPurchaseInvoice(const QString &formName, QWidget *parent);
