// The table of one contest year: the scan of every country's songs.lv2 and
// the placement, against reading the same files' bytes raw in the same run
// (counter "ratio", target <= 2).
#include "bench/BenchDatabase.h"
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "larkvale/views/ContestTable.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

qint64 readRaw(const QStringList &paths)
{
    qint64 bytes = 0;
    for (const QString &p : paths) {
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll().size();
    }
    return bytes;
}

int buildTable(int year)
{
    const lv::ContestTable t = lv::buildContestTable(year, lv::scanSongFiles(year, lv::readCountryLines()));
    int filled = 0;
    for (const lv::ContestRow &r : t.rows)
        filled += !r.isFree();
    return filled;
}

void BuildContestTable(benchmark::State &state)
{
    const int year = static_cast<int>(state.range(0));
    const QStringList &countries = lvbench::sharedDatabase();
    QStringList paths;
    for (const QString &c : countries)
        paths << lv::songsPath(c);

    double rawSeconds = 0, tableSeconds = 0;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(readRaw(paths));
        const auto t1 = Clock::now();
        rows = buildTable(year);
        benchmark::DoNotOptimize(rows);
        const auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double s = std::chrono::duration<double>(t2 - t1).count();
        tableSeconds += s;
        state.SetIterationTime(s);
    }
    state.counters["rows"] = rows;
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1e3 / state.iterations());
    state.counters["ratio"] = rawSeconds > 0 ? tableSeconds / rawSeconds : 0;
}
BENCHMARK(BuildContestTable)->Arg(2005)->Arg(1956)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
