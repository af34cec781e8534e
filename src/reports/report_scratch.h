#pragma once

#include <QString>

class QSqlDatabase;

// The reports' scratch tables: rows a report works out and then shows, prints and
// exports from one place. Each connection has its own (temporary tables on both
// backends), so two users, or two stations of one user, never meet in them and a
// search never empties another's rows.
//
// BTempReport: customer status (TRep05 balance, TRep09 party code), food-sales
// counts (TRep01 food code, TRep03 quantity, TRep06 name) and the daily overview's
// bank accounts (TRep01 account, TRep06 display name, TRep03 debits, TRep04 credits,
// TRep05 balance, TRep07 side). TRep06 holds 250 characters, room for an account's
// display name.
// BTempReportRemainKala: the stock report's rows (TRep01 material, TRep02
// warehouse, TRep03 remaining, TRep04 opening, TRep05 bought, TRep06 consumed,
// TRep07 unit).
// BTempProductFormula: the menu items whose recipe uses one material (TFoodCood,
// TFoodAmount).
namespace reportScratch {

inline const QString report = QStringLiteral("BTempReport");
inline const QString remainKala = QStringLiteral("BTempReportRemainKala");
inline const QString productFormula = QStringLiteral("BTempProductFormula");

// Makes the connection's scratch table when it has none yet, and empties it: the
// first step of a search that fills it. Run it inside the search's transaction, so
// a failed search leaves the rows of the one before. Throws DbError.
void empty(const QSqlDatabase &db, const QString &table);

} // namespace reportScratch
