#include "core/db/numbering.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/kinds.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QThread>

#include <algorithm>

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

NumberSeries::NumberSeries(QString table, QString column, QString condition, QString lock)
    : m_largest(u"SELECT COALESCE(MAX(%1), 0) FROM %2"_s.arg(column, table)),
      m_lock(lock.isEmpty() ? table + u'.' + column : std::move(lock))
{
    if (!condition.isEmpty())
        m_largest += u" WHERE "_s + condition;
}

NumberSeries NumberSeries::ledger()
{
    return {u"BMali"_s, u"Mali01"_s, u"Mali01 > 0"_s};
}

NumberSeries NumberSeries::invoices(InvoiceKind kind)
{
    const int code = kindCode(kind);
    NumberSeries series{u"BSarFact"_s, u"SFact01"_s, u"SFact02 = %1"_s.arg(code),
                        u"BSarFact/%1"_s.arg(code)};
    if (kind == InvoiceKind::Sale) {
        // Only ledger rows above the last invoice are read: the index on
        // (Mali16, Mali18) finds them at once.
        series.m_largest =
            u"SELECT COALESCE(MAX(n), 0) FROM (SELECT MAX(SFact01) AS n FROM BSarFact"
            " WHERE SFact02 = %1 UNION ALL SELECT MAX(Mali16) FROM BMali WHERE Mali18 = %1"
            " AND Mali16 > (SELECT COALESCE(MAX(SFact01), 0) FROM BSarFact WHERE SFact02 = %1))"
            " AS largest"_s.arg(code);
    }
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
    : m_db(db), m_series(series), m_last(series.size(), 0)
{
}

void Numbers::lock()
{
    if (m_locked)
        return;
    // The locks in ascending key, all in one statement (a VALUES list is read in its
    // order); then, in a statement of its own so that it sees every row committed
    // before the locks were granted, the largest number of every series.
    if (backendOf(m_db) == Backend::Postgres) {
        QList<qint32> keys;
        for (const NumberSeries &s : m_series)
            keys.append(lockKey(s.lockName()));
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        QStringList values;
        for (const qint32 key : keys)
            values.append(u"(%1)"_s.arg(key));
        sqlExec(m_db, u"SELECT pg_advisory_xact_lock(%1, k) FROM (VALUES %2) AS locks (k)"_s
                          .arg(NumberingLockClass)
                          .arg(values.join(u", "_s)));
    }
    QStringList reads;
    for (const NumberSeries &s : m_series)
        reads.append(u"("_s + s.largestQuery() + u")"_s);
    const QString sql = u"SELECT "_s + reads.join(u", "_s);
    QSqlQuery q = sqlExec(m_db, sql);
    if (!q.next())
        throw DbError(u"The largest numbers could not be read"_s, sql);
    for (qsizetype i = 0; i < m_series.size(); ++i)
        m_last[i] = q.value(int(i)).toLongLong();
    q.finish();
    m_locked = true;
}

qint64 Numbers::next(const NumberSeries &series)
{
    const qsizetype i = m_series.indexOf(series);
    if (i < 0)
        throw DbError(u"A number was taken in a series the save did not name"_s,
                      series.largestQuery());
    lock();
    return ++m_last[i];
}

void saveUnderFreshNumber(const QSqlDatabase &db, const QList<NumberSeries> &series,
                          const std::function<void(Numbers &)> &save)
{
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            Numbers numbers(db, series);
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
