// Exporting every country of the large database to an HTML page: one read
// of each songs.lv2 and the page built in memory, against reading the same
// files' bytes raw in the same run (counter "ratio").
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/EntryFiles.h"
#include "larkvale/extras/ExportWriter.h"

#include <benchmark/benchmark.h>

namespace {

void ExportAllCountriesToHtml(benchmark::State &state)
{
    QStringList paths;
    lv::ExportRequest request;
    request.byCountry = true;
    request.title = QStringLiteral("Larkvale: Finals Entries");
    request.createdAt = QDateTime::currentDateTime();
    for (const QString &c : lvbench::sharedDatabase()) {
        paths << lv::songsPath(c);
        request.countries << c;
    }
    qsizetype size = 0;
    lvbench::timeAgainstRawRead(state, paths, [&] {
        size = lv::buildHtmlExport(request).size();
        benchmark::DoNotOptimize(size);
    });
    state.counters["bytes"] = double(size);
}
BENCHMARK(ExportAllCountriesToHtml)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
