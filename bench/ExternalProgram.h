#pragma once
// Timing the programs that the benchmarks compare against (zip, unzip, curl).
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace lvbench {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs a program to its end and gives its time in seconds; throws when it
// fails.
inline double runProgram(const QString &program, const QStringList &args, const QString &workingFolder = QString())
{
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    const auto t0 = Clock::now();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        throw std::runtime_error(("program failed: " + program).toStdString());
    return since(t0);
}

} // namespace lvbench
