// The table of one contest year as the contest window builds it (the model's
// final of the year: every country's songs.lv2 read once, the year's records
// judged and placed), against reading the same files' bytes raw in the same
// run (goal: ratio <= 1.5); the same for the semi-final table (goal <= 1.5).
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "larkvale/model/ContestTable.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double ContestGoal = 1.5;
constexpr double SemiFinalGoal = 1.5;

int filledRows(const lv::ContestTable &t)
{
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
    lvbench::timeAgainstRawRead(
        state, paths,
        [&] {
            rows = filledRows(lv::finalOfYear(year, lv::readCountryLines()).table);
            benchmark::DoNotOptimize(rows);
        },
        ContestGoal);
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
    lvbench::timeAgainstRawRead(
        state, paths,
        [&] {
            rows = filledRows(lv::semiFinalOfYear(year, lv::readCountryLines()).table);
            benchmark::DoNotOptimize(rows);
        },
        SemiFinalGoal);
    state.counters["rows"] = rows;
}
BENCHMARK(BuildSemiFinalTable)->Arg(2005)->Arg(2011)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
