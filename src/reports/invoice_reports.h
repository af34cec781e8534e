#pragma once

#include "core/search_panel.h"
#include "export/writer.h"
#include "reports/report_frame.h"
#include "sales/invoice_amounts.h"

#include <QList>
#include <QString>

// What the sales-invoice reports share over the invoice header (BSarFact): their
// filters with the boxes' names every such report uses, the joins that name the party
// and the cashier, and the columns they show alike on screen, in print and in the
// sheet. Their amounts are sales/invoice_amounts.h.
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
// The filters every invoice report's panel opens with: the number, the cashier, the
// party.
QList<SearchFilter> leadingFilters();

// The sales invoices: the condition that ends an invoice report's query, and the head
// of its totals' statement.
QString salesOnly();
QString salesTotalsFrom();

// The party's code and name (Cust01, Cust02) and the cashier's (CodeCashier, Cashier)
// for the select list, and the joins from the invoice header that bring them.
QString partyAndCashier();
QString partyAndCashierJoins();

// On screen: the invoice's number and date; the party's code and name; the cashier;
// an amount, grouped.
QList<ReportColumn> numberAndDate();
QList<ReportColumn> party();
ReportColumn cashierColumn();
ReportColumn amount(const QString &field, const QString &caption, int width = 100);

// In print (widths in mm): the number and date; the party's code ("کد") and name; the
// cashier; an amount.
QList<ReportColumn> printedNumberAndDate();
QList<ReportColumn> printedParty(double nameWidth, double codeWidth = 12);
ReportColumn printedCashier(double width);
ReportColumn printedAmount(const QString &field, const QString &caption, double width = 24);

// In the sheet: the number and date; the party's code and name.
QList<ExportColumn> sheetNumberAndDate(int numberWidth = 20);
QList<ExportColumn> sheetParty();

} // namespace invoiceReport
