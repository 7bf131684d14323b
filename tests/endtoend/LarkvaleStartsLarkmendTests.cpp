// The road of a pending package with the real programs: Larkvale's start-up
// finds larkmend1.lvu, is answered Yes and starts the real Larkmend with the
// word "update"; Larkmend, driven by key presses as a user would, installs
// the package. Needs an X server (xvfb-run) and xdotool.
#include "database/EntryFiles.h"
#include "database/RecordFile.h"
#include "packages/PackageFormat.h"
#include "larkvale/app/Intro.h"
#include "platform/DialogHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/Wait.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Runs xdotool with the given arguments and returns its trimmed standard output. When it has not
// ended within timeoutMs, it is killed and waited for, and the result is empty, the same as for a
// search that found nothing.
QString xdotool(const QStringList &arguments, int timeoutMs = 20000)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Waits for a visible window of that exact title; returns its id or "".
QString waitForWindow(const QString &title)
{
    QString ids;
    lvtest::waitUntil(
        [&] {
            // The title is regex-escaped and anchored with ^ and $, so only that exact title
            // matches. Each search may take up to 5 s, and searches repeat every 100 ms for up to
            // 20 s.
            ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                           QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')},
                          5000);
            return !ids.isEmpty();
        },
        20000, 100);
    // A search may print several ids, one per line; the last one is taken.
    return ids.isEmpty() ? QString() : ids.split(QLatin1Char('\n')).last();
}

void press(const QString &window, const QString &key)
{
    // --sync waits until the window has the focus, so the key goes to it; --clearmodifiers keeps
    // held modifier keys from changing the key that is sent.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

bool processAlive(qint64 pid)
{
    // Reads /proc, so this works on Linux only; a pid of 0, which toLongLong gives for empty
    // output, counts as not alive.
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace

TEST(EndToEnd, LarkvaleStartsLarkmendWhichInstallsThePendingPackage)
{
    // Skips rather than fails where no X display or no xdotool is available.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server and xdotool";
    lvtest::TempProgramFolder folder;
    const QString built = QStringLiteral(LV_PROGRAM_FOLDER "/Larkmend");
    ASSERT_TRUE(QFile::copy(built, folder.file(QStringLiteral("Larkmend"))));
    QFile::setPermissions(folder.file(QStringLiteral("Larkmend")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    lv::PackageEntry e{QStringLiteral("Malta"),    2005,
                       QStringLiteral("Angel"),    QStringLiteral("Chiara"),
                       QStringLiteral("Composer"), QStringLiteral("Lyricist"),
                       QStringLiteral("192"),      2};
    folder.write(lv::pendingPackageFileName(1), lv::formatFinalEntry(e));

    {
        lv::ScopedScriptedDialogs dialogs;
        dialogs->answers = {lv::MsgAnswer::Yes};
        auto *intro = new lv::Intro;
        // With Yes scripted, load returns false: Larkvale starts the update program and does not
        // go on.
        EXPECT_FALSE(intro->load()) << "Larkvale ends after starting the update program";
        ASSERT_EQ(dialogs->messages().size(), 1u);
        EXPECT_EQ(dialogs->messages()[0].title, QStringLiteral("Update available"));
    }

    const QString wizard = waitForWindow(QStringLiteral("Larkvale Add Wizard"));
    ASSERT_FALSE(wizard.isEmpty()) << "Larkmend did not show its wizard";
    // The pid of the process that owns the wizard window leads to that process's command line.
    const qint64 pid = xdotool({QStringLiteral("getwindowpid"), wizard}).toLongLong();
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    // /proc/<pid>/cmdline separates the words with NUL bytes, so words[0] is the program path and
    // words[1] the first argument. Canonical paths are compared so that links and relative forms
    // of the same file still match.
    const QList<QByteArray> words = cmdline.readAll().split('\0');
    ASSERT_GE(words.size(), 2);
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(words[0])).canonicalFilePath(),
              QFileInfo(folder.file(QStringLiteral("Larkmend"))).canonicalFilePath());
    EXPECT_EQ(words[1], QByteArray("update"));

    press(wizard, QStringLiteral("Return")); // OK: "Update database" is the one choice
    const QString installer = waitForWindow(QStringLiteral("Larkmend: Update Database"));
    ASSERT_FALSE(installer.isEmpty());
    press(installer, QStringLiteral("Return")); // Start
    const QString done = waitForWindow(QStringLiteral("Updates Installed"));
    ASSERT_FALSE(done.isEmpty());
    press(done, QStringLiteral("Escape")); // No: do not start Larkvale

    lvtest::waitUntil([&] { return !processAlive(pid); }, 20000, 100);
    EXPECT_FALSE(processAlive(pid)) << "Larkmend ends after the installation";
    // A Larkmend that is still running is ended, so that it does not outlive the test.
    if (processAlive(pid))
        ::kill(static_cast<pid_t>(pid), SIGTERM);

    const auto songs = lv::SongFile::readAll(folder.file(QStringLiteral("Malta/songs.lv2")));
    ASSERT_EQ(songs.size(), 1);
    EXPECT_EQ(songs[0].year(), 2005);
    EXPECT_EQ(songs[0].title(), QStringLiteral("Angel"));
    // The package's points string "192" comes back as the number 192.
    EXPECT_EQ(songs[0].points(), 192);
    EXPECT_EQ(folder.read(QStringLiteral("countries.lvd")), QByteArray("Malta\r\n"));
    EXPECT_FALSE(folder.exists(QStringLiteral("larkmend1.lvu")));
}
