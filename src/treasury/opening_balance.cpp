/*
 * Keeps the BMali row that gives a cash box or bank account its opening balance, and carries
 * closing balances into a new fiscal year. Saving an amount goes through writeOpeningRow, which
 * inserts the row or updates it in place; deleteOpeningRow removes it. The carry-over runs in two
 * phases: the balances are read while the old ledger is still there, and the returned step later
 * writes each one to the account's own record and, through writeOpeningRow, to the ledger.
 */
#include "treasury/opening_balance.h"

#include "core/clock.h"
#include "core/date_range.h"
#include "core/db/query.h"
#include "core/FarsiDate.h"
#include "treasury/ledger_procedures.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

DocumentKind documentKind(PartyKind kind)
{
    return kind == PartyKind::CashBox ? DocumentKind::CashBoxOpening
                                      : DocumentKind::BankAccountOpening;
}

QString description(PartyKind kind)
{
    return kind == PartyKind::CashBox ? u"موجودي اوليه صندوق"_s : u"موجودي اوليه بانک"_s;
}

using Balances = QList<std::pair<int, double>>;

// Every account of the statement's codes with its balance over the whole ledger.
Balances closingBalances(const QSqlDatabase &db, const QString &codes, PartyKind kind)
{
    Balances balances;
    QSqlQuery q = sqlExec(db, codes);
    while (q.next()) {
        const int code = q.value(0).toInt();
        balances.append(
            {code, SP_Remain_Amount(db, code, QString(OpenUpperDate), kindCode(kind))});
    }
    return balances;
}

QString entryStamp()
{
    return JalaliToday() + u"-"_s + currentDateTime().time().toString(u"HH:mm:ss"_s);
}

} // namespace

// The row is looked up by the negated account code and the debit kind: cash box 7 and bank account
// 7 both have number -7 and differ in Mali23. Amounts are compared exactly, so even the smallest
// difference counts as a change.
void writeOpeningRow(const QSqlDatabase &db, PartyKind kind, int code, double amount)
{
    QSqlQuery existing = sqlExec(db,
                                 u"SELECT Mali00, Mali05 FROM BMali"
                                 " WHERE Mali01 = :p1 AND Mali23 = :p2"_s,
                                 {{"p1", -double(code)}, {"p2", kindCode(kind)}});
    if (existing.next()) {
        // Re-saving an account without touching its amount must not move its
        // opening balance to today.
        if (existing.value(1).toDouble() == amount)
            return;
        // Account codes, kinds and description follow from the account alone, so they stay as
        // inserted. The row is addressed by the Mali00 just read.
        sqlExec(db,
                u"UPDATE BMali SET Mali04 = :p1, Mali05 = :p2, Mali20 = :p3"
                " WHERE Mali00 = :p4"_s,
                {{"p1", JalaliToday()},
                 {"p2", amount},
                 {"p3", entryStamp()},
                 {"p4", existing.value(0)}});
        return;
    }
    // Cash box 7 with 500 gives Mali01 = -7, Mali02 = 7 and Mali05 = 500. The code of
    // PartyKind::OpeningBalance serves twice, as the credited account (Mali03) and as its kind
    // (Mali24).
    sqlExec(db,
            u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
            " Mali10, Mali20, Mali21, Mali23, Mali24) VALUES (:p01, :p02, :p03, :p04, :p05,"
            " :p06, :p07, :p10, :p20, :p21, :p23, :p24)"_s,
            {{"p01", -double(code)},
             {"p02", double(code)},
             {"p03", double(kindCode(PartyKind::OpeningBalance))},
             {"p04", JalaliToday()},
             {"p05", amount},
             {"p06", kindCode(MovementKind::AccountOpening)},
             {"p07", kindCode(ChequeState::Collected)},
             {"p10", description(kind)},
             {"p20", entryStamp()},
             {"p21", kindCode(documentKind(kind))},
             {"p23", kindCode(kind)},
             {"p24", kindCode(PartyKind::OpeningBalance)}});
}

// Other documents may debit the same account, so the credit side must also match the
// opening-balance account and kind; that keeps them out of the delete.
void deleteOpeningRow(const QSqlDatabase &db, PartyKind kind, int code)
{
    sqlExec(db,
            u"DELETE FROM BMali WHERE Mali02 = :p1 AND Mali23 = :p2 AND Mali03 = :p3"
            " AND Mali24 = :p4"_s,
            {{"p1", double(code)},
             {"p2", kindCode(kind)},
             {"p3", double(kindCode(PartyKind::OpeningBalance))},
             {"p4", kindCode(PartyKind::OpeningBalance)}});
}

std::function<void(const QSqlDatabase &)> carryCashBoxBalances(const QSqlDatabase &db)
{
    // Read now and copied into the returned step, because the ledger these sums come from is
    // emptied before that step runs.
    const Balances balances =
        closingBalances(db, u"SELECT Acct01 FROM BAccount WHERE Acct04 = 1"_s, PartyKind::CashBox);
    return [balances](const QSqlDatabase &year) {
        for (const auto &[code, amount] : balances) {
            sqlExec(year, u"UPDATE BAccount SET Acct03 = :p1 WHERE Acct04 = 1 AND Acct01 = :p2"_s,
                    {{"p1", amount}, {"p2", code}});
            writeOpeningRow(year, PartyKind::CashBox, code, amount);
        }
    };
}

std::function<void(const QSqlDatabase &)> carryBankAccountBalances(const QSqlDatabase &db)
{
    // No type filter is needed here, unlike in BAccount. An account whose balance is zero is
    // carried too and gets a row of amount 0.
    const Balances balances =
        closingBalances(db, u"SELECT BAcc01 FROM BBankAccount"_s, PartyKind::BankAccount);
    return [balances](const QSqlDatabase &year) {
        for (const auto &[code, amount] : balances) {
            sqlExec(year, u"UPDATE BBankAccount SET BAcc06 = :p1 WHERE BAcc01 = :p2"_s,
                    {{"p1", amount}, {"p2", code}});
            writeOpeningRow(year, PartyKind::BankAccount, code, amount);
        }
    };
}
