#pragma once

#include <QString>
#include <QtGlobal>

// The four right cells of a BUserTool row.
enum class RightColumn {
    Access, // Utl05
    Insert, // Utl06
    Delete, // Utl07
    Edit,   // Utl08
};

// The column of BUserTool that holds the right.
QString rightColumnName(RightColumn column);

// The value a rights cell must hold to grant its right to the user on the menu
// code. Every cell of the table expects its own value, so a number typed into a
// cell by hand, or copied from another user's row or another column, grants
// nothing; 0 (what revoking writes) never grants.
qint32 RightCheckValue(int user, int code, RightColumn column);
