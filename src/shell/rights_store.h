#pragma once

#include "core/kinds.h"
#include "shell/user_rights.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>

// The rules of the rights form (Tfr_TakhsisMenu) on BUserTool, kept apart from its
// widgets. A cell grants its right only when it holds RightCheckValue for its user,
// code and column; the form writes that value to grant and 0 to revoke.

// One menu code of a user as the rights grid shows it.
struct RightsRow {
    int code = 0;  // Utl03
    QString title; // Menu04
    // Utl05 to Utl08 as stored (access, insert, delete, edit), NULL included.
    std::array<QVariant, 4> cells;

    bool granted(int user, RightColumn column) const;
};

namespace RightsStore {

// The user's rows of one kind, joined with their menu titles, by menu code.
QList<RightsRow> read(int user, MenuKind kind);

// How many menu codes of BMenu (of every kind) the user has no row for yet.
int missingCodes(int user);

// Gives the user a row, every right granted, for each menu code he has none for,
// whatever kinds he already has; rows he has stay as they are. One transaction.
// Returns the number of rows added. Throws DbError.
int assignAll(int user);

// Grants the right when the cell does not hold the granted value (0, NULL, or any
// other number), revokes it (0) when it does. Returns whether it is granted now;
// false without a change when the user has no row for the code. Throws DbError.
bool toggle(int user, int code, RightColumn column);

} // namespace RightsStore
