#pragma once

#include "core/date_range.h"
#include "core/db/list_query.h"
#include "core/search_panel.h"

#include <QList>
#include <QString>
#include <QVariant>

class QSqlDatabase;

// The sales-invoice list of one cashier at one cash box: which invoices it shows,
// their totals, and the delete of one invoice. No widgets here.

// What a combo of the list's search panel lists.
enum class SaleListLookup { Party = 1, SaleKind };

// The filters of the list's search panel, in the order it shows them: the invoice
// number, the party (code box and combo), additions, the sale kind, the description,
// the payable, deductions, the total and the balance. The payable and the balance
// are compared as the grid shows them.
QList<SearchFilter> saleListFilters();

// What the cashier picker and the list's date bar ask for: the parts of the list that
// are not filters of its search panel.
struct SaleListFilter {
    double cashier = 0;
    qint32 cashBox = 0;
    // "1300/00/00" leaves that end of the range open.
    QString dateFrom = QString(EmptyDate);
    QString dateTo = QString(EmptyDate);
    // "HH:MM"; both "00:00" means no time window.
    QString timeFrom = QStringLiteral("00:00");
    QString timeTo = QStringLiteral("00:00");
};

// False when both dates name the same day and the start time is later than the end
// time: no window fits in one day ("ساعت شروع و پايان در يک روز صحيح نمي باشد").
bool saleListTimesValid(const SaleListFilter &filter);

// The conditions of the cashier, the cash box, the date range and the time window
// (also across midnight), values bound; the search panel adds its own to them
// (SearchPanel::addConditions over saleListFilters()).
ListQuery saleListConditions(const SaleListFilter &filter);

// The list's rows under the conditions: the invoice, its party's name, its sale
// kind's title, the payable (PricePardakhti), the balance (PriceMande), the amounts,
// the rest of the header, and the time of day of its stamp (FactorTime). The payable
// is the total plus additions, VAT and courier cost, less discount and deductions;
// the balance is the payable less what was settled in cash, by cheque, by card and
// with the courier. Only sales invoices are listed.
ListQuery saleListQuery(const ListQuery &conditions);
// The same columns and joins without any condition, for the lists' other views.
QString saleListSelect();

// The sums over exactly the rows of saleListQuery() under the same conditions; each
// null when there is no row.
struct SaleListTotals {
    QVariant total;      // Price_Factor
    QVariant payable;    // Price_Pardakhti
    QVariant balance;    // MandeFactor
    QVariant deductions; // kasr
    QVariant additions;  // Ezafat
    QVariant discount;   // Takhfif
};
ListQuery saleListTotalsQuery(const ListQuery &conditions);
SaleListTotals saleListTotals(const QSqlDatabase &db, const ListQuery &conditions);

// Deletes the sales invoice: its lines, its posting rows and its header; with
// `settlements` also its cash, cheque, card and courier settlement rows, which
// otherwise stay in the ledger. Run inside the caller's transaction. True when it
// went; throws RowGone when another station deleted it first, DbError on a failure.
bool deleteSaleInvoice(const QSqlDatabase &db, qint64 number, bool settlements);
