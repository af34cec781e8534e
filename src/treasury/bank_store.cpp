/*
 * Adds, renames, deletes, names and lists the banks of BBank. A save passes two gates: an empty
 * name is refused before the database is touched, and a new bank's name is compared with the
 * stored ones inside the transaction. Refusals come back as values, while database failures leave
 * as exceptions.
 */
#include "treasury/bank_store.h"

#include "core/db/letters.h"

#include "core/db/list_query.h"
#include "core/db/numbering.h"

#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/dm.h"

using namespace Qt::StringLiterals;

BankStore::BankStore() : m_db(Tfr_dm::instance().connection()) {}

Refusable BankStore::save(const QString &name, bool inserting, int id) const
{
    if (name.isEmpty())
        return Refusal{u"پيام"_s, u"لطفا نام بانک را وارد نمائيد"_s, u"ed_title"_s};
    // The series serves for its lock here; no number is drawn from it, since the INSERT leaves
    // Bank01 to the database.
    const NumberSeries banks = NumberSeries::codes(u"BBank"_s, u"Bank01"_s);
    Refusable refusal;
    saveUnderFreshNumber(m_db, {banks}, [&](Numbers &numbers) {
        refusal = std::nullopt;
        if (!inserting) {
            sqlEditRow(m_db, u"UPDATE BBank SET Bank02 = :p1 WHERE Bank01 = :p2"_s,
                       {{"p1", name}, {"p2", id}});
            return;
        }
        // Checked under the register's lock, so that a second station cannot save the
        // same name in between.
        numbers.lock();
        // Both sides go through the same folding, so spellings that fold alike count as one name;
        // the row still keeps the name as typed.
        if (!sqlValue(m_db,
                      u"SELECT 1 FROM BBank WHERE "_s + foldLettersSql(u"Bank02"_s) + u" = :p1"_s,
                      {{"p1", foldLetters(name)}})
                 .isNull()) {
            refusal = Refusal{u"پيام"_s, u"نام بانک تکراري مي باشد"_s, u"ed_title"_s};
            return;
        }
        sqlExec(m_db, u"INSERT INTO BBank (Bank02) VALUES (:p1)"_s, {{"p1", name}});
    });
    return refusal;
}

bool BankStore::remove(int id) const
{
    return rowsTouched(sqlExec(m_db, u"DELETE FROM BBank WHERE Bank01 = :p1"_s, {{"p1", id}})) > 0;
}

QString BankStore::name(int id) const
{
    return sqlValue(m_db, u"SELECT Bank02 FROM BBank WHERE Bank01 = :p1"_s, {{"p1", id}})
        .toString();
}

TreasuryList BankStore::search(const QString &text)
{
    ListQuery q{u"SELECT * FROM BBank WHERE Bank01 IS NOT NULL"_s, {}};
    q.addContains(u"Bank02"_s, text);
    // The order goes on last, because a condition added after ORDER BY would not be valid SQL.
    return {q.sql + u" ORDER BY Bank01"_s, q.params};
}
