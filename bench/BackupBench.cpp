// Backup and restore as the user waits for them: the Backup window's own job,
// from the click on its button to the end of the job, progress display
// included, on the generated database as it is (entries files and lyrics of
// every country: thousands of small files). Each is timed against the zip and
// unzip programs on the same files in the same run (counter "ratio" = ours /
// theirs); the restore includes moving the files into place over the
// database. A line per case gives the figures and the goal, and says FAIL
// when the goal is missed.
//
// LV_BENCH_BACKUP_COUNTRIES=600 runs the same on a database of that many
// countries (generated for the run) instead of the shared one.
#include "bench/BenchDatabase.h"
#include "bench/ExternalProgram.h"
#include "database/ProgramFolder.h"
#include "larkvale/extras/BackupForm.h"
#include "larkvale/extras/BackupRestore.h"
#include "platform/DialogHost.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {
using lvbench::Clock;
using lvbench::runProgram;
using lvbench::since;

constexpr double Goal = 1.25;

const QStringList &database()
{
    static QTemporaryDir own;
    static const QStringList names = [] {
        const int countries = qEnvironmentVariableIntValue("LV_BENCH_BACKUP_COUNTRIES");
        if (countries <= 0)
            return lvbench::sharedDatabase();
        lvbench::DatabaseShape shape;
        shape.countries = countries;
        const QStringList n = lvbench::generateDatabase(own.path(), shape);
        lv::ProgramFolder::set(own.path());
        return n;
    }();
    return names;
}

// Presses the window's button and waits for the end of its job; the time
// from the click to the end, or throws when the job did not succeed.
double runWindowJob(lv::BackupForm *form)
{
    bool ok = false;
    QEventLoop loop;
    QObject::connect(form, &lv::BackupForm::jobEnded, &loop, [&](bool result) {
        ok = result;
        loop.quit();
    });
    const auto t0 = Clock::now();
    form->cmdOK->click();
    if (!form->jobRunning())
        throw std::runtime_error("the job did not start");
    loop.exec();
    const double s = since(t0);
    if (!ok)
        throw std::runtime_error("the job failed");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return s;
}

void verdict(const char *name, const char *theirName, double ours, double theirs)
{
    const double ratio = theirs > 0 ? ours / theirs : 0;
    std::printf("%s (%lld countries): ours %.0f ms, %s %.0f ms, ratio %.2f (goal at most %.2f)%s\n", name,
                static_cast<long long>(database().size()), ours * 1e3, theirName, theirs * 1e3, ratio, Goal,
                ratio > Goal ? "  FAIL" : "");
    std::fflush(stdout);
}

// Everything that a backup with every box ticked takes.
QStringList backedUpNames()
{
    QStringList names = {QStringLiteral("countries.lvd"), QStringLiteral("hosts.lvd")};
    names += database();
    for (const char *media : {"FLAGS", "LOGOS", "LOGOS-S"})
        if (QFileInfo::exists(lv::ProgramFolder::file(QLatin1String(media))))
            names.append(QLatin1String(media));
    return names;
}

lv::BackupForm *backupWindow(const QString &name)
{
    lv::BackupForm *form = lv::BackupForm::open(0);
    form->Text1->setText(name);
    for (int i = 1; i < 4; ++i)
        form->BackupSettings[i]->setChecked(true);
    return form;
}

void Backup(benchmark::State &state)
{
    database();
    lv::ScopedScriptedDialogs dialogs;
    const QString root = lv::ProgramFolder::path();
    const QString backups = lv::ProgramFolder::file(QStringLiteral("Larkvale Backups"));
    // One untimed round of each first, so that both meet the files in the
    // same state of the drive's caches.
    {
        QTemporaryDir out;
        runWindowJob(backupWindow(QStringLiteral("bench")));
        QDir(backups).removeRecursively();
        runProgram(QStringLiteral("zip"), QStringList{"-q", "-9", "-r", out.filePath("theirs.zip")} + backedUpNames(),
                   root);
    }
    double ours = 0, theirs = 0;
    int n = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        const double s = runWindowJob(backupWindow(QStringLiteral("bench")));
        QDir(backups).removeRecursively();
        ours += s;
        theirs += runProgram(QStringLiteral("zip"),
                             QStringList{"-q", "-9", "-r", out.filePath("theirs.zip")} + backedUpNames(), root);
        ++n;
        state.SetIterationTime(s);
    }
    state.counters["ours_ms"] = ours * 1e3 / n;
    state.counters["zip_ms"] = theirs * 1e3 / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["goal"] = Goal;
    verdict("Backup from the window", "zip -9 -r", ours / n, theirs / n);
}
BENCHMARK(Backup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void Restore(benchmark::State &state)
{
    database();
    lv::ScopedScriptedDialogs dialogs;
    QTemporaryDir work;
    // The database's own backup, made by the window.
    runWindowJob(backupWindow(QStringLiteral("bench restore")));
    const QString archive = work.filePath("backup.zip");
    if (!QFile::rename(lv::ProgramFolder::file(QStringLiteral("Larkvale Backups/bench restore.zip")), archive))
        throw std::runtime_error("no backup to restore");
    // unzip overwrites a copy of the same files, as the restore does.
    const QString theirFolder = work.filePath("unzipped");
    runProgram(QStringLiteral("unzip"), {"-q", "-o", archive, "-d", theirFolder}, work.path());
    double ours = 0, theirs = 0;
    int n = 0;
    for (auto _ : state) {
        lv::BackupForm *form = lv::BackupForm::open(1);
        form->Text2->setText(archive);
        dialogs->answers.push_back(lv::MsgAnswer::Yes);
        const double s = runWindowJob(form);
        ours += s;
        // The files the restore replaced are removed after it is done, on a
        // thread of their own: that must not overlap unzip's run.
        lv::waitForRestoreCleanup();
        theirs += runProgram(QStringLiteral("unzip"), {"-q", "-o", archive, "-d", theirFolder}, work.path());
        ++n;
        state.SetIterationTime(s);
    }
    state.counters["ours_ms"] = ours * 1e3 / n;
    state.counters["unzip_ms"] = theirs * 1e3 / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["goal"] = Goal;
    verdict("Restore from the window", "unzip -o", ours / n, theirs / n);
}
BENCHMARK(Restore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
