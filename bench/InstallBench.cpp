// Installing an update package of final entries spread across 60 countries:
// 1,000 entries against 250 in the same run (counter "ratio", target <= 5,
// which a cost per entry that does not grow with the package meets).
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "database/ProgramFolder.h"
#include "larkmend/PackageFormat.h"
#include "larkmend/PackageInstaller.h"
#include "platform/DialogHost.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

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
        lv::PackageEntry e{countryName(i % Countries), 1956 + EntriesBefore + i / Countries,
                           QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"), QStringLiteral("Composer"),
                           QStringLiteral("Lyricist"), QString::number(i % 300), (i % 25) + 1};
        lines += lv::formatFinalEntry(e);
    }
    lv::writePackageFile(folder + QStringLiteral("/larkmend1.lvu"), lines);
}

double installSeconds(int n)
{
    QTemporaryDir dir;
    prepare(dir.path(), n);
    const auto t0 = Clock::now();
    lv::PackageInstaller installer;
    installer.installAll(installer.preparePackages());
    const auto t1 = Clock::now();
    if (lv::SongFile::count(lv::songsPath(countryName(0))) < EntriesBefore + n / Countries)
        throw std::runtime_error("the package was not installed");
    return std::chrono::duration<double>(t1 - t0).count();
}

void InstallPackage(benchmark::State &state)
{
    lv::ScopedScriptedDialogs noQuestions;
    const QString previous = lv::ProgramFolder::path();
    double small = 0, large = 0;
    for (auto _ : state) {
        small += installSeconds(250);
        const double s = installSeconds(1000);
        large += s;
        state.SetIterationTime(s);
    }
    lv::ProgramFolder::set(previous);
    state.counters["ms_250"] = benchmark::Counter(small * 1e3 / state.iterations());
    state.counters["ms_1000"] = benchmark::Counter(large * 1e3 / state.iterations());
    state.counters["ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(InstallPackage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
