/*
 * Runs the commands of a master-data form around the hooks its derived class supplies. Showing the
 * form loads the grid and starts a new row; a grid click switches to editing; save and delete both
 * end by reloading the list and starting a new row. Mode is the state they share: it picks the
 * right needed for a save, the word in the audit and whether delete may run.
 */
#include "treasury/register_form.h"

#include "core/form_commands.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/stripedgrid.h"

#include <QAction>
#include <QPushButton>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

RegisterForm::RegisterForm(int menuCode, Prints prints, QWidget *parent)
    : Tfr_TemplateSmall(parent), Mode(formModeText(FormMode::Insert)), m_menuCode(menuCode)
{
    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    connect(DBGrid1, &StripedGrid::clicked, this, &RegisterForm::DBGrid1CellClick);

    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &RegisterForm::btn_newClick);
    act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &RegisterForm::btn_sabtClick);
    act_del = addCommand(u"act_del"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &RegisterForm::btn_delClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت    F2"_s, act_sabt);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s, act_del);
    if (prints == Prints::Yes) {
        act_print = new QAction(this);
        act_print->setObjectName(u"act_print"_s);
        act_print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        addAction(act_print);
        connect(act_print, &QAction::triggered, this, [this] { print(); });
        btn_print = addButton(u"btn_print"_s, u"چاپ Ctrl+P"_s, act_print);
    }
}

// Defined here because the header only declares report::Report, and the unique_ptr needs the full
// type to delete it.
RegisterForm::~RegisterForm() = default;

QString RegisterForm::place() const
{
    // Titles may carry padding: "Boxes   " gives "Boxes", and with the row name "5" the audit
    // place becomes "Boxes/5".
    return title().trimmed();
}

QString RegisterForm::rowPlace() const
{
    return place() + u"/"_s + rowName();
}

QString RegisterForm::savedMessage() const
{
    return u"اطلاعات با موفقيت ثبت شد"_s;
}

void RegisterForm::audit(const QString &action, const QString &where) const
{
    Tfr_dm &dm = Tfr_dm::instance();
    // Only a null place falls back to the form's own; an empty but non-null string is used as
    // given.
    dm.InOutUser(dm.UserCode, where.isNull() ? place() : where, action);
}

void RegisterForm::FormShow()
{
    if (m_menuCode == 0)
        act_del->setEnabled(true);
    else
        enableByRights(m_menuCode, {.remove = act_del});
    // The hooks are called from here rather than from the constructor, where the derived form's
    // overrides would not yet be reached.
    guardedRun(objectName(), [this] { refresh(); });
    btn_newClick();
    Tfr_TemplateSmall::FormShow();
}

void RegisterForm::refresh()
{
    openList();
    listChanged();
}

void RegisterForm::btn_newClick()
{
    // Set before the boxes are cleared, so the form is in insert mode even when clearBoxes()
    // fails.
    Mode = formModeText(FormMode::Insert);
    guardedRun(objectName(), [this] { clearBoxes(); });
}

void RegisterForm::DBGrid1CellClick()
{
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    Mode = formModeText(FormMode::Edit);
    loadRow(DBGrid1->currentRecord());
}

void RegisterForm::btn_sabtClick()
{
    if (m_menuCode != 0 && !checkSaveRight(m_menuCode, Mode))
        return;
    Refusable refusal;
    // A failed save returns here with Mode and the boxes as they were, so the user can try again.
    if (!guardedRun(objectName(), [&] { refusal = saveRow(); }))
        return;
    if (refusal) {
        ShowMsg(refusal->title, refusal->text);
        // A field name that matches no child widget just leaves the focus where it is.
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    if (const QString message = savedMessage(); !message.isEmpty())
        ShowMsg(u"پيام"_s, message);
    guardedRun(objectName(), [this] { refresh(); });
    // Must come before btn_newClick(), which puts Mode back to insert and empties the boxes that
    // the action word and the row's name are read from.
    audit(inserting() ? u"ثبت"_s : u"ويرايش"_s, rowPlace());
    btn_newClick();
}

bool RegisterForm::removePicked()
{
    DeleteRequest request = deleteRequest();
    request.formName = objectName();
    request.place = rowPlace();
    // With an empty grid the request carries no code, whatever deleteRequest() put there.
    if (DBGrid1->rowCount() == 0)
        request.code = QVariant();
    return guardedDelete(request) == DeleteResult::Deleted;
}

void RegisterForm::btn_delClick()
{
    // Only a row picked from the grid, and only with the delete right.
    if (inserting() || !act_del->isEnabled())
        return;
    if (!removePicked())
        return;
    guardedRun(objectName(), [this] { refresh(); });
    btn_newClick();
}

report::Layout RegisterForm::printLayout() const
{
    return {};
}

report::Report &RegisterForm::listReport()
{
    // The layout is asked for once and kept; the settings and the date below are renewed on each
    // call, so a form left open overnight prints the new day.
    if (!m_report) {
        m_report = std::make_unique<report::Report>(objectName());
        m_report->setLayout(printLayout());
        m_report->setModel(u"frxDB_report"_s, DBGrid1->model());
    }
    m_report->useSettingsRow();
    m_report->setText(u"Memo_date"_s, JalaliToday());
    return *m_report;
}

void RegisterForm::print()
{
    audit(u"چاپ"_s);
    listReport().preview(this);
}

void RegisterForm::printDesign()
{
    audit(u"طراحي چاپ"_s);
    listReport().design(this);
}

void RegisterForm::exportGrid(const QString &stem, const ExportRoutine &routine)
{
    exportList({objectName(), place(), stem}, *DBGrid1->model(), routine);
}

void RegisterForm::showHelp()
{
    Tfr_shortcut::showFor(this, m_menuCode);
}
