#include "reports/ledger_store.h"

#include "core/amounts.h"
#include "core/date_range.h"
#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "reports/report_scratch.h"
#include "treasury/ledger_procedures.h"
#include "treasury/ledger_text.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString creditor = u"بستانكار"_s;
const QString debtor = u"بدهكار"_s;

// An amount cut toward zero to a whole number on both backends: PostgreSQL rounds a
// float it casts to an integer (12.7 would give 13).
QString whole(const QSqlDatabase &db, const QString &amount)
{
    return backendOf(db) == Backend::Postgres ? u"TRUNC("_s + amount + u")"_s
                                              : u"CAST("_s + amount + u" AS INTEGER)"_s;
}

QString amountOf(const QSqlDatabase &db, const LedgerSearch &search)
{
    return search.wholeNumbers ? whole(db, u"m.Mali05"_s) : u"m.Mali05"_s;
}

// Where one side of the ledger names the account, over the period; `p` names the
// side's values. Rows read in document order come through the side's (kind, code,
// number, row id) index: SQLite would rather find them by date and sort them all, which
// for a busy account costs more than reading the index up to the block's end, so there
// the date is kept off its index.
QString sideCondition(const QSqlDatabase &db, const LedgerSearch &search, bool credit,
                      const QString &p, SqlParams &params, bool ordered)
{
    const QString date =
        ordered && backendOf(db) == Backend::Sqlite ? u"+m.Mali04"_s : u"m.Mali04"_s;
    params.append({p + u"code"_s, search.code});
    params.append({p + u"from"_s, lowerDateBound(search.from)});
    params.append({p + u"to"_s, upperDateBound(search.to)});
    const QString account =
        credit ? u"m.Mali03 = :"_s + p + u"code AND m.Mali24 = "_s + QString::number(search.kind)
               : ledgerDebitCondition(u":"_s + p + u"code"_s, search.kind);
    return account + u" AND "_s + date + u" >= :"_s + p + u"from AND "_s + date + u" <= :"_s + p +
           u"to"_s;
}

// Where the rows after a key (number, row id, side) begin, in the order of the ledger:
// number, then row id, then the debit side before the credit side. One comparison of
// (number, row id) pairs, which each backend reads from the side's (kind, code, number,
// row id) index in order from the key on, so a block deep into a busy year costs that
// block alone.
QString afterKey(bool credit, const QString &p, double number, qint64 id, int side,
                 SqlParams &params)
{
    params.append({p + u"n"_s, number});
    // A credit row of the key's own row follows its debit row.
    params.append({p + u"id"_s, credit && side == 0 ? id - 1 : id});
    return u" AND (m.Mali01, m.Mali00) > (:"_s + p + u"n, :"_s + p + u"id)"_s;
}

QString limitOf(int rows)
{
    return rows > 0 ? u" LIMIT "_s + QString::number(rows) : QString();
}

} // namespace

QString ledgerSide(double creditMinusDebit)
{
    // The side of the balance as it is shown: a float residue that shows as 0 has none.
    const qint64 shown = wholeRials(creditMinusDebit);
    if (shown > 0)
        return creditor;
    if (shown < 0)
        return debtor;
    return u"-"_s;
}

LedgerRows::LedgerRows(QSqlDatabase db, LedgerSearch search)
    : m_db(std::move(db)), m_search(std::move(search))
{
}

QString LedgerRows::sideRows(bool credit, const QSqlRecord &after, SqlParams &params) const
{
    const QString p = credit ? u"c"_s : u"d"_s;
    const QString amount = amountOf(m_db, m_search);
    // The row's other side is the account of the side not asked for. The row's text is
    // worked out once the block's rows are chosen, from the columns it is made of.
    const QString columns =
        u"m.Mali01 AS n, m.Mali00 AS id, "_s + (credit ? u"1"_s : u"0"_s) + u" AS side, "_s +
        (credit ? u"m.Mali23 AS okind, m.Mali02 AS ocode"_s
                : u"m.Mali24 AS okind, m.Mali03 AS ocode"_s) +
        u", "_s + (credit ? u"0"_s : amount) + u" AS debit, "_s + (credit ? amount : u"0"_s) +
        u" AS credit, m.Mali04, m.Mali08, m.Mali09, m.Mali10, m.Mali11, m.Mali12, m.Mali13,"
        " m.Mali21, m.Mali22"_s;
    QString where = u" WHERE "_s + sideCondition(m_db, m_search, credit, p, params, true);
    if (!after.isEmpty())
        where += afterKey(credit, p, after.value(u"TRep01"_s).toDouble(),
                          after.value(idColumn).toLongLong(), after.value(sideColumn).toInt(),
                          params);
    return u"SELECT "_s + columns + u" FROM BMali m"_s + where;
}

QSqlQuery LedgerRows::after(const QSqlRecord &last, int rows) const
{
    const ListQuery query = statement(last, rows);
    if (backendOf(m_db) != Backend::Postgres)
        return sqlExec(m_db, query.sql, query.params);
    // PostgreSQL counts too few of a busy account's rows past a (number, row id) key;
    // costing each row fetched through an index at four pages read, as a server's
    // settings do by default, it would then gather every row of a side past the key and
    // sort them (a bitmap, or the whole table read) rather than read the block's rows
    // from the side's index in order and stop there, so each block deep into the year
    // would cost the rest of the year. A year's ledger is in the server's memory, where
    // a row fetched through an index costs about what a row read in turn does: this
    // read alone is planned so, and the connection gets its own setting back whatever
    // happens. The rows are all on the client once the statement has run.
    const auto pageCost = [this](const QString &value) {
        sqlValue(m_db, u"SELECT set_config('random_page_cost', "_s + value + u", false)"_s);
    };
    const QString before = u"(SELECT reset_val FROM pg_settings WHERE name = 'random_page_cost')"_s;
    pageCost(u"'1.1'"_s);
    QSqlQuery rowsRead;
    try {
        rowsRead = sqlExec(m_db, query.sql, query.params);
    } catch (const DbError &) {
        try {
            pageCost(before);
        } catch (const DbError &) {
            // The read's own failure is the one to tell.
        }
        throw;
    }
    pageCost(before);
    return rowsRead;
}

ListQuery LedgerRows::statement(const QSqlRecord &last, int rows) const
{
    SqlParams params;
    QString other = u"NULL"_s;
    QString otherJoins;
    if (m_search.otherSide) {
        // The row's own other side, carried from the row itself. A document number above
        // 0 has one row; a number below 0 is shared by the opening rows of every account
        // of that code (cash box 5, bank account 5, party 5), each with the
        // opening-balance account on its other side, so no other row of the number may
        // name it. Read from the row, it costs the block, not a search of the ledger.
        otherJoins = ledgerAccountNameJoins(u"w.okind"_s, u"w.ocode"_s, u"o"_s);
        other = ledgerAccountNameSql(u"w.okind"_s, u"o"_s);
    }
    // Each side comes in document order from its index. SQLite merges the two as they
    // come, so a block reads the rows it shows; PostgreSQL would sort the union of
    // both sides' rest (a side's constant column hides their order from it), so there
    // each side is cut to the block first and the block's rows are ordered.
    const QString debits = sideRows(false, last, params);
    const QString credits = sideRows(true, last, params);
    QString merged;
    if (backendOf(m_db) == Backend::Sqlite) {
        merged = debits + u" UNION ALL "_s + credits + u" ORDER BY 1, 2, 3"_s + limitOf(rows);
    } else {
        const auto cut = [rows](const QString &side, const QString &name) {
            return u"SELECT * FROM ("_s + side + u" ORDER BY m.Mali01, m.Mali00"_s +
                   limitOf(rows) + u") "_s + name;
        };
        merged = u"SELECT * FROM ("_s + cut(debits, u"d"_s) + u" UNION ALL "_s +
                 cut(credits, u"c"_s) + u") u ORDER BY 1, 2, 3"_s + limitOf(rows);
    }
    params.append({u"base"_s, last.isEmpty() ? 0.0 : last.value(balanceColumn).toDouble()});
    // A balance has a side as it is shown, in whole rials: from half a rial on.
    const QString sql =
        u"SELECT w.n AS TRep01, w.Mali04 AS TRep02, w.debit AS TRep03, w.credit AS TRep04,"
        " ABS(w.bal) AS TRep05, CASE WHEN w.bal >= 0.5 THEN '"_s +
        creditor + u"' WHEN w.bal <= -0.5 THEN '"_s + debtor +
        u"' ELSE '-' END AS TRep06, CASE WHEN w.side = 0 THEN "_s +
        ledgerDescriptionSql(u"w"_s, u"b"_s, false) + u" ELSE "_s +
        ledgerDescriptionSql(u"w"_s, u"b"_s, true) +
        u" END || COALESCE(w.Mali10, '') AS TRep07, "_s + other + u" AS TRep08, w.id AS "_s +
        idColumn + u", w.side AS "_s + sideColumn + u", w.bal AS "_s + balanceColumn +
        u" FROM (SELECT r.*, :base + SUM(r.credit - r.debit) OVER (ORDER BY r.n, r.id, r.side"
        " ROWS UNBOUNDED PRECEDING) AS bal FROM ("_s +
        merged + u") r) w"_s +
        ledgerBankJoin(u"w"_s, u"b"_s) + otherJoins + u" ORDER BY w.n, w.id, w.side"_s;
    return {sql, params};
}

double LedgerRows::closing() const
{
    SqlParams params;
    const QString amount = amountOf(m_db, m_search);
    const QString sql = u"SELECT COALESCE((SELECT SUM("_s + amount + u") FROM BMali m WHERE "_s +
                        sideCondition(m_db, m_search, true, u"c"_s, params, false) +
                        u"), 0) - COALESCE((SELECT SUM("_s + amount + u") FROM BMali m WHERE "_s +
                        sideCondition(m_db, m_search, false, u"d"_s, params, false) + u"), 0)"_s;
    return sqlValue(m_db, sql, params).toDouble();
}

int LedgerRows::rowCount() const
{
    SqlParams params;
    const QString sql = u"SELECT (SELECT COUNT(*) FROM BMali m WHERE "_s +
                        sideCondition(m_db, m_search, false, u"d"_s, params, false) +
                        u") + (SELECT COUNT(*) FROM BMali m WHERE "_s +
                        sideCondition(m_db, m_search, true, u"c"_s, params, false) + u")"_s;
    return sqlValue(m_db, sql, params).toInt();
}

namespace {

// An amount in whole hundredths of a rial, rounded half away from zero by the same float
// operations on both backends. Sums of these are exact whatever order the rows are added
// in, where PostgreSQL's float sums change with it (a square party's 0 came out as
// 4.8e-07 on one run and as another residue on the next), so both backends give a party
// the same balance every time.
QString hundredths(const QSqlDatabase &db, const QString &amount)
{
    const QString scaled = u"ABS("_s + amount + u") * 100 + 0.5"_s;
    const QString cut =
        backendOf(db) == Backend::Postgres ? u"TRUNC("_s + scaled + u")"_s : scaled;
    return u"CASE WHEN "_s + amount + u" < 0 THEN -1 ELSE 1 END * CAST("_s + cut +
           u" AS BIGINT)"_s;
}

// Hundredths of a rial to whole rials, half away from zero, in integer arithmetic.
QString wholeRials(const QString &hundredths)
{
    return u"CASE WHEN "_s + hundredths + u" < 0 THEN -((50 - "_s + hundredths +
           u") / 100) ELSE ("_s + hundredths + u" + 50) / 100 END"_s;
}

// Every party with its balance over the period (column b) in whole rials, one row per
// party in code order; each side summed once per party, as the balance of one party is.
QString partyBalanceRows(const QSqlDatabase &db, SqlParams &params, const QString &from,
                         const QString &to)
{
    const QString party = QString::number(kindCode(PartyKind::Party));
    params = {{"f1", lowerDateBound(from)},
              {"t1", upperDateBound(to)},
              {"f2", lowerDateBound(from)},
              {"t2", upperDateBound(to)}};
    const QString sum = u"CAST(SUM("_s + hundredths(db, u"Mali05"_s) + u") AS BIGINT)"_s;
    // Each side summed from its (code, kind, date, amount) index read whole: the
    // kind kept off the (kind, code, number) index, whose rows the sums would fetch.
    return u"SELECT c.Cust01 AS code, "_s +
           wholeRials(u"(COALESCE(d.s, 0) - COALESCE(k.s, 0))"_s) +
           u" AS b FROM BCustomer c"
           " LEFT JOIN (SELECT Mali02 AS code, "_s +
           sum + u" AS s FROM BMali WHERE +Mali23 = "_s + party +
           u" AND Mali04 >= :f1 AND Mali04 <= :t1 GROUP BY Mali02) d ON d.code = c.Cust01"
           " LEFT JOIN (SELECT Mali03 AS code, "_s +
           sum + u" AS s FROM BMali WHERE +Mali24 = "_s + party +
           u" AND Mali04 >= :f2 AND Mali04 <= :t2 GROUP BY Mali03) k ON k.code = c.Cust01"_s;
}

} // namespace

QList<PartyBalance> partyBalances(const QSqlDatabase &db, const QString &from, const QString &to)
{
    SqlParams params;
    const QString rows = partyBalanceRows(db, params, from, to);
    QSqlQuery q = sqlExec(db, rows + u" ORDER BY c.Cust01"_s, params);
    QList<PartyBalance> balances;
    while (q.next())
        balances.append({q.value(0).toDouble(), q.value(1).toDouble()});
    return balances;
}

double fillCustomerStatus(const QSqlDatabase &db, CustomerStatus status, const QString &from,
                          const QString &to)
{
    SqlParams params;
    const QString rows = partyBalanceRows(db, params, from, to);
    const QString wanted = status == CustomerStatus::Debtors     ? u"g.b > 0"_s
                           : status == CustomerStatus::Creditors ? u"g.b < 0"_s
                                                                 : u"g.b = 0"_s;
    Transaction t(db);
    reportScratch::empty(db, reportScratch::report);
    sqlExec(db,
            u"INSERT INTO BTempReport (TRep09, TRep05) SELECT g.code, ABS(g.b) FROM ("_s + rows +
                u") g WHERE "_s + wanted + u" ORDER BY g.code"_s,
            params);
    const double total =
        sqlValue(db, u"SELECT COALESCE(SUM(TRep05), 0) FROM BTempReport"_s).toDouble();
    t.commit();
    return total;
}
