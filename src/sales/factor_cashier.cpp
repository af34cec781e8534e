/*
 * Lets the user pick a cashier and a cash box and stores both, code and name, in the data module.
 * FormShow empties and refills the two lists, btn_sabtClick checks and stores the pair, and
 * btn_CloseClick handles leaving without a save. The two side buttons add an entry and then refill
 * their list.
 */
#include "sales/factor_cashier.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/fieldgrid.h"
#include "sales/customer.h"
#include "sales/register.h"
#include "core/form_registry.h"
#include "treasury/treasury_forms.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void registerCashierPickerForm()
{
    FormRegistration(u"Tfr_factor_cashier"_s, modalForm<Tfr_factor_cashier>());
}

namespace {

const QString kFormName = u"fr_factor_cashier"_s;
constexpr int kPartyMenu = 109;

} // namespace

// The save command is one action shared by F2 and the button. The close handler hangs on
// act_Close, so it runs in addition to what the base form does with that action.
Tfr_factor_cashier::Tfr_factor_cashier(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(kFormName);
    setClientSize(QSize(420, 170));
    N1->setVisible(false);
    N2->setVisible(false);

    FieldGrid rows(bodyLayout());
    cmb_cashier = rows.comboWithButton(u"نام صندوقدار :"_s, u"cmb_cashier"_s, u"SpeedButton1"_s,
                                       SpeedButton1);
    cmb_cash =
        rows.comboWithButton(u"نام صندوق :"_s, u"cmb_cash"_s, u"SpeedButton2"_s, SpeedButton2);
    bodyLayout()->addStretch();

    act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_factor_cashier::btn_sabtClick);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت  F2"_s, act_sabt);
    connect(act_Close, &QAction::triggered, this, &Tfr_factor_cashier::btn_CloseClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_factor_cashier::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tfr_factor_cashier::SpeedButton2Click);
}

void Tfr_factor_cashier::FormShow()
{
    setTitle({});
    // Both lists start without a choice on every opening.
    cmb_cashier->setCurrentIndex(-1);
    // Cleared before the fills, because these put back whatever code was selected when they
    // started.
    cmb_cash->setCurrentIndex(-1);
    fillCashiers();
    fillCashBoxes();
    Tfr_TemplateBig::FormShow();
}

void Tfr_factor_cashier::fillCashiers()
{
    guardedRun(kFormName, [this] {
        // The code is read before the refill and set again after it, so adding a cashier does not
        // lose the choice already made.
        const QVariant chosen = cmb_cashier->code();
        cmb_cashier->fill(u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust15 = :p1"
                          " ORDER BY Cust02"_s,
                          u"Cust01"_s, u"Cust02"_s, {{"p1", kindCode(PartyRole::Cashier)}});
        cmb_cashier->setCode(chosen);
    });
}

void Tfr_factor_cashier::fillCashBoxes()
{
    guardedRun(kFormName, [this] {
        const QVariant chosen = cmb_cash->code();
        cmb_cash->fill(u"SELECT Acct01, Acct02 FROM BAccount WHERE Acct04 = :p1"
                       " ORDER BY Acct02"_s,
                       u"Acct01"_s, u"Acct02"_s, {{"p1", kindCode(AccountType::CashBox)}});
        cmb_cash->setCode(chosen);
    });
}

// Nothing is stored until both lists have a choice, so the data module gets the full pair or stays
// as it was.
void Tfr_factor_cashier::btn_sabtClick()
{
    if (!cmb_cashier->hasChoice()) {
        ShowMsg(u"پيام"_s, u"لطفا نام صندوقدار را انتخاب نمائيد"_s);
        cmb_cashier->setFocus();
        return;
    }
    if (!cmb_cash->hasChoice()) {
        ShowMsg(u"پيام"_s, u"لطفا نام صندوق را وراد نمائيد"_s);
        cmb_cash->setFocus();
        return;
    }
    Tfr_dm &dm = Tfr_dm::instance();
    dm.CashierCode = cmb_cashier->code().toDouble();
    dm.CashierName = cmb_cashier->currentText();
    dm.CashBoxCode = cmb_cash->code().toInt();
    dm.CashBoxName = cmb_cash->currentText();
    accept();
}

void Tfr_factor_cashier::btn_CloseClick()
{
    // With both lists chosen but not saved, the data module keeps its earlier values.
    if (cmb_cashier->hasChoice() && cmb_cash->hasChoice())
        return;
    Tfr_dm &dm = Tfr_dm::instance();
    dm.CashierName.clear();
    dm.CashBoxName.clear();
}

void Tfr_factor_cashier::SpeedButton1Click()
{
    if (!checkInsertAccess(kPartyMenu))
        return;
    {
        // The inner block destroys the card before the list is read again.
        Tfr_customer card(this);
        card.Mode = formModeText(FormMode::Insert);
        card.exec();
    }
    fillCashiers();
}

void Tfr_factor_cashier::SpeedButton2Click()
{
    // Refilled only when the register reports true.
    if (openCashBoxRegister(this))
        fillCashBoxes();
}
