#include "treasury/ledger_helpers.h"

#include "core/amounts.h"
#include "core/db/connection.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/kinds.h"
#include "treasury/ledger_procedures.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool isEmptyDate(const QString &date)
{
    return date.trimmed().isEmpty() || date == u"1300/00/00"_s;
}

// One BMali row's columns that the descriptions are built from.
struct MaliRow {
    int kind = 0; // Mali21, 0 when empty
    bool electronic = false;
    QString cheque; // Mali08
    QString due;    // Mali09
    QString slip;   // Mali13
    int bank = 0;
    QString branch;
};

std::optional<MaliRow> readMaliRow(qint64 rowId)
{
    QSqlQuery q = sqlExec(u"SELECT Mali08, Mali09, Mali11, Mali12, Mali13, Mali21, Mali22"
                          " FROM BMali WHERE Mali00 = :p1"_s,
                          {{"p1", rowId}});
    if (!q.next())
        return std::nullopt;
    MaliRow row;
    row.cheque = q.value(0).toString();
    row.due = q.value(1).toString();
    row.bank = q.value(2).toInt();
    row.branch = q.value(3).toString();
    row.slip = q.value(4).toString();
    row.kind = q.value(5).toInt();
    row.electronic = q.value(6).toInt() == 1;
    return row;
}

// The bank's name and the branch; the credit side's text carries a blank in front.
// Empty without a bank, or when no bank has the row's code.
QString bankText(const MaliRow &row, bool credit)
{
    if (row.bank <= 0)
        return {};
    const QVariant name =
        sqlValue(u"SELECT Bank02 FROM BBank WHERE Bank01 = :p1"_s, {{"p1", row.bank}});
    if (name.isNull())
        return {};
    return (credit ? u" "_s : QString()) + name.toString() + u"  "_s + row.branch;
}

QString maliDescription(qint64 rowId, bool credit)
{
    const std::optional<MaliRow> found = readMaliRow(rowId);
    if (!found)
        return {};
    const MaliRow &r = *found;
    const QString b = bankText(r, credit);
    const auto side = [credit](const QString &creditText, const QString &debitText) {
        return credit ? creditText : debitText;
    };
    switch (static_cast<DocumentKind>(r.kind)) {
    case DocumentKind::CashReceived:
        return u"دريافت وجه نقد"_s;
    case DocumentKind::ChequeReceived:
        return u"دريافت چک - شماره"_s + r.cheque + side(u" بانک"_s, u" بانک "_s) + b + u" "_s +
               r.due;
    case DocumentKind::CardTerminalReceipt:
        return u"دريافت وجه نقد(پايانه فروشگاهي)- فيش شماره"_s + r.slip + u" بانک"_s + b;
    case DocumentKind::TransferReceived:
        return side(u"دريافت حواله - شماره فيش "_s, u"دريافت حواله - فيش شماره"_s) + r.slip +
               u" بانک "_s + b;
    case DocumentKind::BankToBank:
        if (r.electronic)
            return side(u"واريزي از بانک(نقد)-شماره پيگيري"_s,
                        u"واريزي به بانک(نقد)-شماره پيگيري"_s) +
                   r.cheque + u"(پرداخت الکترونيکي)"_s;
        if (!isEmptyDate(r.due))
            return side(u"واريزي از بانک(چک)- شماره"_s, u"واريزي به بانک(چک)- شماره"_s) +
                   r.cheque + u" "_s + r.due;
        return side(u"واريزي از بانک(نقد)- شماره فيش "_s, u"واريزي به بانک(نقد) - شماره فيش "_s) +
               r.slip;
    case DocumentKind::CashPaidToParty:
    case DocumentKind::CashPaidForExpense:
        return u"پرداخت وجه نقد - فيش شماره"_s + r.slip + u" بانک "_s + b;
    case DocumentKind::CashBoxToBank:
        return side(u"واريزي به بانک -شماره فيش"_s, u"واريزي از صندوق-فيش شماره"_s) + r.slip;
    case DocumentKind::BankToCashBox:
        if (r.electronic)
            return side(u"پرداخت وجه نقد -شماره پيگيري"_s, u"دريافت وجه نقد -شماره پيگيري"_s) +
                   r.cheque + u"(پرداخت الکترونيکي)"_s;
        if (!isEmptyDate(r.due))
            return side(u"پرداخت چک به صندوق - شماره"_s, u"وصول چک - شماره"_s) + r.cheque +
                   u" "_s + r.due;
        return side(u"پرداخت وجه نقد - شماره فيش "_s, u"دريافت وجه نقد - شماره فيش "_s) + r.slip;
    case DocumentKind::ChequePaidToParty:
        if (r.electronic)
            return side(u"پرداخت وجه نقد - شماره پيگيري"_s, u"پرداخت وجه نقد - شماره پيگيري "_s) +
                   r.cheque + u"(پرداخت الکترونيکي)"_s;
        return u"پرداخت چک - شماره"_s + r.cheque + u" "_s + r.due;
    case DocumentKind::ChequePaidForExpense:
        return u"پرداخت چک - شماره"_s + r.cheque + u" "_s + r.due;
    case DocumentKind::ReceivedChequePassedOn:
        return u"خرج چک - شماره"_s + r.cheque + u" بانک"_s + b + u" "_s + r.due;
    default:
        return {};
    }
}

QString nameOf(const QString &sql, double code)
{
    return sqlValue(sql, {{"p1", code}}).toString();
}

// The name a ledger report shows for an account.
QString accountName(int kind, double code)
{
    switch (static_cast<PartyKind>(kind)) {
    case PartyKind::CashBox:
        return nameOf(u"SELECT Acct02 FROM BAccount WHERE Acct04 = 1 AND Acct01 = :p1"_s, code);
    case PartyKind::BankAccount:
        return nameOf(u"SELECT BAcc12 FROM BBankAccount WHERE BAcc01 = :p1"_s, code);
    case PartyKind::OpeningBalance:
        return u"تراز اوليه"_s;
    case PartyKind::Party:
    case PartyKind::Courier:
        return nameOf(u"SELECT Cust02 FROM BCustomer WHERE Cust01 = :p1"_s, code);
    case PartyKind::ReceivedDocuments:
        return u"اسناد دريافتي"_s;
    case PartyKind::ExpenseHeading:
        return nameOf(u"SELECT Acct02 FROM BAccount WHERE Acct04 = 0 AND Acct01 = :p1"_s, code);
    case PartyKind::Payroll:
        return u"حقوق و دستمزد"_s;
    default:
        return {};
    }
}

} // namespace

double NextMaliNumber()
{
    return double(proposeNumber(mainConnection(), NumberSeries::ledger()));
}

double GetRemainAmount(double code, const QString &date, int kind)
{
    return SP_Remain_Amount(mainConnection(), code, date, kind);
}

double GetRemainAmountBetween(const QString &start, const QString &finish, int kind, double code)
{
    return SP_Remain_Amount_between_dates(mainConnection(), code, start, finish, kind);
}

bool IsChequeNumberUsed(const QString &number, double bankAccount)
{
    // Compared as CheckChequeInSerial reads it, as a number: Persian digits, spaces
    // and leading zeros aside, so "۰۱۰۰۱ " is the cheque 1001. A text that is no
    // number is compared as text. Rows written before the electronic flag existed
    // count as cheques.
    const QString wanted = toLatinDigits(number.trimmed());
    bool wantedIsNumber = false;
    const qint64 wantedNumber = wanted.toLongLong(&wantedIsNumber);
    QSqlQuery q = sqlExec(u"SELECT Mali08 FROM BMali"
                          " WHERE Mali06 = :p1 AND Mali07 <> :p2 AND Mali07 <> :p3"
                          " AND COALESCE(Mali22, 0) <> 1"
                          " AND Mali03 = :p5 AND Mali24 = :p6"_s,
                          {{"p1", kindCode(MovementKind::OutOfBankAccount)},
                           {"p2", kindCode(ChequeState::ReturnedFromParty)},
                           {"p3", kindCode(ChequeState::Bounced)},
                           {"p5", bankAccount},
                           {"p6", kindCode(PartyKind::BankAccount)}});
    while (q.next()) {
        const QString used = toLatinDigits(q.value(0).toString().trimmed());
        bool usedIsNumber = false;
        const qint64 usedNumber = used.toLongLong(&usedIsNumber);
        if (wantedIsNumber && usedIsNumber ? usedNumber == wantedNumber : used == wanted)
            return true;
    }
    return false;
}

bool CheckChequeInSerial(const QString &number, double bankAccount)
{
    QSqlQuery q =
        sqlExec(u"SELECT ChequeS03, ChequeS04 FROM BChequeSerial WHERE ChequeS02 = :p1"_s,
                {{"p1", static_cast<qint64>(bankAccount)}});
    bool hasBook = false;
    bool ok = false;
    const qint64 value = toLatinDigits(number.trimmed()).toLongLong(&ok);
    while (q.next()) {
        hasBook = true;
        if (ok && value >= q.value(0).toLongLong() && value <= q.value(1).toLongLong())
            return true;
    }
    if (!hasBook)
        ShowMsg(u"پيام"_s, u"شماره چک تعريف نشده است"_s);
    else
        // A text that is not a number lies in no book.
        ShowMsg(u"پيام"_s, u"شماره چک در بازه هاي تعريف شده نمي باشد"_s);
    return false;
}

QString MaliCreditDescription(qint64 rowId)
{
    return maliDescription(rowId, true);
}

QString MaliDebitDescription(qint64 rowId)
{
    return maliDescription(rowId, false);
}

QString MaliPartyName(int side, double documentNumber)
{
    if (side != 1 && side != 2)
        return {};
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali23, Mali03, Mali24 FROM BMali"
                          " WHERE Mali01 = :p1 ORDER BY Mali00 LIMIT 1"_s,
                          {{"p1", documentNumber}});
    if (!q.next())
        return {};
    const int first = side == 2 ? 0 : 2;
    return accountName(q.value(first + 1).toInt(), q.value(first).toDouble());
}
