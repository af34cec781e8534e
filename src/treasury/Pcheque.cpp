/*
 * Runs the entry form for a payment out of a bank account, by cheque or electronically, in
 * variants chosen by Payee. The constructor builds the rows and keeps pointers to the boxes;
 * loadRow() fills them from a stored row and clearDocument() empties them. check() and columns()
 * each have document() gather the boxes afresh into a ChequePayment, so both work from what is on
 * screen at that moment. Opening cheques get no payee row, and their payee pointers stay null,
 * which is why the methods test cmb_dar before using it.
 */
#include "treasury/Pcheque.h"

#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "treasury/money_lookup.h"
#include "treasury/treasury_forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString documentTitle(Payee payee)
{
    switch (payee) {
    case Payee::Party:
        return u"پرداخت(چک) - طرف حساب              "_s;
    case Payee::Expense:
        return u"پرداخت(چک) - هزينه              "_s;
    case Payee::OpeningCheques:
        break;
    }
    // OpeningCheques breaks out of the switch to arrive here.
    return u"پرداخت(چک) - اول دوره              "_s;
}

QString paymentKind(Payee payee)
{
    switch (payee) {
    case Payee::Party:
        return u"fr_pardakht_cust"_s;
    case Payee::Expense:
        return u"fr_pardakht_hazine"_s;
    case Payee::OpeningCheques:
        break;
    }
    return u"fr_pardakht_first"_s;
}

} // namespace

Tfr_Pcheque::Tfr_Pcheque(MoneyList *list, Payee payee, QWidget *parent)
    : MoneyDocumentForm(list, documentTitle(payee), parent), PaymentKind(paymentKind(payee)),
      m_payee(payee)
{
    setObjectName(u"fr_Pcheque"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    cmb_bank_acc = addLookup(rows, u"از حساب بانکي :"_s, MoneyLookup::BankAccount,
                             u"cmb_bank_acc"_s, u"SpeedButton2"_s, u"ed_code_hesab"_s);
    // addLookup() hands back the combo alone, so the code box is fetched by the object name passed
    // in just above. The two texts must stay equal, or the pointer is null and loadRow() has no
    // box to fill.
    ed_code_hesab = findChild<DigitEdit *>(u"ed_code_hesab"_s);
    // The opening cheques name no payee: their debit side is a fixed account.
    if (payee == Payee::Party) {
        addParty(rows, u"نام طرف حساب :"_s, u"ed_code_dar"_s, u"cmb_dar"_s, u"SpeedButton1"_s);
        cmb_dar = cmb_customer;
    } else if (payee == Payee::Expense) {
        cmb_dar = addLookup(rows, u"عنوان هزينه :"_s, MoneyLookup::Expense, u"cmb_dar"_s,
                            u"SpeedButton1"_s, u"ed_code_dar"_s);
    }
    if (cmb_dar) {
        ed_code_dar = findChild<DigitEdit *>(u"ed_code_dar"_s);
        // Taken before the next row is added, while the payee's caption is still the last one.
        lbl_cust = rows.lastCaption();
        lbl_cust->setObjectName(u"lbl_cust"_s);
    }
    m_cheque.addSwitch(rows, u"chk_InternetiPar"_s);
    chk_InternetiPar = m_cheque.electronic;
    m_cheque.addDate(rows);
    ed_date_cheque = m_cheque.date;
    m_cheque.addNumber(rows, this);
    ed_num = m_cheque.number;
    addAmount(rows, u"مبلغ  :"_s, u"lbl_horof"_s);
    ed_exp = m_cheque.addDescription(rows, u"شرح چک :"_s);
    bodyLayout()->addStretch(1);
    addCommands();

    connect(chk_InternetiPar, &QCheckBox::toggled, this, &Tfr_Pcheque::chk_InternetiParClick);
    connect(m_cheque.accounts, &QToolButton::clicked, this, &Tfr_Pcheque::SpeedButton3Click);
}

void Tfr_Pcheque::chk_InternetiParClick()
{
    m_cheque.showLook();
}

void Tfr_Pcheque::SpeedButton3Click()
{
    if (openBankAccountList(this))
        guardedRun(objectName(), [this] { fillLookup(cmb_bank_acc, MoneyLookup::BankAccount); });
}

void Tfr_Pcheque::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    if (cmb_dar)
        setCodeAndCombo(ed_code_dar, cmb_dar, row.value(u"Mali02"_s));
    setCodeAndCombo(ed_code_hesab, cmb_bank_acc, row.value(u"Mali03"_s));
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    ed_num->setText(row.value(u"Mali08"_s).toString());
    const bool electronic = row.value(u"Mali22"_s).toInt() == 1;
    // setChecked() emits toggled only when the state changes. Holding the signal back and calling
    // showLook() directly makes it run exactly once, whatever the box showed before.
    const QSignalBlocker quiet(chk_InternetiPar);
    chk_InternetiPar->setChecked(electronic);
    m_cheque.showLook();
    // Mali09 is read for cheques alone; an electronic payment leaves the date box to showLook().
    if (!electronic)
        ed_date_cheque->setDate(row.value(u"Mali09"_s).toString());
}

void Tfr_Pcheque::clearDocument()
{
    ed_code_hesab->clear();
    cmb_bank_acc->setCode(QVariant());
    if (cmb_dar) {
        ed_code_dar->clear();
        cmb_dar->setCode(QVariant());
    }
    ed_num->clear();
    ed_exp->clear();
    amountWords->setText(u"0"_s);
    // As in loadRow(): a box that is already unticked would emit nothing, yet the look still has
    // to be brought in line.
    const QSignalBlocker quiet(chk_InternetiPar);
    chk_InternetiPar->setChecked(false);
    m_cheque.showLook();
}

ChequePayment Tfr_Pcheque::document() const
{
    ChequePayment p;
    p.date = ed_date_sanad->date();
    if (cmb_bank_acc->hasChoice())
        p.bankAccount = cmb_bank_acc->code().toInt();
    // With no choice made, or no payee row at all, payee keeps the value a new ChequePayment
    // starts with.
    if (cmb_dar && cmb_dar->hasChoice())
        p.payee = cmb_dar->code().toDouble();
    p.electronic = chk_InternetiPar->isChecked();
    p.chequeNumber = ed_num->text();
    p.due = ed_date_cheque->date();
    p.amount = ed_price->amount();
    p.description = ed_exp->text();
    return p;
}

Refusable Tfr_Pcheque::check() const
{
    // Empty means accepted. If the guarded check fails, returning this empty value would let the
    // document through, so a refusal with blank texts is returned instead, naming only the ed_num
    // box.
    Refusable refusal;
    // The cheque checks read the ledger; a failure there has been told and logged.
    if (!guardedRun(objectName(),
                    [&] { refusal = checkChequePayment(document(), m_payee, formMode(Mode)); }))
        return Refusal{{}, {}, u"ed_num"_s};
    return refusal;
}

MaliColumns Tfr_Pcheque::columns() const
{
    return chequePaymentColumns(document(), m_payee);
}
