// The start-up of the main program on the large database, from the splash's
// load to the main window on screen, the 700 ms delay aside: the settings,
// the language file, countries.lvd and hosts.lvd are each read once.
#include "bench/BenchDatabase.h"
#include "database/ProgramFolder.h"
#include "larkvale/app/Intro.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/SharedServices.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The shipped settings and English texts, so the main window reads them as
// it does in a real program folder.
void shipSettingsAndLanguage()
{
    const QString folder = lv::ProgramFolder::path();
    QDir().mkpath(folder + QStringLiteral("/LANG"));
    QFile::copy(QStringLiteral(LV_SOURCE_DIR "/resources/settings.ini"), folder + QStringLiteral("/settings.ini"));
    QFile::copy(QStringLiteral(LV_SOURCE_DIR "/resources/LANG/English.ini"),
                folder + QStringLiteral("/LANG/English.ini"));
}

void StartToMainWindow(benchmark::State &state)
{
    lvbench::sharedDatabase();
    shipSettingsAndLanguage();
    lv::setProgramEnder([] {});
    using Clock = std::chrono::steady_clock;
    double worst = 0;
    for (auto _ : state) {
        lv::resetLV();
        const auto t0 = Clock::now();
        auto *intro = new lv::Intro;
        intro->load();
        QEventLoop loop;
        QPointer<lv::Main> shown;
        QObject::connect(intro, &lv::Intro::mainWindowShown, &loop, [&](lv::Main *m) {
            shown = m;
            loop.quit();
        });
        const auto armed = Clock::now();
        intro->TimeToGo->start(0); // the 700 ms delay is not part of the measure
        loop.exec();
        QApplication::processEvents();
        const auto t1 = Clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        worst = std::max(worst, s);
        state.SetIterationTime(s);
        benchmark::DoNotOptimize(armed);
        delete shown.data();
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["limit_ms"] = 300;
    lv::setProgramEnder(nullptr);
}
BENCHMARK(StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
