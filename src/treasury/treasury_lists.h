#pragma once

#include "core/db/query.h"

#include <QString>

// The treasury's shared lists: the statements behind the lookup combos and the
// register grids of the cash boxes, expense headings, banks, bank accounts and card
// terminals. Every form that shows one of these lists opens it from here, so a
// combo on a money document and the register show the same rows.
//
// A list that carries a balance binds today's date (todayDebit, todayCredit); the
// balance is the account's ledger balance up to and including that day, as
// GetRemainAmount gives it for one account.
struct TreasuryList {
    QString sql;
    SqlParams params;
};

// BAccount rows with Acct04 1, ordered by code and title, with mojodi: each cash
// box's balance today.
TreasuryList qry_sandogh();
// BAccount rows with Acct04 0, ordered by code and title.
TreasuryList qry_Hazine();
// Every bank, in the order of its id.
TreasuryList qry_bank();
// Every bank account with its bank's columns (Bank02), in code order, with mojoodi:
// each account's balance today.
TreasuryList qry_bank_acc();
// The same narrowed by a condition on the account's columns (table alias a) and the
// values it binds.
TreasuryList qry_bank_acc(const QString &condition, const SqlParams &values);
// Every card terminal with its bank account's columns (BAcc12), in code order.
TreasuryList qry_pos();

// A balance column over the ledger up to todayDebit and todayCredit for the account
// whose code stands in codeColumn of the outer row, as "... AS name".
QString balanceTodayColumn(const QString &codeColumn, int partyKind, const QString &name);
