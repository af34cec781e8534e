#include "reports/ledger_store.h"

#include "core/amounts.h"
#include "core/date_range.h"
#include "core/db/backend.h"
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
// number, then row id, then the debit side before the credit side. Written so that the
// side's (kind, code, number) index reads the rows from the key on.
QString afterKey(bool credit, const QString &p, double number, qint64 id, int side,
                 SqlParams &params)
{
    params.append({p + u"n1"_s, number});
    params.append({p + u"n2"_s, number});
    // A credit row of the key's own row follows its debit row.
    params.append({p + u"id"_s, credit && side == 0 ? id - 1 : id});
    return u" AND m.Mali01 >= :"_s + p + u"n1 AND (m.Mali01 > :"_s + p + u"n2 OR m.Mali00 > :"_s +
           p + u"id)"_s;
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

LedgerFill::LedgerFill(QSqlDatabase db, LedgerSearch search)
    : m_db(std::move(db)), m_search(std::move(search))
{
}

void LedgerFill::start(int rows)
{
    Transaction t(m_db);
    reportScratch::empty(m_db, reportScratch::report);
    m_started = false;
    m_pendingRows = 0;
    m_balance = 0;
    m_rowsFilled = 0;
    fill(rows);
    t.commit();
}

bool LedgerFill::next(int rows)
{
    if (m_atEnd)
        return false;
    Transaction t(m_db);
    const int added = fill(rows);
    t.commit();
    return added > 0;
}

void LedgerFill::finish()
{
    if (!m_atEnd)
        next(0);
}

QString LedgerFill::sideRows(bool credit, bool keysOnly, bool after, int rows,
                             SqlParams &params) const
{
    const QString p = credit ? u"c"_s : u"d"_s;
    const QString amount = amountOf(m_db, m_search);
    QString columns =
        u"m.Mali01 AS n, m.Mali00 AS id, "_s + (credit ? u"1"_s : u"0"_s) + u" AS side"_s;
    QString from = u" FROM BMali m"_s;
    if (!keysOnly) {
        // The row's other side, the account of the side not asked for.
        columns += credit ? u", m.Mali23 AS okind, m.Mali02 AS ocode"_s
                          : u", m.Mali24 AS okind, m.Mali03 AS ocode"_s;
        columns += u", m.Mali04 AS dt, "_s + (credit ? u"0"_s : amount) + u" AS debit, "_s +
                   (credit ? amount : u"0"_s) + u" AS credit, "_s +
                   ledgerDescriptionSql(u"m"_s, u"b"_s, credit) +
                   u" || COALESCE(m.Mali10, '') AS line"_s;
        from += ledgerBankJoin(u"m"_s, u"b"_s);
    }
    QString where = u" WHERE "_s + sideCondition(m_db, m_search, credit, p, params, true);
    if (after)
        where += afterKey(credit, p, m_lastNumber, m_lastId, m_lastSide, params);
    // Each side comes ordered from its index, limited to the block; the two are merged.
    return u"SELECT * FROM (SELECT "_s + columns + from + where +
           u" ORDER BY m.Mali01, m.Mali00"_s + limitOf(rows) + u") "_s + p;
}

void LedgerFill::findKey()
{
    if (m_pendingRows <= 0)
        return;
    // The key and the balance of the last block's last row, where the next goes on.
    SqlParams params;
    const QString keys =
        u"SELECT r.n, r.id, r.side FROM ("_s +
        sideRows(false, true, m_pendingAfter, m_pendingRows, params) + u" UNION ALL "_s +
        sideRows(true, true, m_pendingAfter, m_pendingRows, params) +
        u") r ORDER BY r.n, r.id, r.side LIMIT 1 OFFSET "_s + QString::number(m_pendingRows - 1);
    QSqlQuery last = sqlExec(m_db, keys, params);
    if (last.next()) {
        m_lastNumber = last.value(0).toDouble();
        m_lastId = last.value(1).toLongLong();
        m_lastSide = last.value(2).toInt();
    }
    QSqlQuery balance =
        sqlExec(m_db, u"SELECT TRep05, TRep06 FROM BTempReport ORDER BY TRep00 DESC LIMIT 1"_s);
    if (balance.next()) {
        const double lastBalance = balance.value(0).toDouble();
        m_balance = balance.value(1).toString() == debtor ? -lastBalance : lastBalance;
    }
    m_pendingRows = 0;
}

int LedgerFill::fill(int rows)
{
    // The key of the block before is looked for only now, out of the first block's way.
    findKey();
    SqlParams params;
    const bool after = m_started;
    QString other = u"NULL"_s;
    QString otherJoins;
    if (m_search.otherSide) {
        // The row's own other side, carried from the row itself. A document number above
        // 0 has one row; a number below 0 is shared by the opening rows of every account
        // of that code (cash box 5, bank account 5, party 5), each with the
        // opening-balance account on its other side, so no other row of the number may
        // name it. Read from the row, it costs the block, not a search of the ledger.
        const QString kind = u"w.okind"_s;
        const QString code = u"w.ocode"_s;
        otherJoins = ledgerAccountNameJoins(kind, code, u"o"_s);
        other = ledgerAccountNameSql(kind, u"o"_s);
    }
    const QString merged = sideRows(false, false, after, rows, params) + u" UNION ALL "_s +
                           sideRows(true, false, after, rows, params);
    params.append({u"base"_s, m_balance});
    const QString sql =
        u"INSERT INTO BTempReport (TRep01, TRep02, TRep03, TRep04, TRep05, TRep06, TRep07,"
        " TRep08) SELECT w.n, w.dt, w.debit, w.credit, ABS(w.bal),"
        " CASE WHEN w.bal > 0 THEN '"_s +
        creditor + u"' WHEN w.bal < 0 THEN '"_s + debtor + u"' ELSE '-' END, w.line, "_s + other +
        u" FROM (SELECT r.*, :base + SUM(r.credit - r.debit) OVER (ORDER BY r.n, r.id, r.side"
        " ROWS UNBOUNDED PRECEDING) AS bal FROM ("_s +
        merged + u") r ORDER BY r.n, r.id, r.side"_s + limitOf(rows) + u") w"_s + otherJoins +
        u" ORDER BY w.n, w.id, w.side"_s;
    const int added = std::max(sqlExec(m_db, sql, params).numRowsAffected(), 0);
    m_started = true;
    m_atEnd = rows <= 0 || added < rows;
    m_pendingRows = m_atEnd ? 0 : added;
    m_pendingAfter = after;
    m_rowsFilled += added;
    return added;
}

double LedgerFill::closing() const
{
    SqlParams params;
    const QString amount = amountOf(m_db, m_search);
    const QString sql = u"SELECT COALESCE((SELECT SUM("_s + amount + u") FROM BMali m WHERE "_s +
                        sideCondition(m_db, m_search, true, u"c"_s, params, false) +
                        u"), 0) - COALESCE((SELECT SUM("_s + amount + u") FROM BMali m WHERE "_s +
                        sideCondition(m_db, m_search, false, u"d"_s, params, false) + u"), 0)"_s;
    return sqlValue(m_db, sql, params).toDouble();
}

int LedgerFill::rowCount() const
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
