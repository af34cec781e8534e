#pragma once

#include "treasury/refusal.h"
#include "treasury/treasury_lists.h"

#include <QSqlDatabase>
#include <QString>

// The rules of the bank register (BBank): a bank is a unique name under an id the
// database gives. Works on Tfr_dm's connection; failures are thrown (DbError).
class BankStore {
public:
    BankStore();

    // Refuses an empty name and, for a new bank, a name another bank has; otherwise
    // adds the bank (inserting) or renames bank `id`, in one transaction.
    Refusable save(const QString &name, bool inserting, int id = 0) const;

    // Deletes the bank inside the caller's transaction.
    bool remove(int id) const;

    // The name of a bank; empty when no bank has the id.
    QString name(int id) const;

    // The picker's list: every bank whose name holds the text anywhere.
    static TreasuryList search(const QString &text);

private:
    QSqlDatabase m_db;
};
