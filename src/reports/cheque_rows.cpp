#include "reports/cheque_rows.h"

#include "core/amounts.h"
#include "core/dm.h"
#include "core/kinds.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

QString chequeCode(auto kind)
{
    return QString::number(kindCode(kind));
}

QString receivedChequeCondition()
{
    return u" WHERE BMali.Mali06 = %1 AND BMali.Mali23 = %2 AND BMali.Mali24 = %3"_s.arg(
        chequeCode(MovementKind::ReceivedCheque), chequeCode(PartyKind::ReceivedDocuments),
        chequeCode(PartyKind::Party));
}

QString chequeBookCondition()
{
    return u" WHERE BMali.Mali24 = %1 AND COALESCE(BMali.Mali22, 0) <> 1"
           " AND (BMali.Mali06 = %2 OR BMali.Mali06 = %3)"_s.arg(
               chequeCode(PartyKind::BankAccount), chequeCode(MovementKind::OutOfBankAccount),
               chequeCode(MovementKind::ChequePassedOn));
}

} // namespace

QString receivedChequeRows()
{
    return u"SELECT BMali.*, BCustomer.Cust01, BCustomer.Cust02, BBank.Bank01, BBank.Bank02"
           " FROM BMali"
           " LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BMali.Mali03"
           " LEFT OUTER JOIN BBank ON BBank.Bank01 = BMali.Mali11"_s +
           receivedChequeCondition();
}

QString receivedChequeFrom()
{
    return u" FROM BMali"_s + receivedChequeCondition();
}

QString chequeBookRows()
{
    return u"SELECT BMali.*, BBankAccount.BAcc01, BBankAccount.BAcc12 FROM BMali"
           " LEFT OUTER JOIN BBankAccount ON BMali.Mali03 = BBankAccount.BAcc01"_s +
           chequeBookCondition();
}

QString chequeBookFrom()
{
    return u" FROM BMali"_s + chequeBookCondition();
}

ListQuery paidChequeRows(const std::function<void(ListQuery &)> &addConditions)
{
    struct Receiver {
        PartyKind kind;
        QString join;
        QString code;
        QString name;
    };
    const QString accounts = u"LEFT OUTER JOIN BAccount BBedehkar"
                             " ON BBedehkar.Acct01 = BMali.Mali02 AND BBedehkar.Acct04 = "_s;
    const Receiver receivers[] = {
        {PartyKind::BankAccount,
         u"LEFT OUTER JOIN BBankAccount BBedehkar ON BBedehkar.BAcc01 = BMali.Mali02"_s,
         u"BAcc01"_s, u"BAcc12"_s},
        {PartyKind::Party,
         u"LEFT OUTER JOIN BCustomer BBedehkar ON BBedehkar.Cust01 = BMali.Mali02"_s, u"Cust01"_s,
         u"Cust02"_s},
        {PartyKind::ExpenseHeading, accounts + chequeCode(AccountType::ExpenseHeading),
         u"Acct01"_s, u"Acct02"_s},
        {PartyKind::CashBox, accounts + chequeCode(AccountType::CashBox), u"Acct01"_s,
         u"Acct02"_s},
    };

    ListQuery query;
    QStringList selections;
    for (const Receiver &r : receivers) {
        ListQuery part;
        part.params = query.params;
        addConditions(part);
        query.params = part.params;
        // Every row of BMali is in at most one selection (its Mali23), so the
        // selections never repeat a row and need no duplicate removal.
        selections << u"SELECT BMali.*, BBedehkar.%1 AS Code_Bed, BBedehkar.%2 AS Bed,"
                      " BBestankar.BAcc01 AS Code_Bes, BBestankar.BAcc12 AS Bes FROM BMali "_s.arg(
                          r.code, r.name) +
                          r.join +
                          u" LEFT OUTER JOIN BBankAccount BBestankar"
                          " ON BBestankar.BAcc01 = BMali.Mali03"
                          " WHERE BMali.Mali24 = %1 AND BMali.Mali23 = %2"_s.arg(
                              chequeCode(PartyKind::BankAccount), chequeCode(r.kind)) +
                          part.sql;
    }
    query.sql = selections.join(u" UNION ALL "_s);
    return query;
}

const CodeWords &reportChequeStateWords()
{
    static const CodeWords words{
        {1, u"وصول شده"_s},          {2, u"وصول نشده"_s},
        {3, u"ضمانت/امانت"_s},       {4, u"باطل شده"_s},
        {5, u"خرج شده"_s},           {6, u"برگشت شده"_s},
        {7, u"واريز شده به بانک"_s}, {8, u"واريز شده به صندوق"_s},
        {9, u"خواباندن به حساب"_s},  {10, u"برگشت به مشتري"_s},
        {11, u"برگشت از مشتري"_s},   {12, u"خارج کردن از حساب"_s},
    };
    return words;
}

ChequeTotals chequeTotals(const ListQuery &where, const QString &from)
{
    QSqlQuery q = sqlExec(Tfr_dm::instance().connection(),
                          u"SELECT COUNT(*), SUM(Mali05)"_s + from + where.sql, where.params);
    if (!q.next())
        return {};
    const QVariant sum = q.value(1);
    return {q.value(0).toLongLong(),
            sum.isNull() ? QString() : GroupDigits(QString::number(qint64(sum.toDouble())))};
}
