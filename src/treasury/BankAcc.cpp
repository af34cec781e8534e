/*
 * Takes the details of one bank account and hands them to m_store to be checked and saved. Mode
 * decides how the form behaves: loadRow fills the boxes from a record and sets Edit, while Insert
 * makes FormShow start with empty boxes and a proposed code. A caller therefore settles Mode,
 * directly or through loadRow, before the form is shown. The bank list is refilled at several
 * points, and fillBanks keeps the chosen bank each time.
 */
#include "treasury/BankAcc.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/titlebar.h"
#include "treasury/treasury_forms.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_BankAcc::Tfr_BankAcc(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_BankAcc"_s);
    setTitle(u"تعريف حساب بانکي                "_s);
    // Nothing to offer in the settings pop-up.
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_code = rows.number(u"کد حساب بانکي :"_s, u"ed_code"_s);
    // Nine digits give at most 999999999, which fits the int that btn_sabtClick converts the code
    // to; ten digits might not. The branch code has the same limit for the same reason.
    ed_code->setMaxLength(9);
    cmb_bank =
        rows.comboWithButton(u"نام بانک  : "_s, u"cmb_bank"_s, u"SpeedButton1"_s, SpeedButton1);
    ed_account = rows.edit(u"شماره حساب :"_s, u"ed_account"_s, 100);
    ed_shobe = rows.edit(u"نام شعبه :"_s, u"ed_shobe"_s, 50);
    ed_shobe_code = rows.number(u"شماره شعبه :"_s, u"ed_shobe_code"_s);
    ed_shobe_code->setMaxLength(9);
    ed_card = rows.edit(u"شماره کارت :"_s, u"ed_card"_s, 500);
    // Account and card numbers are text boxes and are saved as text, so leading zeros survive.
    for (QLineEdit *number : {ed_account, ed_card})
        keepLatinDigits(number);
    ed_amount = rows.amount(u"موجودي اوليه :"_s, u"ed_amount"_s);
    ed_name = rows.edit(u"نام صاحب حساب :"_s, u"ed_name"_s, 100);
    ed_tel = rows.number(u"تلفن :"_s, u"ed_tel"_s);
    ed_tel->setMaxLength(15);
    ed_fax = rows.number(u"فکس :"_s, u"ed_fax"_s);
    ed_fax->setMaxLength(15);
    ed_address = rows.edit(u"آدرس :"_s, u"ed_address"_s, 250);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 250);
    bodyLayout()->addStretch(1);

    QAction *actNew = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_BankAcc::btn_newClick);
    QAction *actSave = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_BankAcc::btn_sabtClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, actNew);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت    F2"_s, actSave);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_BankAcc::SpeedButton1Click);
    // "0" typed in the bank combo opens the bank picker.
    cmb_bank->installEventFilter(this);
    cmb_bank->setEditable(false);
}

void Tfr_BankAcc::FormShow()
{
    // Comes before the mode is looked at: Insert then clears the choice, while Edit keeps the bank
    // loadRow has set.
    guardedRun(objectName(), [this] { fillBanks(); });
    if (Mode == u"Insert"_s)
        btn_newClick();
    else
        cmb_bank->setFocus();
    Tfr_TemplateSmall::FormShow();
}

void Tfr_BankAcc::fillBanks()
{
    // The choice is remembered as a code and not as a position, because the refilled list may have
    // banks added, removed or in another order.
    const QVariant chosen = cmb_bank->code();
    const TreasuryList list = qry_bank();
    cmb_bank->fill(list.sql, u"Bank01"_s, u"Bank02"_s, list.params);
    cmb_bank->setCode(chosen);
}

void Tfr_BankAcc::receiveChoice(const BankChoice &choice)
{
    cmb_bank->setCode(choice.bank);
}

void Tfr_BankAcc::loadRow(const QSqlRecord &row)
{
    // The banks are filled in before BAcc02 is set, so that its code has a row to match.
    guardedRun(objectName(), [this] { fillBanks(); });
    ed_code->setText(row.value(u"BAcc01"_s).toString());
    cmb_bank->setCode(row.value(u"BAcc02"_s));
    ed_shobe->setText(row.value(u"BAcc03"_s).toString());
    ed_shobe_code->setText(row.value(u"BAcc04"_s).toString());
    ed_account->setText(row.value(u"BAcc05"_s).toString());
    ed_amount->setAmount(row.value(u"BAcc06"_s).toDouble());
    ed_name->setText(row.value(u"BAcc07"_s).toString());
    ed_tel->setText(row.value(u"BAcc08"_s).toString());
    ed_fax->setText(row.value(u"BAcc09"_s).toString());
    ed_address->setText(row.value(u"BAcc10"_s).toString());
    ed_exp->setText(row.value(u"BAcc11"_s).toString());
    ed_card->setText(row.value(u"BAcc14"_s).toString());
    // The code identifies the stored account and must not change in Edit. Setting Mode here also
    // keeps FormShow from clearing the values just loaded.
    ed_code->setReadOnly(true);
    Mode = u"Edit"_s;
}

void Tfr_BankAcc::btn_newClick()
{
    // F4 while an account is being edited leaves that account: the next save adds a new one.
    Mode = u"Insert"_s;
    ed_code->setReadOnly(false);
    // ed_code is not in this list because the proposed code is put into it below.
    const QList<QLineEdit *> boxes{ed_account, ed_shobe, ed_shobe_code, ed_card, ed_name,
                                   ed_tel,     ed_fax,   ed_address,    ed_exp};
    for (QLineEdit *box : boxes)
        box->clear();
    ed_amount->setAmount(0);
    cmb_bank->setCode(QVariant());
    guardedRun(objectName(), [this] { ed_code->setNumber(m_store.proposeCode()); });
    cmb_bank->setFocus();
}

void Tfr_BankAcc::btn_sabtClick()
{
    BankAccount account;
    // An empty code, bank or branch code leaves the field at its BankAccount default instead of
    // converting an empty text. The branch code goes through a number, so 0045 is saved as 45.
    if (!ed_code->text().isEmpty())
        account.code = int(ed_code->number());
    if (cmb_bank->hasChoice())
        account.bank = cmb_bank->code().toInt();
    account.branch = ed_shobe->text();
    if (!ed_shobe_code->text().isEmpty())
        account.branchCode = int(ed_shobe_code->number());
    account.number = ed_account->text();
    account.amount = ed_amount->amount();
    account.holder = ed_name->text();
    account.tel = ed_tel->text();
    account.fax = ed_fax->text();
    account.address = ed_address->text();
    account.description = ed_exp->text();
    account.card = ed_card->text();

    const bool inserting = formMode(Mode) == FormMode::Insert;
    Refusable refusal;
    // Two kinds of failure end the save here: an error caught by guardedRun, and a refusal by the
    // store. Both leave the boxes and Mode as they were.
    if (!guardedRun(objectName(), [&] { refusal = m_store.save(account, inserting); }))
        return;
    if (refusal) {
        ShowMsg(refusal->title, refusal->text);
        // The refusal names its box by object name, such as "ed_account", so the names given in
        // the constructor must match those the store uses. An unknown name just leaves the focus
        // alone.
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ثبت شد"_s);
    Tfr_dm &dm = Tfr_dm::instance();
    // Must come before btn_newClick, which replaces the code in ed_code with the next proposal;
    // the audit row would otherwise name the wrong account.
    dm.InOutUser(dm.UserCode, title().trimmed() + u"/"_s + ed_code->text(),
                 inserting ? u"ثبت"_s : u"ويرايش"_s);
    // After an insert the form stays open for the next account; after an edit it closes as
    // accepted.
    if (inserting)
        btn_newClick();
    else
        accept();
}

bool Tfr_BankAcc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmb_bank && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->text() == u"0"_s) {
        // Returning true swallows the key, so the combo does not also take "0" as a search for an
        // entry.
        openBankPicker(this);
        return true;
    }
    return Tfr_TemplateSmall::eventFilter(watched, event);
}

void Tfr_BankAcc::SpeedButton1Click()
{
    // The list is read again only when the register returns true, and the bank chosen before is
    // selected again.
    if (openBankRegister(this))
        guardedRun(objectName(), [this] { fillBanks(); });
}
