/*
 * Lets the user take a backup of the current period into a chosen folder. FormShow() proposes a
 * path, the folder button replaces it, and btn_okClick() runs the backup, tells the result and
 * records a success as user activity. The path field is the only state passed between these steps;
 * it is read only, so its text comes from NewBackupPath() or BackupPathIn().
 */
#include "shell/backup.h"

#include "core/db/errors.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/keyboard.h"
#include "shell/backup_store.h"
#include "shell/exit_sequence.h"
#include "core/form_registry.h"
#include "shell/register.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString formName = u"Fr_Backup"_s;

} // namespace

TFr_Backup::TFr_Backup(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(formName);
    setClientSize(QSize(520, 230));
    // Only the help entry stays in the pop-up, and it has nothing to show here.
    N1->setVisible(false);
    N2->setVisible(false);

    GroupBox1 = new QGroupBox(u"  تهيه نسخه پشتيبان  از دوره جاري "_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto *group = new QVBoxLayout(GroupBox1);
    auto *caption = new QLabel(u"آدرس ذخيره فايل پشتيبان :"_s, GroupBox1);
    caption->setObjectName(u"Label1"_s);
    group->addWidget(caption);
    auto *pathRow = new QHBoxLayout;
    ed_FileNameBack = new QLineEdit(GroupBox1);
    setLatinInput(ed_FileNameBack);
    ed_FileNameBack->setObjectName(u"ed_FileNameBack"_s);
    ed_FileNameBack->setReadOnly(true);
    // A path reads from left to right whatever the form's direction.
    ed_FileNameBack->setLayoutDirection(Qt::LeftToRight);
    btn_change_path = new QPushButton(GroupBox1);
    btn_change_path->setObjectName(u"btn_change_path"_s);
    btn_change_path->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // Without this, Enter in the dialog could press the folder button.
    btn_change_path->setAutoDefault(false);
    connect(btn_change_path, &QPushButton::clicked, this, &TFr_Backup::btn_change_pathClick);
    pathRow->addWidget(ed_FileNameBack, 1);
    pathRow->addWidget(btn_change_path);
    group->addLayout(pathRow);
    bodyLayout()->addWidget(GroupBox1);
    bodyLayout()->addStretch();

    // The shortcut and the button share this one action, so both end in btn_okClick().
    QAction *take =
        addCommand(u"act_ok"_s, QKeySequence(Qt::CTRL | Qt::Key_P), &TFr_Backup::btn_okClick);
    btn_ok = addButton(u"btn_ok"_s, u"Ctrl+P     پشتيبان گيري"_s, take);
}

void TFr_Backup::FormShow()
{
    setTitle(u"تهيه و بازيابي فايل پشتيبان                 "_s);
    Tfr_TemplateSmall::FormShow();
    // If no path can be proposed, the form still opens with the field empty, and btn_okClick()
    // treats an empty field as a failure.
    try {
        ed_FileNameBack->setText(NewBackupPath());
    } catch (const DbError &e) {
        ed_FileNameBack->clear();
        Tfr_dm::instance().Log(formName, e.message());
    }
    btn_ok->setFocus();
}

void TFr_Backup::btn_change_pathClick()
{
    const QString folder = Desktop::instance().existingFolder(
        u"آدرس ذخيره فايل پشتيبان :"_s,
        QFileInfo(QDir::fromNativeSeparators(ed_FileNameBack->text())).absolutePath());
    // An empty folder means the choice was cancelled; the path shown before stays.
    if (!folder.isEmpty())
        ed_FileNameBack->setText(BackupPathIn(folder));
}

void TFr_Backup::btn_okClick()
{
    Tfr_dm &dm = Tfr_dm::instance();
    // An empty string stands for success, and anything else is the reason for the failure. The
    // reason goes to the log, while the user gets a general message and the form stays open for
    // another try.
    QString failure = ed_FileNameBack->text().isEmpty()
                          ? u"no backup path"_s
                          : BackupWithProgress(ed_FileNameBack->text());
    if (!failure.isEmpty()) {
        ShowMsg(u"خطا"_s, u"عمليات پشتيبان گيري موفقيت آميز نبود"_s);
        dm.Log(formName, failure);
        return;
    }
    // Reached only after a successful backup, so failed attempts leave no activity entry.
    dm.InOutUser(dm.UserCode, title().trimmed(), u"پشتيبان گيري"_s);
    ShowMsg(u"پيام"_s, u"عمليات پشتيبان گيري با موفقيت انجام شد"_s);
}

void registerBackupForm()
{
    FormRegistration(u"TFr_Backup"_s, modalForm<TFr_Backup>());
}
