// Installing an update package of 1,000 final entries spread across 60
// countries, against writing the resulting entries files once, each with one
// fsync, in the same run (counter "ratio"; goal at most 3x). Prints the
// ratio with its goal and FAIL when it misses.
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "database/ProgramFolder.h"
#include "packages/PackageFormat.h"
#include "larkmend/PackageInstaller.h"
#include "platform/DialogHost.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int Countries = 60;
constexpr int EntriesBefore = 10; // each country starts with the years 1956 to 1965

QString countryName(int i)
{
    return QStringLiteral("Country %1").arg(i, 2, 10, QLatin1Char('0'));
}

// A program folder of 60 countries and a pending package of n new entries,
// the entries dealt out to the countries in turn.
void prepare(const QString &folder, int n)
{
    lv::ProgramFolder::set(folder);
    QStringList names;
    for (int c = 0; c < Countries; ++c) {
        names << countryName(c);
        QDir(folder).mkdir(countryName(c));
        QList<lv::SongRecord> records;
        for (int y = 0; y < EntriesBefore; ++y) {
            lv::SongRecord r;
            r.setYear(static_cast<qint16>(1956 + y));
            r.setTitle(QStringLiteral("Old song %1").arg(y));
            records << r;
        }
        lv::rewriteSongs(countryName(c), records);
    }
    lv::writeCountryLines(names);
    QByteArray lines;
    for (int i = 0; i < n; ++i) {
        lv::PackageEntry e{countryName(i % Countries),       1956 + EntriesBefore + i / Countries,
                           QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"),
                           QStringLiteral("Composer"),       QStringLiteral("Lyricist"),
                           QString::number(i % 300),         (i % 25) + 1};
        lines += lv::formatFinalEntry(e);
    }
    lv::writePackageFile(folder + QStringLiteral("/larkmend1.lvu"), lines);
}

constexpr int Entries = 1000;
constexpr double Goal = 3.0;

// Installs the package; returns the seconds and the entries files' bytes.
double installSeconds(int n, std::vector<QByteArray> *files)
{
    QTemporaryDir dir;
    prepare(dir.path(), n);
    const auto t0 = Clock::now();
    lv::PackageInstaller installer;
    installer.installAll(installer.preparePackages());
    const auto t1 = Clock::now();
    if (lv::SongFile::count(lv::songsPath(countryName(0))) < EntriesBefore + n / Countries)
        throw std::runtime_error("the package was not installed");
    files->clear();
    for (int c = 0; c < Countries; ++c) {
        QFile f(lv::songsPath(countryName(c)));
        if (f.open(QIODevice::ReadOnly))
            files->push_back(f.readAll());
    }
    return std::chrono::duration<double>(t1 - t0).count();
}

// Writes each file once into a fresh folder with one fsync: the least an
// install of the same result must do.
double writeOnceSeconds(const std::vector<QByteArray> &files)
{
    QTemporaryDir dir;
    const auto t0 = Clock::now();
    int i = 0;
    for (const QByteArray &bytes : files) {
        QFile f(dir.filePath(QStringLiteral("songs%1.lv2").arg(i++)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0)
            throw std::runtime_error("the comparison file could not be written");
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void InstallPackage(benchmark::State &state)
{
    lv::ScopedScriptedDialogs noQuestions;
    const QString previous = lv::ProgramFolder::path();
    double install = 0, once = 0;
    std::vector<QByteArray> files;
    for (auto _ : state) {
        const double s = installSeconds(Entries, &files);
        install += s;
        once += writeOnceSeconds(files);
        state.SetIterationTime(s);
    }
    lv::ProgramFolder::set(previous);
    const double ratio = once > 0 ? install / once : 0;
    state.counters["install_ms"] = benchmark::Counter(install * 1e3 / state.iterations());
    state.counters["write_once_ms"] = benchmark::Counter(once * 1e3 / state.iterations());
    state.counters["ratio"] = ratio;
    std::printf("install %d entries: %.1f ms, the same files written once %.1f ms: ratio %.2fx (goal at most "
                "%.0fx)%s\n",
                Entries, install * 1e3 / state.iterations(), once * 1e3 / state.iterations(), ratio, Goal,
                ratio <= Goal ? "" : " FAIL");
}
BENCHMARK(InstallPackage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
