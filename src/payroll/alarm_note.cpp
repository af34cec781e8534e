/*
 * Lets the user write a note for a day picked in a Persian solar calendar. FormShow shows today's
 * date, marks today in the calendar, empties the entry boxes and applies the user's rights. A
 * click in the calendar writes the day into ed_date, and the save passes that date, the note and
 * the user's code to saveNote. After a successful save the form stays open and btn_newClick
 * empties it for the next note.
 */
#include "payroll/alarm_note.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "payroll/office_store.h"

#include <QAction>
#include <QCalendar>
#include <QCalendarWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_AlarmNote::Tfr_AlarmNote(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_AlarmNote"_s);
    setTitle(u"يادداشت هاي روزانه"_s);
    N1->setVisible(false);
    N2->setVisible(false);
    N4->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_today = rows.date(u"تاريـــــخ امــــروز :"_s, u"ed_today"_s);
    ed_today->setReadOnly(true);
    ed_date = rows.date(u"تاريـــــخ انتخـــابي :"_s, u"ed_date"_s);
    rows.markRequired();
    mm_note = namedWidget<QPlainTextEdit>(this, u"mm_note"_s);
    // Tab moves on to the next control and does not put a tab character into the note.
    mm_note->setTabChangesFocus(true);
    rows.add(u"متــــن :"_s, mm_note);
    rows.markRequired();

    // The Persian solar calendar, its months and digits in Persian.
    SolarMonthCalendar1 = namedWidget<QCalendarWidget>(this, u"SolarMonthCalendar1"_s);
    SolarMonthCalendar1->setCalendar(QCalendar(QCalendar::System::Jalali));
    SolarMonthCalendar1->setLocale(QLocale(QLocale::Persian, QLocale::Iran));
    SolarMonthCalendar1->setFirstDayOfWeek(Qt::Saturday);
    SolarMonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    SolarMonthCalendar1->setLayoutDirection(Qt::RightToLeft);
    // The Persian week rests on Friday, not at the week's end the widget assumes.
    QTextCharFormat weekday = SolarMonthCalendar1->weekdayTextFormat(Qt::Monday);
    // QCalendarWidget shows Saturday and Sunday in red by default, so both get the plain format
    // taken from Monday.
    SolarMonthCalendar1->setWeekdayTextFormat(Qt::Saturday, weekday);
    SolarMonthCalendar1->setWeekdayTextFormat(Qt::Sunday, weekday);
    // The format is passed as a value, so turning it red now does not reach Saturday and Sunday,
    // which already have their copies. Moved above those two calls, this line would colour them as
    // well.
    weekday.setForeground(Qt::red);
    SolarMonthCalendar1->setWeekdayTextFormat(Qt::Friday, weekday);
    connect(SolarMonthCalendar1, &QCalendarWidget::clicked, this,
            &Tfr_AlarmNote::SolarMonthCalendar1Click);
    bodyLayout()->addWidget(SolarMonthCalendar1, 1);

    act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_AlarmNote::btn_sabtClick);
    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_AlarmNote::btn_newClick);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت   F2"_s, act_sabt);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
}

void Tfr_AlarmNote::FormShow()
{
    ed_today->setDate(JalaliToday());
    // Marking today does not fill ed_date, because clicked is sent for a mouse click and not for a
    // date set by code. The user still has to pick the day.
    SolarMonthCalendar1->setSelectedDate(currentDateTime().date());
    btn_newClick();
    // Only the save depends on the user's rights; clearing the boxes stays open to everyone.
    enableByRights(MenuCode, {.insert = act_sabt});
    Tfr_TemplateSmall::FormShow();
}

// Serves the F4 command, the opening of the form and the moment after a save, so all three start
// from the same empty entry.
void Tfr_AlarmNote::btn_newClick()
{
    ed_date->setDate(DateEdit::emptyDate());
    mm_note->clear();
}

void Tfr_AlarmNote::SolarMonthCalendar1Click(const QDate &day)
{
    // The day as the calendar shows it.
    const QCalendar::YearMonthDay parts = SolarMonthCalendar1->calendar().partsFromDate(day);
    // Month and day are padded to two digits and the year to four, so year 1403, month 1, day 5
    // gives 1403/01/05. The parts come from the widget's own calendar, since year(), month() and
    // day() of a QDate alone would give the Gregorian ones.
    ed_date->setDate(u"%1/%2/%3"_s.arg(parts.year, 4, 10, QChar(u'0'))
                         .arg(parts.month, 2, 10, QChar(u'0'))
                         .arg(parts.day, 2, 10, QChar(u'0')));
}

void Tfr_AlarmNote::btn_sabtClick()
{
    Refusable refusal;
    Tfr_dm &dm = Tfr_dm::instance();
    // A failed or refused save returns before the boxes are cleared, so the user's text is kept
    // for another try.
    if (!guardedRun(objectName(), [&] {
            refusal =
                saveNote(dm.connection(), ed_date->date(), mm_note->toPlainText(), dm.UserCode);
        }))
        return;
    if (refusal) {
        ShowMsg(refusal->title, refusal->text);
        // The refusal names the box by its object name; when no child has that name, the focus is
        // not moved.
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    // The log entry carries the form title and today's date, not the day the note was written for.
    dm.InOutUser(dm.UserCode, title() + u"\\"_s + JalaliToday(), u"ثبت"_s);
    ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ثبت شد"_s);
    btn_newClick();
}
