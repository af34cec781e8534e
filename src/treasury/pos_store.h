#pragma once

#include "treasury/refusal.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// One card terminal as its register edits it (a BDevicePos row). A new terminal
// starts active and settling at once.
struct Terminal {
    std::optional<int> code;        // Pos01; none while the code box is empty
    std::optional<int> bankAccount; // Pos02; none while no account is chosen
    QString number;                 // Pos03, the terminal number
    bool active = true;             // Pos04
    bool immediate = true;          // Pos05, settles at once
    QString name;                   // Pos06
};

// The rules of the card-terminal register. Ledger rows name a terminal's bank
// account, never the terminal, so a terminal is deleted without a guard. Works on
// Tfr_dm's connection; failures are thrown (DbError).
class PosStore {
public:
    PosStore();

    // The largest code plus one; 1 for the first.
    int proposeCode() const;
    // Refuses an empty code, no bank account, an empty name and, for a new
    // terminal, a code in use; otherwise writes the terminal in one transaction.
    Refusable save(const Terminal &terminal, bool inserting) const;
    // Deletes the terminal inside the caller's transaction.
    bool remove(int code) const;

private:
    QSqlDatabase m_db;
};
