// The general statistics of the large database: one pass over the country
// list and every country's entry files, against reading the same files'
// bytes raw in the same run (goal: ratio <= 3). A chart series of one
// country is timed too.
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "larkvale/extras/ChartData.h"
#include "larkvale/extras/GeneralStatisticsData.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

void GeneralStatistics(benchmark::State &state)
{
    const QStringList &countries = lvbench::sharedDatabase();
    QStringList paths;
    for (const QString &c : countries)
        paths << lv::songsPath(c) << lv::semiSongsPath(c);
    const int year = QDate::currentDate().year();
    qsizetype rows = 0;
    lvbench::timeAgainstRawRead(
        state, paths,
        [&] {
            const lv::GeneralStatisticsFigures f = lv::computeGeneralStatistics(lv::readCountryLines(), year);
            rows = f.totalPoints.size();
            benchmark::DoNotOptimize(rows);
        },
        3.0);
    state.counters["countries"] = static_cast<double>(rows);
}
BENCHMARK(GeneralStatistics)->UseManualTime()->Unit(benchmark::kMillisecond);

void ChartSeriesOfACountry(benchmark::State &state)
{
    const QStringList &countries = lvbench::sharedDatabase();
    const int year = QDate::currentDate().year();
    lvbench::timeAgainstRawRead(state, {lv::songsPath(countries.first())}, [&] {
        benchmark::DoNotOptimize(lv::chartValues(countries.first(), lv::ChartMode::Place, year));
    });
}
BENCHMARK(ChartSeriesOfACountry)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
