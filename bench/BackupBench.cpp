// Backup and restore of the large database with lyrics and media, against the
// zip and unzip programs on the same files in the same run (counter "ratio" =
// ours / theirs, target <= 1.25):
// - Backup: staging and zipping at level 9 by the backup's own routines, and
//   `zip -9 -r` of the same folders;
// - Restore: the backup archive judged and extracted over the program folder
//   by the zip layer, and `unzip -o` of the same archive.
#include "bench/BenchDatabase.h"
#include "bench/ExternalProgram.h"
#include "database/ProgramFolder.h"
#include "larkvale/extras/BackupFiles.h"
#include "platform/Zip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {
using lvbench::Clock;
using lvbench::since;
using lvbench::runProgram;

// The large database with a 2 MB media file (incompressible but for its
// header) in every country folder.
const QStringList &databaseWithMedia()
{
    static const QStringList names = [] {
        const QStringList n = lvbench::sharedDatabase();
        const QString root = lv::ProgramFolder::path();
        QByteArray media(2 << 20, Qt::Uninitialized);
        quint64 x = 88172645463325252ull;
        for (qsizetype i = 0; i + 8 <= media.size(); i += 8) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            memcpy(media.data() + i, &x, 8);
        }
        for (const QString &country : n) {
            QFile f(root + QLatin1Char('/') + country + QStringLiteral("/1999.mp3"));
            if (!f.open(QIODevice::WriteOnly) || f.write(media) != media.size())
                throw std::runtime_error("cannot write the media");
        }
        return n;
    }();
    return names;
}

void Backup(benchmark::State &state)
{
    const QStringList countries = databaseWithMedia();
    const QString root = lv::ProgramFolder::path();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        const auto t0 = Clock::now();
        if (lv::stageBackup({true, true, true}).error != lv::StageError::None)
            throw std::runtime_error("staging failed");
        const lv::ZipResult r = lv::zipCompressFolder(lv::backupStagingPath(), out.filePath("ours.zip"), 9);
        lv::removeBackupStaging();
        const double s = since(t0);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        ours += s;
        QStringList args = {"-q", "-9", "-r", out.filePath("theirs.zip"), "countries.lvd"};
        args += countries;
        theirs += runProgram(QStringLiteral("zip"), args, root);
        state.SetIterationTime(s);
    }
    state.counters["ours_ms"] = ours * 1e3 / double(state.iterations());
    state.counters["zip_ms"] = theirs * 1e3 / double(state.iterations());
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(Backup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void Restore(benchmark::State &state)
{
    databaseWithMedia();
    QTemporaryDir work;
    const QString archive = work.filePath("backup.zip");
    if (lv::stageBackup({true, true, true}).error != lv::StageError::None)
        throw std::runtime_error("staging failed");
    if (!lv::zipCompressFolder(lv::backupStagingPath(), archive, 9).ok)
        throw std::runtime_error("backup failed");
    lv::removeBackupStaging();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QTemporaryDir a, b;
        const auto t0 = Clock::now();
        if (!lv::backupArchiveRefusal(archive).isEmpty())
            throw std::runtime_error("the backup was refused");
        const lv::ZipResult r = lv::zipExtractAll(archive, a.path());
        const double s = since(t0);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        ours += s;
        theirs += runProgram(QStringLiteral("unzip"), {"-q", "-o", archive, "-d", b.path()}, work.path());
        state.SetIterationTime(s);
    }
    state.counters["ours_ms"] = ours * 1e3 / double(state.iterations());
    state.counters["unzip_ms"] = theirs * 1e3 / double(state.iterations());
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(Restore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
