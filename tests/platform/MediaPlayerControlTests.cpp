// The media player control: events come through the event loop, and the real
// control plays a short WAV file to its end on the sound server.
#include "platform/MediaPlayerControl.h"
#include "tests/support/ScriptedMediaPlayer.h"
#include "tests/support/WavFile.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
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

// The formats that entries come in play to their end with the backend the
// control chooses, and video files show their pictures. The files are made
// here by the ffmpeg program: a second of tone, for video a test picture.
struct MediaFormat {
    const char *file;
    QStringList codecs; // ffmpeg's output options
    bool video;
};

void PrintTo(const MediaFormat &format, std::ostream *out)
{
    *out << format.file;
}

class MediaFormats : public RealMediaPlayerControl, public ::testing::WithParamInterface<MediaFormat> {};

TEST_P(MediaFormats, PlayToTheirEndWithTheirPictures)
{
    const MediaFormat format = GetParam();
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty()) << "the ffmpeg program is missing: run scripts/install-deps.sh";
    const QString file = dir.filePath(QString::fromLatin1(format.file));
    QStringList args = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    if (format.video)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("testsrc=size=160x120:rate=25:duration=1");
    args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
         << QStringLiteral("sine=frequency=440:duration=1") << format.codecs << file;
    QProcess make;
    make.start(ffmpeg, args);
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    QWidget owner;
    owner.resize(320, 240);
    QtMediaPlayerControl control(&owner);
    auto *video = qobject_cast<QVideoWidget *>(control.videoWidget());
    ASSERT_NE(video, nullptr);
    video->resize(owner.size());
    owner.show();
    int frames = 0;
    QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged, &owner,
                     [&frames](const QVideoFrame &frame) { frames += frame.isValid() ? 1 : 0; });
    QSignalSpy ended(&control, &MediaPlayerControl::ended);
    QSignalSpy failed(&control, &MediaPlayerControl::failed);
    control.setUrl(file);
    ASSERT_TRUE(ended.wait(15000)) << "failed: "
                                   << (failed.isEmpty() ? "" : failed.first().first().toString().toStdString());
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_GE(control.duration(), 900);
    if (format.video)
        EXPECT_GE(frames, 10) << "no pictures were shown";
    else
        EXPECT_EQ(frames, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Common, MediaFormats,
    ::testing::Values(MediaFormat{"song.mp3", {"-c:a", "libmp3lame"}, false},
                      MediaFormat{"song.ogg", {"-c:a", "libvorbis"}, false},
                      MediaFormat{"song.wma", {"-c:a", "wmav2"}, false},
                      MediaFormat{"song.m4a", {"-c:a", "aac"}, false},
                      MediaFormat{"clip.mp4", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}, true},
                      MediaFormat{"clip.avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}, true},
                      MediaFormat{"clip.wmv", {"-c:v", "wmv2", "-c:a", "wmav2"}, true},
                      MediaFormat{"clip.mpg", {"-c:v", "mpeg1video", "-c:a", "mp2"}, true}),
    [](const ::testing::TestParamInfo<MediaFormat> &info) {
        return QString::fromLatin1(info.param.file).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
    });
