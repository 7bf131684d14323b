// The country card of a country with an entry for every year (72 entries on
// the large database): opening it (statistics and the first entry from one
// read of songs.lv2) and stepping to the next entry (one record read).
// Counter "songs_opens": how often songs.lv2 was opened per iteration; a
// case that opens it more than once stops with an error. Targets: open under
// 50 ms, step under 10 ms.
#include "bench/BenchDatabase.h"
#include "database/EntryFiles.h"
#include "larkvale/shell/LV.h"
#include "larkvale/views/SeeCountry.h"
#include "tests/support/FileOpenCounter.h"

#include <benchmark/benchmark.h>

namespace {

void openAtFirstEntry(const QString &country)
{
    lv::resetLV();
    lv::LV().CurrentCountry = country;
    lv::LV().CountryAction = 1;
}

// Reports the opens of songs.lv2 per iteration; false (and the case stopped)
// when an iteration opened it more than once.
bool reportOpens(benchmark::State &state, lvtest::FileOpenCounter &opens, const QString &songs)
{
    const double perIteration = state.iterations() ? double(opens.take(songs)) / state.iterations() : 0;
    state.counters["songs_opens"] = perIteration;
    if (perIteration > 1.0) {
        state.SkipWithError("songs.lv2 was opened more than once per iteration");
        return false;
    }
    return true;
}

void OpenCountryCard(benchmark::State &state)
{
    const QString country = lvbench::sharedDatabase().value(0);
    const QString songs = lv::songsPath(country);
    lvtest::FileOpenCounter opens({songs});
    int entries = 0;
    for (auto _ : state) {
        openAtFirstEntry(country);
        lv::SeeCountry card;
        entries = card.entryCount();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = entries;
    reportOpens(state, opens, songs);
}
BENCHMARK(OpenCountryCard)->Unit(benchmark::kMillisecond);

void StepCountryCard(benchmark::State &state)
{
    const QString country = lvbench::sharedDatabase().value(0);
    const QString songs = lv::songsPath(country);
    openAtFirstEntry(country);
    lv::SeeCountry card;
    const int first = card.entryRecord();
    lvtest::FileOpenCounter opens({songs});
    for (auto _ : state) {
        if (state.iterations() % 1000 == 999) {
            state.PauseTiming();
            opens.poll();
            state.ResumeTiming();
        }
        const int before = card.entryRecord();
        card.onNextClicked();
        if (card.entryRecord() == before)
            card.ReadLarkData(first);
    }
    state.counters["entries"] = card.entryCount();
    reportOpens(state, opens, songs);
}
BENCHMARK(StepCountryCard)->Unit(benchmark::kMillisecond);

} // namespace
