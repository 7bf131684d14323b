// The database search over all finals: every country's songs.lv2 read once
// and its four text fields compared, against reading the same files' bytes
// raw in the same run (goal: ratio <= 2). "song" matches at the start of
// every record; a word that never matches makes the search compare every
// byte of every field.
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
    options.text = state.range(1) != 0 ? QStringLiteral("Quixotrq") : QStringLiteral("song");
    options.wholeWords = state.range(0) != 0;
    size_t hits = 0;
    lvbench::timeAgainstRawRead(
        state, paths,
        [&] {
            hits = lv::searchEntries(options, lv::readCountryLines()).size();
            benchmark::DoNotOptimize(hits);
        },
        2.0);
    state.counters["hits"] = double(hits);
    if (state.range(1) != 0 && hits != 0)
        state.SkipWithError("the never-matching word matched");
}
// Args: whole words, never-matching word.
BENCHMARK(SearchAllFinals)
    ->ArgNames({"whole", "nomatch"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
