/*
 * Checks the three kinds of transfer and turns an accepted one into the column values of its
 * ledger row; nothing here writes to the database. Each kind has a check that stops at the first
 * refusal, a function that lays out the columns, and a scope that finds the rows of that kind
 * again. The two kinds paid from a bank account share checkCheque and bankTransferColumns. The
 * column functions test nothing, and an account not chosen becomes 0, so the check has to run
 * first.
 */
#include "treasury/transfer_store.h"

#include "core/FarsiDate.h"
#include "treasury/ledger_helpers.h"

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
    // Trimmed here as in bankTransferColumns, so the number checked is the number stored, and
    // blanks alone count as no number.
    const QString number = t.chequeNumber.trimmed();
    // An electronic transfer leaves here, so neither the date, the cheque books nor earlier use is
    // looked at.
    if (t.electronic) {
        if (number.isEmpty())
            return refuse(u"شماره پيگيري را وارد نمائيد"_s, "ed_num");
        return std::nullopt;
    }
    // The empty date is tested before the validity of the date, so that a box left empty is
    // answered with emptyDate and not with badDate.
    if (isOpenLowerDate(t.chequeDate))
        return refuse(emptyDate, "ed_date_cheque");
    if (!CheckJalaliDate(t.chequeDate))
        return refuse(badDate, "ed_date_cheque");
    // `from` is read without a test, so both callers refuse a missing paying account before they
    // come here.
    if (!CheckChequeInSerial(number, *t.from))
        return refuse(QString(), "ed_num");
    // An edited transfer is not asked, since its own stored cheque already counts as issued.
    if (mode == FormMode::Insert && IsChequeNumberUsed(number, *t.from))
        return refuse(u"از شماره چک مورد نظر قبلا استفاده شده است"_s, "ed_num");
    return std::nullopt;
}

// The columns a transfer out of a bank account writes, into the account or cash box
// of `debitKind`, by cheque (whose date and the account it went to, `chequeAccount`,
// are kept) or electronically.
MaliColumns bankTransferColumns(const BankTransfer &t, DocumentKind kind, PartyKind debitKind,
                                const QString &description, const QVariant &chequeAccount)
{
    const QString number = t.chequeNumber.trimmed();
    return {{u"Mali02"_s, t.to.value_or(0)},
            {u"Mali03"_s, t.from.value_or(0)},
            {u"Mali04"_s, t.date},
            {u"Mali05"_s, t.amount},
            {u"Mali06"_s, kindCode(MovementKind::OutOfBankAccount)},
            {u"Mali07"_s, kindCode(ChequeState::Collected)},
            {u"Mali08"_s, number.isEmpty() ? QVariant() : QVariant(number)},
            {u"Mali09"_s, t.electronic ? QVariant() : QVariant(t.chequeDate)},
            {u"Mali10"_s, description},
            {u"Mali17"_s, t.electronic ? QVariant() : chequeAccount},
            {u"Mali21"_s, kindCode(kind)},
            {u"Mali22"_s, t.electronic},
            {u"Mali23"_s, kindCode(debitKind)},
            {u"Mali24"_s, kindCode(PartyKind::BankAccount)}};
}

// Plain documents of one kind and movement, settled at once.
MaliScope plainScope(DocumentKind kind, MovementKind movement)
{
    // These are three of the values the column functions write, so a change to Mali06, Mali07 or
    // Mali21 there must be made here too, or saved rows drop out of their scope.
    return {u"Mali21 = :s1 AND Mali07 = :s2 AND Mali06 = :s3"_s,
            {{"s1", kindCode(kind)},
             {"s2", kindCode(ChequeState::Collected)},
             {"s3", kindCode(movement)}}};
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
    // Both accounts are known to be filled at this point, so they can be compared directly.
    if (*t.from == *t.to)
        return refuse(u"نام حساب ها يکي ميباشد"_s, "cmb_bank_az");
    // Asked ahead of checkCheque, which would complain about the date first and about the number
    // only afterwards.
    if (!t.electronic && t.chequeNumber.trimmed().isEmpty())
        return refuse(u"شماره چک را وارد نمائيد"_s, "ed_num");
    return checkCheque(t, mode, u"لطفا تاريخ را وارد نمائيد"_s, QString());
}

MaliColumns bankToBankColumns(const BankTransfer &t)
{
    return bankTransferColumns(t, DocumentKind::BankToBank, PartyKind::BankAccount, t.description,
                               t.to ? QVariant(*t.to) : QVariant());
}

MaliScope bankToBankScope()
{
    return plainScope(DocumentKind::BankToBank, MovementKind::OutOfBankAccount);
}

// Used both to add the prefix and to recognise it: with a changed text, descriptions stored
// earlier would get a second prefix when edited.
QString electronicPrefix()
{
    return u"پرداخت الکترونيکي-"_s;
}

// The two codes are not compared as for bank to bank: one is a bank account and the other a cash
// box, so equal numbers are no clash.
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

MaliColumns bankToCashBoxColumns(const BankTransfer &t)
{
    QString description = t.description;
    if (t.electronic && !description.startsWith(electronicPrefix()))
        description.prepend(electronicPrefix());
    // Here the cheque's account (Mali17) is the paying one, while bank to bank gives the receiving
    // one.
    return bankTransferColumns(t, DocumentKind::BankToCashBox, PartyKind::CashBox, description,
                               t.from ? QVariant(*t.from) : QVariant());
}

MaliScope bankToCashBoxScope()
{
    return plainScope(DocumentKind::BankToCashBox, MovementKind::OutOfBankAccount);
}

Refusable checkCashBoxToBank(const CashDeposit &d)
{
    if (!d.cashBox)
        return refuse(u"لطفا نام صندوق را انتخاب نمائيد"_s, "cmb_sandogh");
    if (!d.bankAccount)
        return refuse(u"لطفا نام حساب بانکي را انتخاب نمائيد"_s, "cmb_bank_acc");
    // Trimmed for this test only; cashBoxToBankColumns stores the slip as typed.
    if (d.slip.trimmed().isEmpty())
        return refuse(u"لطفا شماره فيش را وارد نمائيد"_s, "ed_fish");
    if (d.amount <= 0)
        return refuse(u"لطفا مبلغ را وارد نمائيد"_s, "ed_price");
    return std::nullopt;
}

MaliColumns cashBoxToBankColumns(const CashDeposit &d)
{
    return {{u"Mali02"_s, d.bankAccount.value_or(0)},
            {u"Mali03"_s, d.cashBox.value_or(0)},
            {u"Mali04"_s, d.date},
            {u"Mali05"_s, d.amount},
            {u"Mali06"_s, kindCode(MovementKind::OutOfCashBox)},
            {u"Mali07"_s, kindCode(ChequeState::Collected)},
            {u"Mali10"_s, d.description},
            {u"Mali13"_s, d.slip},
            {u"Mali21"_s, kindCode(DocumentKind::CashBoxToBank)},
            {u"Mali23"_s, kindCode(PartyKind::BankAccount)},
            {u"Mali24"_s, kindCode(PartyKind::CashBox)}};
}

MaliScope cashBoxToBankScope()
{
    return plainScope(DocumentKind::CashBoxToBank, MovementKind::OutOfCashBox);
}
