// Exporting every country of the large database to an HTML page as the
// export window does it: one read of each songs.lv2, the page built and
// written to disk with its style sheet, against reading the same files'
// bytes raw in the same run (goal: ratio <= 3).
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/EntryFiles.h"
#include "larkvale/extras/ExportWriter.h"

#include "database/SafeReplace.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// As the export window writes its files: each in one piece (temporary file,
// synced, renamed), the style sheet before the page, the syncs shared.
bool writeFiles(const QString &folder, const QByteArray &sheet, const QByteArray &page)
{
    return bool(
        lv::replaceFilesSafely({{folder, lv::StyleSheetName, lv::StyleSheetName + QStringLiteral(".tmp"), {}, sheet},
                                {folder, QStringLiteral("export.htm"), QStringLiteral("export.htm.tmp"), {}, page}}));
}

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
    QTemporaryDir out;
    qsizetype size = 0;
    bool written = true;
    lvbench::timeAgainstRawRead(
        state, paths,
        [&] {
            const QByteArray page = lv::buildHtmlExport(request);
            written = writeFiles(out.path(), lv::styleSheet(), page) && written;
            size = page.size();
        },
        3.0);
    state.counters["bytes"] = double(size);
    if (!written)
        state.SkipWithError("the page or the style sheet was not written");
}
BENCHMARK(ExportAllCountriesToHtml)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
