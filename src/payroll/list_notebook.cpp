/*
 * Lists the daily notes and lets the user change a note's text or delete the note. Every change of
 * the period boxes or the check box runs the query again, and the grid then stands on its first
 * row. Editing copies the current row into a panel above the grid, and saving writes the text
 * back, logs the edit and reloads. Store calls go through the guarded helpers, and the code after
 * them goes on only when they report success.
 */
#include "payroll/list_notebook.h"

#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "payroll/office_store.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_List_NoteBook::Tfr_List_NoteBook(QWidget *parent) : ListFrame(parent)
{
    setObjectName(u"fr_List_NoteBook"_s);
    setTitle(u"ليست يادداشتهاي روزانه"_s);
    ed_az->setObjectName(u"ma_az"_s);
    ed_ta->setObjectName(u"ma_ta"_s);
    // The list neither prints, exports nor searches beyond its period.
    btn_Setting->hide();
    sp_search->hide();

    chb_date = namedWidget<QCheckBox>(this, u"chb_date"_s);
    // The check box goes to the front of the base frame's date bar, which is expected to be the
    // first item of the body layout. If that item is not a QHBoxLayout, the box is created but
    // placed in no layout.
    if (auto *dateBar = qobject_cast<QHBoxLayout *>(bodyLayout()->itemAt(0)->layout()))
        dateBar->insertWidget(0, chb_date);

    // The edit panel over the grid, closed until the edit command.
    pnl_edit = namedWidget<QFrame>(this, u"pnl_edit"_s);
    pnl_edit->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(pnl_edit);
    FieldGrid rows(panel);
    ed_note_date = rows.edit(u"تاريـــــخ  :"_s, u"ed_note_date"_s);
    ed_note_date->setReadOnly(true);
    mm_edit = namedWidget<QPlainTextEdit>(pnl_edit, u"mm_edit"_s);
    mm_edit->setTabChangesFocus(true);
    mm_edit->setMaximumHeight(110);
    rows.add(u"متــــن :"_s, mm_edit);
    auto *panelButtons = new QHBoxLayout;
    btn_edit_save = namedWidget<QPushButton>(pnl_edit, u"btn_edit_save"_s);
    btn_edit_save->setText(u"ثبت"_s);
    btn_edit_cancel = namedWidget<QPushButton>(pnl_edit, u"btn_edit_cancel"_s);
    btn_edit_cancel->setText(u"انصراف"_s);
    for (QPushButton *button : {btn_edit_save, btn_edit_cancel}) {
        // An auto-default button in a dialog can be pressed by Enter. Turning this off keeps Enter
        // in another box from saving or closing the panel.
        button->setAutoDefault(false);
        panelButtons->addWidget(button);
    }
    panelButtons->addStretch();
    panel->addLayout(panelButtons);
    connect(btn_edit_save, &QPushButton::clicked, this, &Tfr_List_NoteBook::btn_edit_saveClick);
    connect(btn_edit_cancel, &QPushButton::clicked, pnl_edit, &QWidget::hide);
    pnl_edit->hide();
    // Inserting at the grid's own index puts the panel directly above the grid and pushes the grid
    // down one place.
    bodyLayout()->insertWidget(bodyLayout()->indexOf(DBGrid1), pnl_edit);

    DBGrid1->setColumns({{u"Note03"_s, u"تاريخ يادآوري"_s, 110}, {u"Note04"_s, u"متن "_s, 600}});
    btn_edit = addButton(u"btn_edit"_s, u"ويرايش   F2"_s, act_edit);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+del"_s, act_del);

    // Setting the dates from code fires textChanged too, so the list can be queried more than once
    // while both boxes are being filled.
    connect(ed_az, &QLineEdit::textChanged, this, &Tfr_List_NoteBook::runQuery);
    connect(ed_ta, &QLineEdit::textChanged, this, &Tfr_List_NoteBook::runQuery);
    connect(chb_date, &QCheckBox::clicked, this, &Tfr_List_NoteBook::runQuery);
    setClientSize(QSize(760, 520));
}

void Tfr_List_NoteBook::FormShow()
{
    ed_az->setDate(DateEdit::emptyDate());
    ed_ta->setDate(JalaliToday());
    // Setting a date that is already in its box fires no textChanged, so the query is run here in
    // any case. This also refreshes the list when the form is shown again.
    runQuery();
    pnl_edit->hide();
    enableByRights(MenuCode);
    ListFrame::FormShow();
}

void Tfr_List_NoteBook::runQuery()
{
    // The dates count only while the check box is ticked. With it unticked, a change of date runs
    // the query again but the condition stays the same.
    const ListQuery q = noteListQuery(chb_date->isChecked(), ed_az->date(), ed_ta->date());
    guardedRun(objectName(), [&] { openList(q.sql, q.params); });
    // As a dataset does, the list stands on its first row.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
}

void Tfr_List_NoteBook::sp_all_dateClick()
{
    ListFrame::sp_all_dateClick();
    cmb_kind_date->setCurrentIndex(AllTime);
    // Run explicitly, since the date boxes trigger a query only when their text really changes.
    runQuery();
}

void Tfr_List_NoteBook::editDocument()
{
    // Rows alone are not enough, because the grid may have no current one. Without this check the
    // panel would open on an empty record.
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    const QSqlRecord note = DBGrid1->currentRecord();
    ed_note_date->setText(note.value(u"Note03"_s).toString());
    mm_edit->setPlainText(note.value(u"Note04"_s).toString());
    pnl_edit->show();
    mm_edit->setFocus();
}

void Tfr_List_NoteBook::btn_edit_saveClick()
{
    // The row number is taken before the reload, because runQuery moves the grid to its first row.
    const int row = DBGrid1->currentIndex().row();
    const int note = DBGrid1->currentRecord().value(u"Note01"_s).toInt();
    const QString text = mm_edit->toPlainText();
    // On failure the panel stays open with the typed text, and nothing is logged.
    if (!guardedRun(objectName(),
                    [&] { updateNoteText(Tfr_dm::instance().connection(), note, text); }))
        return;
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title() + u"\\"_s + ed_note_date->text(), u"ويرايش"_s);
    pnl_edit->hide();
    runQuery();
    // Puts the user back where they were: after saving row 4 of 10 the reload stands on row 0, and
    // this returns to row 4. The bounds are checked because the reloaded list may be shorter.
    if (row >= 0 && row < DBGrid1->rowCount())
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 0));
}

void Tfr_List_NoteBook::deleteDocument()
{
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    // The key is read before the question is asked and captured by value, so the delete does not
    // depend on the grid's position later.
    const int note = DBGrid1->currentRecord().value(u"Note01"_s).toInt();
    const DeleteResult result =
        guardedDelete({.formName = objectName(),
                       .place = title(),
                       .code = note,
                       .remove = [note](const QSqlDatabase &db) { return deleteNote(db, note); },
                       .question = u"آيار رکورد مورد نظر حذف گردد ؟"_s});
    // Any result but Deleted leaves the list as it is, without a reload or a success message.
    if (result != DeleteResult::Deleted)
        return;
    runQuery();
    ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت حذف شد"_s);
}

void Tfr_List_NoteBook::reject()
{
    if (pnl_edit->isVisible()) {
        pnl_edit->hide();
        return;
    }
    ListFrame::reject();
}
