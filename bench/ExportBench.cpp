// Exporting every country of the large database to an HTML page as the
// export window does it: one read of each songs.lv2, the page built and
// written to disk with its style sheet, against reading the same files'
// bytes raw in the same run (goal: ratio <= 3).
#include "bench/BenchDatabase.h"
#include "bench/RawReadRatio.h"
#include "database/EntryFiles.h"
#include "larkvale/extras/ExportWriter.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// As the export window writes each file: in one piece, through a save file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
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
            written = writeFile(out.filePath(QStringLiteral("export.htm")), page) &&
                      writeFile(out.filePath(lv::StyleSheetName), lv::styleSheet()) && written;
            size = page.size();
        },
        3.0);
    state.counters["bytes"] = double(size);
    if (!written)
        state.SkipWithError("the page or the style sheet was not written");
}
BENCHMARK(ExportAllCountriesToHtml)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
