// The start-up as the user waits for it: the real Larkvale program started as
// a child process in a program folder with the large database, timed from the
// start of the process to the first paint of its main window (the splash, the
// settings, the lists and the main window's load, the tips window and the
// paint included). The splash's fixed 700 ms delay is left out: the
// environment variable LARKVALE_BENCH_FIRST_PAINT, which only this case sets,
// makes the program open its main window at once and, once that window is
// painted, write "painted" on its standard output and end.
// Goal: at most 250 ms (the 700 ms delay aside). Counter "cpu_ms": the
// processor time the program used per start (to its end, just after the
// paint), which tells a busy machine's waiting apart from the program's work.
#include "bench/ShippedFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double GoalMs = 250;

// Processor time of the ended child processes so far, in milliseconds.
double childrenCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// One start to the painted main window, in milliseconds; negative when the
// program did not report its paint.
double startToPaint(const QString &folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LARKVALE_BENCH_FIRST_PAINT"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(folder + QStringLiteral("/Larkvale"), {});
    double ms = -1;
    QByteArray out;
    while (clock.elapsed() < 30000 && p.state() != QProcess::NotRunning) {
        if (p.waitForReadyRead(100)) {
            out += p.readAllStandardOutput();
            if (out.contains("painted")) {
                ms = clock.nsecsElapsed() / 1e6;
                break;
            }
        }
    }
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(2000);
    }
    return ms;
}

void StartToPaintedMainWindow(benchmark::State &state)
{
    const QString folder = lvbench::shippedFolder().path;
    std::vector<double> times;
    const double cpuBefore = childrenCpuMs();
    for (auto _ : state) {
        const double ms = startToPaint(folder);
        if (ms < 0) {
            state.SkipWithError("the program did not report its painted main window");
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = times.back();
    state.counters["cpu_ms"] = (childrenCpuMs() - cpuBefore) / double(times.size());
    state.counters["goal_ms"] = GoalMs;
    lvbench::printVerdict("start-up to the painted main window (median)", median, GoalMs);
}
BENCHMARK(StartToPaintedMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace
