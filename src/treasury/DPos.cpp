#include "treasury/DPos.h"

#include "core/db/query.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_DPos::Tfr_DPos(MoneyList *list, QWidget *parent)
    : MoneyDocumentForm(list, u"دريافت (پايانه فروشگاهي) - طرف حساب              "_s, parent)
{
    setObjectName(u"fr_DPos"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    addParty(rows, u"از طرف حساب :"_s);
    cmb_device_pos = addLookup(rows, u" نام دستگاه پايانه :"_s, MoneyLookup::Terminal,
                               u"cmb_device_pos"_s, u"SpeedButton1"_s);
    cmb_bank =
        addLookup(rows, u" نام بانک :"_s, MoneyLookup::Bank, u"cmb_bank"_s, u"SpeedButton3"_s);
    ed_fish = rows.number(u"شماره فيش :"_s, u"ed_fish"_s);
    ed_fish->setMaxLength(100);
    addAmount(rows, u"مبلغ  : "_s, u"lbl_horoof"_s);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 250);
    bodyLayout()->addStretch(1);
    addCommands();
}

void Tfr_DPos::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    cmb_device_pos->setCode(row.value(u"Mali02"_s));
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    cmb_bank->setCode(row.value(u"Mali11"_s));
    ed_fish->setText(row.value(u"Mali13"_s).toString());
}

void Tfr_DPos::clearDocument()
{
    ed_fish->clear();
    ed_exp->clear();
    cmb_bank->setCode(QVariant());
    cmb_device_pos->setCode(QVariant());
}

Refusable Tfr_DPos::check() const
{
    if (!cmb_customer->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا طرف حساب زا انتخاب نمائيد"_s, u"cmb_customer"_s};
    if (!cmb_device_pos->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام پايانه را انتخاب نمائيد"_s, u"cmb_device_pos"_s};
    if (!cmb_bank->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام بانک را انتخاب نمائيد"_s, u"cmb_bank"_s};
    if (ed_fish->text().isEmpty())
        return Refusal{u"پيام"_s, u"لطفا شماره فيش را وارد نمائيد"_s, u"ed_fish"_s};
    return std::nullopt;
}

bool Tfr_DPos::terminalSettlesAtOnce() const
{
    // A receipt knows its terminal only by the bank account; the first terminal on
    // that account decides.
    return sqlValue(u"SELECT Pos05 FROM BDevicePos WHERE Pos02 = :p1 ORDER BY Pos01 LIMIT 1"_s,
                    {{"p1", cmb_device_pos->code()}})
        .toBool();
}

MaliColumns Tfr_DPos::columns() const
{
    MaliColumns c{{u"Mali02"_s, cmb_device_pos->code().toDouble()},
                  {u"Mali23"_s, kindCode(PartyKind::BankAccount)},
                  {u"Mali03"_s, cmb_customer->code().toDouble()},
                  {u"Mali24"_s, kindCode(PartyKind::Party)},
                  {u"Mali04"_s, ed_date_sanad->date()},
                  {u"Mali05"_s, ed_price->amount()},
                  {u"Mali06"_s, kindCode(MovementKind::IntoBankAccount)},
                  {u"Mali10"_s, ed_exp->text()},
                  {u"Mali11"_s, cmb_bank->code().toInt()},
                  {u"Mali13"_s, ed_fish->text()},
                  {u"Mali21"_s, kindCode(DocumentKind::CardTerminalReceipt)}};
    // A terminal that settles at once collects the receipt; on any other terminal it
    // waits for the collect command.
    c.append({u"Mali07"_s, kindCode(terminalSettlesAtOnce() ? ChequeState::Collected
                                                            : ChequeState::Outstanding)});
    return c;
}

MaliAtWrite Tfr_DPos::editAtWrite() const
{
    // An edit keeps a collection the collect command made (one with its day), not one
    // an instant terminal made before the edit; and it keeps it as it stands at the
    // write, so a collection or its undo made at another station since the form read
    // the row is neither lost nor brought back.
    return {{u"Mali07"_s, u"CASE WHEN COALESCE(Mali15, '') <> '' THEN %1 ELSE :Mali07 END"_s.arg(
                              kindCode(ChequeState::Collected))}};
}
