/*
 * Composes the SQL text and bound values of the cheque list and runs nothing itself. The query
 * grows from left to right: joins that supply names, a WHERE chosen by the operation, the due-date
 * range, then the search conditions. Enumeration codes are written into the text while filter
 * values travel as parameters, so text and parameter list must grow together.
 */
#include "treasury/cheque_operations_store.h"

#include "core/date_range.h"
#include "core/kinds.h"

using namespace Qt::StringLiterals;

namespace {

QString code(auto kind)
{
    return QString::number(kindCode(kind));
}

} // namespace

SearchFilter chequeSearchFilter()
{
    SearchFilter search;
    search.kind = SearchFilter::ColumnSearch;
    search.check = u"cmb_kind"_s;
    search.caption = u"جستجو بر اساس  F3 : "_s;
    search.boxes = {u"cmb_kind"_s, u"ed_search"_s, u"mask_data"_s};
    search.alwaysOn = true;
    // The alias m is the one chequeOperationList() gives BMali; the two must stay the same.
    search.searchColumns = {{u"شماره چک"_s, u"m.Mali08"_s, SearchColumn::Equal},
                            {u"شماره حساب"_s, u"m.Mali19"_s, SearchColumn::Equal},
                            {u"مبلغ"_s, u"m.Mali05"_s, SearchColumn::Amount},
                            {u"تاريخ چک"_s, u"m.Mali09"_s, SearchColumn::Date}};
    return search;
}

TreasuryList chequeOperationList(const ChequeOperationFilter &f)
{
    const bool paid = f.operation == ChequeOperation::CollectPaid;
    QString sql = u"SELECT m.*, c.Cust02, b.Bank01, b.Bank02, a.BAcc01, a.BAcc02, a.BAcc03,"
                  " a.BAcc04, a.BAcc05, a.BAcc06, a.BAcc07, a.BAcc08, a.BAcc09, a.BAcc10,"
                  " a.BAcc11, a.BAcc12, a.BAcc13 FROM BMali m"_s;
    SqlParams params;
    // An expense cheque names a heading in BAccount, so the subquery renames its columns and
    // c.Cust02 works in either case. The name is found by Mali02 for a paid cheque and by Mali03
    // for a received one, whose Mali02 holds the received-documents code.
    if (paid && f.expense)
        sql += u" LEFT OUTER JOIN (SELECT Acct01 AS Cust01, Acct02 AS Cust02 FROM BAccount"
               " WHERE Acct04 = "_s +
               code(AccountType::ExpenseHeading) + u") c ON c.Cust01 = m.Mali02"_s;
    else
        sql += u" LEFT OUTER JOIN BCustomer c ON c.Cust01 = m.Mali"_s + (paid ? u"02"_s : u"03"_s);
    sql += u" LEFT OUTER JOIN BBank b ON b.Bank01 = m.Mali11"
           " LEFT OUTER JOIN BBankAccount a ON a.BAcc01 = m.Mali03"_s;

    const QString received = u" WHERE m.Mali02 = "_s + code(PartyKind::ReceivedDocuments) +
                             u" AND m.Mali06 = "_s + code(MovementKind::ReceivedCheque);
    const QString outstanding = u" AND m.Mali07 = "_s + code(ChequeState::Outstanding);
    // Where a received cheque lies is told by Mali23 with Mali17: a cash box's code
    // can equal a bank account's.
    const QString inCashBox =
        u" AND m.Mali23 = "_s + code(PartyKind::ReceivedDocuments) + u" AND m.Mali17 = :box"_s;
    // Each case opens the WHERE, because the date conditions added after the switch start with
    // AND.
    switch (f.operation) {
    case ChequeOperation::CollectPaid:
        sql += u" WHERE m.Mali06 = "_s + code(MovementKind::OutOfBankAccount) + outstanding +
               u" AND m.Mali23 = "_s +
               code(f.expense ? PartyKind::ExpenseHeading : PartyKind::Party);
        if (f.bankAccount) {
            sql += u" AND m.Mali03 = :bank"_s;
            params.append({"bank", *f.bankAccount});
        }
        break;
    case ChequeOperation::CollectInCash:
    case ChequeOperation::Lodge:
        sql += received + outstanding + inCashBox;
        params.append({"box", f.cashBox});
        break;
    case ChequeOperation::CollectThroughBank:
        sql += received + outstanding + u" AND m.Mali23 = "_s + code(PartyKind::BankAccount);
        if (f.bankAccount) {
            sql += u" AND m.Mali17 = :bank"_s;
            params.append({"bank", *f.bankAccount});
        }
        break;
    // Mali23 is not tested: cheques in a cash box and lodged ones are both Outstanding, so both
    // appear beside those passed on.
    case ChequeOperation::Bounce:
        sql += received + u" AND m.Mali07 IN ("_s + code(ChequeState::Outstanding) + u", "_s +
               code(ChequeState::PassedOn) + u")"_s;
        break;
    }

    // With dueFrom 1402/01/01 and dueTo 1300/00/00 only the lower bound is added.
    if (f.dueDates) {
        if (!isOpenLowerDate(f.dueFrom)) {
            sql += u" AND m.Mali09 >= :dueFrom"_s;
            params.append({"dueFrom", f.dueFrom});
        }
        if (!isOpenLowerDate(f.dueTo)) {
            sql += u" AND m.Mali09 <= :dueTo"_s;
            params.append({"dueTo", f.dueTo});
        }
    }

    // The search text is appended as it stands, so it must bring its own leading AND and avoid the
    // parameter names used above.
    sql += f.search.sql;
    params += f.search.params;
    return {sql, params};
}
