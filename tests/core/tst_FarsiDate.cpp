/*
 * Checks the Jalali date, number-grouping and number-wording helpers against fixed expectations
 * and against Qt's own Jalali calendar. Tests that depend on the current day install a FixedClock
 * first and then call a helper that reads it, while the calendar sweeps feed days straight to the
 * converter. Text helpers are run from data tables in which the function to call can itself be a
 * column. Messages are not shown to a user: they are read back from the scripted desktop that is
 * installed before each row. The clock is replaced again after each row, so rows do not depend on
 * the order they run in.
 */
#include "core/clock.h"
#include "core/FarsiDate.h"
#include "scripted_desktop.h"

#include <QCalendar>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Word pieces of the amounts, exactly as the program must write them.
const QString one = u"يك"_s;
const QString two = u"دو"_s;
const QString five = u"پنج"_s;
const QString nine = u"نه"_s;
const QString ten = u"ده"_s;
const QString fifteen = u"پانزده"_s;
const QString twenty = u"بيست"_s;
const QString thirty = u"سي"_s;
const QString fifty = u"پنجاه"_s;
const QString ninety = u"نود"_s;
// The kaf here is U+06A9, while the word for one ends in U+0643. The comparison is by code point,
// so changing either letter to the other makes rows fail although the text looks the same.
const QString hundred = u"يکصد"_s;
const QString twoHundred = u"دويست"_s;
const QString nineHundred = u"نهصد"_s;
const QString thousand = u"هزار"_s;
const QString million = u"ميليون"_s;
const QString billion = u"ميليارد"_s;
const QString trillion = u"تريليون"_s;
// Carries its own spaces on both sides, so the pieces are joined with nothing added: twenty +
// andWord + one is the whole text for 21. A number and its scale word are joined with blank
// instead.
const QString andWord = u" و "_s;
const QString blank = u" "_s;

// Only the message for a date that cannot be read has this title. The month and day messages are
// sent with none, which is why their rows pass {} to message().
const QString wrongDateTitle = u"پيام"_s;
const QString wrongDate = u"تاريخ صحيح نمي باشد"_s;
const QString wrongMonth = u"ماه صحيح نمي باشد"_s;
const QString wrongDay = u"روز صحيح نمي باشد"_s;

// The independent reference: it turns Jalali texts into Gregorian days for setToday() and is the
// yardstick for the conversion and the leap years.
const QCalendar qtJalali(QCalendar::System::Jalali);

// Pads to the fixed yyyy/mm/dd layout, so that year 1392, month 1, day 3 becomes 1392/01/03 and
// can be compared as plain text with what the program writes.
QString qtJalaliText(QDate day)
{
    const QCalendar::YearMonthDay p = qtJalali.partsFromDate(day);
    return u"%1/%2/%3"_s.arg(p.year, 4, 10, QChar(u'0'))
        .arg(p.month, 2, 10, QChar(u'0'))
        .arg(p.day, 2, 10, QChar(u'0'));
}

QString convertedText(QDate day)
{
    // GregorianToJalali takes month, day, year in that order and writes the Jalali parts back into
    // the same three variables. They must therefore be modifiable quint16 values, and are read
    // only after the call.
    auto month = quint16(day.month());
    auto d = quint16(day.day());
    auto year = quint16(day.year());
    GregorianToJalali(month, d, year);
    return u"%1/%2/%3"_s.arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(d, 2, 10, QChar(u'0'));
}

// Sets the clock to the Gregorian day that Qt's Jalali calendar gives for the text.
void setToday(const QString &jalali)
{
    // Relies on the fixed layout: the year is characters 0 to 3, the month 5 and 6, the day 8 and
    // 9. A text of another shape would be cut in the wrong places.
    const QDate day = qtJalali.dateFromParts(jalali.first(4).toInt(), jalali.sliced(5, 2).toInt(),
                                             jalali.sliced(8, 2).toInt());
    // A text that names no real day, such as Esfand 30 of a common year, fails here and returns
    // before the clock is touched.
    QVERIFY2(day.isValid(), qPrintable(jalali));
    Clock::install(std::make_unique<FixedClock>(day.startOfDay().addSecs(10 * 3600)));
}

// Flattens a shown message to kind|title|text, the same layout message() builds, so a row can list
// its expected messages as plain strings.
QString formatted(const ScriptedDesktop::Shown &s)
{
    return s.kind + u'|' + s.title + u'|' + s.text;
}

// A message given no title carries the program's name when no form is on screen.
QString message(const QString &title, const QString &text)
{
    const QString shown = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    return u"message|"_s + shown + u'|' + text;
}

} // namespace

class tst_FarsiDate : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as before each plain test. check() compares
    // the whole list of shown messages, so a row needs a desktop without those of the row before.
    void init() { m_desktop = &ScriptedDesktop::install(); }
    // Runs after a failed row too, so a FixedClock put in by today(), presets() or names() does
    // not stay for the next one.
    void cleanup() { Clock::install(nullptr); }

    void today_data();
    void today();
    void sameAsQtCalendar();
    void everyYearFollowsOn();
    void addDays_data();
    void addDays();
    void presets_data();
    void presets();
    void names_data();
    void names();
    void check_data();
    void check();

    void grouping_data();
    void grouping();
    void regroupEdit_data();
    void regroupEdit();
    void words_data();
    void words();
    void lastPos_data();
    void lastPos();

private:
    // Points at the desktop that install() returned by reference. It is not deleted here, and is
    // set anew by init().
    ScriptedDesktop *m_desktop = nullptr;
};

// The rows sit on both sides of year ends. 1391 runs from 2012-03-20 to 2013-03-20, which is 366
// days, so it ends on Esfand 30; 1392 runs from 2013-03-21 to 2014-03-20, 365 days, and ends on
// Esfand 29.
void tst_FarsiDate::today_data()
{
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<QString>("jalali");
    QTest::newRow("first day of a year") << QDate(2012, 3, 20) << u"1391/01/01"_s;
    QTest::newRow("leap Esfand 30") << QDate(2013, 3, 20) << u"1391/12/30"_s;
    QTest::newRow("after a leap year") << QDate(2013, 3, 21) << u"1392/01/01"_s;
    QTest::newRow("1392/01/03") << QDate(2013, 3, 23) << u"1392/01/03"_s;
    QTest::newRow("1392/01/04") << QDate(2013, 3, 24) << u"1392/01/04"_s;
    QTest::newRow("1392/01/05") << QDate(2013, 3, 25) << u"1392/01/05"_s;
    QTest::newRow("common Esfand 29") << QDate(2014, 3, 20) << u"1392/12/29"_s;
    QTest::newRow("after a common year") << QDate(2014, 3, 21) << u"1393/01/01"_s;
    QTest::newRow("Dey, Gregorian new year") << QDate(1992, 1, 1) << u"1370/10/11"_s;
    QTest::newRow("14xx Azar") << QDate(2026, 12, 17) << u"1405/09/26"_s;
    QTest::newRow("Esfand 30 of 1403") << QDate(2025, 3, 20) << u"1403/12/30"_s;
}

void tst_FarsiDate::today()
{
    QFETCH(QDate, gregorian);
    QFETCH(QString, jalali);
    // Late in the evening: the day still comes from the local date.
    Clock::install(std::make_unique<FixedClock>(QDateTime(gregorian, QTime(23, 59))));
    // This goes through the clock, while the next check hands the date straight to the converter.
    // If only this one fails, look at how the day is taken from the clock.
    QCOMPARE(JalaliToday(), jalali);
    QCOMPARE(convertedText(gregorian), jalali);
}

void tst_FarsiDate::sameAsQtCalendar()
{
    // This day lies in Dey of 1436, before that year's Esfand, so the sweep needs the two
    // calendars to agree on leap years only up to 1435, the same limit as in everyYearFollowsOn().
    const QDate last(2057, 12, 31);
    for (QDate day(1990, 1, 1); day <= last; day = day.addDays(1)) {
        const QString ours = convertedText(day);
        const QString qt = qtJalaliText(day);
        // Fails only on a mismatch and stops at the first one, so the report names the earliest
        // day that differs.
        if (ours != qt) {
            QFAIL(qPrintable(u"%1 gives %2, Qt's Jalali calendar %3"_s.arg(
                day.toString(Qt::ISODate), ours, qt)));
        }
    }
}

// Every Gregorian day from 1300/01/01 to the end of 1499, 14xx included, converts to
// the day after the one before it, counted with the month lengths and the leap rule.
// Up to where Qt's leap rule departs from ours, the leap years are Qt's.
void tst_FarsiDate::everyYearFollowsOn()
{
    QString previous = convertedText(QDate(1921, 3, 20));
    QCOMPARE(previous, u"1299/12/29"_s);
    // The end is recognised by the Jalali text, not by a Gregorian date, so the loop needs no
    // knowledge of where the leap years fall.
    for (QDate day(1921, 3, 21); previous != u"1499/12/29"_s && previous != u"1499/12/30"_s;
         day = day.addDays(1)) {
        const QString current = convertedText(day);
        // The converter and the day counter are checked against each other. After 1403/12/29 both
        // must give 1403/12/30, but after 1404/12/29 both must give 1405/01/01. Starting from the
        // previous converted text pins a disagreement to a single day.
        if (current != JalaliAddDays(previous, 1))
            QFAIL(qPrintable(
                u"%1 gives %2 after %3"_s.arg(day.toString(Qt::ISODate), current, previous)));
        previous = current;
    }
    for (int year = 1300; year <= 1435; ++year)
        QCOMPARE(isJalaliLeapYear(year), qtJalali.isLeapYear(year));
}

void tst_FarsiDate::addDays_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("expected");
    // 1391 is a leap year: five days reach 1391/12/30 and the other five end on 1392/01/05. With a
    // 29-day Esfand the result would be a day later.
    QTest::newRow("over the new year") << u"1391/12/25"_s << 10 << u"1392/01/05"_s;
    QTest::newRow("from a 31-day month") << u"1392/06/31"_s << 31 << u"1392/08/01"_s;
    QTest::newRow("none") << u"1392/06/31"_s << 0 << u"1392/06/31"_s;
    // Mehr has 30 days, but JalaliNextMonthSameDay gives this very text for 1392/06/31, so the
    // counter has to accept it. Adding nothing leaves it as it is, and adding one goes to the
    // first of Aban, not the second.
    QTest::newRow("none from a range end") << u"1392/07/31"_s << 0 << u"1392/07/31"_s;
    QTest::newRow("after a range end") << u"1392/07/31"_s << 1 << u"1392/08/01"_s;
    QTest::newRow("1403 has Esfand 30") << u"1403/12/29"_s << 1 << u"1403/12/30"_s;
    QTest::newRow("1404 has not") << u"1404/12/29"_s << 1 << u"1405/01/01"_s;
    QTest::newRow("a common year") << u"1392/01/01"_s << 365 << u"1393/01/01"_s;
    QTest::newRow("a leap year") << u"1403/01/01"_s << 366 << u"1404/01/01"_s;
    QTest::newRow("back over the new year") << u"1392/01/01"_s << -1 << u"1391/12/30"_s;
    // Persian digits are read like ASCII ones, and the answer comes back in ASCII digits.
    QTest::newRow("Persian digits")
        << u"\u06F1\u06F3\u06F9\u06F2/\u06F0\u06F1/\u06F0\u06F1"_s << 1 << u"1392/01/02"_s;
    // The month has one digit, so the text is not in the fixed layout and the result is empty.
    // QCOMPARE counts a null and an empty QString as equal, so either one passes.
    QTest::newRow("not a date") << u"1392/1/05"_s << 1 << QString();
    QTest::newRow("blank day") << u"1392/01/  "_s << 1 << QString();
}

void tst_FarsiDate::addDays()
{
    QFETCH(QString, date);
    QFETCH(int, days);
    QFETCH(QString, expected);
    QCOMPARE(JalaliAddDays(date, days), expected);
}

void tst_FarsiDate::presets_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<std::function<QString()>>("preset");
    QTest::addColumn<QString>("expected");
    // Takes a plain function pointer and wraps it, because QFETCH needs the column's exact type,
    // std::function<QString()>.
    const auto row = [](const char *name, const QString &today, QString (*preset)(),
                        const QString &expected) {
        QTest::newRow(name) << today << std::function<QString()>(preset) << expected;
    };
    row("yesterday, Mehr 1", u"1392/07/01"_s, JalaliYesterday, u"1392/06/31"_s);
    row("yesterday, after leap 1391", u"1392/01/01"_s, JalaliYesterday, u"1391/12/30"_s);
    row("yesterday, after common 1392", u"1393/01/01"_s, JalaliYesterday, u"1392/12/29"_s);
    row("yesterday, after leap 1403", u"1404/01/01"_s, JalaliYesterday, u"1403/12/30"_s);
    row("tomorrow, common Esfand 29", u"1392/12/29"_s, JalaliTomorrow, u"1393/01/01"_s);
    row("tomorrow, leap Esfand 29", u"1391/12/29"_s, JalaliTomorrow, u"1391/12/30"_s);
    row("tomorrow, 1404/12/29", u"1404/12/29"_s, JalaliTomorrow, u"1405/01/01"_s);
    row("tomorrow, Shahrivar 31", u"1392/06/31"_s, JalaliTomorrow, u"1392/07/01"_s);
    row("week ago, into a 31-day month", u"1392/05/07"_s, JalaliWeekAgo, u"1392/04/31"_s);
    row("week ago, Mehr 3", u"1392/07/03"_s, JalaliWeekAgo, u"1392/06/27"_s);
    row("week ago, over the new year", u"1392/01/03"_s, JalaliWeekAgo, u"1391/12/26"_s);
    row("week later, over the new year", u"1392/12/25"_s, JalaliWeekLater, u"1393/01/03"_s);
    row("week later, Aban 28", u"1392/08/28"_s, JalaliWeekLater, u"1392/09/05"_s);
    // The month presets change the month and the year but keep the day number. Farvardin 31 thus
    // gives 1391/12/31 and Shahrivar 31 gives 1392/07/31, texts that are no days of the calendar.
    row("last month, Shahrivar 31", u"1392/06/31"_s, JalaliLastMonthSameDay, u"1392/05/31"_s);
    row("last month, Farvardin 31", u"1392/01/31"_s, JalaliLastMonthSameDay, u"1391/12/31"_s);
    row("next month, Shahrivar 31", u"1392/06/31"_s, JalaliNextMonthSameDay, u"1392/07/31"_s);
    row("next month, Esfand", u"1392/12/15"_s, JalaliNextMonthSameDay, u"1393/01/15"_s);
    row("month start", u"1392/12/29"_s, JalaliMonthStart, u"1392/12/01"_s);
    // The month end is 30 for Esfand even in the common years 1392 and 1404. Unlike
    // JalaliTomorrow, this preset does not follow the leap rule.
    row("month end, Esfand of a common year", u"1392/12/10"_s, JalaliMonthEnd, u"1392/12/30"_s);
    row("month end, Mordad", u"1392/05/10"_s, JalaliMonthEnd, u"1392/05/31"_s);
    row("month end, Mehr", u"1392/07/01"_s, JalaliMonthEnd, u"1392/07/30"_s);
    row("month end, 1404 Esfand", u"1404/12/29"_s, JalaliMonthEnd, u"1404/12/30"_s);
}

void tst_FarsiDate::presets()
{
    QFETCH(QString, today);
    QFETCH(std::function<QString()>, preset);
    QFETCH(QString, expected);
    setToday(today);
    // Confirms the starting day first, so that a wrong conversion is not taken for a fault of the
    // preset.
    QCOMPARE(JalaliToday(), today);
    QCOMPARE(preset(), expected);
}

// Each row holds two unrelated checks: the weekday comes from the clock's day, the month name from
// the number alone. The Monday row lies in Esfand but asks for the name of month 1. Numbers
// outside 1 to 12 give an empty name.
void tst_FarsiDate::names_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("weekday");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("monthName");
    // 2013-03-18 is a Monday, 1391/12/28.
    QTest::newRow("Monday") << QDate(2013, 3, 18) << u"دوشنبه"_s << 1 << u"فروردين"_s;
    QTest::newRow("Tuesday") << QDate(2013, 3, 19) << u"سه شنبه"_s << 2 << u"ارديبهشت"_s;
    QTest::newRow("Wednesday") << QDate(2013, 3, 20) << u"چهارشنبه"_s << 6 << u"شهريور"_s;
    QTest::newRow("Thursday") << QDate(2013, 3, 21) << u"پنجشنبه"_s << 7 << u"مهر"_s;
    QTest::newRow("Friday") << QDate(2013, 3, 22) << u"جمعه"_s << 10 << u"دي"_s;
    QTest::newRow("Saturday") << QDate(2013, 3, 23) << u"شنبه"_s << 12 << u"اسفند"_s;
    QTest::newRow("Sunday, no month 0") << QDate(2013, 3, 24) << u"يکشنبه"_s << 0 << QString();
    QTest::newRow("no month 13") << QDate(2013, 3, 24) << u"يکشنبه"_s << 13 << QString();
}

void tst_FarsiDate::names()
{
    QFETCH(QDate, day);
    QFETCH(QString, weekday);
    QFETCH(int, month);
    QFETCH(QString, monthName);
    Clock::install(std::make_unique<FixedClock>(day.startOfDay()));
    QCOMPARE(JalaliWeekdayName(), weekday);
    QCOMPARE(JalaliMonthName(month), monthName);
}

void tst_FarsiDate::check_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("messages");
    // This date is refused without a message, unlike a date with blanks in it, which is refused
    // with one.
    QTest::newRow("empty date") << u"1300/00/00"_s << false << QStringList();
    QTest::newRow("unfilled month")
        << u"1392/  /05"_s << false << QStringList{message(wrongDateTitle, wrongDate)};
    QTest::newRow("unfilled box") << QString() << false
                                  << QStringList{message(wrongDateTitle, wrongDate)};
    QTest::newRow("month 13") << u"1392/13/05"_s << false << QStringList{message({}, wrongMonth)};
    // Both faults are told, the month first, since 31 is also too high outside months 1 to 6.
    // Month 0 in the next row gets the month message alone, even with day 32.
    QTest::newRow("month 13, day 31")
        << u"1392/13/31"_s << false << QStringList{message({}, wrongMonth), message({}, wrongDay)};
    QTest::newRow("month 0, day 32")
        << u"1392/00/32"_s << false << QStringList{message({}, wrongMonth)};
    QTest::newRow("Mehr 31") << u"1392/07/31"_s << false << QStringList{message({}, wrongDay)};
    QTest::newRow("Shahrivar 32") << u"1392/06/32"_s << false
                                  << QStringList{message({}, wrongDay)};
    QTest::newRow("day 0") << u"1392/01/00"_s << false << QStringList{message({}, wrongDay)};
    QTest::newRow("Shahrivar 31") << u"1392/06/31"_s << true << QStringList();
    // The check knows no leap years: Esfand 30 passes in 1392 and 1404, which have only 29 days
    // there. This matches JalaliMonthEnd, whose result must be accepted.
    QTest::newRow("Esfand 30, common year") << u"1392/12/30"_s << true << QStringList();
    QTest::newRow("Esfand 30, 1404") << u"1404/12/30"_s << true << QStringList();
    QTest::newRow("Persian digits")
        << u"\u06F1\u06F4\u06F0\u06F3/\u06F1\u06F2/\u06F3\u06F0"_s << true << QStringList();
}

void tst_FarsiDate::check()
{
    QFETCH(QString, date);
    QFETCH(bool, valid);
    QFETCH(QStringList, messages);
    QCOMPARE(CheckJalaliDate(date), valid);
    QStringList shown;
    for (const ScriptedDesktop::Shown &s : std::as_const(m_desktop->shown))
        shown.append(formatted(s));
    // Comparing whole lists catches an extra, a missing or a misplaced message, not just a wrong
    // text.
    QCOMPARE(shown, messages);
}

void tst_FarsiDate::grouping_data()
{
    QTest::addColumn<std::function<QString(const QString &)>>("helper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, QString (*helper)(const QString &), const QString &text,
                        const QString &expected) {
        QTest::newRow(name) << std::function<QString(const QString &)>(helper) << text << expected;
    };
    row("group empty", GroupDigits, QString(), QString());
    row("group 123", GroupDigits, u"123"_s, u"123"_s);
    row("group 1234", GroupDigits, u"1234"_s, u"1,234"_s);
    row("group 123456", GroupDigits, u"123456"_s, u"123,456"_s);
    row("group 1234567", GroupDigits, u"1234567"_s, u"1,234,567"_s);
    // GroupDigits counts characters from the right and does not look at what they are. The seven
    // characters of -123456 split into -, 123 and 456, and an old comma in 1,234 takes a place as
    // well, giving 1,,234.
    row("group a sign like a digit", GroupDigits, u"-123456"_s, u"-,123,456"_s);
    row("group a grouped text", GroupDigits, u"1,234"_s, u"1,,234"_s);
    row("remove from empty", RemoveCommas, QString(), QString());
    row("remove", RemoveCommas, u"1,234,567"_s, u"1234567"_s);
    row("remove, Persian digits", RemoveCommas, u"\u06F1,\u06F2\u06F3\u06F4"_s, u"1234"_s);
    row("remove, Arabic-Indic digits", RemoveCommas, u"\u0669\u0660,\u0665"_s, u"905"_s);
    row("regroup a grouped text", RegroupDigits, u"1,234"_s, u"1,234"_s);
    // Old commas go before new ones are set: 12,34 becomes 1234 and then 1,234. This is what sets
    // RegroupDigits apart from GroupDigits.
    row("regroup a misgrouped text", RegroupDigits, u"12,34"_s, u"1,234"_s);
    row("regroup Persian digits", RegroupDigits, u"\u06F1\u06F2\u06F3\u06F4\u06F5"_s, u"12,345"_s);
}

void tst_FarsiDate::grouping()
{
    QFETCH(std::function<QString(const QString &)>, helper);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(helper(text), expected);
}

// The expected caret keeps the same number of digits on its left, commas not counted. In 1,2534
// with the caret at 4 there are three digits before it (1, 2, 5), and in 12,534 three digits end
// at position 4. At a group border it stays before the comma, as in 9,123 with the caret at 1.
void tst_FarsiDate::regroupEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    QTest::newRow("fourth digit typed") << u"1234"_s << 4 << u"1,234"_s << 5;
    QTest::newRow("three digits") << u"123"_s << 3 << u"123"_s << 3;
    QTest::newRow("digit typed in front") << u"9123"_s << 1 << u"9,123"_s << 1;
    QTest::newRow("seventh digit typed") << u"123,4567"_s << 8 << u"1,234,567"_s << 9;
    QTest::newRow("digit typed in the middle") << u"1,2534"_s << 4 << u"12,534"_s << 4;
    QTest::newRow("digit deleted in the middle") << u"1,34,567"_s << 2 << u"134,567"_s << 1;
    QTest::newRow("digit deleted at the end") << u"1,23"_s << 4 << u"123"_s << 3;
    QTest::newRow("Persian digits") << u"\u06F1\u06F2\u06F3\u06F4"_s << 4 << u"1,234"_s << 5;
}

void tst_FarsiDate::regroupEdit()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    QLineEdit edit;
    edit.setText(text);
    // Must come after setText(), which moves the caret to the end.
    edit.setCursorPosition(caret);
    RegroupEdit(edit);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.cursorPosition(), expectedCaret);
}

void tst_FarsiDate::words_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");
    const QString nines = nineHundred + andWord + ninety + andWord + nine;
    QTest::newRow("0") << qint64(0) << QString();
    QTest::newRow("21") << qint64(21) << twenty + andWord + one;
    QTest::newRow("110") << qint64(110) << hundred + andWord + ten;
    QTest::newRow("200") << qint64(200) << twoHundred;
    QTest::newRow("1000") << qint64(1000) << one + blank + thousand;
    QTest::newRow("1250") << qint64(1250)
                          << one + blank + thousand + andWord + twoHundred + andWord + fifty;
    QTest::newRow("15000") << qint64(15000) << fifteen + blank + thousand;
    QTest::newRow("1,000,000") << qint64(1'000'000) << one + blank + million;
    // The thousands group is zero and leaves nothing behind, neither a scale word nor a second
    // andWord.
    QTest::newRow("1,000,001") << qint64(1'000'001) << one + blank + million + andWord + one;
    QTest::newRow("2,000,005") << qint64(2'000'005) << two + blank + million + andWord + five;
    QTest::newRow("10^9") << qint64(1'000'000'000) << one + blank + billion;
    // The sign is not put into words: -35 reads like 35.
    QTest::newRow("-35") << qint64(-35) << thirty + andWord + five;
    QTest::newRow("999,999,999,999,999")
        << qint64(999'999'999'999'999)
        << nines + blank + trillion + andWord + nines + blank + billion + andWord + nines + blank +
               million + andWord + nines + blank + thousand + andWord + nines;
    // Trillion is the largest scale word, so the count of trillions may pass 999 and is worded
    // like a number of its own: 10^15 / 10^12 = 1000, hence one thousand trillion.
    QTest::newRow("10^15 in trillions")
        << qint64(1'000'000'000'000'000) << one + blank + thousand + blank + trillion;
    QTest::newRow("10^15 + 5") << qint64(1'000'000'000'000'005)
                               << one + blank + thousand + blank + trillion + andWord + five;
}

void tst_FarsiDate::words()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    // As lists of code points, texts of equal length that differ are reported with the index of
    // the first difference, which helps with letters that look the same.
    QCOMPARE(NumberToPersianWords(value).toUcs4(), expected.toUcs4());
}

// Positions count from 1, and 0 means not found: the last star of a*b*c has index 3 and so
// position 4. The column called expected holds the character to look for, not the result.
void tst_FarsiDate::lastPos_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("position");
    QTest::newRow("last of two") << u"a*b*c"_s << u"*"_s << 4;
    QTest::newRow("at the end") << u"a*b*"_s << u"*"_s << 4;
    QTest::newRow("missing") << u"abc"_s << u"*"_s << 0;
    QTest::newRow("empty") << QString() << u"*"_s << 0;
}

void tst_FarsiDate::lastPos()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, position);
    QCOMPARE(LastPos(text, expected.at(0)), position);
}

// Creates a GUI application object, which the QLineEdit in regroupEdit() cannot do without.
QTEST_MAIN(tst_FarsiDate)
#include "tst_FarsiDate.moc"
