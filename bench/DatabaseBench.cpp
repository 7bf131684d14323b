// Reading the database as the model reads it: every record of every country
// once, each entry judged (the damaged-record rule), against reading the
// same files' bytes raw in the same run (goal: ratio <= 1.2).
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/EntryFiles.h"
#include "database/RecordFile.h"
#include "larkvale/model/CountryRecords.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

using lvbench::readRaw;

// Reads each country's final and semi-final records and returns how many entries the two reads
// walked together.
qint64 readRecords(const QStringList &countries)
{
    qint64 entries = 0;
    for (const QString &c : countries) {
        lv::CountrySongs::read(c).forEachEntry([&entries](int, const lv::SongRecord &) { ++entries; });
        lv::CountrySemiSongs::read(c).forEachEntry([&entries](int, const lv::SemiSongRecord &) { ++entries; });
    }
    return entries;
}

// Each iteration reads the raw bytes first and then the records; only the record read is reported
// as the iteration's time.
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
    // The count from the last iteration, which is the same in every iteration as long as the files
    // stay unchanged.
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1e3 / state.iterations());
    // A raw time of zero gives a ratio of 0 instead of a division by zero.
    const double ratio = rawSeconds > 0 ? recordSeconds / rawSeconds : 0;
    state.counters["ratio"] = ratio;
    // The goal is at most 1.2 times the raw read.
    lvbench::judgeAgainstGoal(state, ratio, 1.2, "ratio");
}
BENCHMARK(ReadEveryRecord)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
