#include "shell/InOutUser.h"

#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_commands.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/list_export.h"
#include "export/writer.h"
#include "shell/activity_store.h"
#include "core/form_registry.h"
#include "shell/register.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

Tfr_InOutUser::Tfr_InOutUser(QWidget *parent) : Tfr_TemplateReport(parent)
{
    setObjectName(QStringLiteral("fr_InOutUser"));
    setTitle(QStringLiteral("ريز کارکرد کاربران               "));

    chb_username = new QCheckBox(QStringLiteral("نام کاربر :"), pnl_search);
    chb_username->setObjectName(QStringLiteral("chb_username"));
    cmb_UserName = new CodeCombo(pnl_search);
    cmb_UserName->setObjectName(QStringLiteral("cmb_UserName"));
    cmb_UserName->setMinimumWidth(180);
    searchLayout()->addWidget(chb_username);
    searchLayout()->addWidget(cmb_UserName);
    searchLayout()->addStretch();
    emptyWhenUnticked(chb_username, {cmb_UserName});

    DBGrid1->setColumns({{QStringLiteral("UserName"), QStringLiteral("نام کاربر"), 120},
                         {QStringLiteral("inus07"), QStringLiteral("عمليات"), 220},
                         {QStringLiteral("inus05"), QStringLiteral("توضيحات"), 260},
                         {QStringLiteral("inus03"), QStringLiteral("تاريخ"), 100},
                         {QStringLiteral("inus04"), QStringLiteral("ساعت"), 90}});

    // A change of either date box runs the search, so a preset does as well.
    connect(ed_az, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            search();
    });
    connect(ed_ta, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            search();
    });
}

void Tfr_InOutUser::FormShow()
{
    guardedRun(objectName(), [this] {
        cmb_UserName->fill(QStringLiteral("SELECT User01, User03 FROM BUsers ORDER BY User01"),
                           QStringLiteral("User01"), QStringLiteral("User03"));
    });
    pnl_search->hide();
    cmb_kind_date->setCurrentIndex(Today);
    cmb_kind_dateCloseUp();
    search();
    Tfr_TemplateReport::FormShow();
}

void Tfr_InOutUser::search()
{
    const ActivityQuery query = activityQuery(
        {ed_az->date(), ed_ta->date(), chb_username->isChecked(), cmb_UserName->code()});
    guardedRun(objectName(), [&] { openList(query.sql, query.params); });
}

namespace {

void prepare(report::Report &report, const StripedGrid *grid)
{
    report.load(QStringLiteral(":/shell/user_activity.nrp"));
    report.setModel(QStringLiteral("frxDB_report"), grid->model());
    report.useSettingsRow();
}

} // namespace

void Tfr_InOutUser::print()
{
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title(), QStringLiteral("چاپ"));
    report::Report report(objectName());
    prepare(report, DBGrid1);
    report.setText(QStringLiteral("Memo_date"), JalaliToday());
    report.preview(this);
}

void Tfr_InOutUser::exportToExcel()
{
    const ExportDescription sheet{
        .title = QStringLiteral("ليست ريز کارکرد کاربران"),
        .sheetName = QStringLiteral("InOutUser"),
        .columns = {{QStringLiteral("UserName"), QStringLiteral("نام کاربر"), 15},
                    {QStringLiteral("inus07"), QStringLiteral("عمليات"), 25},
                    {QStringLiteral("inus05"), QStringLiteral("توضيحات"), 35},
                    {QStringLiteral("inus03"), QStringLiteral("تاريخ"), 12},
                    {QStringLiteral("inus04"), QStringLiteral("ساعت"), 10}},
    };
    exportList({objectName(), title(), QStringLiteral("InOutUser")}, *DBGrid1->model(),
               [&sheet](QAbstractItemModel &model, const QString &path) {
                   return exportSheet(sheet, model, path);
               });
}

void Tfr_InOutUser::printDesign()
{
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), QStringLiteral("طراحي چاپ"));
    report::Report report(objectName());
    prepare(report, DBGrid1);
    report.design(this);
}

void registerInOutUser()
{
    FormRegistration(QStringLiteral("Tfr_InOutUser"), managerForm<Tfr_InOutUser>());
}
