#include "shell/restore.h"

#include "core/db/backup.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/keyboard.h"
#include "core/paths.h"
#include "core/wait.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/titlebar.h"
#include "shell/backup_store.h"
#include "shell/login_user.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

Tfr_manager_check::Tfr_manager_check(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_manager_check"_s);
    setClientSize(QSize(380, 190));
    setTitle(u"بازيابي فايل پشتيبان"_s);
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_login = rows.edit(u"نام کاربري مدير :"_s, u"ed_login"_s, 50);
    ed_password = rows.edit(u"رمز عبور :"_s, u"ed_password"_s, 50);
    ed_password->setEchoMode(QLineEdit::Password);
    setLatinInput(ed_login);
    bodyLayout()->addStretch();
    QPushButton *ok = addButton(u"btn_ok"_s, u"تاييد"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void RestoreFromLogin(Tfr_login_user &form)
{
    {
        Tfr_manager_check check(&form);
        if (check.exec() != QDialog::Accepted)
            return;
        bool manager = false;
        try {
            manager = IsManagerLogin(check.ed_login->text(), check.ed_password->text());
        } catch (const DbError &e) {
            Desktop::instance().error(e.message());
            return;
        }
        if (!manager) {
            ShowMsg(u"پيام"_s, u"فقط مدير سيستم مي تواند فايل پشتيبان را بازيابي کند"_s);
            return;
        }
    }

    const QString backups = ProgramPath(u"BackupFiles"_s);
    const QString file = Desktop::instance().openFileName(
        QString(), QFileInfo(backups).isDir() ? backups : QString(), u"Backup File (*.bak)"_s);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    Tfr_dm &dm = Tfr_dm::instance();
    const QString db = dm.DatabaseName;
    if (AskYesNo(QString(), u"آيا فايل پشتيبان انتخابي را بازگرداني مي کنيد ؟"_s) != Desktop::Yes)
        return;
    try {
        // A year's database takes many seconds: the wait form tells the step under way
        // of how many, its bar how much of the whole is done, and its cancel stops the
        // restore before it replaces anything. (A percent beside Persian words would be
        // drawn on the wrong side of them.)
        WaitForm wait(u"بازيابي فايل پشتيبان"_s, 100);
        QProgressBar *bar = frm_wait()->bar;
        const auto plainBar =
            qScopeGuard([bar, format = bar->format()] { bar->setFormat(format); });
        restoreDatabase(
            Tfr_dm::connectionName(),
            ServerAddress{form.SqlServer, form.SqlLogin, form.SqlPassword}, db, file,
            [&, told = 0](const RestoreStep &step) mutable {
                bar->setFormat(
                    u"بازيابي فايل پشتيبان: مرحله %1 از %2"_s.arg(step.step).arg(step.steps));
                // A new step is drawn at once; within a step, as often as the form is.
                if (std::exchange(told, step.step) != step.step)
                    wait.set(step.percent());
                wait.advance(step.percent());
            },
            [&] { return wait.cancelled(); });
    } catch (const RestoreStopped &e) {
        ShowMsg(u"پيام"_s, e.message());
        return;
    } catch (const DbError &e) {
        // What failed, in the user's words, before the server's own report.
        ShowMsg(u"خطا"_s, u"عدم موفقيت در بازيابي فايل پشتيبان"_s);
        Desktop::instance().error(u"Unable Connect MasterDB or SP----"_s + e.message());
        return;
    }
    ShowMsg(QString(), u"فايل پشتيبان بازيابي شد"_s);
}
