#pragma once

#include "core/db/list_query.h"

#include "treasury/refusal.h"
#include "treasury/treasury_lists.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// One bank account as its form edits it (a BBankAccount row).
struct BankAccount {
    std::optional<int> code;       // BAcc01; none while the code box is empty
    std::optional<int> bank;       // BAcc02; none while no bank is chosen
    QString branch;                // BAcc03
    std::optional<int> branchCode; // BAcc04
    QString number;                // BAcc05, stored as typed
    double amount = 0;             // BAcc06, the opening balance
    QString holder;                // BAcc07
    QString tel;                   // BAcc08
    QString fax;                   // BAcc09
    QString address;               // BAcc10
    QString description;           // BAcc11
    QString card;                  // BAcc14
};

// The rules of the bank accounts: the code is unique, the display name (BAcc12) is
// made from the bank and the account number, and the opening balance is a ledger row
// (treasury/opening_balance.h) saved and deleted with the account. Works on
// Tfr_dm's connection; failures are thrown (DbError).
class BankAccountStore {
public:
    BankAccountStore();

    // The largest code plus one; 1 for the first.
    int proposeCode() const;

    // The name every money document shows for the account: the bank's name,
    // " شماره حساب " and the account number without the blanks around it.
    QString displayName(int bank, const QString &number) const;

    // Refuses an empty code, no bank, an empty account number and, for a new
    // account, a code in use; otherwise writes the account with its display name
    // and its opening row in one transaction. Editing keeps the code.
    Refusable save(const BankAccount &account, bool inserting) const;

    // The uses its delete allows (SP_D_Account counts them): its own opening row.
    static constexpr qint64 allowedUses = 1;
    // Deletes the account and its opening row inside the caller's transaction.
    bool remove(int code) const;

    // The list's rows: the shared list narrowed by the conditions of its search panel
    // (core/search_panel.h), in code order.
    static TreasuryList search(const ListQuery &conditions);

private:
    QSqlDatabase m_db;
};
