#include "bench_kit.h"

#include <QElapsedTimer>

#include <algorithm>

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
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
