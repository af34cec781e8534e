#include "treasury/account_store.h"

#include "core/db/letters.h"
#include "core/db/list_query.h"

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
    return {u"پيام"_s, text, QString::fromLatin1(field)};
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
    return sqlValue(m_db,
                    u"SELECT COALESCE(MAX(Acct01), 0) + 1 FROM BAccount WHERE Acct04 = :p1"_s,
                    {{"p1", kindCode(m_type)}})
        .toInt();
}

Refusable AccountStore::save(const Account &account, bool inserting) const
{
    const Words &words = wordsOf(m_type);
    if (!account.code)
        return message(words.emptyCode, "ed_code");
    if (account.title.isEmpty())
        return message(words.emptyTitle, "ed_title");

    const int code = *account.code;
    Transaction transaction(m_db);
    if (inserting) {
        // Checked inside the transaction, so a second station cannot slip the same
        // code or title in between.
        if (!sqlValue(m_db, u"SELECT 1 FROM BAccount WHERE Acct04 = :p1 AND Acct01 = :p2"_s,
                      {{"p1", kindCode(m_type)}, {"p2", code}})
                 .isNull())
            return message(words.duplicateCode, "ed_code");
        if (!sqlValue(m_db,
                      u"SELECT 1 FROM BAccount WHERE Acct04 = :p1 AND "_s +
                          foldLettersSql(u"Acct02"_s) + u" = :p2"_s,
                      {{"p1", kindCode(m_type)}, {"p2", foldLetters(account.title)}})
                 .isNull())
            return message(words.duplicateTitle, "ed_title");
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
    if (m_type == AccountType::CashBox)
        writeOpeningRow(m_db, PartyKind::CashBox, code, account.amount);
    transaction.commit();
    return std::nullopt;
}

bool AccountStore::remove(int code) const
{
    const int deleted =
        rowsTouched(sqlExec(m_db, u"DELETE FROM BAccount WHERE Acct04 = :p1 AND Acct01 = :p2"_s,
                            {{"p1", kindCode(m_type)}, {"p2", code}}));
    if (deleted > 0 && m_type == AccountType::CashBox)
        deleteOpeningRow(m_db, PartyKind::CashBox, code);
    return deleted > 0;
}

TreasuryList AccountStore::searchHeadings(bool byCode, const QString &text)
{
    ListQuery q{u"SELECT * FROM BAccount WHERE Acct04 = 0"_s, {}};
    if (byCode)
        q.addContainsDigits(u"CAST(Acct01 AS VARCHAR(20))"_s, text);
    else
        q.addContains(u"Acct02"_s, text);
    return {q.sql + u" ORDER BY Acct01, Acct02"_s, q.params};
}
