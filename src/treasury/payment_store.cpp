/*
 * Turns cash and cheque payments into ledger terms: which kinds they carry, whether they may be
 * saved, which columns they fill and which rows their list shows. The payee chooses the document
 * kind and the debit kind, and the column and scope functions share those mappings, so a saved
 * payment matches its own list. The check functions return the first refusal, or nothing when the
 * payment may be saved. They should run before the column functions, which put 0 in place of a
 * missing code.
 */
#include "treasury/payment_store.h"

#include "core/FarsiDate.h"
#include "treasury/ledger_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// field is the object name of the box the refusal concerns, so it has to match the name set in the
// form.
Refusal refuse(const QString &text, const char *field)
{
    return {u"پيام"_s, text, QString::fromLatin1(field)};
}

} // namespace

DocumentKind cashPaymentKind(Payee payee)
{
    return payee == Payee::Party ? DocumentKind::CashPaidToParty
                                 : DocumentKind::CashPaidForExpense;
}

DocumentKind chequePaymentKind(Payee payee)
{
    switch (payee) {
    case Payee::Party:
        return DocumentKind::ChequePaidToParty;
    case Payee::Expense:
        return DocumentKind::ChequePaidForExpense;
    case Payee::OpeningCheques:
        break;
    }
    // Reached for OpeningCheques, which breaks out of the switch; the function thus returns a
    // value on every path. payeeAccountKind is built the same way.
    return DocumentKind::OpeningPaidCheque;
}

PartyKind payeeAccountKind(Payee payee)
{
    switch (payee) {
    case Payee::Party:
        return PartyKind::Party;
    case Payee::Expense:
        return PartyKind::ExpenseHeading;
    case Payee::OpeningCheques:
        break;
    }
    return PartyKind::OpeningPaidCheques;
}

Refusable checkCashPayment(const CashPayment &payment, Payee payee)
{
    // Tests whether a box was chosen, not its value: a code of 0 would pass here.
    if (!payment.cashBox)
        return refuse(u"لطفا نام صندوق را انتخاب نمائيد"_s, "cmb_sandogh");
    if (!payment.payee) {
        if (payee == Payee::Party)
            return refuse(u"لطفا نام طرف حساب را وارد نمائيد"_s, "cmb_dar");
        return refuse(u"لطفا عنوان هزينه را انتخاب نمائيد"_s, "cmb_dar");
    }
    if (payment.amount <= 0)
        return refuse(u"لطفا مبلغ را وارد نمائيد"_s, "ed_price");
    return std::nullopt;
}

MaliColumns cashPaymentColumns(const CashPayment &payment, Payee payee)
{
    MaliColumns columns{{u"Mali02"_s, payment.payee.value_or(0)},
                        {u"Mali03"_s, payment.cashBox.value_or(0)},
                        {u"Mali04"_s, payment.date},
                        {u"Mali05"_s, payment.amount},
                        {u"Mali06"_s, kindCode(MovementKind::OutOfCashBox)},
                        {u"Mali07"_s, kindCode(ChequeState::Collected)},
                        {u"Mali10"_s, payment.description},
                        {u"Mali12"_s, payment.branch},
                        {u"Mali13"_s, payment.slip},
                        {u"Mali21"_s, kindCode(cashPaymentKind(payee))},
                        {u"Mali23"_s, kindCode(payeeAccountKind(payee))},
                        {u"Mali24"_s, kindCode(PartyKind::CashBox)}};
    // The column is left out rather than set to null, because a null would overwrite the stored
    // bank on an edit.
    if (payment.bank)
        columns.append({u"Mali11"_s, *payment.bank});
    return columns;
}

// These three conditions repeat values that cashPaymentColumns writes to Mali21, Mali07 and
// Mali06. Changing one side alone would make saved payments vanish from the list.
MaliScope cashPaymentScope(Payee payee)
{
    return {u"Mali21 = :s1 AND Mali07 = :s2 AND Mali06 = :s3"_s,
            {{"s1", kindCode(cashPaymentKind(payee))},
             {"s2", kindCode(ChequeState::Collected)},
             {"s3", kindCode(MovementKind::OutOfCashBox)}}};
}

Refusable checkChequePayment(const ChequePayment &payment, Payee payee, FormMode mode)
{
    if (!payment.bankAccount)
        return refuse(u"لطفا نام حساب را انتخاب نمائيد"_s, "cmb_bank_acc");
    if (payee != Payee::OpeningCheques && !payment.payee)
        return refuse(u"لطفا نام دريافت کننده را انتخاب نمايئد"_s, "cmb_dar");
    const QString number = payment.chequeNumber.trimmed();
    if (!payment.electronic) {
        if (number.isEmpty())
            return refuse(u"شماره چک را وارد نمائيد"_s, "ed_num");
        // Comes before CheckJalaliDate so that an empty date gets the message that it is missing
        // rather than the one for a malformed date.
        if (isOpenLowerDate(payment.due))
            return refuse(u"تاريخ چک را وارد نمائيد"_s, "ed_date_cheque");
        if (!CheckJalaliDate(payment.due))
            return refuse(QString(), "ed_date_cheque");
    } else if (number.isEmpty()) {
        return refuse(u"شماره پيگيري را وارد نمائيد"_s, "ed_num");
    }
    if (payment.amount <= 0)
        return refuse(u"لطفا مبلغ را وارد نمائيد"_s, "ed_price");
    if (!payment.electronic) {
        // Both lookups dereference bankAccount, which the first check has ensured, and use the
        // trimmed number, the form in which it is stored. The second is limited to inserts, since
        // on an edit the cheque's own row already holds the number.
        if (!CheckChequeInSerial(number, *payment.bankAccount))
            return refuse(QString(), "ed_num");
        if (mode == FormMode::Insert && IsChequeNumberUsed(number, *payment.bankAccount))
            return refuse(u"از شماره چک مورد نظر قبلا استفاده شده است"_s, "ed_num");
    }
    return std::nullopt;
}

MaliColumns chequePaymentColumns(const ChequePayment &payment, Payee payee)
{
    // Opening cheques have no payee to choose, so the kind code of OpeningPaidCheques serves as
    // the debited account too, just as it fills Mali23.
    const double debit = payee == Payee::OpeningCheques ? kindCode(PartyKind::OpeningPaidCheques)
                                                        : payment.payee.value_or(0);
    const QString number = payment.chequeNumber.trimmed();
    // A cheque is stored as Outstanding with its due date and Mali22 false; an electronic payment
    // as Collected, with a null Mali09 and Mali22 true. chequePaymentScope depends on this
    // pairing.
    return {{u"Mali02"_s, debit},
            {u"Mali03"_s, payment.bankAccount.value_or(0)},
            {u"Mali04"_s, payment.date},
            {u"Mali05"_s, payment.amount},
            {u"Mali06"_s, kindCode(MovementKind::OutOfBankAccount)},
            {u"Mali07"_s,
             kindCode(payment.electronic ? ChequeState::Collected : ChequeState::Outstanding)},
            {u"Mali08"_s, number.isEmpty() ? QVariant() : QVariant(number)},
            {u"Mali09"_s, payment.electronic ? QVariant() : QVariant(payment.due)},
            {u"Mali10"_s, payment.description},
            {u"Mali21"_s, kindCode(chequePaymentKind(payee))},
            {u"Mali22"_s, payment.electronic},
            {u"Mali23"_s, kindCode(payeeAccountKind(payee))},
            {u"Mali24"_s, kindCode(PartyKind::BankAccount)}};
}

MaliScope chequePaymentScope(Payee payee)
{
    // The Mali22 test separates two kinds of Collected rows: an electronic payment is Collected
    // from the start and stays listed, while a cheque that becomes Collected has Mali22 = 0 and
    // drops out.
    return {u"Mali21 = :s1 AND Mali06 = :s2"
            " AND (Mali07 = :s3 OR (Mali07 = :s4 AND Mali22 = 1))"_s,
            {{"s1", kindCode(chequePaymentKind(payee))},
             {"s2", kindCode(MovementKind::OutOfBankAccount)},
             {"s3", kindCode(ChequeState::Outstanding)},
             {"s4", kindCode(ChequeState::Collected)}}};
}
