#include "shell/user_rights.h"

namespace {

// One constant per column, each below 64 and none giving 0 or 1.
constexpr int columnConstant(RightColumn column)
{
    switch (column) {
    case RightColumn::Access:
        return 17;
    case RightColumn::Insert:
        return 29;
    case RightColumn::Delete:
        return 41;
    case RightColumn::Edit:
        return 53;
    }
    return 0;
}

} // namespace

QString rightColumnName(RightColumn column)
{
    switch (column) {
    case RightColumn::Access:
        return QStringLiteral("Utl05");
    case RightColumn::Insert:
        return QStringLiteral("Utl06");
    case RightColumn::Delete:
        return QStringLiteral("Utl07");
    case RightColumn::Edit:
        return QStringLiteral("Utl08");
    }
    return QString();
}

qint32 RightCheckValue(int user, int code, RightColumn column)
{
    // Mixed radix: the user (16 bits), the menu code (below 256) and the column's
    // constant (below 64) each have digits of their own, so no two cells share a
    // value, and the largest fits 32 bits with room to spare.
    const qint64 value =
        (qint64(qint16(user)) * 256 + (code & 0xff)) * 64 + columnConstant(column);
    return qint32(value);
}
