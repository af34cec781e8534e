/*
 * Formats the application clock's current date in the Jalali calendar.
 */
#include "core/FarsiDate.h"

#include "core/clock.h"

#include <QCalendar>

QString JalaliToday()
{
    const QCalendar::YearMonthDay d =
        QCalendar(QCalendar::System::Jalali).partsFromDate(currentDate());
    // Zero padding gives 1403/03/05, not 1403/3/5, so dates compare correctly as text.
    return QStringLiteral("%1/%2/%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}
