/*
 * Stores the accounts of one kind, cash boxes or expense headings, which share the table BAccount
 * and are told apart by Acct04. save() refuses missing values first, then does its work inside
 * saveUnderFreshNumber(), where a new account is checked for duplicates under the register's lock.
 * A cash box also has an opening row, which save() writes and remove() deletes along with the
 * account; headings have none. searchHeadings() only builds the query for the expense picker.
 */
#include "treasury/account_store.h"

#include "core/db/letters.h"
#include "core/db/list_query.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "treasury/opening_balance.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The register's own words for its accounts.
struct Words {
    QString emptyCode;
    QString emptyTitle;
    QString duplicateCode;
    QString duplicateTitle;
};

const Words &wordsOf(AccountType type)
{
    // Static, so the returned reference stays valid after the call.
    static const Words cashBox{u"لطفا کد صندوق را وارد نمائيد"_s,
                               u"لطفا عنوان صندوق را وارد نمائيد"_s, u"کد صندوق تکراري مي باشد"_s,
                               u"عنوان صندوق تکراري مي باشد"_s};
    static const Words heading{u"لطفا کد هزينه را وارد نمائيد"_s,
                               u"لطفا عنوان هزينه را وارد نمائيد"_s, u"کد هزينه تکراري مي باشد"_s,
                               u"عنوان هزينه تکراري مي باشد"_s};
    return type == AccountType::CashBox ? cashBox : heading;
}

Refusal message(const QString &text, const char *field)
{
    // The field is the object name of the form's box that the refusal concerns, such as ed_code.
    return {u"پيام"_s, text, QString::fromLatin1(field)};
}

} // namespace

namespace {

// Cash boxes and expense headings number apart, each kind under its own lock.
NumberSeries accountSeries(AccountType type)
{
    const int kind = kindCode(type);
    // For expense headings, kind 0, this gives the condition "Acct04 = 0" and the lock name
    // "BAccount/0".
    return {u"BAccount"_s, u"Acct01"_s, u"Acct04 = %1"_s.arg(kind), u"BAccount/%1"_s.arg(kind)};
}

} // namespace

AccountStore::AccountStore(AccountType type) : m_type(type), m_db(Tfr_dm::instance().connection())
{
}

PartyKind AccountStore::partyKind() const
{
    return m_type == AccountType::CashBox ? PartyKind::CashBox : PartyKind::ExpenseHeading;
}

int AccountStore::proposeCode() const
{
    // Only a proposal for the form: save() takes whatever code the account carries and checks it
    // for itself.
    return int(proposeNumber(m_db, accountSeries(m_type)));
}

Refusable AccountStore::save(const Account &account, bool inserting) const
{
    const Words &words = wordsOf(m_type);
    if (!account.code)
        return message(words.emptyCode, "ed_code");
    if (account.title.isEmpty())
        return message(words.emptyTitle, "ed_title");

    const int code = *account.code;
    Refusable refusal;
    saveUnderFreshNumber(m_db, {accountSeries(m_type)}, [&](Numbers &numbers) {
        // Reset on entry, so that a refusal from an earlier run of this body could not outlive a
        // later run that succeeds.
        refusal = std::nullopt;
        if (inserting) {
            // Checked under the register's lock, so a second station cannot slip the
            // same code or title in between; titles compare without their blanks.
            numbers.lock();
            // The query selects the constant 1, so a null value can only mean that no row matched.
            if (!sqlValue(m_db, u"SELECT 1 FROM BAccount WHERE Acct04 = :p1 AND Acct01 = :p2"_s,
                          {{"p1", kindCode(m_type)}, {"p2", code}})
                     .isNull()) {
                refusal = message(words.duplicateCode, "ed_code");
                return;
            }
            // Both sides are folded and trimmed, the stored title in SQL and the new one in C++;
            // the two foldings must agree or duplicates go unnoticed. A stored "Rent " and a new "
            // Rent" count as the same title.
            if (!sqlValue(m_db,
                          u"SELECT 1 FROM BAccount WHERE Acct04 = :p1 AND "_s +
                              foldLettersSql(u"TRIM(Acct02)"_s) + u" = :p2"_s,
                          {{"p1", kindCode(m_type)}, {"p2", foldLetters(account.title.trimmed())}})
                     .isNull()) {
                refusal = message(words.duplicateTitle, "ed_title");
                return;
            }
            // The title is stored as typed; folding and trimming serve the comparison only.
            sqlExec(m_db,
                    u"INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04)"
                    " VALUES (:p1, :p2, :p3, :p4)"_s,
                    {{"p1", code},
                     {"p2", account.title},
                     {"p3", account.amount},
                     {"p4", kindCode(m_type)}});
        } else {
            // Deleted by another station since the form read it: no orphan opening row.
            sqlEditRow(m_db,
                       u"UPDATE BAccount SET Acct02 = :p1, Acct03 = :p2"
                       " WHERE Acct04 = :p3 AND Acct01 = :p4"_s,
                       {{"p1", account.title},
                        {"p2", account.amount},
                        {"p3", kindCode(m_type)},
                        {"p4", code}});
        }
        // A refused insert has already returned, so an opening row is written only for an account
        // that was inserted or updated.
        if (m_type == AccountType::CashBox)
            writeOpeningRow(m_db, PartyKind::CashBox, code, account.amount);
    });
    return refusal;
}

bool AccountStore::remove(int code) const
{
    const int deleted =
        rowsTouched(sqlExec(m_db, u"DELETE FROM BAccount WHERE Acct04 = :p1 AND Acct01 = :p2"_s,
                            {{"p1", kindCode(m_type)}, {"p2", code}}));
    // The opening row goes only if an account was really deleted; for a code that matches nothing
    // the result is false and nothing else is touched.
    if (deleted > 0 && m_type == AccountType::CashBox)
        deleteOpeningRow(m_db, PartyKind::CashBox, code);
    return deleted > 0;
}

TreasuryList AccountStore::searchHeadings(bool byCode, const QString &text)
{
    // Static and fixed to kind 0, so it lists expense headings whatever type a store was built
    // with.
    ListQuery q{u"SELECT * FROM BAccount WHERE Acct04 = 0"_s, {}};
    // The code is cast to text so that part of it can match: 12 finds 12, 120 and 312.
    if (byCode)
        q.addContainsDigits(u"CAST(Acct01 AS VARCHAR(20))"_s, text);
    else
        q.addContains(u"Acct02"_s, text);
    return {q.sql + u" ORDER BY Acct01, Acct02"_s, q.params};
}
