/*
 * Drives one add, change and delete screen from a SmallRegister description, for registers with a
 * typed code and for those keyed by the database, where ed_code stays null. Mode and m_key
 * together decide what a save does: New sets insert mode and a null key, a click on the grid sets
 * edit mode and that row's key. Saving gathers the boxes into a column map, has SmallRegisterStore
 * check and write it, then reloads the grid and goes back to insert mode. Deleting acts only on a
 * row that a click has loaded.
 */
#include "sales/small_register_form.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "sales/small_register_store.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SmallRegisterForm::SmallRegisterForm(const SmallRegister &reg, const Boxes &boxes, QWidget *parent)
    : Tfr_TemplateSmall(parent), m_reg(reg), m_boxes(boxes)
{
    // Drops the leading T of the class name: "Tfr_Job_loc" gives "fr_Job_loc".
    setObjectName(reg.formClass.mid(1));
    m_rows = std::make_unique<FieldGrid>(bodyLayout());
    if (reg.typedCode) {
        ed_code = m_rows->number(boxes.codeCaption, u"ed_code"_s);
        m_rows->markRequired();
    }
    // A title box named ed_num takes a number. It is still held as a QLineEdit, so the rest of the
    // form reads and fills both sorts through text().
    if (boxes.titleName == u"ed_num"_s)
        ed_title = m_rows->number(boxes.titleCaption, boxes.titleName);
    else
        ed_title = m_rows->edit(boxes.titleCaption, boxes.titleName, 150);
    m_rows->markRequired();

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    bodyLayout()->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { DBGrid1CellClick(); });

    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &SmallRegisterForm::btn_newClick);
    act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &SmallRegisterForm::btn_sabtClick);
    act_del = addCommand(u"act_del"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &SmallRegisterForm::btn_delClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت    F2"_s, act_sabt);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s, act_del);

    // Only the sale kinds print and export; the others hide those entries.
    N1->setVisible(false);
    N2->setVisible(false);
    setClientSize(QSize(480, 460));
}

SmallRegisterForm::~SmallRegisterForm() = default;

void SmallRegisterForm::reopen(bool lastRow)
{
    // Read before open() loads the rows anew, which may reset the current index. With no current
    // row this is -1, and the last row is taken instead.
    const int row = DBGrid1->currentIndex().row();
    DBGrid1->open(Tfr_dm::instance().connection(), m_reg.listSql);
    const int target = lastRow || row < 0 ? DBGrid1->rowCount() - 1 : row;
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(qMax(0, target), 0));
}

void SmallRegisterForm::FormShow()
{
    setTitle(m_reg.title);
    DBGrid1->open(Tfr_dm::instance().connection(), m_reg.listSql);
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(
            DBGrid1->model()->index(m_reg.lastRowOnOpening ? DBGrid1->rowCount() - 1 : 0, 0));
    // The form opens ready for a new row even though the grid has one highlighted: m_key is null,
    // so Delete does nothing until a row is clicked.
    btn_newClick();
    enableByRights(m_reg.menuCode, {.remove = act_del});
    Tfr_TemplateSmall::FormShow();
}

void SmallRegisterForm::btn_newClick()
{
    Mode = formModeText(FormMode::Insert);
    m_key = QVariant();
    ed_title->clear();
    clearBoxes();
    if (ed_code) {
        // A click on a row locks the code box, so New has to unlock it before it proposes a code.
        ed_code->setReadOnly(false);
        ed_code->setText(QString::number(
            SmallRegisterStore(Tfr_dm::instance().connection(), m_reg).proposeCode()));
        ed_code->setFocus();
    } else {
        ed_title->setFocus();
    }
}

void SmallRegisterForm::DBGrid1CellClick()
{
    if (DBGrid1->rowCount() == 0)
        return;
    const QSqlRecord row = DBGrid1->currentRecord();
    m_key = row.value(m_reg.keyColumn);
    if (ed_code) {
        ed_code->setText(row.value(m_reg.keyColumn).toString());
        // An edit is saved under m_key and not under this box's text; read-only keeps the two the
        // same.
        ed_code->setReadOnly(true);
    }
    // The title is the first of the unique columns. For the dining tables that is Table02, while
    // Table03 is left to loadBoxes.
    const QString titleColumn = m_reg.uniqueColumns.first();
    ed_title->setText(row.value(titleColumn).toString());
    loadBoxes(row);
    Mode = formModeText(FormMode::Edit);
}

void SmallRegisterForm::btn_sabtClick()
{
    if (!checkSaveRight(m_reg.menuCode, Mode))
        return;
    const FormMode mode = formMode(Mode);
    if (ed_code && ed_code->text().trimmed().isEmpty()) {
        ShowMsg(u"پيام"_s, m_boxes.codeMissing);
        ed_code->setFocus();
        return;
    }
    if (ed_title->text().trimmed().isEmpty()) {
        ShowMsg(u"پيام"_s, m_boxes.titleMissing);
        ed_title->setFocus();
        return;
    }
    if (!checkBoxes())
        return;
    const QVariantMap row = values();
    SmallRegisterStore store(Tfr_dm::instance().connection(), m_reg);
    // A return inside the lambda leaves only the lambda, so a refusal is carried out through this
    // flag. Without it a repeated title would run on to the success message and the audit row.
    bool refused = false;
    const bool ran = guardedRun(m_reg.formName, [&] {
        if (mode == FormMode::Insert && ed_code && store.codeTaken(ed_code->number())) {
            ShowMsg(u"پيام"_s, m_reg.codeDuplicate);
            ed_code->setFocus();
            refused = true;
            return;
        }
        // An edit passes its own key so that the row being changed is not counted as its own
        // duplicate; an insert has no row to leave out.
        if ((mode == FormMode::Insert || m_reg.uniqueOnEdit) &&
            store.duplicate(row, mode == FormMode::Edit ? m_key : QVariant())) {
            ShowMsg(u"پيام"_s, m_reg.uniqueDuplicate);
            ed_title->setFocus();
            refused = true;
            return;
        }
        using Saved = SmallRegisterStore::Saved;
        // For registers keyed by the database an insert passes 0, which save() does not bind.
        switch (store.save(
            mode, mode == FormMode::Insert ? QVariant(ed_code ? ed_code->number() : 0) : m_key,
            row)) {
        case Saved::Yes:
            return;
        // Reached when another row took the code after the check above. The store gives this
        // result only for typed codes, so ed_code is not null here.
        case Saved::CodeTaken:
            ShowMsg(u"پيام"_s, m_reg.codeDuplicate);
            ed_code->setFocus();
            break;
        case Saved::ValuesTaken:
            ShowMsg(u"پيام"_s, m_reg.uniqueDuplicate);
            ed_title->setFocus();
            break;
        }
        refused = true;
    });
    if (!ran || refused)
        return;
    using S = SmallRegister::Success;
    if (m_reg.success == S::BothModes ||
        (m_reg.success == S::InsertOnly && mode == FormMode::Insert))
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ثبت شد"_s);
    reopen(true);
    auto &dm = Tfr_dm::instance();
    // Logged before btn_newClick, which empties the title box that the entry quotes.
    dm.InOutUser(dm.UserCode, m_reg.place() + u"/"_s + ed_title->text(),
                 mode == FormMode::Insert ? u"ثبت"_s : u"ويرايش"_s);
    btn_newClick();
}

void SmallRegisterForm::btn_delClick()
{
    // In insert mode the boxes hold no stored row and m_key is null, so there is nothing to
    // delete.
    if (formMode(Mode) != FormMode::Edit)
        return;
    SmallRegisterStore store(Tfr_dm::instance().connection(), m_reg);
    const DeleteResult result =
        guardedDelete({.formName = m_reg.formName,
                       .place = m_reg.place() + u"/"_s + ed_title->text(),
                       .guard = m_reg.guard,
                       .code = DBGrid1->rowCount() > 0 ? m_key : QVariant(),
                       .kind = {},
                       .allowedUses = 0,
                       .remove = [&](const QSqlDatabase &db) { return store.remove(db, m_key); }});
    if (result != DeleteResult::Deleted)
        return;
    // The grid is reloaded near the old position, then New clears m_key, which still names the
    // deleted row.
    reopen(false);
    btn_newClick();
}
