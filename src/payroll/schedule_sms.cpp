/*
 * Lists the scheduled text messages and lets the user search, add and delete them. Each listing
 * goes through run, which remembers its period so that a deletion can show the same view again.
 * Opening the form and adding a message go back to the full list instead.
 */
#include "payroll/schedule_sms.h"

#include "core/date_range.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "payroll/new_schedule_sms.h"
#include "payroll/office_store.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>

using namespace Qt::StringLiterals;

Tfr_ScheduleSMS::Tfr_ScheduleSMS(QWidget *parent) : ListFrame(parent)
{
    setObjectName(u"fr_ScheduleSMS"_s);
    setTitle(u"زمانبندي پيام کوتاه"_s);
    // Nothing to print or export here.
    btn_Setting->hide();

    DBGrid1->setColumns({{u"Sch02"_s, u"تاريخ ثبت"_s, 90},
                         {u"Sch03"_s, u"تاريخ زمانبندي"_s, 100},
                         {u"Sch04"_s, u"شماره موبايل"_s, 110},
                         {u"Sch05"_s, u"متن پيام"_s, 260},
                         {u"Sch06"_s, u"نوع پيام"_s, 70, StripedGrid::Number},
                         {u"Sch07"_s, u"وضعيت"_s, 60, StripedGrid::Number}});
    btn_new = addButton(u"btn_new"_s, u"جديد F4"_s, act_new);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s, act_del);
    btn_find = addButton(u"btn_find"_s, u"جستجو"_s, act_show_search);
    setClientSize(QSize(780, 520));
}

void Tfr_ScheduleSMS::FormShow()
{
    // Setting the index from code does not close the combo's list, so the handler for that is
    // called by hand to bring the date boxes in line with the month.
    cmb_kind_date->setCurrentIndex(ThisMonth);
    cmb_kind_dateCloseUp();
    // Every row until the user searches, although the boxes show this month.
    openAll();
    ListFrame::FormShow();
}

void Tfr_ScheduleSMS::run(const QString &from, const QString &to)
{
    m_from = from;
    m_to = to;
    const ListQuery q = scheduleListQuery(from, to);
    guardedRun(objectName(), [&] { openList(q.sql, q.params); });
    // As a dataset does, the list stands on its first row.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
}

void Tfr_ScheduleSMS::openAll()
{
    run(EmptyDate, EmptyDate);
}

void Tfr_ScheduleSMS::search()
{
    run(ed_az->date(), ed_ta->date());
}

void Tfr_ScheduleSMS::newDocument()
{
    Tfr_NewScheduleSMS form(this);
    form.exec();
    // Shows all rows again, so a new message is visible even when it is due outside the period
    // last searched. The form's result is not read, so this also happens when nothing was added.
    openAll();
}

void Tfr_ScheduleSMS::deleteDocument()
{
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    // Sch01 is not among the displayed columns but is read from the record behind the row. It is a
    // 64-bit identity, hence the wide type.
    const qint64 row = DBGrid1->currentRecord().value(u"Sch01"_s).toLongLong();
    const DeleteResult result =
        guardedDelete({.formName = objectName(),
                       .place = title() + u"/"_s + QString::number(row),
                       .code = row,
                       .remove = [row](const QSqlDatabase &db) { return deleteSchedule(db, row); },
                       .question = u"رکورد مورد نظر حذف گردد؟"_s});
    if (result != DeleteResult::Deleted)
        return;
    ShowMsg(QString(), u"اطلاعات با موفقيت حذف گرديد"_s);
    // Repeats the last period and not the full list, so a search survives the deletion.
    run(m_from, m_to);
}
