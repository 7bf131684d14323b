// The media player control: events come through the event loop, and the real
// control plays a short WAV file to its end on the sound server.
#include "platform/MediaPlayerControl.h"
#include "tests/support/ScriptedMediaPlayer.h"
#include "tests/support/WavFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace lv;

TEST(MediaPlayerControl, ScriptedPlayerDeliversEventsAfterTheCallerReturns)
{
    ScopedScriptedMediaPlayer scope;
    QWidget owner;
    auto *control = createMediaPlayerControl(&owner);
    auto *player = scope.current();
    ASSERT_EQ(control, player);

    QSignalSpy changed(control, &MediaPlayerControl::mediaChanged);
    QSignalSpy ended(control, &MediaPlayerControl::ended);
    control->setUrl(QStringLiteral("/music/a.wav"));
    EXPECT_EQ(changed.count(), 0);
    player->finish();
    EXPECT_EQ(ended.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    control->close();
    EXPECT_EQ(player->calls, QStringList({"open /music/a.wav", "close"}));
}

// The real control plays to the sound server of the test run.
class RealMediaPlayerControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no PulseAudio server (PULSE_SERVER unset): run through scripts/test.sh";
    }
    QTemporaryDir dir;
};

TEST_F(RealMediaPlayerControl, PlaysAWavFileToItsEnd)
{
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(lvtest::writeToneWav(wav, 400));

    QWidget owner;
    QtMediaPlayerControl control(&owner);
    QSignalSpy ended(&control, &MediaPlayerControl::ended);
    QSignalSpy changed(&control, &MediaPlayerControl::mediaChanged);
    QSignalSpy failed(&control, &MediaPlayerControl::failed);
    control.setUrl(wav);
    EXPECT_EQ(ended.count() + changed.count(), 0);
    EXPECT_TRUE(ended.wait(15000)) << "failed: "
                                   << (failed.isEmpty() ? "" : failed.first().first().toString().toStdString());
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(control.url(), wav);
}

TEST_F(RealMediaPlayerControl, ReportsAFileThatIsNoSound)
{
    const QString bad = dir.filePath(QStringLiteral("broken.wav"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4000, '\x5a'));
    f.close();
    const QString good = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(lvtest::writeToneWav(good, 300));

    QWidget owner;
    QtMediaPlayerControl control(&owner);
    QSignalSpy ended(&control, &MediaPlayerControl::ended);
    QSignalSpy failed(&control, &MediaPlayerControl::failed);
    control.setUrl(bad);
    ASSERT_TRUE(failed.wait(15000));
    EXPECT_EQ(ended.count(), 0);

    // A failing file replaced at once by a good one: only the good one is heard of.
    failed.clear();
    control.setUrl(bad);
    control.setUrl(good);
    EXPECT_TRUE(ended.wait(15000));
    EXPECT_TRUE(failed.isEmpty()) << failed.first().first().toString().toStdString();
}

// Once the backend is chosen, the debug and info lines of the multimedia
// backend (and plain debug lines, which a backend may write without a
// category) no longer reach the terminal; warnings still do.
TEST(MediaPlayerControl, TheBackendsDebugLinesStayOffTheTerminal)
{
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES") || !qEnvironmentVariableIsEmpty("QT_LOGGING_CONF"))
        GTEST_SKIP() << "logging was asked for in the environment";
    static QStringList printed;
    printed.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            printed << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
        });
    chooseMediaBackend();
    const QLoggingCategory player("qt.multimedia.player");
    const QLoggingCategory plugin("qt.multimedia.ffmpeg.mediadataholder");
    const QLoggingCategory other("lv.other");
    qCDebug(player) << "pipeline ready";
    qCInfo(plugin) << "codec found";
    qDebug() << "Checking HW context:";
    qCWarning(player) << "Failed to connect";
    qCDebug(other) << "a line of another part";
    qInstallMessageHandler(previous);
    EXPECT_EQ(printed, QStringList({"qt.multimedia.player: Failed to connect", "lv.other: a line of another part"}));
}
