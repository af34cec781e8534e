#include "treasury/payment_store.h"

#include "core/FarsiDate.h"

using namespace Qt::StringLiterals;

namespace {

Refusal refuse(const QString &text, const char *field)
{
    return {u"پيام"_s, text, QString::fromLatin1(field)};
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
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

OutgoingDocument cashPaymentRow(const CashPayment &payment, Payee payee)
{
    OutgoingDocument row;
    row.number = payment.number;
    row.kind = cashPaymentKind(payee);
    row.debit = payment.payee.value_or(0);
    row.debitKind = payeeAccountKind(payee);
    row.credit = payment.cashBox.value_or(0);
    row.creditKind = PartyKind::CashBox;
    row.date = payment.date;
    row.amount = payment.amount;
    row.movement = MovementKind::OutOfCashBox;
    row.description = payment.description;
    row.bank = payment.bank ? QVariant(*payment.bank) : QVariant();
    row.branch = payment.branch;
    row.slip = payment.slip;
    return row;
}

double saveCashPayment(const QSqlDatabase &db, const CashPayment &payment, Payee payee,
                       FormMode mode)
{
    return saveOutgoingDocument(db, cashPaymentRow(payment, payee), mode);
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
        if (!CheckChequeInSerial(number, *payment.bankAccount))
            return refuse(QString(), "ed_num");
        if (mode == FormMode::Insert && IsChequeNumberUsed(number, *payment.bankAccount))
            return refuse(u"از شماره چک مورد نظر قبلا استفاده شده است"_s, "ed_num");
    }
    return std::nullopt;
}

OutgoingDocument chequePaymentRow(const ChequePayment &payment, Payee payee)
{
    OutgoingDocument row;
    row.number = payment.number;
    row.kind = chequePaymentKind(payee);
    row.debit = payee == Payee::OpeningCheques ? kindCode(PartyKind::OpeningPaidCheques)
                                               : payment.payee.value_or(0);
    row.debitKind = payeeAccountKind(payee);
    row.credit = payment.bankAccount.value_or(0);
    row.creditKind = PartyKind::BankAccount;
    row.date = payment.date;
    row.amount = payment.amount;
    row.movement = MovementKind::OutOfBankAccount;
    row.state = payment.electronic ? ChequeState::Collected : ChequeState::Outstanding;
    row.cheque = textOrNull(payment.chequeNumber.trimmed());
    row.due = payment.electronic ? QVariant() : QVariant(payment.due);
    row.description = payment.description;
    row.electronic = payment.electronic;
    return row;
}

double saveChequePayment(const QSqlDatabase &db, const ChequePayment &payment, Payee payee,
                         FormMode mode)
{
    return saveOutgoingDocument(db, chequePaymentRow(payment, payee), mode);
}
