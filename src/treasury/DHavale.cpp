/*
 * Takes in a transfer that a party made into one of the business's bank accounts. The constructor
 * lays out the boxes, loadRow fills them from a stored row, and check() must pass before columns()
 * turns them into the row to write. The party, date and amount boxes are shared with the base
 * class, so loadRow and clearDocument here handle only the rest.
 */
#include "treasury/DHavale.h"

#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_DHavale::Tfr_DHavale(MoneyList *list, QWidget *parent)
    : MoneyDocumentForm(list, u"حواله از طرف حساب              "_s, parent)
{
    setObjectName(u"fr_DHavale"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    addParty(rows, u"از طرف حساب :"_s);
    cmb_bank_acc = addLookup(rows, u" به حساب بانکي : "_s, MoneyLookup::BankAccount,
                             u"cmb_bank_acc"_s, u"SpeedButton1"_s, u"ed_code_hesab"_s);
    // Found by the name passed to addLookup above, so both strings must stay the same.
    ed_code_hesab = findChild<DigitEdit *>(u"ed_code_hesab"_s);
    cmb_bank =
        addLookup(rows, u" نام بانک :"_s, MoneyLookup::Bank, u"cmb_bank"_s, u"SpeedButton3"_s);
    ed_shobe = rows.edit(u" نام شعبه :"_s, u"ed_shobe"_s, 100);
    ed_fish = rows.number(u"شماره فيش :"_s, u"ed_fish"_s);
    ed_fish->setMaxLength(100);
    addAmount(rows, u"مبلغ  : "_s, u"lbl_horof"_s);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 250);
    bodyLayout()->addStretch(1);
    addCommands();
}

void Tfr_DHavale::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    setCodeAndCombo(ed_code_hesab, cmb_bank_acc, row.value(u"Mali02"_s));
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    cmb_bank->setCode(row.value(u"Mali11"_s));
    ed_shobe->setText(row.value(u"Mali12"_s).toString());
    ed_fish->setText(row.value(u"Mali13"_s).toString());
}

void Tfr_DHavale::clearDocument()
{
    ed_code_hesab->clear();
    ed_shobe->clear();
    ed_fish->clear();
    ed_exp->clear();
    cmb_bank_acc->setCode(QVariant());
    cmb_bank->setCode(QVariant());
}

// The boxes are tested from top to bottom and the first one missing is reported, with its name as
// the third value. Branch and description may stay empty.
Refusable Tfr_DHavale::check() const
{
    if (!cmb_customer->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام طرف حساب را وارد نمائيد"_s, u"cmb_customer"_s};
    if (!cmb_bank_acc->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام حساب بانکي را انتخاب نمائيد"_s, u"cmb_bank_acc"_s};
    if (!cmb_bank->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام بانک را انتخاب نمائيد"_s, u"cmb_bank"_s};
    if (ed_fish->text().isEmpty())
        return Refusal{u"پيام"_s, u"لطفا شماره فيش را وارد نمائيد"_s, u"ed_fish"_s};
    return std::nullopt;
}

MaliColumns Tfr_DHavale::columns() const
{
    // Each side is a code with its kind: the receiving bank account in Mali02 and Mali23, the
    // paying party in Mali03 and Mali24. The money has already arrived, so the state is Collected
    // from the start, with no later collecting step.
    return {{u"Mali02"_s, cmb_bank_acc->code().toDouble()},
            {u"Mali23"_s, kindCode(PartyKind::BankAccount)},
            {u"Mali03"_s, cmb_customer->code().toDouble()},
            {u"Mali24"_s, kindCode(PartyKind::Party)},
            {u"Mali04"_s, ed_date_sanad->date()},
            {u"Mali05"_s, ed_price->amount()},
            {u"Mali06"_s, kindCode(MovementKind::IntoBankAccount)},
            {u"Mali07"_s, kindCode(ChequeState::Collected)},
            {u"Mali10"_s, ed_exp->text()},
            {u"Mali11"_s, cmb_bank->code().toInt()},
            {u"Mali12"_s, ed_shobe->text()},
            {u"Mali13"_s, ed_fish->text()},
            {u"Mali21"_s, kindCode(DocumentKind::TransferReceived)}};
}
