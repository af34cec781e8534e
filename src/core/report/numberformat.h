#pragma once

#include <QString>

namespace report {

// Formats a number by a display format of the layouts: "%[width].[decimals]n"
// groups the whole part with "," every three digits ("%2.0n": 1234567.6 gives
// "1,234,568"), "f" gives the same without grouping, "d" a whole number, "q" a
// quantity: grouped as "n" with its decimals' trailing zeros dropped ("%2.3q":
// 2500000.5 gives "2,500,000.5", 29 gives "29"). The width pads on the left with
// blanks. A format that is not one of these gives the number's plain text. Halves
// round away from zero.
QString formatNumber(double value, const QString &format);

// "1234567" to "1,234,567"; a leading minus and a decimal part are kept.
QString groupThousands(const QString &digits);

} // namespace report
