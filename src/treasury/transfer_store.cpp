#include "treasury/transfer_store.h"

#include "core/FarsiDate.h"

using namespace Qt::StringLiterals;

namespace {

Refusal refuse(const QString &text, const char *field)
{
    return {u"پيام"_s, text, QString::fromLatin1(field)};
}

// The cheque of a transfer out of bank account `from`: its date as the form asks for
// it (`emptyDate`, and the text shown after CheckJalaliDate's own message), then the
// cheque books and, for a new transfer, earlier issues.
Refusable checkCheque(const BankTransfer &t, FormMode mode, const QString &emptyDate,
                      const QString &badDate)
{
    const QString number = t.chequeNumber.trimmed();
    if (t.electronic) {
        if (number.isEmpty())
            return refuse(u"شماره پيگيري را وارد نمائيد"_s, "ed_num");
        return std::nullopt;
    }
    if (isOpenLowerDate(t.chequeDate))
        return refuse(emptyDate, "ed_date_cheque");
    if (!CheckJalaliDate(t.chequeDate))
        return refuse(badDate, "ed_date_cheque");
    if (!CheckChequeInSerial(number, *t.from))
        return refuse(QString(), "ed_num");
    if (mode == FormMode::Insert && IsChequeNumberUsed(number, *t.from))
        return refuse(u"از شماره چک مورد نظر قبلا استفاده شده است"_s, "ed_num");
    return std::nullopt;
}

// The columns a transfer out of a bank account writes, by cheque or electronically.
OutgoingDocument bankTransferRow(const BankTransfer &t)
{
    OutgoingDocument row;
    row.number = t.number;
    row.debit = t.to.value_or(0);
    row.credit = t.from.value_or(0);
    row.creditKind = PartyKind::BankAccount;
    row.date = t.date;
    row.amount = t.amount;
    row.movement = MovementKind::OutOfBankAccount;
    row.state = ChequeState::Collected;
    const QString number = t.chequeNumber.trimmed();
    row.cheque = number.isEmpty() ? QVariant() : QVariant(number);
    row.description = t.description;
    row.electronic = t.electronic;
    return row;
}

} // namespace

Refusable checkBankToBank(const BankTransfer &t, FormMode mode)
{
    if (!t.from)
        return refuse(u"حساب بانکي پرداخت کننده را انتخاب نمائيد"_s, "cmb_bank_az");
    if (!t.to)
        return refuse(u"حساب بانکي دريافت کننده را انتخاب نمائيد"_s, "cmb_bank_be");
    if (t.amount <= 0)
        return refuse(u"لطفا مبلغ را وارد نمائيد"_s, "ed_price");
    if (*t.from == *t.to)
        return refuse(u"نام حساب ها يکي ميباشد"_s, "cmb_bank_az");
    if (!t.electronic && t.chequeNumber.trimmed().isEmpty())
        return refuse(u"شماره چک را وارد نمائيد"_s, "ed_num");
    return checkCheque(t, mode, u"لطفا تاريخ را وارد نمائيد"_s, QString());
}

OutgoingDocument bankToBankRow(const BankTransfer &t)
{
    OutgoingDocument row = bankTransferRow(t);
    row.kind = DocumentKind::BankToBank;
    row.debitKind = PartyKind::BankAccount;
    if (!t.electronic) {
        row.due = t.chequeDate;
        row.chequeAccount = t.to ? QVariant(*t.to) : QVariant();
    }
    return row;
}

double saveBankToBank(const QSqlDatabase &db, const BankTransfer &transfer, FormMode mode)
{
    return saveOutgoingDocument(db, bankToBankRow(transfer), mode);
}

QString electronicPrefix()
{
    return u"پرداخت الکترونيکي-"_s;
}

Refusable checkBankToCashBox(const BankTransfer &t, FormMode mode)
{
    if (!t.from)
        return refuse(u"لفا نام حساب بانکي را انتخاب نمائيد"_s, "cmb_bank_acc");
    if (!t.to)
        return refuse(u"لطفا نام صندوق را وارد نمائيد"_s, "cmb_sandogh");
    if (t.amount <= 0)
        return refuse(u"لطفا مبلغ را وارد نمائيد"_s, "ed_price");
    if (!t.electronic && t.chequeNumber.trimmed().isEmpty())
        return refuse(u"شماره چک را وارد نمائيد"_s, "ed_num");
    return checkCheque(t, mode, u"تاريخ چک را وارد نمائيد"_s, u"تاريخ را درست وارد نمائيد"_s);
}

OutgoingDocument bankToCashBoxRow(const BankTransfer &t)
{
    OutgoingDocument row = bankTransferRow(t);
    row.kind = DocumentKind::BankToCashBox;
    row.debitKind = PartyKind::CashBox;
    if (t.electronic) {
        if (!t.description.startsWith(electronicPrefix()))
            row.description = electronicPrefix() + t.description;
    } else {
        row.due = t.chequeDate;
        row.chequeAccount = t.from ? QVariant(*t.from) : QVariant();
    }
    return row;
}

double saveBankToCashBox(const QSqlDatabase &db, const BankTransfer &transfer, FormMode mode)
{
    return saveOutgoingDocument(db, bankToCashBoxRow(transfer), mode);
}

Refusable checkCashBoxToBank(const CashDeposit &d)
{
    if (!d.cashBox)
        return refuse(u"لطفا نام صندوق را انتخاب نمائيد"_s, "cmb_sandogh");
    if (!d.bankAccount)
        return refuse(u"لطفا نام حساب بانکي را انتخاب نمائيد"_s, "cmb_bank_acc");
    if (d.slip.trimmed().isEmpty())
        return refuse(u"لطفا شماره فيش را وارد نمائيد"_s, "ed_fish");
    if (d.amount <= 0)
        return refuse(u"لطفا مبلغ را وارد نمائيد"_s, "ed_price");
    return std::nullopt;
}

OutgoingDocument cashBoxToBankRow(const CashDeposit &d)
{
    OutgoingDocument row;
    row.number = d.number;
    row.kind = DocumentKind::CashBoxToBank;
    row.debit = d.bankAccount.value_or(0);
    row.debitKind = PartyKind::BankAccount;
    row.credit = d.cashBox.value_or(0);
    row.creditKind = PartyKind::CashBox;
    row.date = d.date;
    row.amount = d.amount;
    row.movement = MovementKind::OutOfCashBox;
    row.description = d.description;
    row.slip = d.slip;
    return row;
}

double saveCashBoxToBank(const QSqlDatabase &db, const CashDeposit &deposit, FormMode mode)
{
    return saveOutgoingDocument(db, cashBoxToBankRow(deposit), mode);
}
