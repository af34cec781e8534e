/*
 * Runs the entry form for a cash payment out of a cash box, to a party or for an expense heading.
 * The constructor builds the rows; loadRow() and clearDocument() set the boxes, and document()
 * gathers them into a CashPayment for check() and columns(). Two labels show the chosen box's
 * figures, which have to be refreshed whenever the box changes, by the user's hand or by code.
 */
#include "treasury/Pnaghd.h"

#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "treasury/outgoing_boxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_Pnaghd::Tfr_Pnaghd(MoneyList *list, Payee payee, QWidget *parent)
    : MoneyDocumentForm(list,
                        payee == Payee::Party ? u"پرداخت - طرف حساب              "_s
                                              : u"پرداخت - هزينه              "_s,
                        parent),
      PaymentKind(payee == Payee::Party ? u"fr_pardakht_cust"_s : u"fr_pardakht_hazine"_s),
      m_payee(payee)
{
    setObjectName(u"fr_Pnaghd"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    cmb_sandogh = addLookup(rows, u"  از  صندوق  :"_s, MoneyLookup::CashBox, u"cmb_sandogh"_s,
                            u"SpeedButton2"_s, u"ed_code_sandogh"_s);
    ed_code_sandogh = findChild<DigitEdit *>(u"ed_code_sandogh"_s);
    // Only two variants exist here: whatever is not Party is built as an expense payment, in the
    // title and PaymentKind as well.
    if (payee == Payee::Party) {
        addParty(rows, u"نام طرف حساب :"_s, u"ed_code_dar"_s, u"cmb_dar"_s, u"SpeedButton1"_s);
        cmb_dar = cmb_customer;
    } else {
        cmb_dar = addLookup(rows, u"عنوان هزينه :"_s, MoneyLookup::Expense, u"cmb_dar"_s,
                            u"SpeedButton1"_s, u"ed_code_dar"_s);
    }
    ed_code_dar = findChild<DigitEdit *>(u"ed_code_dar"_s);
    // Taken before addAmount() adds its row, while the payee's caption is still the last one.
    lbl_cust = rows.lastCaption();
    lbl_cust->setObjectName(u"lbl_cust"_s);
    addAmount(rows, u"مبلغ  : "_s, u"lbl_horoof"_s);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 250);
    // The bank gets no code box beside its combo, so loadRow() sets the combo directly instead of
    // through setCodeAndCombo().
    cmb_bank =
        addLookup(rows, u" نام بانک :"_s, MoneyLookup::Bank, u"cmb_bank"_s, u"SpeedButton3"_s);
    ed_shobe = rows.edit(u" نام شعبه :"_s, u"ed_shobe"_s, 100);
    ed_fish = rows.number(u"شماره فيش :"_s, u"ed_fish"_s);
    ed_fish->setMaxLength(100);
    lbl_first_mojodi = addFigure(rows, u"موجودي اوليه صندوق :"_s, u"lbl_first_mojodi"_s);
    lbl_now_mojodi = addFigure(rows, u"موجودي فعلي صندوق :"_s, u"lbl_now_mojodi"_s);
    bodyLayout()->addStretch(1);
    addCommands();

    // activated and textEdited fire for the user's own actions only, not for values set by code.
    // Any method that sets the cash box itself must therefore see to the figures too.
    connect(cmb_sandogh, &QComboBox::activated, this, &Tfr_Pnaghd::cmb_sandoghCloseUp);
    connect(ed_code_sandogh, &QLineEdit::textEdited, this, &Tfr_Pnaghd::cmb_sandoghCloseUp);
}

void Tfr_Pnaghd::cmb_sandoghCloseUp()
{
    showCashBoxFigures(this, cmb_sandogh, lbl_first_mojodi, lbl_now_mojodi);
}

void Tfr_Pnaghd::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    setCodeAndCombo(ed_code_dar, cmb_dar, row.value(u"Mali02"_s));
    setCodeAndCombo(ed_code_sandogh, cmb_sandogh, row.value(u"Mali03"_s));
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    cmb_bank->setCode(row.value(u"Mali11"_s));
    ed_shobe->setText(row.value(u"Mali12"_s).toString());
    ed_fish->setText(row.value(u"Mali13"_s).toString());
    // Setting the boxes above has emitted neither connected signal, so the figures are refreshed
    // by hand, after the combo holds its new code.
    cmb_sandoghCloseUp();
}

void Tfr_Pnaghd::clearDocument()
{
    for (DigitEdit *code : {ed_code_sandogh, ed_code_dar})
        code->clear();
    for (CodeCombo *combo : {cmb_sandogh, cmb_dar, cmb_bank})
        combo->setCode(QVariant());
    ed_exp->clear();
    ed_shobe->clear();
    ed_fish->clear();
    amountWords->setText(u"0"_s);
    // With no box chosen there is nothing to look up; without this reset the figures of the
    // previous document's box would stay on show.
    lbl_first_mojodi->setText(u"0"_s);
    lbl_now_mojodi->setText(u"0"_s);
}

CashPayment Tfr_Pnaghd::document() const
{
    CashPayment p;
    p.date = ed_date_sanad->date();
    if (cmb_sandogh->hasChoice())
        p.cashBox = cmb_sandogh->code().toInt();
    if (cmb_dar->hasChoice())
        p.payee = cmb_dar->code().toDouble();
    p.amount = ed_price->amount();
    p.description = ed_exp->text();
    if (cmb_bank->hasChoice())
        p.bank = cmb_bank->code().toInt();
    p.branch = ed_shobe->text();
    p.slip = ed_fish->text();
    return p;
}

Refusable Tfr_Pnaghd::check() const
{
    return checkCashPayment(document(), m_payee);
}

MaliColumns Tfr_Pnaghd::columns() const
{
    return cashPaymentColumns(document(), m_payee);
}
