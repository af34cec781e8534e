/*
 * Converts the current Gregorian date to the Jalali calendar and does date arithmetic on
 * "YYYY/MM/DD" texts. The current day comes from currentDate(), so an installed clock governs
 * these results too. Texts pass through splitDate() into a JalaliDate, are moved by shifted() or
 * by plain month steps, and return through dateText(). CheckJalaliDate() stands apart: it judges
 * typed input and tells the user what is wrong.
 */
#include "core/dates.h"

#include "core/amounts.h"
#include "core/clock.h"
#include "core/desktop.h"

#include <QDate>

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 12> monthNames = {
    u"فروردين"_s, u"ارديبهشت"_s, u"خرداد"_s, u"تير"_s, u"مرداد"_s, u"شهريور"_s,
    u"مهر"_s,     u"آبان"_s,     u"آذر"_s,   u"دي"_s,  u"بهمن"_s,  u"اسفند"_s,
};

// Monday to Sunday, as QDate::dayOfWeek() counts them.
const std::array<QString, 7> weekdayNames = {
    u"دوشنبه"_s, u"سه شنبه"_s, u"چهارشنبه"_s, u"پنجشنبه"_s, u"جمعه"_s, u"شنبه"_s, u"يکشنبه"_s,
};

const QString emptyDate = QStringLiteral("1300/00/00");

// Plain numbers without validation: the day may lie past its month's end, and shifted() allows for
// that.
struct JalaliDate {
    int year;
    int month;
    int day;
};

// The zero padding is what lets these texts sort in date order.
QString dateText(const JalaliDate &d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

// The text must hold at least from + count characters; splitDate() tests the length first.
bool isDigitAt(const QString &text, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

// "YYYY/MM/DD" with a digit in every digit position; nothing else is cut into numbers.
std::optional<JalaliDate> splitDate(const QString &date)
{
    const QString text = toLatinDigits(date);
    if (text.size() != 10 || text.at(4) != QLatin1Char('/') || text.at(7) != QLatin1Char('/') ||
        !isDigitAt(text, 0, 4) || !isDigitAt(text, 5, 2) || !isDigitAt(text, 8, 2))
        return std::nullopt;
    return JalaliDate{text.first(4).toInt(), text.sliced(5, 2).toInt(), text.sliced(8, 2).toInt()};
}

JalaliDate today()
{
    const QDate g = currentDate();
    auto month = static_cast<quint16>(g.month());
    auto day = static_cast<quint16>(g.day());
    auto year = static_cast<quint16>(g.year());
    GregorianToJalali(month, day, year);
    return {year, month, day};
}

void toNextMonth(JalaliDate &d)
{
    d.day = 1;
    if (++d.month > 12) {
        d.month = 1;
        ++d.year;
    }
}

void toPreviousMonthEnd(JalaliDate &d)
{
    if (--d.month < 1) {
        d.month = 12;
        --d.year;
    }
    // Uses the month and year already stepped back, so day 30 or 29 of month 12 depends on the
    // earlier year.
    d.day = jalaliMonthLength(d.year, d.month);
}

// Steps whole months at a time, as day-by-day counting would: the day after a day
// past its month's end (a range end such as Mehr 31) is day 1 of the next month.
JalaliDate shifted(JalaliDate d, int days)
{
    // Widened before negating, because the most negative int has no positive counterpart.
    qint64 left = days < 0 ? -qint64(days) : qint64(days);
    while (left > 0) {
        if (days > 0) {
            const int toEnd = jalaliMonthLength(d.year, d.month) - d.day;
            if (left <= toEnd) {
                d.day += int(left);
                left = 0;
            } else {
                // The extra 1 is the step onto day 1 of the next month. For day 31 of a 30-day
                // month toEnd is -1; qMax makes it 0, so exactly one day is used up.
                left -= qMax(toEnd, 0) + 1;
                toNextMonth(d);
            }
        } else if (left < d.day) {
            d.day -= int(left);
            left = 0;
        } else {
            // Going back 5 from day 3 uses 3 days to reach the previous month's end, say 30, and
            // the other 2 give day 28.
            left -= d.day;
            toPreviousMonthEnd(d);
        }
    }
    return d;
}

} // namespace

bool isJalaliLeapYear(int year)
{
    // The second modulo keeps r from going negative. Eight of the 33 remainders count as leap:
    // 1403 gives 26 and is leap, 1404 gives 1 and is not.
    const int r = ((8 * year + 22) % 33 + 33) % 33;
    return r == 0 || r >= 26;
}

int jalaliMonthLength(int year, int month)
{
    // The month is not checked; values above 11 are treated as month 12.
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isJalaliLeapYear(year) ? 30 : 29;
}

// The parameters are both input and output, in the order month, day, year. For 2024-03-20,
// dayOfYear is 80 and n is 517909, which is 42 cycles and 11683 days. The steps below reach day 25
// of month 12 in 1402; adding 5 passes that month's 29 days and gives 1403/01/01.
void GregorianToJalali(quint16 &month, quint16 &day, quint16 &year)
{
    static constexpr std::array<int, 12> gregorianMonths = {31, 28, 31, 30, 31, 30,
                                                            31, 31, 30, 31, 30, 31};
    const int gy = year;
    const bool gregorianLeap = (gy % 4 == 0 && gy % 100 != 0) || gy % 400 == 0;
    int dayOfYear = day;
    for (int m = 1; m < month && m <= 12; ++m)
        dayOfYear += gregorianMonths[std::size_t(m - 1)] + (m == 2 && gregorianLeap ? 1 : 0);

    // Days since the first day of a 33-year Jalali cycle.
    const int y1 = gy - 1;
    const int n =
        365 * y1 + 97 * (y1 / 400) + 24 * ((y1 % 400) / 100) + (y1 % 100) / 4 + dayOfYear - 221056;
    int jy = 33 * (n / 12053) - 16;
    int r = n % 12053; // 12053 days are 33 Jalali years
    // The cycle's first 365 days are set aside, so the remainder divides into four-year blocks of
    // 1461 days.
    if (r > 365) {
        ++jy;
        r -= 365;
    }
    const int block = r / 1461;
    const int inBlock = r % 1461;
    // The last day of a block, 1460, divides to 4; the cap keeps it in the fourth year.
    const int k = qMin(inBlock / 365, 3);
    int d = inBlock - 365 * k;
    jy += 1 + 4 * block + k;

    int jm = 1;
    while (d > jalaliMonthLength(jy, jm)) {
        d -= jalaliMonthLength(jy, jm);
        ++jm;
    }
    // d is at most 31 here, so adding 5 crosses at most one month end and one correction is
    // enough.
    int jd = d + 5;
    if (jd > jalaliMonthLength(jy, jm)) {
        jd -= jalaliMonthLength(jy, jm);
        if (++jm > 12) {
            jm = 1;
            ++jy;
        }
    }
    month = quint16(jm);
    day = quint16(jd);
    year = quint16(jy);
}

QString JalaliToday()
{
    return dateText(today());
}

QString JalaliWeekdayName()
{
    return weekdayNames[std::size_t(currentDate().dayOfWeek() - 1)];
}

QString JalaliMonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return monthNames[std::size_t(month - 1)];
}

// A text splitDate() refuses gives an empty result. "1403/07/28" plus 5 gives "1403/08/03", since
// month 7 has 30 days.
QString JalaliAddDays(const QString &date, int days)
{
    const std::optional<JalaliDate> d = splitDate(date);
    return d ? dateText(shifted(*d, days)) : QString();
}

bool CheckJalaliDate(const QString &date)
{
    const QString dayMessage = u"روز صحيح نمي باشد"_s;
    // The empty date is refused without a message, unlike the other failures here.
    if (toLatinDigits(date) == emptyDate)
        return false;
    // A date box shows an unfilled position as a blank; anything but a complete
    // date is refused with the same message.
    const std::optional<JalaliDate> d = splitDate(date);
    if (!d) {
        ShowMsg(u"پيام"_s, u"تاريخ صحيح نمي باشد"_s);
        return false;
    }
    bool shown = false;
    if (d->month < 1 || d->month > 12) {
        ShowMsg(QString(), u"ماه صحيح نمي باشد"_s);
        shown = true;
    }
    // Tested even after a bad month, so 13/31 brings up both messages.
    if (d->month > 6 && (d->day < 1 || d->day > 30)) {
        ShowMsg(QString(), dayMessage);
        shown = true;
    }
    // Returning here keeps the last day test from repeating a message; that test is left to catch
    // days outside 1 to 31 in months 1 to 6.
    if (shown)
        return false;
    // Esfand 30 passes in every year: whether the year is a leap year is not asked.
    if (d->day < 1 || d->day > 31) {
        ShowMsg(QString(), dayMessage);
        return false;
    }
    return true;
}

QString JalaliYesterday()
{
    return dateText(shifted(today(), -1));
}

QString JalaliTomorrow()
{
    return dateText(shifted(today(), 1));
}

QString JalaliWeekAgo()
{
    return dateText(shifted(today(), -7));
}

QString JalaliWeekLater()
{
    return dateText(shifted(today(), 7));
}

QString JalaliLastMonthSameDay()
{
    JalaliDate d = today();
    if (--d.month < 1) {
        d.month = 12;
        --d.year;
    }
    return dateText(d);
}

// The day is carried over unchanged, so 1403/06/31 gives 1403/07/31, a day past the month's end
// that still sorts before 1403/08/01.
QString JalaliNextMonthSameDay()
{
    JalaliDate d = today();
    if (++d.month > 12) {
        d.month = 1;
        ++d.year;
    }
    return dateText(d);
}

QString JalaliMonthStart()
{
    JalaliDate d = today();
    d.day = 1;
    return dateText(d);
}

QString JalaliMonthEnd()
{
    JalaliDate d = today();
    // Month 12 ends at 30 in every year. Compared as text, that bound still takes in all of a
    // 29-day month.
    d.day = d.month <= 6 ? 31 : 30;
    return dateText(d);
}
