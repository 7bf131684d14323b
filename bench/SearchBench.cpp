// The database search over all finals: every country's songs.lv2 read once
// and its four text fields compared, against reading the same files' bytes
// raw in the same run (counter "ratio", target <= 2).
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "larkvale/views/SearchForm.h"

#include <benchmark/benchmark.h>

namespace {

void SearchAllFinals(benchmark::State &state)
{
    QStringList paths;
    for (const QString &c : lvbench::sharedDatabase())
        paths << lv::songsPath(c);
    lv::SearchOptions options;
    options.text = QStringLiteral("song");
    options.wholeWords = state.range(0) != 0;
    size_t hits = 0;
    lvbench::timeAgainstRawRead(state, paths, [&] {
        hits = lv::searchEntries(options, lv::readCountryLines()).size();
        benchmark::DoNotOptimize(hits);
    });
    state.counters["hits"] = double(hits);
}
BENCHMARK(SearchAllFinals)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
