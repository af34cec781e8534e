#pragma once

#include <QString>

// The texts of a ledger row as SQL over the row's own columns, so that a report reads
// the texts of all its rows in the statement that reads the rows, and the one-row
// helpers of ledger_helpers.h give the same texts from the same expressions.

// The join that brings the row's bank (BBank, under the alias `bank`) to the row
// `row` (an alias of BMali).
QString ledgerBankJoin(const QString &row, const QString &bank);
// A row's description as its credit party (credit) or its debit party sees it, by the
// row's DocumentKind; the empty text for a kind that has none of its own.
QString ledgerDescriptionSql(const QString &row, const QString &bank, bool credit);

// The joins and the expression that name an account of the PartyKind `kind` and the
// code `code` (two column expressions) as the ledger reports show it: the name of a
// cash box, bank account, party, courier or expense heading; the fixed words of the
// fixed accounts; the empty text for any other kind or a code that names nothing.
// `prefix` keeps the joins' aliases apart when a statement names several accounts.
QString ledgerAccountNameJoins(const QString &kind, const QString &code, const QString &prefix);
QString ledgerAccountNameSql(const QString &kind, const QString &prefix);
