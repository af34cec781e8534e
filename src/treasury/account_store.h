#pragma once

#include "core/kinds.h"
#include "treasury/refusal.h"
#include "treasury/treasury_lists.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// A cash box or an expense heading as its register edits it (a BAccount row).
struct Account {
    std::optional<int> code; // Acct01; none while the code box is empty
    QString title;           // Acct02
    double amount = 0;       // Acct03: a cash box's opening amount, a heading's standing amount
};

// The rules of the cash-box and expense-heading registers, which share BAccount and
// are told apart by Acct04. Codes and titles are unique within one type only: a cash
// box and a heading may share both. A cash box carries its opening balance as a
// ledger row (treasury/opening_balance.h), saved and deleted with it.
//
// Works on Tfr_dm's connection; database failures are thrown (DbError).
class AccountStore {
public:
    explicit AccountStore(AccountType type);

    AccountType type() const { return m_type; }
    // The ledger kind of the accounts: PartyKind::CashBox or ExpenseHeading.
    PartyKind partyKind() const;

    // The largest code of this type plus one; 1 for the first.
    int proposeCode() const;

    // Refuses an empty code or title and, for a new account, a code or a title that
    // another account of this type has; otherwise writes the row (and a cash box's
    // opening row) in one transaction. Editing keeps the code.
    Refusable save(const Account &account, bool inserting) const;

    // The uses of an account that its delete allows (SP_D_Account counts them): a
    // cash box's own opening row, which goes with it; none for a heading.
    qint64 allowedUses() const { return m_type == AccountType::CashBox ? 1 : 0; }

    // Deletes the account and a cash box's opening row, inside the caller's
    // transaction.
    bool remove(int code) const;

    // The expense picker's list: the headings whose code (byCode) or title holds the
    // text anywhere, in code order.
    static TreasuryList searchHeadings(bool byCode, const QString &text);

private:
    AccountType m_type;
    QSqlDatabase m_db;
};
