/*
 * Lists received cheques in one of two states, outstanding or passed on, and moves a cheque
 * between them. The two mode buttons hold the state shown; setMode() turns it into the list's
 * scope and runSearch() loads the rows. Passing takes the grid's current row and the receiver
 * boxes to ChequeCycle::passOn(), and the undo takes the row to undoPassing(). Each comes back as
 * a failure already handled by guardedRun(), a refusal to show, or success, after which
 * btn_newClick() prepares the next document.
 */
#include "treasury/spend_cheque.h"

#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/kinds.h"
#include "core/wait.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/cheque_cycle.h"
#include "treasury/ledger_helpers.h"
#include "treasury/register.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The values are the positions of the items in cmb_kind, so they must follow the order in which
// buildDocumentBoxes() adds them.
enum ReceiverKind { PartyReceiver = 0, ExpenseReceiver = 1 };

// The received cheques in one state: in the house (outstanding, not lodged) or passed on.
MaliScope chequesIn(ChequeState state)
{
    return {u"Mali23 = :p1 AND Mali07 = :p2"_s,
            {{"p1", kindCode(PartyKind::ReceivedDocuments)}, {"p2", kindCode(state)}}};
}

QString documentNumber(double number)
{
    // Fixed notation without decimals: 1234567 gives "1234567", where the default format would
    // give "1.23457e+06".
    return QString::number(number, 'f', 0);
}

} // namespace

MoneyListKind Tfr_spend_cheque::describe(int)
{
    MoneyListKind k;
    k.title = u" خرج اسناد بانکي / واگذاري چک                "_s;
    k.menuCode = MenuCode;
    // Outer joins keep a cheque in the list when its bank or payer is not found; only the name is
    // then empty.
    k.select = u"SELECT BMali.*, BBank.Bank01, BBank.Bank02, BCustomer.Cust01, BCustomer.Cust02"
               " FROM BMali"
               " LEFT OUTER JOIN BBank ON BBank.Bank01 = BMali.Mali11"
               " LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BMali.Mali03"_s;
    // The starting scope; setMode() replaces it whenever the state shown is chosen.
    k.scope = chequesIn(ChequeState::Outstanding);
    // A stable order until a column title is clicked.
    k.order = u"ORDER BY BMali.Mali01"_s;
    // Mali07 is shown in words, but the click and command handlers compare the record's value with
    // kindCode(), so the record must go on holding the code.
    k.columns = {
        {u"Cust02"_s, u"نام طرف حساب"_s, 150},
        {u"Mali09"_s, u"تاريخ چک"_s, 80},
        {u"Mali08"_s, u"شماره چک"_s, 100},
        {u"Bank02"_s, u"نام بانک"_s, 110},
        {u"Mali12"_s, u"شعبه"_s, 90},
        {u"Mali19"_s, u"شماره حساب"_s, 110},
        {u"Mali05"_s, u"مبلغ"_s, 110, StripedGrid::Amount},
        {u"Mali07"_s,
         u"وضعيت چک"_s,
         100,
         StripedGrid::Text,
         {},
         codeWords(CodeColumn::ChequeStateOnChequeForms)},
    };
    SearchFilter number{
        SearchFilter::Digits, u"Mali08"_s, u"chb_num"_s, u" شماره چک :"_s, {u"ed_num"_s}};
    // Set before the filter is copied into the list below; a later change would not reach the
    // copy.
    number.whole = true;
    k.filters = {
        number,
        moneyFilters::amounts(),
        {SearchFilter::Text, u"Mali19"_s, u"chb_hesab"_s, u" شماره  حساب :"_s, {u"ed_hesab"_s}},
    };
    k.periodRunsSearch = true;
    // Mali09 is the cheque's own date, the one shown in the grid, not the date of the document.
    k.keys.date = u"BMali.Mali09"_s;
    k.totalBox = false;
    k.searchEntry = u"N8"_s;
    k.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    k.printTitle = u"خرج اسناد بانکي (واگذاري چک)"_s;
    k.printColumns = {{u"نام طرف حساب"_s, u"Cust02"_s, 34}, {u"تاريخ چک"_s, u"Mali09"_s, 20},
                      {u"شماره چک"_s, u"Mali08"_s, 24},     {u"نام بانک"_s, u"Bank02"_s, 26},
                      {u"نام شعبه"_s, u"Mali12"_s, 22},     {u"شماره حساب"_s, u"Mali19"_s, 26},
                      {u"مبلغ"_s, u"Mali05"_s, 26, true},   {u"وضعيت چک"_s, u"Mali07"_s, 24}};
    k.printTotalCaption = u"مجموع :"_s;
    k.landscape = true;
    k.exportStem = u"Kharje-Check"_s;
    // The total handed in is ignored, in keeping with the total box switched off above.
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &) {
        return ExportSpentChequesToExcel(model, path);
    };
    return k;
}

Tfr_spend_cheque::Tfr_spend_cheque(QWidget *parent)
    : MoneyList(&Tfr_spend_cheque::describe, parent)
{
    setObjectName(u"fr_spend_cheque"_s);
    // Needs the grid the base class has made, because the boxes are inserted in front of it.
    buildDocumentBoxes();

    // The list's edit command does the passing here, which is why btn_editClick() holds that work.
    btn_edit->setText(u"خرج چک  F2"_s);
    // The empty key sequence leaves the undo without a shortcut.
    act_bargasht =
        addCommand(u"act_bargasht"_s, QKeySequence(), &Tfr_spend_cheque::btn_bargashtClick);
    btn_bargasht = addButton(u"btn_bargasht"_s, u"وضعيت قبلي (عدم خرج چک)  "_s, act_bargasht);
    // The passing document has no form of its own: new only starts the next one (F4
    // still does), and a passing is undone rather than deleted.
    btn_new->hide();
    act_del->setVisible(false);
    act_del->setEnabled(false);

    connect(DBGrid1, &QAbstractItemView::clicked, this, &Tfr_spend_cheque::DBGrid1CellClick);
}

void Tfr_spend_cheque::buildDocumentBoxes()
{
    auto *holder = new QWidget(this);
    holder->setObjectName(u"pnl_document"_s);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);

    auto *numbers = new QWidget(holder);
    FieldGrid left(numbers);
    ed_code = left.edit(u"شماره ســـند : "_s, u"ed_code"_s);
    ed_code->setReadOnly(true);
    ed_code->setLayoutDirection(Qt::LeftToRight);
    ed_date_sanad = left.date(u"تــــاريخ ســـند :"_s, u"ed_date_sanad"_s);
    row->addWidget(numbers);

    auto *receiver = new QWidget(holder);
    FieldGrid right(receiver);
    auto *line = new QWidget(receiver);
    auto *lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    cmb_kind = namedWidget<QComboBox>(line, u"cmb_kind"_s);
    cmb_kind->addItems({u"طرف حساب"_s, u"هزينه"_s});
    cmb_cust = namedWidget<CodeCombo>(line, u"cmb_cust"_s);
    auto *required = requiredMark(line);
    lineLayout->addWidget(cmb_kind);
    lineLayout->addWidget(cmb_cust, 1);
    lineLayout->addWidget(required);
    right.add(u" نام طرف حساب :"_s, line);
    // The caption was added for the whole line, so the combo is named as the widget it leads to.
    right.lastCaption()->setBuddy(cmb_cust);
    ed_exp = right.edit(u"توضيحات : "_s, u"ed_exp"_s);
    row->addWidget(receiver, 1);

    auto *modes = new QVBoxLayout;
    // The buttons are checkable but in no exclusive group. setMode() keeps one checked and the
    // other not, even when the user clicks the one already down.
    const auto modeButton = [&](const char *name, const QString &hint) {
        auto *button = new QToolButton(holder);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(hint);
        button->setToolTip(hint);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        modes->addWidget(button);
        return button;
    };
    sp_cheque_non_vosol = modeButton("sp_cheque_non_vosol", u"چک هاي وصول نشده(موجود)"_s);
    sp_cheqe_kharj = modeButton("sp_cheqe_kharj", u"چک هاي خرج شده"_s);
    modes->addStretch();
    row->addLayout(modes);

    connect(sp_cheque_non_vosol, &QToolButton::clicked, this,
            &Tfr_spend_cheque::sp_cheque_non_vosolClick);
    connect(sp_cheqe_kharj, &QToolButton::clicked, this, &Tfr_spend_cheque::sp_cheqe_kharjClick);
    // Fires only on the user's choice, so FormShow(), which sets the kind in code, fills the
    // receivers itself.
    connect(cmb_kind, &QComboBox::activated, this, &Tfr_spend_cheque::cmb_kindCloseUp);

    // Takes the grid's place in the layout and pushes the grid down, so the boxes stand directly
    // above it.
    bodyLayout()->insertWidget(bodyLayout()->indexOf(DBGrid1), holder);
}

bool Tfr_spend_cheque::showsPassedOn() const
{
    // The button is the only record of the state shown; with neither button checked the answer is
    // outstanding.
    return sp_cheqe_kharj->isChecked();
}

void Tfr_spend_cheque::setMode(bool passedOn)
{
    // setChecked() does not emit clicked, so the button handlers are not run again from here. Each
    // caller goes on to a search that loads the new scope.
    sp_cheqe_kharj->setChecked(passedOn);
    sp_cheque_non_vosol->setChecked(!passedOn);
    setScope(chequesIn(passedOn ? ChequeState::PassedOn : ChequeState::Outstanding));
}

void Tfr_spend_cheque::fillReceivers()
{
    guardedRun(objectName(), [this] {
        fillLookup(cmb_cust, cmb_kind->currentIndex() == ExpenseReceiver ? MoneyLookup::Expense
                                                                         : MoneyLookup::Party);
    });
    // Nothing is preselected, so a receiver has to be picked on purpose; passing is refused
    // without one. This also holds when the fill failed.
    cmb_cust->setCurrentIndex(-1);
}

void Tfr_spend_cheque::FormShow()
{
    MoneyList::FormShow();
    cmb_kind->setCurrentIndex(PartyReceiver);
    fillReceivers();
    // With both buttons up showsPassedOn() is false, so the btn_newClick() below opens the form on
    // the outstanding cheques.
    sp_cheque_non_vosol->setChecked(false);
    sp_cheqe_kharj->setChecked(false);
    btn_newClick();
    // Passing takes the insert right; its undo the edit right, on the row clicked.
    const UserRight right = Tfr_dm::instance().Rights[MenuCode];
    // Set after MoneyList::FormShow() and btn_newClick(), so that these values are the ones that
    // stand.
    act_new->setEnabled(true);
    act_edit->setEnabled(right.insert);
    act_del->setEnabled(false);
}

void Tfr_spend_cheque::btn_newClick()
{
    // Only a proposal for the screen; the number really used comes back from passOn().
    guardedRun(objectName(), [this] { ed_code->setText(documentNumber(NextMaliNumber())); });
    ed_date_sanad->setDate(JalaliToday());
    ed_exp->clear();
    // The reload below changes the rows, so the undo waits until a passed-on cheque is clicked
    // again.
    act_bargasht->setEnabled(false);
    cmb_cust->setCurrentIndex(-1);
    WaitForm wait(5);
    // Applies the state already shown, so starting a new document does not switch lists. The kind
    // of receiver is kept too, which lets several cheques go to expenses in a row.
    setMode(showsPassedOn());
    runSearch();
    wait.set(100);
}

void Tfr_spend_cheque::sp_cheque_non_vosolClick()
{
    act_bargasht->setEnabled(false);
    // Must come before btn_newClick(), which reads the state back from the buttons.
    setMode(false);
    btn_newClick();
}

void Tfr_spend_cheque::sp_cheqe_kharjClick()
{
    act_bargasht->setEnabled(false);
    setMode(true);
    // Only the list is loaded; the number, date, description and receiver already entered stay.
    runSearch();
}

void Tfr_spend_cheque::cmb_kindCloseUp()
{
    fillReceivers();
}

void Tfr_spend_cheque::DBGrid1CellClick()
{
    // The undo is offered for a passed-on cheque only, and only with the edit right. On an
    // outstanding cheque it is switched off again.
    const bool passed =
        DBGrid1->currentRecord().value(u"Mali07"_s).toInt() == kindCode(ChequeState::PassedOn);
    act_bargasht->setEnabled(passed && Tfr_dm::instance().Rights[MenuCode].edit);
}

void Tfr_spend_cheque::btn_editClick()
{
    if (!act_edit->isEnabled())
        return;
    // A copy of the row, so the checks and the passing speak of the same cheque even if the grid's
    // current row moves while a message is open.
    const QSqlRecord cheque = DBGrid1->currentRecord();
    if (DBGrid1->rowCount() == 0 ||
        cheque.value(u"Mali07"_s).toInt() != kindCode(ChequeState::Outstanding)) {
        ShowMsg(u"پيام"_s, u"فقط چک هاي موجود(وصول نشده) را ميتوان خرج کرد"_s);
        return;
    }
    if (!cmb_cust->hasChoice()) {
        ShowMsg(u"پيام"_s, u"نام طرف حساب را وارد نمائيد"_s);
        cmb_cust->setFocus();
        return;
    }
    const bool expense = cmb_kind->currentIndex() == ExpenseReceiver;
    const ChequeReceiver receiver{expense, cmb_cust->code().toDouble()};
    const int receiverKind = kindCode(expense ? PartyKind::ExpenseHeading : PartyKind::Party);
    // Code and kind must both match. A cheque from party 15 cannot go back to party 15, but it can
    // go to expense heading 15, since the same number under another kind is another account.
    if (cheque.value(u"Mali03"_s).toDouble() == receiver.code &&
        cheque.value(u"Mali24"_s).toInt() == receiverKind) {
        ShowMsg(u"پيام"_s, u"حساب پرداخت کننده و دريافت کننده يکسان است"_s);
        cmb_cust->setFocus();
        return;
    }
    if (AskYesNo(u"اخطار"_s, u"آيا چک مورد نظر واگذار گردد؟"_s) != Desktop::Yes)
        return;

    ChequeResult result;
    const bool written = guardedRun(objectName(), [&] {
        result = ChequeCycle(Tfr_dm::instance().connection())
                     .passOn(cheque.value(u"Mali01"_s).toDouble(), receiver, ed_date_sanad->date(),
                             ed_exp->text());
    });
    // After a failure result was not filled in, so it must not be read. The boxes keep what was
    // entered.
    if (!written)
        return;
    if (!result.done()) {
        ShowMsg(result.refusal->title, result.refusal->text);
        // The checks above saw the row as last loaded, while passOn() can still refuse it. The
        // list is loaded again to show the present state, and the receiver and description stay.
        runSearch();
        return;
    }
    // The number the passing took (another station may have taken the one shown).
    const QString number = documentNumber(result.number);
    Tfr_dm &dm = Tfr_dm::instance();
    // The audit place is the title, a slash and the number: number 57 ends in "/57".
    dm.InOutUser(dm.UserCode, trimmedTitle() + u"/"_s + number, u"ثبت"_s);
    ShowMsg(QString(), u"طي سند شماره   "_s + number + u"  "_s + u" ثبت گرديد"_s);
    btn_newClick();
}

void Tfr_spend_cheque::btn_bargashtClick()
{
    if (!act_bargasht->isEnabled())
        return;
    // The same sequence as in passing: check the row, ask, run under guardedRun(), then show a
    // refusal and reload. The state is tested again because the current row can have changed since
    // the click that enabled the command.
    const QSqlRecord cheque = DBGrid1->currentRecord();
    if (DBGrid1->rowCount() == 0 ||
        cheque.value(u"Mali07"_s).toInt() != kindCode(ChequeState::PassedOn)) {
        ShowMsg(u"پيام"_s, u"فقط چک هاي خرج شده را ميتوان  برگشت داد"_s);
        return;
    }
    if (AskYesNo(u"اخطار"_s, u"آيا چک مورد نظر برگشت داده شود ؟ "_s) != Desktop::Yes)
        return;
    ChequeResult result;
    const bool written = guardedRun(objectName(), [&] {
        result = ChequeCycle(Tfr_dm::instance().connection())
                     .undoPassing(cheque.value(u"Mali01"_s).toDouble());
    });
    if (!written)
        return;
    if (!result.done()) {
        ShowMsg(result.refusal->title, result.refusal->text);
        runSearch();
        return;
    }
    runSearch();
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, trimmedTitle(), u"برگشت به وضعيت قبلي"_s);
    ShowMsg(u"پيام"_s, u"عمليات با موفقيت انجام شد"_s);
    // Keeps the list of passed-on cheques open if that was the one shown, and switches the undo
    // off until the next click.
    btn_newClick();
}

void registerSpendCheque()
{
    FormRegistration(u"Tfr_spend_cheque"_s, modalForm<Tfr_spend_cheque>());
}
