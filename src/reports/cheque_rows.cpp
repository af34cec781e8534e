/*
 * Builds the SQL shared by the cheque reports and counts their rows. Each of the two cheque
 * conditions is written once and appended both to the joined select for listing and to the plain
 * FROM for sums, so the two pick the same ledger rows. The texts end inside an open WHERE, so a
 * caller's conditions must follow as AND parts. Kind codes are written into the text as numbers,
 * while the search's values travel as parameters.
 */
#include "reports/cheque_rows.h"

#include "core/amounts.h"
#include "core/dm.h"
#include "core/kinds.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Accepts each enum that kindCode() takes; the result is a plain number, so it needs no quotes in
// the SQL.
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
    // A null Mali22 compared with 1 would be neither true nor false and the row would drop out;
    // COALESCE makes it 0, which passes. The brackets round the OR keep conditions appended later
    // applying to both movement kinds.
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
    const QString bankAccount = chequeCode(PartyKind::BankAccount);
    const QString party = chequeCode(PartyKind::Party);
    const QString heading = chequeCode(PartyKind::ExpenseHeading);
    const QString cashBox = chequeCode(PartyKind::CashBox);
    ListQuery query;
    // Mali23 decides which join can match. For a party's row only rp finds a partner, and the CASE
    // takes Cust01 and Cust02 from it. rh and rc read the same table and are told apart by Acct04.
    query.sql =
        u"SELECT BMali.*,"
        " CASE BMali.Mali23 WHEN %1 THEN rb.BAcc01 WHEN %2 THEN rp.Cust01"
        " WHEN %3 THEN rh.Acct01 WHEN %4 THEN rc.Acct01 END AS Code_Bed,"
        " CASE BMali.Mali23 WHEN %1 THEN rb.BAcc12 WHEN %2 THEN rp.Cust02"
        " WHEN %3 THEN rh.Acct02 WHEN %4 THEN rc.Acct02 END AS Bed,"
        " BBestankar.BAcc01 AS Code_Bes, BBestankar.BAcc12 AS Bes FROM BMali"
        " LEFT OUTER JOIN BBankAccount rb ON BMali.Mali23 = %1 AND rb.BAcc01 = BMali.Mali02"
        " LEFT OUTER JOIN BCustomer rp ON BMali.Mali23 = %2 AND rp.Cust01 = BMali.Mali02"
        " LEFT OUTER JOIN BAccount rh ON BMali.Mali23 = %3 AND rh.Acct01 = BMali.Mali02"
        " AND rh.Acct04 = %5"
        " LEFT OUTER JOIN BAccount rc ON BMali.Mali23 = %4 AND rc.Acct01 = BMali.Mali02"
        " AND rc.Acct04 = %6"
        " LEFT OUTER JOIN BBankAccount BBestankar ON BBestankar.BAcc01 = BMali.Mali03"
        " WHERE BMali.Mali24 = %1 AND BMali.Mali23 IN (%1, %2, %3, %4)"_s.arg(
            bankAccount, party, heading, cashBox, chequeCode(AccountType::ExpenseHeading),
            chequeCode(AccountType::CashBox));
    // Runs last, when the WHERE is in place and the place markers are filled. It is called
    // unconditionally, so an empty std::function would throw.
    addConditions(query);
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
    return {q.value(0).toLongLong(), sum.isNull() ? QString() : formatAmount(sum.toDouble())};
}
