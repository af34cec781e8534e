/*
 * Lets a manager view and change one user's menu rights in a grid. Choosing a user or a group of
 * menus reloads the grid through RightsStore; the space bar toggles the current cell, and the
 * assign button gives the user his rows. Each change goes to the store first and to the grid after
 * it succeeds, and then the main window's menu is refreshed if the user changed is the one logged
 * in. The grid columns after the title must stay in the order of gridColumns, which is used both
 * to fill cells and to toggle them.
 */
#include "shell/TakhsisMenu.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/titlebar.h"
#include "core/form_registry.h"
#include "shell/main.h"
#include "shell/register.h"
#include "shell/rights_store.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QString Message = QStringLiteral("پيام");

// The grid's columns after the title, in the order of the rights they show.
constexpr RightColumn gridColumns[] = {RightColumn::Access, RightColumn::Insert,
                                       RightColumn::Delete, RightColumn::Edit};

QString yesNo(bool granted)
{
    return granted ? QStringLiteral("بله") : QStringLiteral("خير");
}

} // namespace

Tfr_TakhsisMenu::Tfr_TakhsisMenu(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(QStringLiteral("fr_TakhsisMenu"));
    setTitle(QStringLiteral("تعيين سطح دسترسي               "));
    for (QAction *entry : menu_Setting->actions())
        entry->setVisible(false);
    Panel1->setSettingOffered(false);

    auto *top = new QHBoxLayout;
    auto *userBox = new QVBoxLayout;
    FieldGrid rows(userBox);
    cmb_UserName = rows.combo(QStringLiteral("نام کاربري :"), QStringLiteral("cmb_UserName"));
    cmb_UserName->setMinimumWidth(200);
    top->addLayout(userBox);

    rb_editor = new QRadioButton(QStringLiteral("فرم هاي ورود اطلاعات"), this);
    rb_editor->setObjectName(QStringLiteral("rb_editor"));
    // Checked from the start, so the three buttons always stand for some kind.
    rb_editor->setChecked(true);
    rb_report = new QRadioButton(QStringLiteral("گزاشات"), this);
    rb_report->setObjectName(QStringLiteral("rb_report"));
    rb_emkanat1 = new QRadioButton(QStringLiteral("امکانات"), this);
    rb_emkanat1->setObjectName(QStringLiteral("rb_emkanat1"));
    for (QRadioButton *kindButton : {rb_editor, rb_report, rb_emkanat1}) {
        top->addSpacing(12);
        top->addWidget(kindButton);
        // clicked comes once for each press by the user, whereas toggled would also fire for the
        // button that loses its check and load the grid twice.
        connect(kindButton, &QRadioButton::clicked, this, &Tfr_TakhsisMenu::Choose);
    }
    top->addStretch();

    btn_takhsis = new QToolButton(this);
    btn_takhsis->setObjectName(QStringLiteral("btn_takhsis"));
    btn_takhsis->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btn_takhsis->setIconSize(QSize(28, 28));
    btn_takhsis->setToolTip(QStringLiteral("تخصيص منو"));
    connect(btn_takhsis, &QToolButton::clicked, this, &Tfr_TakhsisMenu::btn_takhsisClick);
    top->addWidget(btn_takhsis);
    bodyLayout()->addLayout(top);

    // The title column plus one column for each entry of gridColumns; the headers below follow the
    // same order.
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("عنوان منو"), QStringLiteral("مشاهده"),
                                        QStringLiteral("درج"), QStringLiteral("حذف"),
                                        QStringLiteral("ويرايش")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells are selected rather than rows, because the current column decides which right
    // ToggleCurrent() changes.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(24);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        DBGrid1->setColumnWidth(c, 90);
    // The filter sees the space bar before the table does, which would otherwise use the key for
    // its own selection.
    DBGrid1->installEventFilter(this);
    bodyLayout()->addWidget(DBGrid1, 1);

    // activated is sent for a choice by the user, not when code sets the index.
    connect(cmb_UserName, &QComboBox::activated, this, &Tfr_TakhsisMenu::Choose);

    QAction *save =
        addCommand(QStringLiteral("act_sabt"), Qt::Key_F2, &Tfr_TakhsisMenu::btn_sabtClick);
    addButton(QStringLiteral("btn_sabt"), QStringLiteral("ثبت F2"), save);
}

void Tfr_TakhsisMenu::FormShow()
{
    // The result is not tested: if the users cannot be read, the form still goes on to the base
    // class's FormShow().
    guardedRun(objectName(), [this] {
        cmb_UserName->fill(QStringLiteral("SELECT User01, User03 FROM BUsers ORDER BY User01"),
                           QStringLiteral("User01"), QStringLiteral("User03"));
    });
    Tfr_TemplateBig::FormShow();
}

MenuKind Tfr_TakhsisMenu::kind() const
{
    if (rb_report->isChecked())
        return MenuKind::Reports;
    if (rb_emkanat1->isChecked())
        return MenuKind::Features;
    // Data entry is the fallback, which covers rb_editor without asking it.
    return MenuKind::DataEntry;
}

void Tfr_TakhsisMenu::Choose()
{
    // Without a user there is nothing to read, and the grid stays as it is.
    if (!cmb_UserName->hasChoice())
        return;
    const int user = cmb_UserName->code().toInt();
    const bool reports = kind() == MenuKind::Reports;
    // Reports show only the Access right. Columns 2 to 4 (insert, delete, edit) are hidden but
    // still filled below, so the loop needs no special case.
    for (int c = 2; c < 5; ++c)
        DBGrid1->setColumnHidden(c, reports);

    QList<RightsRow> rows;
    int missing = 0;
    // Both reads share one guarded run, so a failure in either leaves the grid's former rows in
    // place.
    if (!guardedRun(objectName(), [&] {
            rows = RightsStore::read(user, kind());
            missing = RightsStore::missingCodes(user);
        }))
        return;
    // Going through zero rows discards the old items and the old current cell before the new rows
    // are made.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const RightsRow &row = rows.at(r);
        auto *title = new QTableWidgetItem(row.title);
        // The menu code travels with the title item; ToggleCurrent() reads it back from there to
        // know which row of rights to change.
        title->setData(Qt::UserRole, row.code);
        DBGrid1->setItem(r, 0, title);
        for (int c = 0; c < 4; ++c) {
            // Index c of gridColumns appears in grid column c + 1, since column 0 holds the title.
            auto *item = new QTableWidgetItem(yesNo(row.granted(user, gridColumns[c])));
            item->setTextAlignment(Qt::AlignCenter);
            DBGrid1->setItem(r, c + 1, item);
        }
    }
    // Starts on the Access cell of the first row, as the title column cannot be toggled.
    if (!rows.isEmpty())
        DBGrid1->setCurrentCell(0, 1);
    // Assigning is offered while any menu code of any kind lacks his row.
    btn_takhsis->setEnabled(missing > 0);
}

void Tfr_TakhsisMenu::btn_takhsisClick()
{
    if (!cmb_UserName->hasChoice()) {
        ShowMsg(Message, QStringLiteral("لطفا نام کاربر را انتخاب نمائيد"));
        cmb_UserName->setFocus();
        return;
    }
    const int user = cmb_UserName->code().toInt();
    if (!guardedRun(objectName(), [user] { RightsStore::assignAll(user); }))
        return;
    // Reloading shows the newly assigned rows and also works out again whether the assign button
    // stays enabled.
    Choose();
    rightsChanged(user);
}

void Tfr_TakhsisMenu::ToggleCurrent()
{
    const int r = DBGrid1->currentRow();
    const int c = DBGrid1->currentColumn();
    // The current row is -1 in an empty grid, and column 0 is the title. The limits also keep c -
    // 1 within gridColumns: column 3 gives index 2, the Delete right.
    if (!cmb_UserName->hasChoice() || r < 0 || c < 1 || c > 4)
        return;
    const int user = cmb_UserName->code().toInt();
    const int code = DBGrid1->item(r, 0)->data(Qt::UserRole).toInt();
    // The cell shows the state that toggle() reports, not the opposite of its old text, and after
    // a failure it keeps what it had.
    bool granted = false;
    if (!guardedRun(objectName(),
                    [&] { granted = RightsStore::toggle(user, code, gridColumns[c - 1]); }))
        return;
    DBGrid1->item(r, c)->setText(yesNo(granted));
    rightsChanged(user);
}

void Tfr_TakhsisMenu::rightsChanged(int user)
{
    // Other users read their rights at their next login; the one at the keyboard
    // sees his menu follow at once.
    if (user != Tfr_dm::instance().UserCode)
        return;
    // With any other parent the cast gives null and the menu is left alone. The rights are loaded
    // again before they are applied, so that the menu follows the change just written.
    if (auto *main = qobject_cast<Tfr_main *>(parentWidget())) {
        main->LoadUserRights();
        main->ApplyMenuRights();
    }
}

void Tfr_TakhsisMenu::btn_sabtClick()
{
    // Every change is already written; the button confirms it.
    if (DBGrid1->rowCount() > 0)
        ShowMsg(Message, QStringLiteral("اطلاعات با موفقيت ثبت شد"));
}

bool Tfr_TakhsisMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only the bare space bar counts; with a modifier such as Ctrl it goes on to the base
        // class. The key is consumed even on the title column, where ToggleCurrent() does nothing.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            ToggleCurrent();
            return true;
        }
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

void registerTakhsisMenu()
{
    FormRegistration(QStringLiteral("Tfr_TakhsisMenu"), managerForm<Tfr_TakhsisMenu>());
}
