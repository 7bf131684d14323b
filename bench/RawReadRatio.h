#pragma once
// Timing a piece of work against reading the same files' bytes raw in the
// same run: each iteration reads the files raw, then runs the work; the
// iteration time is the work's, and the counters give the raw time per
// iteration ("raw_ms"), the ratio of the two ("ratio") and the goal of the
// ratio ("goal"); the label says "ok" or "FAIL" against the goal.
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace lvbench {

inline qint64 readRaw(const QStringList &paths)
{
    qint64 bytes = 0;
    for (const QString &p : paths) {
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll().size();
    }
    return bytes;
}

// Puts the goal beside a measured value and says whether it was met.
inline void judgeAgainstGoal(benchmark::State &state, double value, double goal, const char *what)
{
    state.counters["goal"] = goal;
    char text[96];
    std::snprintf(text, sizeof text, "%s %.2f, goal <= %.2f: %s", what, value, goal, value <= goal ? "ok" : "FAIL");
    state.SetLabel(text);
}

template <class Work>
void timeAgainstRawRead(benchmark::State &state, const QStringList &paths, Work work, double goal = 0)
{
    using Clock = std::chrono::steady_clock;
    double rawSeconds = 0, workSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(readRaw(paths));
        const auto t1 = Clock::now();
        work();
        const auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double s = std::chrono::duration<double>(t2 - t1).count();
        workSeconds += s;
        state.SetIterationTime(s);
    }
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1e3 / state.iterations());
    const double ratio = rawSeconds > 0 ? workSeconds / rawSeconds : 0;
    state.counters["ratio"] = ratio;
    if (goal > 0)
        judgeAgainstGoal(state, ratio, goal, "ratio");
}

} // namespace lvbench
