#pragma once

#include "core/TemplateSmall.h"

class DateEdit;
class QCalendarWidget;
class QDate;
class QPlainTextEdit;
class QPushButton;

// The daily notes: a text and the day it is to be remembered, picked on a Persian
// month calendar or typed. The form stays open for the next note after each save.
class Tfr_AlarmNote : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_AlarmNote(QWidget *parent = nullptr);

    static constexpr int MenuCode = 162;

    DateEdit *ed_today = nullptr;
    DateEdit *ed_date = nullptr;
    QPlainTextEdit *mm_note = nullptr;
    QCalendarWidget *SolarMonthCalendar1 = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *btn_new = nullptr;
    QAction *act_sabt = nullptr;
    QAction *act_new = nullptr;

    void btn_sabtClick();
    void btn_newClick();
    // A day of the calendar into the reminder box.
    void SolarMonthCalendar1Click(const QDate &day);

protected:
    void FormShow() override;
};
