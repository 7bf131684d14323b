// The table of one contest year: the scan of every country's songs.lv2 and
// the placement, against reading the same files' bytes raw in the same run
// (counter "ratio", target <= 2); the same for the semi-final table.
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "larkvale/views/ContestTable.h"

#include <benchmark/benchmark.h>

namespace {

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
    QStringList paths;
    for (const QString &c : lvbench::sharedDatabase())
        paths << lv::songsPath(c);
    int rows = 0;
    lvbench::timeAgainstRawRead(state, paths, [&] {
        rows = buildTable(year);
        benchmark::DoNotOptimize(rows);
    });
    state.counters["rows"] = rows;
}
BENCHMARK(BuildContestTable)->Arg(2005)->Arg(1956)->UseManualTime()->Unit(benchmark::kMillisecond);

// The semi-final table of one year: every country's semisongs.lv2 read once.
void BuildSemiFinalTable(benchmark::State &state)
{
    const int year = static_cast<int>(state.range(0));
    QStringList paths;
    for (const QString &c : lvbench::sharedDatabase())
        paths << lv::semiSongsPath(c);
    int rows = 0;
    lvbench::timeAgainstRawRead(state, paths, [&] {
        rows = static_cast<int>(
            lv::buildSemiFinalTable(lv::scanSemiSongFiles(year, lv::readCountryLines())).rows.size());
        benchmark::DoNotOptimize(rows);
    });
    state.counters["rows"] = rows;
}
BENCHMARK(BuildSemiFinalTable)->Arg(2005)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
