/*
 * Shows the employees' pay bases in a grid and lets the user find, add, edit, delete and print
 * them. FormShow fills the employee combo, calls requery to load the grid and then applies the
 * user's rights to the commands. The grid's current row is the shared state: edit and delete read
 * the employee's code Base01 from it, and locate moves it to the employee picked in the combo or
 * in the party picker. Adding, editing and a completed delete each end in requery, which reloads
 * the rows and puts the cursor back near where it was.
 */
#include "payroll/List_Base_Salary.h"

#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/kinds.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "payroll/Base_Salary.h"
#include "payroll/pay_base_print.h"
#include "payroll/pay_base_store.h"
#include "payroll/register.h"
#include "sales/party_search_panel.h"
#include "sales/search_cust.h"
#include "core/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Handed to enableByRights in FormShow to decide which of the commands this user may run.
constexpr int kMenuCode = 138;
// Serves as the window title and also as the form's name in the InOutUser entries, so a change
// here shows in both.
const QString kTitle = u"ليست اطلاعات پايه حقوقي کارمندان"_s;

} // namespace

void openEmployeePicker(QWidget *owner)
{
    // The picker lives on the stack and exec blocks until it closes. Nothing is returned here:
    // this form gets the choice through receiveChoice.
    Tfr_searchCust picker(owner);
    picker.pnl_search->chb_kind->setChecked(true);
    // The kind code is used directly as a combo index, so the entries of cmb_kind must stand in
    // the order of their codes, starting at 0.
    picker.pnl_search->cmb_kind->setCurrentIndex(kindCode(PartyRole::Employee));
    picker.pnl_search->chb_kind->setEnabled(false);
    picker.pnl_search->cmb_kind->setEnabled(false);
    picker.exec();
}

Tfr_List_Base_Salary::Tfr_List_Base_Salary(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_List_Base_Salary"_s);
    auto *find = new QHBoxLayout;
    auto *caption = new QLabel(u"نام کارمند  :"_s, this);
    dcmb_name_cust = namedWidget<CodeCombo>(this, u"dcmb_name_cust"_s);
    dcmb_name_cust->setMinimumWidth(220);
    caption->setBuddy(dcmb_name_cust);
    SpeedButton1 = namedWidget<QToolButton>(this, u"SpeedButton1"_s);
    SpeedButton1->setText(u"..."_s);
    lbl_count = namedWidget<QLabel>(this, u"lbl_count"_s);
    find->addWidget(caption);
    find->addWidget(dcmb_name_cust);
    find->addWidget(SpeedButton1);
    find->addStretch(1);
    find->addWidget(lbl_count);
    bodyLayout()->addLayout(find);

    DBGrid1 = namedWidget<StripedGrid>(this, u"DBGrid1"_s);
    // Only some of the columns of the joined row are shown. Base01, which locate, edit and delete
    // need, is read from the record and has no column here. Columns given codeWords hold a code in
    // the table and show its word.
    DBGrid1->setColumns(
        {{u"Cust02"_s, u"نام کارمند"_s, 200},
         {u"Base07"_s, u"مدرک"_s, 90, StripedGrid::Text, {}, codeWords(CodeColumn::Education)},
         {u"Base04"_s, u"سابقه بيمه"_s, 80, StripedGrid::Number},
         {u"Job02"_s, u"محل کار"_s, 150},
         {u"Base05"_s, u"وضعيت"_s, 80, StripedGrid::Text, {}, codeWords(CodeColumn::PayBaseState)},
         {u"Base06"_s, u"پست"_s, 130},
         {u"Base09"_s,
          u"وضعيت تاهل"_s,
          80,
          StripedGrid::Text,
          {},
          codeWords(CodeColumn::MaritalState)}});
    bodyLayout()->addWidget(DBGrid1, 1);

    // Each command is made first and its button is then built on the same action, so shortcut,
    // button and rights check all work on one QAction. The actions must therefore exist before the
    // addButton calls.
    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_List_Base_Salary::btn_newClick);
    act_edit = addCommand(u"act_edit"_s, Qt::Key_F2, &Tfr_List_Base_Salary::btn_editClick);
    act_del = addCommand(u"act_del"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &Tfr_List_Base_Salary::btn_delClick);
    act_print = addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
                           &Tfr_List_Base_Salary::btn_printClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_edit = addButton(u"btn_edit"_s, u"ويرايش   F2"_s, act_edit);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s, act_del);
    btn_print = addButton(u"btn_print"_s, u"چاپ Ctrl+P"_s, act_print);
    N2->setVisible(false);
    N5->setVisible(false);

    // A double click goes through the action and not straight to btn_editClick, because triggering
    // a disabled QAction does nothing; a user without the edit right cannot open the form this
    // way.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, act_edit, &QAction::trigger);
    // activated reports a choice made by the user, including the same entry chosen again, and not
    // an index set by code. The message for a missing employee thus answers only a user's own
    // choice.
    connect(dcmb_name_cust, &QComboBox::activated, this,
            &Tfr_List_Base_Salary::dcmb_name_custCloseUp);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { openEmployeePicker(this); });
    // Without this the form would not see the combo's F5 and focus events that eventFilter
    // handles.
    dcmb_name_cust->installEventFilter(this);
    setClientSize(QSize(860, 520));
}

void Tfr_List_Base_Salary::FormShow()
{
    setTitle(kTitle);
    // The list holds every party of the employee kind, with or without a pay base, which is why a
    // chosen name may have no row in the grid.
    guardedRun(objectName(), [this] {
        dcmb_name_cust->fill(
            u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust15 = :p1 ORDER BY Cust01"_s,
            u"Cust01"_s, u"Cust02"_s, {{"p1", kindCode(PartyRole::Employee)}});
    });
    requery();
    // act_print is not passed, so the rights for this menu code are not applied to printing here.
    enableByRights(kMenuCode, {act_new, act_edit, act_del});
    Tfr_TemplateBig::FormShow();
}

// Reloads the grid and keeps the cursor at its old position, not on its old employee. The count
// label is set last, from the rows now in the grid.
void Tfr_List_Base_Salary::requery()
{
    const int row = DBGrid1->currentIndex().row();
    guardedRun(objectName(), [this] {
        // The employee kind is tested in the join condition and not in a WHERE clause, so a pay
        // base without a matching party or job location still gets its row, with those columns
        // null.
        DBGrid1->open(Tfr_dm::instance().connection(),
                      u"SELECT * FROM BBaseSalary"
                      " LEFT OUTER JOIN BCustomer ON (BCustomer.Cust01 = BBaseSalary.Base01"
                      " AND BCustomer.Cust15 = :p1)"
                      " LEFT OUTER JOIN BJobLoc ON BJobLoc.Job01 = BBaseSalary.Base31"_s,
                      {{"p1", kindCode(PartyRole::Employee)}});
    });
    // The old row is clamped to the new range. On the first load it is -1 and becomes 0; after
    // deleting row 4 of five rows, four remain and it becomes 3. An empty grid is skipped because
    // qBound would get an upper limit of -1.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(
            DBGrid1->model()->index(qBound(0, row, DBGrid1->rowCount() - 1), 0));
    lbl_count->setText(u"تعداد کارمندان :"_s + u" "_s + QString::number(DBGrid1->rowCount()));
}

// Makes the first row with this employee's code current and returns true. When no row matches it
// returns false and leaves the current row alone.
bool Tfr_List_Base_Salary::locate(const QVariant &employee)
{
    // A null variant converts to 0, so without this test an empty combo would be compared as if it
    // were employee 0.
    if (employee.isNull())
        return false;
    for (int row = 0; row < DBGrid1->rowCount(); ++row) {
        // Codes are compared as doubles, so the two variants need not hold the same type.
        if (DBGrid1->record(row).value(u"Base01"_s).toDouble() == employee.toDouble()) {
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 0));
            return true;
        }
    }
    return false;
}

void Tfr_List_Base_Salary::dcmb_name_custCloseUp()
{
    if (!locate(dcmb_name_cust->code()))
        ShowMsg(QString(), u"عدم وجود کارمند در ليست حقوقي پرسنل"_s);
}

// Takes the employee chosen in the party picker. The result of locate is ignored, so an employee
// without a pay base gives no message here, unlike a choice made in the combo.
void Tfr_List_Base_Salary::receiveChoice(const PartyChoice &choice)
{
    dcmb_name_cust->setCode(choice.code);
    locate(dcmb_name_cust->code());
}

bool Tfr_List_Base_Salary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dcmb_name_cust) {
        // F5 opens the picker, and returning true keeps the key from the combo.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            openEmployeePicker(this);
            return true;
        }
        // Leaving the combo looks for the row silently. The event is then passed on, since the
        // combo must still handle its own loss of focus.
        if (event->type() == QEvent::FocusOut)
            locate(dcmb_name_cust->code());
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

void Tfr_List_Base_Salary::btn_newClick()
{
    // The handler is public and can be called without going through the action, so the right is
    // checked again.
    if (!act_new->isEnabled())
        return;
    Tfr_Base_Salary form(this);
    form.Mode = u"Insert"_s;
    form.exec();
    // The result of exec is not looked at: the grid is reloaded even after a cancelled form.
    requery();
}

void Tfr_List_Base_Salary::btn_editClick()
{
    if (!act_edit->isEnabled() || DBGrid1->rowCount() == 0)
        return;
    Tfr_Base_Salary form(this);
    form.Mode = u"Edit"_s;
    // The form gets only the employee's code, taken from the current row. An empty grid has no
    // such row, hence the early return above.
    form.EditEmployee = DBGrid1->currentRecord().value(u"Base01"_s).toDouble();
    form.exec();
    requery();
}

void Tfr_List_Base_Salary::btn_delClick()
{
    if (!act_del->isEnabled())
        return;
    // Read before the row count is tested; with an empty grid this value goes unused as the code,
    // because a null variant is passed instead to say that no row is selected.
    const double employee = DBGrid1->currentRecord().value(u"Base01"_s).toDouble();
    // The employee's slips and their ledger rows stay; no audit row is kept.
    const DeleteResult result = guardedDelete(
        {.formName = objectName(),
         .code = DBGrid1->rowCount() == 0 ? QVariant() : QVariant(employee),
         .remove = [employee](const QSqlDatabase &db) { return deletePayBase(db, employee); }});
    // Any other result leaves the grid as it is, without a new query.
    if (result == DeleteResult::Deleted)
        requery();
}

void Tfr_List_Base_Salary::btn_printClick()
{
    Tfr_dm &dm = Tfr_dm::instance();
    // Logged before the report is built, so the entry stands even when the user only looks at the
    // preview.
    dm.InOutUser(dm.UserCode, kTitle, u"چاپ"_s);
    report::Report rep(objectName());
    rep.setLayout(payBasesLayout());
    // The report runs on the grid's own model, so it prints the rows loaded by the last requery
    // and sends no new query. The data name must be the same in printDesign, or a designed layout
    // would not find its rows.
    rep.setModel(u"frxDB_report"_s, DBGrid1->model());
    rep.useSettingsRow();
    rep.setText(u"Memo_date"_s, JalaliToday());
    rep.preview(this);
}

void Tfr_List_Base_Salary::printDesign()
{
    report::Report rep(objectName());
    rep.setLayout(payBasesLayout());
    rep.setModel(u"frxDB_report"_s, DBGrid1->model());
    rep.useSettingsRow();
    rep.design(this);
    // Unlike printing, designing is logged only after the designer call has returned.
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, kTitle, u"طراحي چاپ"_s);
}

void registerPayBaseList()
{
    // The name registered is the class name, not the object name fr_List_Base_Salary set in the
    // constructor.
    FormRegistration(u"Tfr_List_Base_Salary"_s, modalForm<Tfr_List_Base_Salary>());
}
