/*
 * Describes the user-activity report to ReportFrame: its query, its user filter and its columns on
 * screen and in the spreadsheet. The description is built before the base class is constructed,
 * and the constructor then picks up the filter's widgets by name. Only the print layout is
 * supplied separately, from a resource.
 */
#include "shell/InOutUser.h"

#include "core/form_registry.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "shell/register.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

ReportDescription Tfr_InOutUser::describe()
{
    ReportDescription d;
    d.formName = u"fr_InOutUser"_s;
    d.title = u"ريز کارکرد کاربران               "_s;
    // The left join keeps activity rows whose user has no match in BUsers; their UserName is then
    // null.
    d.rows = u"SELECT BInOutUser.*, User03 AS UserName FROM BInOutUser"
             " LEFT JOIN BUsers ON User01 = inus02 WHERE inus01 IS NOT NULL"_s;
    d.orderBy = u" ORDER BY inus01"_s;
    d.dateColumn = u"inus03"_s;
    d.filters = {{SearchFilter::Lookup, u"inus02"_s, u"chb_username"_s, u"نام کاربر :"_s,
                  {u"cmb_UserName"_s}, {}, ReportLookup::User}};
    d.columns = {{u"UserName"_s, u"نام کاربر"_s, 120},
                 {u"inus07"_s, u"عمليات"_s, 220},
                 {u"inus05"_s, u"توضيحات"_s, 260},
                 {u"inus03"_s, u"تاريخ"_s, 100},
                 {u"inus04"_s, u"ساعت"_s, 90}};
    // The layout prints the day it was printed, not the period.
    d.print.period = false;
    d.sheet = {.title = u"ليست ريز کارکرد کاربران"_s,
               .sheetName = u"InOutUser"_s,
               .columns = {{u"UserName"_s, u"نام کاربر"_s, 15},
                           {u"inus07"_s, u"عمليات"_s, 25},
                           {u"inus05"_s, u"توضيحات"_s, 35},
                           {u"inus03"_s, u"تاريخ"_s, 12},
                           {u"inus04"_s, u"ساعت"_s, 10}}};
    d.fileStem = u"InOutUser"_s;
    return d;
}

// describe() has to stay static, since it runs before the ReportFrame base exists.
Tfr_InOutUser::Tfr_InOutUser(QWidget *parent) : ReportFrame(describe(), parent)
{
    chb_username = filters()->check(u"chb_username"_s);
    // The combo is looked up under the check box's name, the one given in the filter description,
    // so a rename there must be repeated in both lookups.
    cmb_UserName = filters()->box<CodeCombo>(u"chb_username"_s);
    cmb_UserName->setMinimumWidth(180);
}

report::Layout Tfr_InOutUser::printLayout() const
{
    report::Report layout(objectName());
    layout.load(u":/shell/user_activity.nrp"_s);
    return layout.layout();
}

void registerInOutUser()
{
    FormRegistration(u"Tfr_InOutUser"_s, managerForm<Tfr_InOutUser>());
}
