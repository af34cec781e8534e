#include "treasury/ledger_helpers.h"

#include "core/amounts.h"
#include "core/db/connection.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/kinds.h"
#include "treasury/ledger_procedures.h"
#include "treasury/ledger_text.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

QString maliDescription(qint64 rowId, bool credit)
{
    return sqlValue(u"SELECT "_s + ledgerDescriptionSql(u"m"_s, u"b"_s, credit) +
                        u" FROM BMali m"_s + ledgerBankJoin(u"m"_s, u"b"_s) +
                        u" WHERE m.Mali00 = :p1"_s,
                    {{"p1", rowId}})
        .toString();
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
    // The document's first row names it.
    const QString kind = side == 2 ? u"f.Mali23"_s : u"f.Mali24"_s;
    const QString code = side == 2 ? u"f.Mali02"_s : u"f.Mali03"_s;
    return sqlValue(u"SELECT "_s + ledgerAccountNameSql(kind, u"n"_s) +
                        u" FROM (SELECT Mali02, Mali23, Mali03, Mali24 FROM BMali"
                        " WHERE Mali01 = :p1 ORDER BY Mali00 LIMIT 1) f"_s +
                        ledgerAccountNameJoins(kind, code, u"n"_s),
                    {{"p1", documentNumber}})
        .toString();
}
