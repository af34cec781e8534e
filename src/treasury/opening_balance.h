#pragma once

#include "core/kinds.h"

#include <functional>

class QSqlDatabase;

// The opening balance of a cash box or bank account: one ledger row numbered minus
// the account's code, moving the amount from the fixed opening-balance account 3 to
// the account. A cash box and a bank account of the same code each have their own
// row, told apart by the debit kind (Mali23).
//
// Both functions write inside the caller's transaction, the one that saves or
// deletes the account, so an account never stands without its row.

// Adds the row when it is missing. An existing row keeps its date and entry stamp
// unless the amount changes; then it takes today's date, stamp and the new amount.
// kind is PartyKind::CashBox or PartyKind::BankAccount.
void writeOpeningRow(const QSqlDatabase &db, PartyKind kind, int code, double amount);

// Deletes the account's opening row.
void deleteOpeningRow(const QSqlDatabase &db, PartyKind kind, int code);

// A new fiscal year's carry-over (TableDef::keptAcrossYears): reads each cash box's
// (each bank account's) closing balance in the copied database and returns the
// step that, once the year's ledger is emptied, makes it the account's opening
// amount and opening row.
std::function<void(const QSqlDatabase &)> carryCashBoxBalances(const QSqlDatabase &db);
std::function<void(const QSqlDatabase &)> carryBankAccountBalances(const QSqlDatabase &db);
