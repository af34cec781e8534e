/*
 * Runs the form that registers point-of-sale terminals and ties each one to a bank account.
 * RegisterForm supplies the surrounding frame; the overrides here open the list, move a row into
 * the boxes, collect the boxes into a Terminal for m_store, and describe a delete. The bank
 * account appears twice, as a typed code and as a combo, and the two are kept in step by signals
 * when the user edits and by hand when code fills them.
 */
#include "treasury/pos.h"

#include "core/dm.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "core/form_registry.h"
#include "treasury/register.h"
#include "treasury/treasury_forms.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_pos::Tfr_pos(QWidget *parent) : RegisterForm(110, Prints::No, parent)
{
    setObjectName(u"fr_pos"_s);
    setTitle(u"تعريف پايانه فروشگاهي            "_s);
    // Nothing to offer in the settings pop-up.
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_code = rows.number(u"کد پايانه فروشگاهي :"_s, u"ed_code"_s);
    // Nine digits at most, so 999999999 is the largest code and still fits the int that saveRow
    // and deleteRequest convert it to.
    ed_code->setMaxLength(9);

    // The account's code box, its combo and "+" on one row.
    ed_bank_acc = new DigitEdit(this);
    ed_bank_acc->setObjectName(u"ed_bank_acc"_s);
    ed_bank_acc->setMaxLength(9);
    ed_bank_acc->setFixedWidth(60);
    cmb_bank_acc = rows.comboWithButton(u"نام حساب بانکي :"_s, u"cmb_bank_acc"_s,
                                        u"SpeedButton1"_s, SpeedButton1, ed_bank_acc);

    ed_name = rows.edit(u"نام پايانه فروشگاهي :"_s, u"ed_name"_s, 100);
    ed_terminal = rows.edit(u"شماره ترمينال :"_s, u"ed_terminal"_s, 50);
    keepLatinDigits(ed_terminal);
    auto *flags = new QWidget(this);
    auto *flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    chb_active = new QCheckBox(u"فعال"_s, flags);
    chb_active->setObjectName(u"chb_active"_s);
    chb_ani = new QCheckBox(u"تسويه بصورت آني"_s, flags);
    chb_ani->setObjectName(u"chb_ani"_s);
    flagRow->addWidget(chb_active);
    flagRow->addWidget(chb_ani);
    flagRow->addStretch();
    // The check boxes carry their own captions, under the boxes.
    rows.layout()->addWidget(flags, rows.layout()->rowCount(), 1);

    DBGrid1->setColumns({{u"Pos01"_s, u"کد پايانه"_s, 70, StripedGrid::Number},
                         {u"BAcc12"_s, u"نام حساب بانکي"_s, 170},
                         {u"Pos06"_s, u"نام پايانه"_s, 130}});
    bodyLayout()->addWidget(DBGrid1, 1);

    // Typing a code picks its account (none when no account has it); choosing an
    // account shows its code.
    connect(ed_bank_acc, &QLineEdit::editingFinished, this, [this] {
        cmb_bank_acc->setCode(ed_bank_acc->text().isEmpty() ? QVariant()
                                                            : QVariant(ed_bank_acc->number()));
    });
    // activated fires on a user's choice and not when setCode changes the combo, so the two
    // handlers cannot set each other off.
    connect(cmb_bank_acc, &QComboBox::activated, this,
            [this] { ed_bank_acc->setText(cmb_bank_acc->code().toString()); });
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_pos::SpeedButton1Click);
}

void Tfr_pos::FormShow()
{
    // The accounts are filled in ahead of the base class's own steps, so that a terminal loaded
    // from there on finds its bank account among the choices.
    guardedRun(objectName(), [this] { fillBankAccounts(); });
    RegisterForm::FormShow();
}

void Tfr_pos::fillBankAccounts()
{
    // Refilling replaces the combo's entries, so the chosen code is remembered first and selected
    // again afterwards.
    const QVariant chosen = cmb_bank_acc->code();
    const TreasuryList list = qry_bank_acc();
    cmb_bank_acc->fill(list.sql, u"BAcc01"_s, u"BAcc12"_s, list.params);
    cmb_bank_acc->setCode(chosen);
}

void Tfr_pos::SpeedButton1Click()
{
    // The list is read again only when the account form reports a result; otherwise the combo
    // stays as it is.
    if (openBankAccountForm(this))
        guardedRun(objectName(), [this] { fillBankAccounts(); });
}

void Tfr_pos::openList()
{
    const TreasuryList list = qry_pos();
    DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    // Selects the last row of the list; for an empty list the index passed is -1.
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

void Tfr_pos::clearBoxes()
{
    // A default-constructed Terminal supplies the check box states, so the defaults for a new
    // terminal are kept in that struct alone.
    const Terminal fresh;
    ed_bank_acc->clear();
    cmb_bank_acc->setCode(QVariant());
    ed_name->clear();
    ed_terminal->clear();
    chb_active->setChecked(fresh.active);
    chb_ani->setChecked(fresh.immediate);
    // The code can be typed only for a new terminal. loadRow locks it, because saving and deleting
    // find an existing terminal by what this box holds.
    ed_code->setReadOnly(false);
    ed_code->setNumber(m_store.proposeCode());
    ed_code->setFocus();
}

void Tfr_pos::loadRow(const QSqlRecord &row)
{
    ed_code->setText(row.value(u"Pos01"_s).toString());
    // Both boxes are set here because filling one from code does not trigger the handler that
    // updates the other.
    ed_bank_acc->setText(row.value(u"Pos02"_s).toString());
    cmb_bank_acc->setCode(row.value(u"Pos02"_s));
    ed_name->setText(row.value(u"Pos06"_s).toString());
    ed_terminal->setText(row.value(u"Pos03"_s).toString());
    chb_active->setChecked(row.value(u"Pos04"_s).toInt() == 1);
    chb_ani->setChecked(row.value(u"Pos05"_s).toInt() == 1);
    ed_code->setReadOnly(true);
}

Refusable Tfr_pos::saveRow()
{
    Terminal terminal;
    if (!ed_code->text().isEmpty())
        terminal.code = int(ed_code->number());
    // The combo decides, not the typed code: a code that matches no account leaves the combo
    // without a choice, and bankAccount then keeps its default from Terminal.
    if (cmb_bank_acc->hasChoice())
        terminal.bankAccount = cmb_bank_acc->code().toInt();
    terminal.number = ed_terminal->text();
    terminal.active = chb_active->isChecked();
    terminal.immediate = chb_ani->isChecked();
    terminal.name = ed_name->text();
    return m_store.save(terminal, inserting());
}

QString Tfr_pos::rowName() const
{
    return ed_name->text();
}

QString Tfr_pos::savedMessage() const
{
    // Reads the mode at the moment of the call, so it has to be asked before the form leaves the
    // mode it saved in.
    return inserting() ? u"اطلاعات با موفقيت ثبت شد"_s : u"اطلاعات با موفقيت ويرايش شد"_s;
}

DeleteRequest Tfr_pos::deleteRequest()
{
    // Ledger rows name the terminal's bank account, never the terminal: no guard.
    const int code = int(ed_code->number());
    // The code is copied when the request is made, so later changes to the box do not alter which
    // terminal is removed. The callback also holds this, so the form must still exist when it
    // runs.
    return {.code = code,
            .remove = [this, code](const QSqlDatabase &) { return m_store.remove(code); }};
}

void registerPos()
{
    FormRegistration(u"Tfr_pos"_s, modalForm<Tfr_pos>());
}
