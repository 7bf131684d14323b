// Reading the database: every record of every country, against reading the
// same files' bytes raw in the same run (counter "ratio", target <= 1.5).
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/EntryFiles.h"
#include "database/RecordFile.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

using lvbench::readRaw;

qint64 readRecords(const QStringList &countries)
{
    qint64 entries = 0;
    for (const QString &c : countries) {
        for (const lv::SongRecord &r : lv::SongFile::readAll(lv::songsPath(c)))
            entries += !r.isEmpty();
        for (const lv::SemiSongRecord &r : lv::SemiSongFile::readAll(lv::semiSongsPath(c)))
            entries += !r.isEmpty();
    }
    return entries;
}

void ReadEveryRecord(benchmark::State &state)
{
    const QStringList &countries = lvbench::sharedDatabase();
    QStringList paths;
    for (const QString &c : countries)
        paths << lv::songsPath(c) << lv::semiSongsPath(c);

    double rawSeconds = 0, recordSeconds = 0;
    qint64 entries = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(readRaw(paths));
        const auto t1 = Clock::now();
        entries = readRecords(countries);
        benchmark::DoNotOptimize(entries);
        const auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double s = std::chrono::duration<double>(t2 - t1).count();
        recordSeconds += s;
        state.SetIterationTime(s);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1e3 / state.iterations());
    state.counters["ratio"] = rawSeconds > 0 ? recordSeconds / rawSeconds : 0;
}
BENCHMARK(ReadEveryRecord)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
