/*
 * Keeps the cheque books of the one bank account given to the constructor, and tells whether a
 * cheque of a book has already been paid out. A book is stored with its first and last number, the
 * last being worked out at each save; hasIssuedCheque reads that range back and holds it against
 * the ledger's payments from the account.
 */
#include "treasury/cheque_book_store.h"

#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/kinds.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

ChequeBookStore::ChequeBookStore(int bankAccount)
    : m_account(bankAccount), m_db(Tfr_dm::instance().connection())
{
}

Refusable ChequeBookStore::save(const ChequeBook &book, std::optional<int> id) const
{
    if (!book.first)
        return Refusal{u"پيام"_s, u"لطفا شماره شروع را وارد نمائيد"_s, u"ed_num1"_s};
    if (!book.leaves)
        return Refusal{u"پيام"_s, u"لطفا تعداد برگه را انتخاب نمائيد"_s, u"cmb_count"_s};

    // The last number is derived and not typed: a first number of 1001 with 25 leaves gives 1001 +
    // 25 - 1 = 1025.
    const SqlParams columns{{"c03", *book.first},  {"c04", lastNumber(*book.first, *book.leaves)},
                            {"c05", *book.leaves}, {"c06", book.description},
                            {"c07", book.serial},  {"c08", book.date}};
    Transaction transaction(m_db);
    // An edit leaves ChequeS02 alone, so a book stays with the account it was added to; the
    // account is written by the INSERT only.
    if (id)
        sqlEditRow(m_db,
                   u"UPDATE BChequeSerial SET ChequeS03 = :c03, ChequeS04 = :c04,"
                   " ChequeS05 = :c05, ChequeS06 = :c06, ChequeS07 = :c07, ChequeS08 = :c08"
                   " WHERE ChequeS01 = :id"_s,
                   columns + SqlParams{{"id", *id}});
    else
        sqlExec(m_db,
                u"INSERT INTO BChequeSerial (ChequeS02, ChequeS03, ChequeS04, ChequeS05,"
                " ChequeS06, ChequeS07, ChequeS08) VALUES (:c02, :c03, :c04, :c05, :c06,"
                " :c07, :c08)"_s,
                columns + SqlParams{{"c02", m_account}});
    transaction.commit();
    return std::nullopt;
}

bool ChequeBookStore::hasIssuedCheque(int id) const
{
    QSqlQuery book =
        sqlExec(m_db, u"SELECT ChequeS03, ChequeS04 FROM BChequeSerial WHERE ChequeS01 = :p1"_s,
                {{"p1", id}});
    // No such book means no range to compare, so the answer is no.
    if (!book.next())
        return false;
    const qint64 first = book.value(0).toLongLong();
    const qint64 last = book.value(1).toLongLong();
    // The numbers are texts in the ledger and may hold anything a user typed, so
    // they are read and compared here rather than cast in SQL. Rows written before
    // the electronic flag existed count as cheques.
    QSqlQuery paid =
        sqlExec(m_db,
                u"SELECT Mali08 FROM BMali WHERE COALESCE(Mali22, 0) <> 1"
                " AND Mali24 = :p1 AND Mali03 = :p2"_s,
                {{"p1", kindCode(PartyKind::BankAccount)}, {"p2", double(m_account)}});
    while (paid.next()) {
        bool isNumber = false;
        // A number typed in Persian digits with blanks around it is read as a plain number, so
        // 1010 falls inside 1001 to 1025. Empty or mixed text fails the conversion and is passed
        // over.
        const qint64 number =
            toLatinDigits(paid.value(0).toString().trimmed()).toLongLong(&isNumber);
        if (isNumber && number >= first && number <= last)
            return true;
    }
    return false;
}

bool ChequeBookStore::remove(int id) const
{
    // Does not ask hasIssuedCheque; a caller that wants to keep a used book has to ask first.
    return rowsTouched(sqlExec(m_db, u"DELETE FROM BChequeSerial WHERE ChequeS01 = :p1"_s,
                               {{"p1", id}})) > 0;
}
