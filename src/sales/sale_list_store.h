#pragma once

#include "core/date_range.h"
#include "core/db/list_query.h"

#include <QString>
#include <QVariant>

#include <optional>

class QSqlDatabase;

// The sales-invoice list of one cashier at one cash box: which invoices it shows,
// their totals, and the delete of one invoice. No widgets here.

// Both ends of a range filter; a null end leaves that side open.
struct ValueRange {
    QVariant from;
    QVariant to;
};

// What the list's date bar and search panel ask for. A filter that is not ticked is
// absent (std::nullopt).
struct SaleListFilter {
    double cashier = 0;
    qint32 cashBox = 0;
    // "1300/00/00" leaves that end of the range open.
    QString dateFrom = QString(EmptyDate);
    QString dateTo = QString(EmptyDate);
    // "HH:MM"; both "00:00" means no time window.
    QString timeFrom = QStringLiteral("00:00");
    QString timeTo = QStringLiteral("00:00");

    std::optional<ValueRange> number;
    // Ticked: the chosen party's code; null when none is chosen, which finds nothing.
    std::optional<QVariant> party;
    std::optional<ValueRange> additions;
    // Ticked: the chosen sale kind; null when none is chosen, which leaves it out.
    std::optional<QVariant> saleKind;
    std::optional<QString> description;
    std::optional<ValueRange> payable;
    std::optional<ValueRange> deductions;
    std::optional<ValueRange> total;
    std::optional<ValueRange> balance;
};

// False when both dates name the same day and the start time is later than the end
// time: no window fits in one day ("ساعت شروع و پايان در يک روز صحيح نمي باشد").
bool saleListTimesValid(const SaleListFilter &filter);

// The list's rows: the invoice, its party's name, its sale kind's title, the payable
// (PricePardakhti), the balance (PriceMande), the amounts, the rest of the header,
// and the time of day of its stamp (FactorTime). The payable is the total plus
// additions, VAT and courier cost, less discount and deductions; the balance is
// the payable less what was settled in cash, by cheque, by card and with the courier.
ListQuery saleListQuery(const SaleListFilter &filter);
// The same columns and joins without any condition, for the lists' other views.
QString saleListSelect();

// The sums over exactly the rows of saleListQuery(); each null when there is no row.
struct SaleListTotals {
    QVariant total;      // Price_Factor
    QVariant payable;    // Price_Pardakhti
    QVariant balance;    // MandeFactor
    QVariant deductions; // kasr
    QVariant additions;  // Ezafat
    QVariant discount;   // Takhfif
};
ListQuery saleListTotalsQuery(const SaleListFilter &filter);
SaleListTotals saleListTotals(const QSqlDatabase &db, const SaleListFilter &filter);

// Deletes the sales invoice: its lines, its posting rows and its header; with
// `settlements` also its cash, cheque, card and courier settlement rows, which
// otherwise stay in the ledger. Run inside the caller's transaction. Throws DbError.
bool deleteSaleInvoice(const QSqlDatabase &db, qint64 number, bool settlements);
