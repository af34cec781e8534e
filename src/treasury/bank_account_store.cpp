/*
 * Validates bank accounts and writes them to BBankAccount together with their opening balance in
 * the ledger. Saving checks the required fields first, then does its database work inside
 * saveUnderFreshNumber. The account's amount is held both in its own row and in the opening row,
 * so save and remove always handle the two together.
 */
#include "treasury/bank_account_store.h"

#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/dm.h"
#include "treasury/bank_store.h"
#include "treasury/opening_balance.h"

using namespace Qt::StringLiterals;

namespace {

// The field is the name of the form's box that the refusal concerns.
Refusal message(const QString &text, const char *field)
{
    return {u"پيام"_s, text, QString::fromLatin1(field)};
}

// Stores an absent branch code as NULL, so it stays distinct from a code of 0.
QVariant orNull(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

BankAccountStore::BankAccountStore() : m_db(Tfr_dm::instance().connection()) {}

int BankAccountStore::proposeCode() const
{
    return int(proposeNumber(m_db, NumberSeries::codes(u"BBankAccount"_s, u"BAcc01"_s)));
}

QString BankAccountStore::displayName(int bank, const QString &number) const
{
    return BankStore().name(bank) + u" شماره حساب "_s + number.trimmed();
}

Refusable BankAccountStore::save(const BankAccount &account, bool inserting) const
{
    if (!account.code)
        return message(u"لطفا کد حساب بانکي را وارد نمائيد"_s, "ed_code");
    if (!account.bank)
        return message(u"لطفا نام بانک را انتخاب نمائيد"_s, "cmb_bank");
    if (account.number.trimmed().isEmpty())
        return message(u"لطفا شماره حساب را وارد نمائيد"_s, "ed_account");

    const int code = *account.code;
    // Both statements share these values by name. BAcc12 is rebuilt from the bank's name and the
    // account number at each save; BAcc13 is written by neither statement.
    const SqlParams columns{{"b02", *account.bank},
                            {"b03", account.branch},
                            {"b04", orNull(account.branchCode)},
                            {"b05", account.number},
                            {"b06", account.amount},
                            {"b07", account.holder},
                            {"b08", account.tel},
                            {"b09", account.fax},
                            {"b10", account.address},
                            {"b11", account.description},
                            {"b12", displayName(*account.bank, account.number)},
                            {"b14", account.card},
                            {"b01", code}};
    const NumberSeries accounts = NumberSeries::codes(u"BBankAccount"_s, u"BAcc01"_s);
    Refusable refusal;
    saveUnderFreshNumber(m_db, {accounts}, [&](Numbers &numbers) {
        // Clears what an earlier run of this body may have left, so a successful run cannot return
        // an old refusal.
        refusal = std::nullopt;
        if (inserting) {
            // Under the register's lock: a code another station saved meanwhile is
            // told in the form's words, not met as the table's key.
            numbers.lock();
            if (!sqlValue(m_db, u"SELECT 1 FROM BBankAccount WHERE BAcc01 = :p1"_s, {{"p1", code}})
                     .isNull()) {
                refusal = message(u"کد حساب بانکي تکراري مي باشد"_s, "ed_code");
                // Leaves before the insert and before writeOpeningRow, so a duplicate code changes
                // nothing.
                return;
            }
            sqlExec(m_db,
                    u"INSERT INTO BBankAccount (BAcc01, BAcc02, BAcc03, BAcc04, BAcc05, BAcc06,"
                    " BAcc07, BAcc08, BAcc09, BAcc10, BAcc11, BAcc12, BAcc14) VALUES (:b01, :b02,"
                    " :b03, :b04, :b05, :b06, :b07, :b08, :b09, :b10, :b11, :b12, :b14)"_s,
                    columns);
        } else {
            // Deleted by another station since the form read it: no orphan opening row.
            sqlEditRow(
                m_db,
                u"UPDATE BBankAccount SET BAcc02 = :b02, BAcc03 = :b03, BAcc04 = :b04,"
                " BAcc05 = :b05, BAcc06 = :b06, BAcc07 = :b07, BAcc08 = :b08, BAcc09 = :b09,"
                " BAcc10 = :b10, BAcc11 = :b11, BAcc12 = :b12, BAcc14 = :b14"
                " WHERE BAcc01 = :b01"_s,
                columns);
        }
        writeOpeningRow(m_db, PartyKind::BankAccount, code, account.amount);
    });
    return refusal;
}

// Removes the opening row as well, but the result tells only whether the account row existed.
bool BankAccountStore::remove(int code) const
{
    deleteOpeningRow(m_db, PartyKind::BankAccount, code);
    return rowsTouched(sqlExec(m_db, u"DELETE FROM BBankAccount WHERE BAcc01 = :p1"_s,
                               {{"p1", code}})) > 0;
}

TreasuryList BankAccountStore::search(const ListQuery &conditions)
{
    // The leading condition holds for every account, as BAcc01 is the key. It gives the appended
    // conditions something to follow, so their text must be empty or begin with a connective such
    // as AND.
    return qry_bank_acc(u"a.BAcc01 IS NOT NULL"_s + conditions.sql, conditions.params);
}
