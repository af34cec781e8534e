#include "treasury/Dnaghd.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "treasury/ledger_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_Dnaghd::Tfr_Dnaghd(MoneyList *list, QWidget *parent)
    : MoneyDocumentForm(list, u"دريافت (نقد) - طرف حساب              "_s, parent)
{
    setObjectName(u"fr_Dnaghd"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    addParty(rows, u"از طرف حساب :"_s);
    cmb_sandogh = addLookup(rows, u"به صندوق :"_s, MoneyLookup::CashBox, u"cmb_sandogh"_s,
                            u"SpeedButton1"_s, u"ed_code_bed"_s);
    ed_code_bed = findChild<DigitEdit *>(u"ed_code_bed"_s);
    addAmount(rows, u"مبلغ :"_s, u"lbl_horoof"_s);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 250);
    lbl_first_mojodi = new QLabel(u"0"_s, this);
    lbl_first_mojodi->setObjectName(u"lbl_first_mojodi"_s);
    rows.add(u"موجودي اوليه صندوق :"_s, lbl_first_mojodi);
    lbl_now_mojodi = new QLabel(u"0"_s, this);
    lbl_now_mojodi->setObjectName(u"lbl_now_mojodi"_s);
    rows.add(u"موجودي فعلي صندوق :"_s, lbl_now_mojodi);
    bodyLayout()->addStretch(1);
    addCommands();

    connect(cmb_sandogh, &QComboBox::activated, this, &Tfr_Dnaghd::cmb_sandoghCloseUp);
    connect(ed_code_bed, &QLineEdit::textEdited, this, [this] {
        if (cmb_sandogh->hasChoice())
            cmb_sandoghCloseUp();
    });
}

void Tfr_Dnaghd::cmb_sandoghCloseUp()
{
    if (!cmb_sandogh->hasChoice())
        return;
    const QVariant code = cmb_sandogh->code();
    ed_code_bed->setText(QString::number(code.toLongLong()));
    guardedRun(objectName(), [&] {
        const double opening = sqlValue(u"SELECT Acct03 FROM BAccount WHERE Acct04 = :p1"
                                        " AND Acct01 = :p2"_s,
                                        {{"p1", kindCode(AccountType::CashBox)}, {"p2", code}})
                                   .toDouble();
        lbl_first_mojodi->setText(formatAmount(opening));
        lbl_now_mojodi->setText(formatAmount(
            GetRemainAmount(code.toDouble(), JalaliToday(), kindCode(PartyKind::CashBox))));
    });
}

void Tfr_Dnaghd::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    cmb_sandogh->setCode(row.value(u"Mali02"_s));
    ed_code_bed->setText(
        cmb_sandogh->hasChoice() ? QString::number(cmb_sandogh->code().toLongLong()) : QString());
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    cmb_sandoghCloseUp();
}

void Tfr_Dnaghd::clearDocument()
{
    ed_code_bed->clear();
    cmb_sandogh->setCode(QVariant());
    ed_exp->clear();
    lbl_first_mojodi->setText(u"0"_s);
    lbl_now_mojodi->setText(u"0"_s);
}

Refusable Tfr_Dnaghd::check() const
{
    if (ed_date_sanad->date() == DateEdit::emptyDate())
        return Refusal{u"پيام"_s, u"لطفا تاريخ سند را وارد نمائيد"_s, u"ed_date_sanad"_s};
    if (!cmb_customer->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام طرف حساب را انتخاب نمائيد"_s, u"cmb_customer"_s};
    if (!cmb_sandogh->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام صندوق را انتخاب نمائيد"_s, u"cmb_sandogh"_s};
    return std::nullopt;
}

MaliColumns Tfr_Dnaghd::columns() const
{
    return {{u"Mali02"_s, cmb_sandogh->code().toDouble()},
            {u"Mali03"_s, cmb_customer->code().toDouble()},
            {u"Mali04"_s, ed_date_sanad->date()},
            {u"Mali05"_s, ed_price->amount()},
            {u"Mali06"_s, kindCode(MovementKind::IntoCashBox)},
            {u"Mali07"_s, kindCode(ChequeState::Collected)},
            {u"Mali10"_s, ed_exp->text()},
            {u"Mali21"_s, kindCode(DocumentKind::CashReceived)}};
}

MaliColumns Tfr_Dnaghd::insertOnlyColumns() const
{
    return {{u"Mali23"_s, kindCode(PartyKind::CashBox)},
            {u"Mali24"_s, kindCode(PartyKind::Party)}};
}
