#pragma once

#include <QLatin1String>
#include <QString>

// The ends of a date range. Dates are "YYYY/MM/DD" texts compared as text, so a bound
// is only safe when it has the stored dates' shape.

// The empty date: what a date box holds with nothing in it. At either end of a range
// it leaves that end open.
inline constexpr QLatin1String EmptyDate("1300/00/00");
// The one open upper bound: every stored date sorts below it. A query that needs an
// explicit upper end without a limit uses this.
inline constexpr QLatin1String OpenUpperDate("9999/99/99");
// The "no limit" that callers of the balance helpers have long passed. Its five-digit
// year sorts below every year from 1400 on, so taken as a bound it would silently drop
// those rows; the range helpers read it as open instead.
inline constexpr QLatin1String NoLimitDate("13999/99/99");

// Whether a range's lower end leaves it open: an empty text or the empty date.
inline bool isOpenLowerDate(const QString &date)
{
    return date.trimmed().isEmpty() || date == EmptyDate;
}

// Whether a range's upper end leaves it open: as the lower end, or either no-limit
// value.
inline bool isOpenUpperDate(const QString &date)
{
    return isOpenLowerDate(date) || date == OpenUpperDate || date.trimmed() == NoLimitDate;
}

// The ends as bounds for "date >= lower AND date <= upper": open ends become texts that
// every stored date sorts between.
inline QString lowerDateBound(const QString &date)
{
    return isOpenLowerDate(date) ? QStringLiteral("0000/00/00") : date;
}

inline QString upperDateBound(const QString &date)
{
    return isOpenUpperDate(date) ? QString(OpenUpperDate) : date;
}
