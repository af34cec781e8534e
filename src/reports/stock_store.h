#pragma once

#include "core/db/list_query.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;

// The rows the stock and food-sales reports work out, each written by one statement
// into the connection's scratch table (reports/report_scratch.h) inside
// one transaction, so a failed search leaves the rows of the one before. The stock of
// one material, or of one warehouse's materials, reads the sales lines only of the
// menu items whose recipes use them.

// Which materials the stock report shows, and in which warehouse, by the panel's
// two ticks and their choices (a null choice: nothing chosen).
//  - the material ticked: that one material, in the chosen warehouse when the
//    warehouse is ticked, in every warehouse otherwise;
//  - neither: every material, each in its own warehouse;
//  - only the warehouse: the materials whose own warehouse it is, in it.
// A ticked box with nothing chosen matches nothing.
struct StockSelection {
    bool materialTicked = false;
    QVariant material;
    bool warehouseTicked = false;
    QVariant warehouse;
};

// Empties BTempReportRemainKala and writes one row per material of the selection,
// in material-code order: its name, the name of its own warehouse, the remaining
// quantity (opening + bought - consumed), the opening quantity (opening-stock lines),
// the quantity bought (purchase lines), the quantity consumed (for every menu item
// whose recipe uses it, the recipe's quantity times the portions sold, over every
// date and warehouse) and its unit's name. A material without lines has zeros.
// Returns do not count: only opening-stock, purchase and sales lines do. Throws
// DbError.
void fillStockReport(const QSqlDatabase &db, const StockSelection &selection);

// Empties BTempReport and writes one row per menu item, in code order (or for the
// one chosen item when the filter is ticked; nothing when none is chosen): TRep01
// the item's code, TRep03 the portions sold on sales lines dated in the period (0
// when none), TRep06 its name. An empty end of the period ("1300/00/00") leaves
// it open. Throws DbError.
void fillFoodSales(const QSqlDatabase &db, const QString &from, const QString &to, bool foodTicked,
                   const QVariant &food);

// Every sales invoice that ever had a sales line of the food, whatever its date,
// with its customer's name and sale kind, in number order: the statement and its
// values.
ListQuery foodInvoices(const QVariant &food);
