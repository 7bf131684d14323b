// A computer with no sound output (no sound device, no sound server): the
// player does not crash, a sound says that there is no sound output, and a
// video still shows its pictures to its end. The test runs itself again as a
// child program whose environment names a sound server that is not there, so
// that the sound server of the test run stays out of its reach.
#include "MediaFiles.h"
#include "tests/media/MediaFixture.h"

#include "larkvale/media/MultimediaPlayer.h"
#include "larkvale/media/PlayerHandOver.h"
#include "platform/MediaPlayerControl.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <iostream>

using namespace lv;

namespace {

const char *const ChildVariable = "LV_TEST_CHILD_WITHOUT_SOUND";

class NoSoundServer : public lvtest::MediaTest {
protected:
    void TearDown() override
    {
        delete MultimediaPlayer::loaded();
        MediaTest::TearDown();
    }
    MediaRequest request(const QString &file, MediaKind kind)
    {
        MediaRequest r;
        r.kind = kind;
        r.item = {file, playerTitle(QStringLiteral("Norway"), QStringLiteral("1985"), QStringLiteral("Song"), kind),
                  playerLyricsLabel(QStringLiteral("Norway"), QStringLiteral("1985"), kind)};
        return r;
    }
    void playWithoutSoundOutput();
};

TEST_F(NoSoundServer, ASoundSaysThereIsNoSoundOutputAndAVideoShowsItsPictures)
{
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        playWithoutSoundOutput();
        return;
    }
    // The parent: the same test again in a child without a sound server.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile config(dir.filePath(QStringLiteral("client.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("autospawn = no\n");
    config.close();
    // Once with the backend the player chooses, once with Qt's FFmpeg backend
    // (which a user may name), whose audio thread must not be started either.
    for (const QString &backend : {QString(), QStringLiteral("ffmpeg")}) {
        SCOPED_TRACE(backend.isEmpty() ? "the player's own backend" : "the FFmpeg backend");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.filePath(QStringLiteral("no-server")));
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), config.fileName());
        if (backend.isEmpty())
            env.remove(QStringLiteral("QT_MEDIA_BACKEND"));
        else
            env.insert(QStringLiteral("QT_MEDIA_BACKEND"), backend);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const ::testing::TestInfo *self = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QString::fromLatin1(self->test_suite_name()), QString::fromLatin1(self->name()))});
        ASSERT_TRUE(child.waitForFinished(120000)) << "the child did not finish";
        const QString output = QString::fromLocal8Bit(child.readAll());
        std::cout << output.toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child crashed";
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << "the child's test did not pass";
    }
}

void NoSoundServer::playWithoutSoundOutput()
{
    // The backend is chosen before the first question to the media devices,
    // as the player does.
    chooseMediaBackend();
    ASSERT_TRUE(QMediaDevices::defaultAudioOutput().isNull())
        << "this computer has a sound output of its own: "
        << QMediaDevices::defaultAudioOutput().description().toStdString();
    LV().UseInternalPlayer = true;
    LV().AppendToPlaylist = false;
    LV().ShowPlayerOnSound = false;
    const QString sound = folder.file(QStringLiteral("Norway/song.mp3"));
    const QString video = folder.file(QStringLiteral("Norway/clip.mp4"));
    QString made = lvtest::makeMediaFile(sound, {"-c:a", "libmp3lame"}, false, 2);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    made = lvtest::makeMediaFile(
        video, {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"}, true, 3);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();

    MultimediaPlayer *player = MultimediaPlayer::instance();
    player->move(player->screen()->geometry().bottomRight() - QPoint(player->width(), player->height()));
    MediaPlayerControl *control = player->control();

    // The sound: the user is told that nothing can be heard.
    ASSERT_EQ(playMediaFile(nullptr, request(sound, MediaKind::Sound)), MediaResult::HandedOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs->shown.empty(); }, 10000)) << "nothing was reported";
    const MessageRequest message = dialogs->lastMessage();
    EXPECT_EQ(message.text,
              QStringLiteral("This file cannot be played:\n") + sound + QStringLiteral("\n\n") + noSoundOutputReason());
    EXPECT_EQ(message.icon, MsgIcon::Critical);
    EXPECT_FALSE(control->isPlaying());

    // The video: its pictures, to its end.
    dialogs->shown.clear();
    auto *widget = qobject_cast<QVideoWidget *>(control->videoWidget());
    ASSERT_NE(widget, nullptr);
    int frames = 0;
    const QMetaObject::Connection frameConnection =
        QObject::connect(widget->videoSink(), &QVideoSink::videoFrameChanged, player,
                         [&frames](const QVideoFrame &frame) { frames += frame.isValid() ? 1 : 0; });
    // The player outlives the count: the handler is cut off before it goes.
    const auto cutOff = qScopeGuard([&] { QObject::disconnect(frameConnection); });
    QSignalSpy ended(control, &MediaPlayerControl::ended);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(playMediaFile(nullptr, request(video, MediaKind::Video)), MediaResult::HandedOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty() || !dialogs->shown.empty(); }, 20000))
        << "the video did not end";
    std::cout << "[ measured ] clip.mp4 without a sound server: ended after " << clock.elapsed() << " ms, " << frames
              << " pictures, duration " << control->duration() << " ms" << std::endl;
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastMessage().text.toStdString();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_GE(frames, 3 * 25 / 2);
    EXPECT_GE(clock.elapsed(), 2500) << "the video was hurried through";
}

} // namespace
