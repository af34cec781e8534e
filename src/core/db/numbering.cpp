#include "core/db/numbering.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/session.h"
#include "core/db/transaction.h"
#include "core/kinds.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QThread>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The series' lock key: FNV-1a of its name, the same in every station.
qint32 lockKey(const QString &name)
{
    quint32 key = 2166136261u;
    for (const char c : name.toUtf8()) {
        key ^= quint8(c);
        key *= 16777619u;
    }
    return qint32(key);
}

// A save that met another writer: run again with fresh numbers.
bool isCollision(const DbError &e)
{
    // 40P01 a deadlock, 40001 a serialisation failure (PostgreSQL).
    return e.isDuplicateKey() || e.nativeCode() == "40P01"_L1 || e.nativeCode() == "40001"_L1;
}

constexpr qint64 RetryMilliseconds = 5000;

} // namespace

// The INSERT with every row's number taken inside it from the one read of the largest:
// the statement sees the rows committed before the lock was granted, as a read of its
// own would.
QString Numbers::numberedInside(const NumberSeries &series, const QString &sql, int rows)
{
    QString numbered = sql;
    for (int k = rows - 1; k >= 0; --k)
        numbered.replace(u":next"_s + QString::number(k),
                         u"(("_s + series.largestQuery() + u") + %1)"_s.arg(k + 1));
    return numbered;
}

qint64 Numbers::firstNumber(const QList<QVariantList> &written, int rows, const QString &sql)
{
    if (written.size() != rows)
        throw DbError(u"The inserted rows' numbers could not be read"_s, sql);
    qint64 first = std::numeric_limits<qint64>::max();
    for (const QVariantList &row : written)
        first = std::min(first, row.at(0).toLongLong());
    return first;
}

NumberSeries::NumberSeries(QString table, QString column, QString condition, QString lock)
    : m_column(column), m_largest(u"SELECT COALESCE(MAX(%1), 0) FROM %2"_s.arg(column, table)),
      m_taken(u"SELECT MAX(%1) FROM %2"_s.arg(column, table)),
      m_lock(lock.isEmpty() ? table + u'.' + column : std::move(lock))
{
    if (!condition.isEmpty()) {
        m_largest += u" WHERE "_s + condition;
        m_taken += u" WHERE "_s + condition;
    }
}

NumberSeries NumberSeries::ledger()
{
    // Every document names it, so its texts are made once.
    static const NumberSeries series{u"BMali"_s, u"Mali01"_s, u"Mali01 > 0"_s};
    return series;
}

NumberSeries NumberSeries::invoices(InvoiceKind kind)
{
    const int code = kindCode(kind);
    NumberSeries series{u"BSarFact"_s, u"SFact01"_s, u"SFact02 = %1"_s.arg(code),
                        u"BSarFact/%1"_s.arg(code)};
    // Every kind hangs its ledger rows on (number, kind), and a document may be deleted
    // with some of them kept (a sale's payments, a return's refund, a purchase's cash
    // payment): a new document of the kind numbers past them, so it never adopts or
    // deletes them. Only ledger rows above the last invoice are read: the index on
    // (Mali16, Mali18) finds them at once.
    series.m_largest =
        u"SELECT COALESCE(MAX(n), 0) FROM (SELECT MAX(SFact01) AS n FROM BSarFact"
        " WHERE SFact02 = %1 UNION ALL SELECT MAX(Mali16) FROM BMali WHERE Mali18 = %1"
        " AND Mali16 > (SELECT COALESCE(MAX(SFact01), 0) FROM BSarFact WHERE SFact02 = %1))"
        " AS largest"_s.arg(code);
    return series;
}

NumberSeries NumberSeries::invoiceLines(qint64 number, InvoiceKind kind)
{
    const int code = kindCode(kind);
    return {u"BDetailFact"_s, u"DFact04"_s,
            u"DFact01 = %1 AND DFact02 = %2"_s.arg(number).arg(code), u"BSarFact/%1"_s.arg(code)};
}

NumberSeries NumberSeries::codes(const QString &table, const QString &column)
{
    return {table, column};
}

qint64 proposeNumber(const QSqlDatabase &db, const NumberSeries &series)
{
    return sqlValue(db, series.largestQuery()).toLongLong() + 1;
}

Numbers::Numbers(const QSqlDatabase &db, const QList<NumberSeries> &series)
    : m_db(db), m_series(series), m_last(series.size()), m_held(series.size(), false)
{
    // SQLite's transaction holds the one write lock from its BEGIN.
    if (backendOf(db) != Backend::Postgres)
        m_held.fill(true);
}

namespace {

// The order in which stations take the series' locks, the same everywhere, so that
// two saves never wait for each other crosswise: the ledger, which every kind of
// document numbers in, last (so a save holds it only for its postings), the others
// by key.
std::pair<int, qint32> lockRank(const NumberSeries &series)
{
    static const QString ledger = NumberSeries::ledger().lockName();
    return {series.lockName() == ledger ? 1 : 0, lockKey(series.lockName())};
}

// The statement that takes the locks of `series` in their order, all in one statement
// (a VALUES list is read in its order).
QString lockStatement(const QList<NumberSeries> &series)
{
    QList<std::pair<int, qint32>> ranks;
    for (const NumberSeries &s : series)
        ranks.append(lockRank(s));
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    QStringList values;
    for (const auto &rank : ranks)
        values.append(u"(%1)"_s.arg(rank.second));
    // The numbered statements are the same every time but for their values: until the
    // commit each is planned once for the session, not again on every run (a number
    // taken inside an INSERT would otherwise be planned with every save).
    return u"SELECT pg_advisory_xact_lock(%1, k),"
           " set_config('plan_cache_mode', 'force_generic_plan', true)"
           " FROM (VALUES %2) AS locks (k)"_s
        .arg(NumberingLockClass)
        .arg(values.join(u", "_s));
}

// The named series whose locks are taken with those of `upTo`: every one ranked at or
// before it, so that a later number never needs a lock ranked before one held.
QList<qsizetype> lockedWith(const QList<NumberSeries> &series, const NumberSeries &upTo)
{
    QList<qsizetype> with;
    for (qsizetype i = 0; i < series.size(); ++i)
        if (lockRank(series.at(i)) <= lockRank(upTo))
            with.append(i);
    return with;
}

} // namespace

QString Numbers::lockStatementAtBegin(const QSqlDatabase &db, const QList<NumberSeries> &series)
{
    if (backendOf(db) != Backend::Postgres || series.isEmpty())
        return {};
    QList<NumberSeries> first;
    for (const qsizetype i : lockedWith(series, series.first()))
        first.append(series.at(i));
    return lockStatement(first);
}

void Numbers::heldAtBegin()
{
    if (m_series.isEmpty())
        return;
    for (const qsizetype i : lockedWith(m_series, m_series.first()))
        m_held[i] = true;
}

void Numbers::lockUpTo(const NumberSeries &series)
{
    QList<NumberSeries> wanted;
    QList<qsizetype> indexes;
    for (const qsizetype i : lockedWith(m_series, series)) {
        if (m_held.at(i))
            continue;
        wanted.append(m_series.at(i));
        indexes.append(i);
    }
    if (wanted.isEmpty())
        return;
    // Sent with the statement that needs the number.
    sqlLater(m_db, lockStatement(wanted));
    for (const qsizetype i : indexes)
        m_held[i] = true;
}

void Numbers::lock()
{
    // The last-ranked series brings every other's lock with it, in one statement.
    const auto last = std::max_element(
        m_series.cbegin(), m_series.cend(),
        [](const NumberSeries &a, const NumberSeries &b) { return lockRank(a) < lockRank(b); });
    if (last != m_series.cend())
        lockUpTo(*last);
    if (hasQueued(m_db))
        sendQueued(m_db);
}

qsizetype Numbers::indexOf(const NumberSeries &series) const
{
    const qsizetype i = m_series.indexOf(series);
    if (i < 0)
        throw DbError(u"A number was taken in a series the save did not name"_s,
                      series.largestQuery());
    return i;
}

// In a statement of its own, after the locks, so that it sees every row committed
// before they were granted: the largest number of every series whose lock is held
// and that was not read yet. Kept prepared, since a save runs it every time.
void Numbers::readLargest()
{
    QStringList reads;
    QList<qsizetype> unread;
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        if (m_last.at(i) || !m_held.at(i))
            continue;
        reads.append(u"("_s + m_series.at(i).largestQuery() + u")"_s);
        unread.append(i);
    }
    if (reads.isEmpty())
        return;
    const QString sql = u"SELECT "_s + reads.join(u", "_s);
    const QVariantList row = sqlRow(m_db, sql);
    if (row.size() != unread.size())
        throw DbError(u"The largest numbers could not be read"_s, sql);
    for (qsizetype k = 0; k < unread.size(); ++k)
        m_last[unread.at(k)] = row.at(k).toLongLong();
}

qint64 Numbers::next(const NumberSeries &series)
{
    const qsizetype i = indexOf(series);
    lockUpTo(series);
    if (!m_last.at(i))
        readLargest();
    const qint64 number = ++*m_last[i];
    markDocument(i, number);
    return number;
}

void Numbers::markDocument(qsizetype series, const TakenNumber &number)
{
    if (series != 0 || m_marked)
        return;
    m_marked = true;
    SqlParams params;
    // Named right after the statement that takes it, while it is the series' largest.
    const QString operand = number.operand(params, u"document"_s);
    Transaction::markDocument(m_db, operand, params, [value = number.m_value](qint64 found) {
        if (!value->has_value())
            *value = found;
    });
}

qint64 Numbers::insertNext(const NumberSeries &series, const QString &sql, SqlParams params,
                           int rows)
{
    const qint64 first = insertLater(series, sql, std::move(params), rows).read(m_db);
    m_last[indexOf(series)] = first + rows - 1;
    return first;
}

TakenNumber Numbers::insertLater(const NumberSeries &series, const QString &sql, SqlParams params,
                                 int rows)
{
    const qsizetype i = indexOf(series);
    lockUpTo(series);
    // Where statements run as they are written, reading the largest number first
    // costs no round trip, and the rows then go in with their numbers bound instead
    // of each row reading the largest again and handing its number back.
    if (!m_last.at(i) && !canQueue(m_db))
        readLargest();
    if (m_last.at(i)) {
        const qint64 first = *m_last.at(i) + 1;
        for (int k = 0; k < rows; ++k)
            params.append({u"next"_s + QString::number(k), first + k});
        sqlLater(m_db, sql, params);
        m_last[i] = first + rows - 1;
        markDocument(i, first);
        return first;
    }
    // On a connection whose statements wait (see sqlLater) the numbers come back with
    // the rows. Until then the first is the largest of the series less the rows after
    // it, and the series' next number is read again, after these rows, should the save
    // take one more.
    const QString text = numberedInside(series, sql, rows) + u" RETURNING "_s + series.column();
    auto value = std::make_shared<std::optional<qint64>>();
    sqlLater(m_db, text, params, [value, rows, text](const QList<QVariantList> &written) {
        *value = firstNumber(written, rows, text);
    });
    const QString taken = u"("_s + series.takenQuery() + u")"_s;
    const TakenNumber number(value, rows == 1 ? taken : u"(%1 - %2)"_s.arg(taken).arg(rows - 1));
    markDocument(i, number);
    return number;
}

void Numbers::insertIfAny(const NumberSeries &series, const QString &sql, const SqlParams &params)
{
    const qsizetype i = indexOf(series);
    lockUpTo(series);
    sqlLater(m_db, numberedInside(series, sql, 1), params);
    // Whether it took a number is known only to the database.
    m_last[i].reset();
}

TakenNumber::TakenNumber(qint64 value) : m_value(std::make_shared<std::optional<qint64>>(value)) {}

TakenNumber::TakenNumber(std::shared_ptr<std::optional<qint64>> value, QString sql)
    : m_value(std::move(value)), m_sql(std::move(sql))
{
}

qint64 TakenNumber::value() const
{
    if (!known())
        throw DbError(u"A number was used before the statement that takes it had run"_s, m_sql);
    return **m_value;
}

qint64 TakenNumber::read(const QSqlDatabase &db) const
{
    if (!known() && hasQueued(db))
        sendQueued(db);
    return value();
}

QString TakenNumber::operand(SqlParams &params, const QString &name) const
{
    if (!known())
        return m_sql;
    params.append({name, **m_value});
    return u":"_s + name;
}

QString TakenNumber::text(SqlParams &params, const QString &name, const QString &before) const
{
    if (known()) {
        params.append({name, before + QString::number(**m_value)});
        return u":"_s + name;
    }
    params.append({name, before});
    return u"(:%1 || CAST(%2 AS VARCHAR(20)))"_s.arg(name, m_sql);
}

void saveUnderFreshNumber(const QSqlDatabase &db, const QList<NumberSeries> &series,
                          const std::function<void(Numbers &)> &save, LockAt lockAt)
{
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 1;; ++attempt) {
        try {
            const bool atBegin = lockAt == LockAt::Begin;
            Transaction transaction(
                db, atBegin ? Numbers::lockStatementAtBegin(db, series) : QString());
            Numbers numbers(db, series);
            if (atBegin)
                numbers.heldAtBegin();
            save(numbers);
            transaction.commit();
            return;
        } catch (const DbError &e) {
            if (!isCollision(e) || clock.elapsed() > RetryMilliseconds)
                throw;
        }
        // Stations that collided step apart a little before they read again.
        QThread::msleep(std::min(attempt, 20));
    }
}
