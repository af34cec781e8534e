/*
 * Enters and edits a cheque received from a party as one row of BMali. The constructor builds the
 * input fields, loadRow() fills them from a stored row, and check() and columns() read them back,
 * so a new stored field has to pass through the same places. columns() holds the values taken from
 * the form, while insertOnlyColumns() holds those set once, when the cheque is new. Between two
 * cheques clearDocument() empties the fields, but moves the cheque number on with
 * nextChequeNumber() so that a series can be typed quickly.
 */
#include "treasury/Dcheque.h"

#include "core/dates.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Adds one on the text itself, carrying from the last character leftwards, so no integer type
// limits the length and leading zeros survive: "00199" turns its two nines into zeros, raises the
// 1 and gives "00200".
QString nextChequeNumber(const QString &number)
{
    // The empty test is needed because all_of() is true for an empty range; without it an empty
    // text would fall through the loop and come back as "1".
    if (number.isEmpty() ||
        !std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    QString next = number;
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        if (next[i] != u'9') {
            next[i] = QChar(next[i].unicode() + 1);
            return next;
        }
        next[i] = u'0';
    }
    // Reached only when each digit was a nine: "999" has become "000" by now and grows to "1000".
    return u"1"_s + next;
}

Tfr_Dcheque::Tfr_Dcheque(MoneyList *list, QWidget *parent)
    : MoneyDocumentForm(list, u"دريافت (چک) - طرف حساب"_s, parent)
{
    setObjectName(u"fr_Dcheque"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    addParty(rows, u"از طرف حساب :"_s);
    cmb_bank =
        addLookup(rows, u" نام بانک :"_s, MoneyLookup::Bank, u"cmb_bank"_s, u"SpeedButton1"_s);
    ed_hesab = rows.edit(u"شماره حساب : "_s, u"ed_hesab"_s, 100);
    keepLatinDigits(ed_hesab);
    ed_num = rows.number(u"شماره چک :"_s, u"ed_num"_s);
    ed_num->setMaxLength(100);
    ed_date_cheque = rows.date(u"تاريخ چک :"_s, u"ed_date_cheque"_s);
    ed_shobe = rows.edit(u" نام شعبه :"_s, u"ed_shobe"_s, 100);
    // Both buttons share this parent widget, which makes Qt treat them as one exclusive pair.
    // Neither is checked at the start, so a cheque can be saved without a kind.
    auto *kinds = new QWidget(this);
    auto *kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    rb_shakhsi = new QRadioButton(u"شخصي"_s, kinds);
    rb_shakhsi->setObjectName(u"rb_shakhsi"_s);
    rb_other = new QRadioButton(u"متفرقه"_s, kinds);
    rb_other->setObjectName(u"rb_other"_s);
    kindRow->addWidget(rb_shakhsi);
    kindRow->addWidget(rb_other);
    kindRow->addStretch(1);
    rows.add(QString(), kinds);
    addAmount(rows, u"مبلغ به ريال :"_s, u"lbl_horof"_s);
    ed_exp = rows.edit(u"شرح چک : "_s, u"ed_exp"_s, 250);
    bodyLayout()->addStretch(1);
    addCommands();
}

void Tfr_Dcheque::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    ed_num->setText(row.value(u"Mali08"_s).toString());
    ed_date_cheque->setDate(row.value(u"Mali09"_s).toString());
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    cmb_bank->setCode(row.value(u"Mali11"_s));
    ed_shobe->setText(row.value(u"Mali12"_s).toString());
    ed_hesab->setText(row.value(u"Mali19"_s).toString());
    // A null QVariant converts to 0, so the null tests keep a row without a kind from being taken
    // for a kind whose code is 0. Such a row leaves both buttons as they are.
    const QVariant kind = row.value(u"Mali25"_s);
    if (!kind.isNull() && kind.toInt() == kindCode(ChequeKind::Personal))
        rb_shakhsi->setChecked(true);
    else if (!kind.isNull() && kind.toInt() == kindCode(ChequeKind::ThirdParty))
        rb_other->setChecked(true);
}

void Tfr_Dcheque::clearDocument()
{
    // The next cheque of a series: its number follows the one just entered.
    ed_num->setText(nextChequeNumber(ed_num->text()));
    ed_date_cheque->setDate(DateEdit::emptyDate());
    cmb_bank->setCode(QVariant());
    ed_exp->clear();
    ed_shobe->clear();
    ed_hesab->clear();
}

// Returns the first refusal found, naming the field at fault by its object name; std::nullopt
// means the document may be saved.
Refusable Tfr_Dcheque::check() const
{
    if (!cmb_customer->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام طرف حساب را وارد نمائيد"_s, u"cmb_customer"_s};
    if (!cmb_bank->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام بانک را وارد نمائيد"_s, u"cmb_bank"_s};
    if (ed_hesab->text().isEmpty())
        return Refusal{u"پيام"_s, u"لطفا شماره حساب را وارد نمائيد"_s, u"ed_hesab"_s};
    if (ed_num->text().isEmpty())
        return Refusal{u"پيام"_s, u"لطفا شماره چک را وارد نمائيد"_s, u"ed_num"_s};
    // The empty date is tested before the calendar check so that it gets its own message and field
    // name; a date that fails CheckJalaliDate() gives a refusal with neither.
    if (ed_date_cheque->date() == DateEdit::emptyDate())
        return Refusal{u"پيام"_s, u"تاريخ را وارد نمائيد"_s, u"ed_date_cheque"_s};
    if (!CheckJalaliDate(ed_date_cheque->date()))
        return Refusal{};
    return std::nullopt;
}

MaliColumns Tfr_Dcheque::insertOnlyColumns() const
{
    // A new cheque lies in the first cash box; an edit leaves it where it lies, so a
    // cheque lodged meanwhile stays lodged in its bank account.
    const QVariant firstCashBox = sqlValue(u"SELECT Acct01 FROM BAccount WHERE Acct04 = :p1"
                                           " ORDER BY Acct01, Acct02 LIMIT 1"_s,
                                           {{"p1", kindCode(AccountType::CashBox)}});
    // Mali17 is the cheque's place, which the list joins to BAccount; it becomes 0 when the query
    // finds no cash box.
    return {{u"Mali23"_s, kindCode(PartyKind::ReceivedDocuments)},
            {u"Mali17"_s, firstCashBox.isNull() ? 0.0 : firstCashBox.toDouble()}};
}

MaliColumns Tfr_Dcheque::columns() const
{
    // Only Tag 2 gives an opening cheque; any other value is written as a cheque of the year.
    // Tfr_ListDCheque selects on this same choice, so the two must change together.
    const DocumentKind kind =
        Tag == 2 ? DocumentKind::OpeningReceivedCheque : DocumentKind::ChequeReceived;
    MaliColumns c{{u"Mali02"_s, double(kindCode(PartyKind::ReceivedDocuments))},
                  {u"Mali03"_s, cmb_customer->code().toDouble()},
                  {u"Mali24"_s, kindCode(PartyKind::Party)},
                  {u"Mali04"_s, ed_date_sanad->date()},
                  {u"Mali05"_s, ed_price->amount()},
                  {u"Mali06"_s, kindCode(MovementKind::ReceivedCheque)},
                  {u"Mali07"_s, kindCode(ChequeState::Outstanding)},
                  {u"Mali08"_s, ed_num->text()},
                  {u"Mali09"_s, ed_date_cheque->date()},
                  {u"Mali10"_s, ed_exp->text()},
                  {u"Mali11"_s, cmb_bank->code().toInt()},
                  {u"Mali12"_s, ed_shobe->text()},
                  {u"Mali19"_s, ed_hesab->text()},
                  {u"Mali21"_s, kindCode(kind)}};
    // With neither button checked, Mali25 is left out of the columns altogether instead of being
    // given a default kind.
    if (rb_shakhsi->isChecked())
        c.append({u"Mali25"_s, kindCode(ChequeKind::Personal)});
    else if (rb_other->isChecked())
        c.append({u"Mali25"_s, kindCode(ChequeKind::ThirdParty)});
    return c;
}
