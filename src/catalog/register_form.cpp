/*
 * Drives a register form through its two modes, kept as text in Mode. New and a grid click set the
 * mode, save and delete read it back through formMode, and a completed save or delete ends in
 * refresh, which returns the form to Insert. The subclass supplies the list, the boxes and the SQL
 * through virtual methods.
 */
#include "catalog/register_form.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"

#include <QAction>
#include <QPushButton>

using namespace Qt::StringLiterals;

CatalogRegister::CatalogRegister(int menuCode, const QString &saveCaption, QWidget *parent)
    : Tfr_TemplateSmall(parent), m_menuCode(menuCode)
{
    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    connect(DBGrid1, &StripedGrid::clicked, this, &CatalogRegister::DBGrid1CellClick);

    // Builds one command: the action must be added to the form, or its shortcut would not fire
    // while the form has the focus.
    const auto command = [this](const char *name, const QKeySequence &key, auto run) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    act_new = command("act_new", Qt::Key_F4, [this] { btn_newClick(); });
    act_sabt = command("act_sabt", Qt::Key_F2, [this] { btn_sabtClick(); });
    act_del =
        command("act_del", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { btn_delClick(); });
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_sabt = addButton(u"btn_sabt"_s, saveCaption, act_sabt);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s, act_del);
}

QString CatalogRegister::place() const
{
    return title().trimmed();
}

// Runs btn_newClick after the list is read, so the form opens in Insert mode with no row loaded.
void CatalogRegister::FormShow()
{
    guardedRun(objectName(), [this] { openList(); });
    btn_newClick();
    act_del->setEnabled(Tfr_dm::instance().Rights[m_menuCode].remove);
    Tfr_TemplateSmall::FormShow();
}

void CatalogRegister::btn_newClick()
{
    Mode = formModeText(FormMode::Insert);
    guardedRun(objectName(), [this] { clearBoxes(); });
}

// A click with no rows or no current cell changes neither the mode nor the boxes.
void CatalogRegister::DBGrid1CellClick()
{
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    Mode = formModeText(FormMode::Edit);
    loadRow(DBGrid1->currentRecord());
}

// Going back to Insert matters after a delete: a second Ctrl+Del then stops at the mode check
// instead of asking for the removed row again.
void CatalogRegister::refresh()
{
    guardedRun(objectName(), [this] { openList(); });
    btn_newClick();
}

void CatalogRegister::btn_sabtClick()
{
    if (!checkSaveRight(m_menuCode, Mode))
        return;
    const FormMode mode = formMode(Mode);
    Refusable refusal;
    // Two different stops: a check that fails to run ends the save here, while a check that runs
    // and refuses leaves its reason in `refusal` for the message below.
    if (!guardedRun(objectName(), [&] { refusal = checkRow(); }))
        return;
    if (refusal) {
        ShowMsg(refusal->title, refusal->text);
        if (auto *box = findChild<QWidget *>(refusal->focus))
            box->setFocus();
        return;
    }
    if (!guardedRun(objectName(), [this] { saveRow(); }))
        return;
    const QString saved = savedMessage(mode);
    if (!saved.isEmpty())
        ShowMsg(u"پيام"_s, saved);
    // The audit row is written before refresh, because rowName reads the boxes and refresh empties
    // them.
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, place() + u"/"_s + rowName(),
                 mode == FormMode::Insert ? u"ثبت"_s : u"ويرايش"_s);
    refresh();
}

void CatalogRegister::btn_delClick()
{
    // Only a row picked from the grid is deleted.
    if (formMode(Mode) != FormMode::Edit)
        return;
    DeleteRequest request = deleteRequest();
    request.formName = objectName();
    request.place = place() + u"/"_s + rowName();
    if (DBGrid1->rowCount() == 0)
        request.code = QVariant();
    // Unless the row was deleted, the boxes and Edit mode stay as they are.
    if (guardedDelete(request) == DeleteResult::Deleted)
        refresh();
}
