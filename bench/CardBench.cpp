// The country card of a country with an entry for every year: opening it
// (statistics and the first entry from one read of songs.lv2) and stepping
// to the next entry (one record read).
#include "bench/BenchDatabase.h"
#include "larkvale/shell/LV.h"
#include "larkvale/views/SeeCountry.h"

#include <benchmark/benchmark.h>

namespace {

void openAtFirstEntry(const QString &country)
{
    lv::resetLV();
    lv::LV().CurrentCountry = country;
    lv::LV().CountryAction = 1;
}

void OpenCountryCard(benchmark::State &state)
{
    const QString country = lvbench::sharedDatabase().value(0);
    int entries = 0;
    for (auto _ : state) {
        openAtFirstEntry(country);
        lv::SeeCountry card;
        entries = card.entryCount();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = entries;
}
BENCHMARK(OpenCountryCard)->Unit(benchmark::kMillisecond);

void StepCountryCard(benchmark::State &state)
{
    const QString country = lvbench::sharedDatabase().value(0);
    openAtFirstEntry(country);
    lv::SeeCountry card;
    const int first = card.entryRecord();
    for (auto _ : state) {
        const int before = card.entryRecord();
        card.onNextClicked();
        if (card.entryRecord() == before)
            card.ReadLarkData(first);
    }
    state.counters["entries"] = card.entryCount();
}
BENCHMARK(StepCountryCard)->Unit(benchmark::kMillisecond);

} // namespace
