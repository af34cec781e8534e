/*
 * Times calls and reduces their times to a median, reads a statement bare as a yardstick for the
 * program's own paths, and reads or resets the process's memory peak through Linux's /proc. Both
 * timing loops start with warm runs and keep the last run's value beside the median, so a caller
 * can compare results as well as times. A statement that fails throws DbError, while the memory
 * functions return 0 or do nothing.
 */
#include "bench_kit.h"

#include "core/db/errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value. An even count gives the upper of the two middle ones: for 10 times
    // this is index 5, the sixth smallest.
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 10 values, p 0.5 gives index 5; p 1 would give 10, past the end, and is held at 9.
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

std::vector<Timing> measureAll(const std::vector<std::function<QVariant()>> &calls, int runs)
{
    constexpr int Warm = 3;
    std::vector<Timing> timings(calls.size());
    for (int i = 0; i < Warm; ++i)
        for (std::size_t c = 0; c < calls.size(); ++c)
            timings[c].value = calls[c]();
    std::vector<std::vector<double>> times(calls.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t c = 0; c < calls.size(); ++c) {
            QElapsedTimer timer;
            timer.start();
            timings[c].value = calls[c]();
            times[c].push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    for (std::size_t c = 0; c < calls.size(); ++c)
        timings[c].ms = median(times[c]);
    return timings;
}

Timing timed(const std::function<QVariant()> &call, int runs)
{
    std::vector<double> times;
    Timing t;
    for (int i = 0; i < runs + 2; ++i) {
        QElapsedTimer timer;
        timer.start();
        t.value = call();
        if (i >= 2)
            times.push_back(timer.nsecsElapsed() / 1e6);
        // Sent after the time is taken, so the freeing is not counted in it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    t.ms = median(times);
    return t;
}

QVariant bareRead(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError(), sql);
    for (const SqlParam &p : params)
        q.bindValue(p.name, p.value);
    if (!q.exec())
        throw DbError(q.lastError(), sql);
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM: 204800 kB" gives 204800 / 1024 = 200 MB.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
