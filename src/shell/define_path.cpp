/*
 * Edits the list of delivery routes in one form that switches between adding and changing. A click
 * in the grid loads a route and remembers its key; saving passes that key, or none for a new
 * route, to SaveRoute and acts on its answer. After a successful save the grid is read again and
 * the form returns to adding. Mode and m_editedRow describe the same state and have to change
 * together.
 */
#include "shell/define_path.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/form_registry.h"
#include "shell/register.h"
#include "shell/route_store.h"

#include <QAction>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

Tfr_DefinePath::Tfr_DefinePath(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(QStringLiteral("fr_DefinePath"));
    setTitle(QStringLiteral("   .:: تعريف مسير براي ارسال غذا"));
    for (QAction *entry : {N1, N2, N4})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_title = rows.edit(QStringLiteral("عنوان مسير :"), QStringLiteral("ed_title"), 100);
    rows.markRequired();
    ed_exp = rows.edit(QStringLiteral("توضيحات :"), QStringLiteral("ed_exp"), 500);

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setColumns({{QStringLiteral("DPath02"), QStringLiteral("عنوان مسير"), 300}});
    bodyLayout()->addWidget(DBGrid1, 1);
    connect(DBGrid1, &StripedGrid::clicked, this,
            [this](const QModelIndex &index) { DBGrid1CellClick(index.row()); });

    act_sabt = addCommand(QStringLiteral("act_sabt"), Qt::Key_F2, &Tfr_DefinePath::btn_sabtClick);
    act_new = addCommand(QStringLiteral("act_new"), Qt::Key_F4, &Tfr_DefinePath::btn_newClick);
    addButton(QStringLiteral("btn_sabt"), QStringLiteral("ثبت    F2"), act_sabt);
    addButton(QStringLiteral("btn_new"), QStringLiteral("جديد   F4"), act_new);
}

void Tfr_DefinePath::FormShow()
{
    openGrid();
    btn_newClick();
    Tfr_TemplateSmall::FormShow();
}

void Tfr_DefinePath::done(int result)
{
    DBGrid1->close();
    Tfr_TemplateSmall::done(result);
}

void Tfr_DefinePath::openGrid()
{
    guardedRun(objectName(),
               [this] { DBGrid1->open(Tfr_dm::instance().connection(), Tfr_dm::qry_path()); });
}

void Tfr_DefinePath::btn_newClick()
{
    Mode = formModeText(FormMode::Insert);
    // Dropping the key along with the mode keeps the next save from overwriting the route edited
    // before.
    m_editedRow.reset();
    ed_title->clear();
    ed_exp->clear();
    ed_title->setFocus();
}

void Tfr_DefinePath::DBGrid1CellClick(int row)
{
    const QSqlRecord record = DBGrid1->record(row);
    // A row without a record leaves the boxes and the mode as they are.
    if (record.isEmpty())
        return;
    Mode = formModeText(FormMode::Edit);
    m_editedRow = record.value(QStringLiteral("DPath01")).toInt();
    ed_title->setText(record.value(QStringLiteral("DPath02")).toString());
    ed_exp->setText(record.value(QStringLiteral("DPath03")).toString());
}

void Tfr_DefinePath::btn_sabtClick()
{
    const FormMode mode = formMode(Mode);
    // The key counts only in Edit mode; otherwise an empty value tells SaveRoute that the route is
    // new.
    const std::optional<int> row = mode == FormMode::Edit ? m_editedRow : std::nullopt;
    RouteSave saved = RouteSave::EmptyTitle;
    // On a failure the slot stops here with the typed text kept. The starting value of `saved` is
    // therefore not acted on unless SaveRoute has replaced it.
    if (!guardedRun(objectName(),
                    [&] { saved = SaveRoute(row, ed_title->text(), ed_exp->text()); }))
        return;
    switch (saved) {
    case RouteSave::EmptyTitle:
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("لطفا عنوان مسير را وارد نمائيد"));
        ed_title->setFocus();
        return;
    case RouteSave::Duplicate:
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("عنوان مسير تکراري مي باشد"));
        ed_title->setFocus();
        return;
    case RouteSave::Saved:
        break;
    }
    Tfr_dm &dm = Tfr_dm::instance();
    // The audit entry takes the title from the box, so it must be written before btn_newClick()
    // clears it.
    dm.InOutUser(dm.UserCode, title() + u'/' + routeTitle(ed_title->text()),
                 mode == FormMode::Edit ? QStringLiteral("ويرايش") : QStringLiteral("ثبت"));
    openGrid();
    btn_newClick();
}

void registerDefinePath()
{
    FormRegistration(QStringLiteral("Tfr_DefinePath"), modalForm<Tfr_DefinePath>());
}
