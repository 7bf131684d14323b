// Exporting every country of the large database to an HTML page as the
// export window does it (writeHtmlExportFiles, the window's own path): one
// read of each songs.lv2, the page made and written to disk with its style
// sheet, against reading the same files' bytes raw in the same run
// (goal: ratio <= 3).
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/EntryFiles.h"
#include "larkvale/extras/ExportWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void ExportAllCountriesToHtml(benchmark::State &state)
{
    QStringList paths;
    lv::ExportRequest request;
    request.byCountry = true;
    request.title = QStringLiteral("Larkvale: Finals Entries");
    request.createdAt = QDateTime::currentDateTime();
    request.locale = QLocale::system();
    for (const QString &c : lvbench::sharedDatabase()) {
        paths << lv::songsPath(c);
        request.countries << c;
    }
    QTemporaryDir out;
    const QString page = out.filePath(QStringLiteral("export.htm"));
    bool written = true;
    lvbench::timeAgainstRawRead(
        state, paths, [&] { written = bool(lv::writeHtmlExportFiles(request, page)) && written; }, 3.0);
    state.counters["bytes"] = double(QFile(page).size());
    if (!written || !QFile::exists(out.filePath(lv::StyleSheetName)))
        state.SkipWithError("the page or the style sheet was not written");
}
BENCHMARK(ExportAllCountriesToHtml)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
