#pragma once

#include <QString>
#include <QtGlobal>

// ---- Jalali dates -------------------------------------------------------------------
//
// A date is the text "YYYY/MM/DD" of the Persian solar calendar; text order is date
// order. "1300/00/00" is the empty date. Months 1 to 6 have 31 days, 7 to 11 have 30,
// Esfand 29, or 30 in a leap year.

// True when the Jalali year has a 30-day Esfand (8 years in every 33).
bool isJalaliLeapYear(int year);
// The number of days of a month, 1 to 12, of the given year.
int jalaliMonthLength(int year, int month);

// Replaces a Gregorian month, day and year by the Jalali month, day and year.
void GregorianToJalali(quint16 &month, quint16 &day, quint16 &year);

// Today's date text, read from the program's clock.
QString JalaliToday();
// Today's weekday name.
QString JalaliWeekdayName();
// The name of a month, 1 to 12; an empty text for any other number.
QString JalaliMonthName(int month);

// The date text n calendar days after the given one (before it when n is negative).
// A text that is not a date gives an empty text.
QString JalaliAddDays(const QString &date, int days);

// Whether a date box's text is a usable date. Tells the user what is wrong with it
// (month, day, or an unfilled position); the empty date is refused silently.
bool CheckJalaliDate(const QString &date);

// Ends of the preset date ranges, all counted from today.
QString JalaliYesterday();
QString JalaliTomorrow();
QString JalaliWeekAgo();
QString JalaliWeekLater();
// Today's day number in the previous or next month. The day is not clipped to the
// target month's length (Shahrivar 31 gives Mehr 31): these are only range ends,
// compared as text, where such a day still sorts in the right place.
QString JalaliLastMonthSameDay();
QString JalaliNextMonthSameDay();
QString JalaliMonthStart();
// The end of today's month as a range end: day 31 for the first six months, 30 for
// the rest, Esfand included in every year.
QString JalaliMonthEnd();
