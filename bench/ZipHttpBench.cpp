// The zip layer against the zip and unzip programs, and a download against
// curl, each on the same data in the same run (counter "ratio" = ours / theirs,
// target <= 1.25):
// - ZipCompress: a folder of 200 MB of media-like files (mostly incompressible
//   bytes with a compressible header, as pictures, sound and video are)
//   compressed at level 6 by the zip layer and by `zip -6`;
// - ZipExtract: the archive `zip` made, extracted by the zip layer and by `unzip`;
// - ZipExtractManySmall: an archive of 10,000 small files in 50 folders (as a
//   database with lyrics is), extracted by the zip layer and by `unzip`;
// - HttpDownload: a 50 MB archive from the local server, by the HTTP layer
//   into a file and by `curl -o`.
#include "platform/Http.h"
#include "bench/ExternalProgram.h"
#include "platform/Zip.h"
#include "tests/support/LocalHttpServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {
using lvbench::Clock;
using lvbench::runProgram;
using lvbench::since;

QByteArray mediaLikeBytes(qsizetype size, quint64 seed)
{
    QByteArray b(size, Qt::Uninitialized);
    quint64 x = seed * 0x9E3779B97F4A7C15ull + 1;
    auto *p = reinterpret_cast<quint64 *>(b.data());
    for (qsizetype i = 0; i < size / 8; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        p[i] = x;
    }
    // A compressible header, as media files have.
    const qsizetype header = qMin<qsizetype>(size, 16 * 1024);
    for (qsizetype i = 0; i < header; ++i)
        b[i] = char("ID3 tag, Exif, moov "[i % 20]);
    return b;
}

// 200 MB in 40 files of 5 MB, spread over country folders.
const QString &mediaFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 40; ++i) {
            const QString country = QStringLiteral("Country %1").arg(i % 8);
            QDir(dir.path()).mkpath(country);
            static const char *kinds[] = {".mp3", ".jpg", ".mpg", ".gif"};
            QFile f(dir.filePath(country + QStringLiteral("/%1%2").arg(1960 + i).arg(QLatin1String(kinds[i % 4]))));
            if (!f.open(QIODevice::WriteOnly) || f.write(mediaLikeBytes(5 << 20, quint64(i))) != (5 << 20))
                throw std::runtime_error("cannot write the media folder");
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

// Runs a zip job through its worker thread and waits for its end event.
lv::ZipResult waitFor(lv::ZipJob *job)
{
    QEventLoop loop;
    QObject::connect(job, &lv::ZipJob::finished, &loop, &QEventLoop::quit);
    loop.exec();
    lv::ZipResult r = job->result();
    delete job;
    if (!r.ok)
        throw std::runtime_error(r.message.toStdString());
    return r;
}

void report(benchmark::State &state, double ours, double theirs, const char *theirName)
{
    state.counters["ours_ms"] = ours * 1e3 / double(state.iterations());
    state.counters[std::string(theirName) + "_ms"] = theirs * 1e3 / double(state.iterations());
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void ZipCompress(benchmark::State &state)
{
    const QString folder = mediaFolder();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        const auto t0 = Clock::now();
        waitFor(lv::ZipJob::compress(folder, out.filePath("ours.zip"), 6));
        const double s = since(t0);
        ours += s;
        theirs += runProgram(QStringLiteral("zip"), {"-q", "-r", "-6", out.filePath("theirs.zip"), "."}, folder);
        state.SetIterationTime(s);
    }
    report(state, ours, theirs, "zip");
}
BENCHMARK(ZipCompress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void ZipExtract(benchmark::State &state)
{
    const QString folder = mediaFolder();
    QTemporaryDir work;
    const QString archive = work.filePath("media.zip");
    runProgram(QStringLiteral("zip"), {"-q", "-r", "-6", archive, "."}, folder);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QTemporaryDir a, b;
        const auto t0 = Clock::now();
        waitFor(lv::ZipJob::extract(archive, a.path()));
        const double s = since(t0);
        ours += s;
        theirs += runProgram(QStringLiteral("unzip"), {"-q", "-o", archive, "-d", b.path()});
        state.SetIterationTime(s);
    }
    report(state, ours, theirs, "unzip");
}
BENCHMARK(ZipExtract)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void ZipExtractManySmall(benchmark::State &state)
{
    QTemporaryDir source, work;
    for (int i = 0; i < 10000; ++i) {
        const QString folder = QStringLiteral("Country %1").arg(i % 50);
        QDir(source.path()).mkpath(folder);
        QFile f(source.filePath(folder + QStringLiteral("/%1.lvd").arg(1956 + i / 50)));
        if (!f.open(QIODevice::WriteOnly) || f.write(mediaLikeBytes(600 + i % 400, quint64(i)).left(600)) != 600)
            throw std::runtime_error("cannot write the small files");
    }
    const QString archive = work.filePath("small.zip");
    runProgram(QStringLiteral("zip"), {"-q", "-r", "-9", archive, "."}, source.path());
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QTemporaryDir a, b;
        const auto t0 = Clock::now();
        const lv::ZipResult r = waitFor(lv::ZipJob::extract(archive, a.path()));
        const double s = since(t0);
        if (r.written.size() != 10000)
            throw std::runtime_error("not every file was extracted");
        ours += s;
        theirs += runProgram(QStringLiteral("unzip"), {"-q", "-o", archive, "-d", b.path()});
        state.SetIterationTime(s);
    }
    report(state, ours, theirs, "unzip");
}
BENCHMARK(ZipExtractManySmall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void HttpDownload(benchmark::State &state)
{
    lvtest::LocalHttpServer server;
    server.serve(QStringLiteral("/big.zip"), mediaLikeBytes(50 << 20, 99));
    const QUrl url = server.url(QStringLiteral("/big.zip"));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        const auto t0 = Clock::now();
        auto *t = lv::HttpTransfer::download(url, out.filePath("ours.zip"));
        QEventLoop loop;
        QObject::connect(t, &lv::HttpTransfer::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const double s = since(t0);
        if (!t->result().ok() || QFileInfo(out.filePath("ours.zip")).size() != (50 << 20))
            throw std::runtime_error("the download failed");
        delete t;
        ours += s;
        theirs += runProgram(QStringLiteral("curl"), {"-s", "-o", out.filePath("theirs.zip"), url.toString()});
        state.SetIterationTime(s);
    }
    report(state, ours, theirs, "curl");
}
BENCHMARK(HttpDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
