// The formats that entries come in, played through the internal player as
// the windows hand them over: each plays to its end in its own time, the
// transport bar shows its length, and a video shows its pictures while it
// plays. A file that holds no media is reported within a second and the
// player goes on with the next file. The files are made by ffmpeg here.
#include "MediaFiles.h"
#include "tests/media/MediaFixture.h"

#include "larkvale/media/MultimediaPlayer.h"
#include "larkvale/media/PlayerHandOver.h"
#include "platform/MediaPlayerControl.h"
#include "platform/MediaTransportBar.h"
#include "tests/support/WavFile.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <iostream>

using namespace lv;
using lvtest::MediaFormat;

namespace {

constexpr int Seconds = 3;

class PlayerFormatsBase : public lvtest::MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no PulseAudio server (PULSE_SERVER unset): run through scripts/test.sh";
        LV().UseInternalPlayer = true;
        LV().AppendToPlaylist = false;
        LV().ShowPlayerOnSound = false;
    }
    void TearDown() override
    {
        delete MultimediaPlayer::loaded();
        MediaTest::TearDown();
    }
    // The player, loaded before the hand-over so that every picture is counted,
    // in a corner of the screen of its own.
    MultimediaPlayer *loadPlayer()
    {
        MultimediaPlayer *player = MultimediaPlayer::instance();
        player->move(player->screen()->geometry().bottomRight() - QPoint(player->width(), player->height()));
        return player;
    }
    // The request as the country card makes it for a sound or a video button.
    MediaRequest cardRequest(const QString &file, MediaKind kind)
    {
        MediaRequest request;
        request.kind = kind;
        request.item = {
            file, playerTitle(QStringLiteral("Norway"), QStringLiteral("1985"), QStringLiteral("La det swinge"), kind),
            playerLyricsLabel(QStringLiteral("Norway"), QStringLiteral("1985"), kind)};
        return request;
    }
};

struct NamedFormat {
    const char *label;
    MediaFormat format;
};

void PrintTo(const NamedFormat &format, std::ostream *out)
{
    *out << format.format.file;
}

class PlayerFormats : public PlayerFormatsBase, public ::testing::WithParamInterface<NamedFormat> {};

TEST_P(PlayerFormats, PlayToTheirEndInTheirOwnTimeWithTheirLengthAndPictures)
{
    const MediaFormat format = GetParam().format;
    const QString file = folder.file(QStringLiteral("Norway/") + QString::fromUtf8(format.file));
    const QString made = lvtest::makeMediaFile(file, format.codecs, format.video, Seconds);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();

    MultimediaPlayer *player = loadPlayer();
    MediaPlayerControl *control = player->control();
    auto *video = qobject_cast<QVideoWidget *>(control->videoWidget());
    ASSERT_NE(video, nullptr);
    QElapsedTimer clock;
    int frames = 0;
    qint64 lastFrameAt = -1;
    const QMetaObject::Connection frameConnection =
        QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged, player, [&](const QVideoFrame &frame) {
            if (frame.isValid()) {
                ++frames;
                lastFrameAt = clock.elapsed();
            }
        });
    QSignalSpy ended(control, &MediaPlayerControl::ended);
    QSignalSpy failed(control, &MediaPlayerControl::failed);
    // When the file began to play: the moment of a position report less the
    // position it reports (the backend reports a few times a second; the
    // start of the pipeline takes longer on a busy machine than the playing).
    qint64 startedAt = 0;
    bool positionReported = false;
    const QMetaObject::Connection positionConnection =
        QObject::connect(control, &MediaPlayerControl::positionChanged, player, [&](qint64 position) {
            if (position > 0 && (!positionReported || clock.elapsed() - position < startedAt))
                startedAt = clock.elapsed() - position;
            positionReported = positionReported || position > 0;
        });
    // The player outlives this test's locals, which the handlers above use:
    // they are cut off before the locals go.
    const auto cutOff = qScopeGuard([&] {
        QObject::disconnect(frameConnection);
        QObject::disconnect(positionConnection);
    });

    clock.start();
    ASSERT_EQ(playMediaFile(nullptr, cardRequest(file, format.video ? MediaKind::Video : MediaKind::Sound)),
              MediaResult::HandedOver);
    // While it plays, the transport bar shows its length.
    QString shown;
    qint64 duration = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (control->isPlaying() && control->duration() > 0) {
                shown = player->TransportBar->timeLabel->text();
                duration = control->duration();
            }
            return !ended.isEmpty() || !failed.isEmpty();
        },
        Seconds * 1000 + 15000))
        << "the file did not end: state " << int(control->state()) << ", position " << control->position()
        << " ms, started after " << startedAt << " ms, " << frames << " pictures";
    const qint64 endedAt = clock.elapsed();
    ASSERT_TRUE(failed.isEmpty()) << failed.first().first().toString().toStdString();
    const qint64 played = endedAt - startedAt;
    std::cout << "[ measured ] " << format.file << ": started after " << startedAt << " ms, ended after " << endedAt
              << " ms, played for " << played << " ms, duration " << duration << " ms, " << frames
              << " pictures, the last after " << lastFrameAt << " ms" << std::endl;
    RecordProperty("played_ms", int(played));
    RecordProperty("ended_after_ms", int(endedAt));
    RecordProperty("duration_ms", int(duration));

    ASSERT_TRUE(positionReported) << "no position was reported";
    EXPECT_NEAR(played, Seconds * 1000, 1500);
    EXPECT_NEAR(duration, Seconds * 1000, 300);
    // The bar shows whole seconds: 2.97 s reads 0:02, 3.02 s reads 0:03.
    const QString total = shown.section(QStringLiteral(" / "), 1);
    EXPECT_TRUE(total == QStringLiteral("0:02") || total == QStringLiteral("0:03")) << shown.toStdString();
    if (format.video) {
        // 25 pictures a second, shown over the whole length, not hurried through.
        EXPECT_GE(frames, Seconds * 25 / 2);
        EXPECT_GE(lastFrameAt, startedAt + Seconds * 1000 - 700);
    } else {
        EXPECT_EQ(frames, 0);
    }
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastMessage().text.toStdString();
    EXPECT_EQ(player->FilesList->count(), 1);
}

QStringList h264()
{
    return {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
}

INSTANTIATE_TEST_SUITE_P(
    Common, PlayerFormats,
    ::testing::Values(NamedFormat{"mp3", {"song.mp3", {"-c:a", "libmp3lame"}, false}},
                      NamedFormat{"ogg", {"song.ogg", {"-c:a", "libvorbis"}, false}},
                      NamedFormat{"wma", {"song.wma", {"-c:a", "wmav2"}, false}},
                      NamedFormat{"m4a", {"song.m4a", {"-c:a", "aac"}, false}},
                      NamedFormat{"flac", {"song.flac", {"-c:a", "flac"}, false}},
                      NamedFormat{"wav", {"song.wav", {"-c:a", "pcm_s16le"}, false}},
                      NamedFormat{"mp4_h264",
                                  {"clip.mp4",
                                   h264() << "-c:a"
                                          << "aac",
                                   true}},
                      NamedFormat{"avi_mpeg4", {"clip.avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}, true}},
                      NamedFormat{"wmv", {"clip.wmv", {"-c:v", "wmv2", "-c:a", "wmav2"}, true}},
                      NamedFormat{"mpg_mpeg1", {"clip.mpg", {"-c:v", "mpeg1video", "-c:a", "mp2"}, true}},
                      NamedFormat{"mkv_h264",
                                  {"clip.mkv",
                                   h264() << "-c:a"
                                          << "aac",
                                   true}},
                      NamedFormat{
                          "webm_vp9",
                          {"clip.webm",
                           {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libvorbis"},
                           true}},
                      // Letters beyond ASCII, an en dash and blanks; then the characters
                      // that mean something in a URL.
                      NamedFormat{"accented_name", {"Café Niño – déjà vu.mp3", {"-c:a", "libmp3lame"}, false}},
                      NamedFormat{"url_characters", {"Take #2, 100% sure?.ogg", {"-c:a", "libvorbis"}, false}}),
    [](const ::testing::TestParamInfo<NamedFormat> &info) { return std::string(info.param.label); });

// A file that holds no media: the player says so within a second, naming the
// file, and then plays the next file handed over.
TEST_F(PlayerFormatsBase, AFileWithoutMediaIsReportedWithinASecondAndThePlayerGoesOn)
{
    QByteArray noise(8 * 1024, '\0');
    QRandomGenerator random(27);
    for (char &c : noise)
        c = char(random.bounded(256));
    const struct {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {{"empty.mp3", QByteArray(), "The file is empty."}, {"noise.mp4", noise, nullptr}};
    const QString good = folder.file(QStringLiteral("Norway/tone.wav"));
    ASSERT_TRUE(lvtest::writeToneWav(good, 600));
    MultimediaPlayer *player = loadPlayer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        folder.write(QStringLiteral("Norway/") + QString::fromLatin1(c.name), c.bytes);
        const QString file = folder.file(QStringLiteral("Norway/") + QString::fromLatin1(c.name));
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(playMediaFile(nullptr, cardRequest(file, MediaKind::Sound)), MediaResult::HandedOver);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs->shown.empty(); }, 5000)) << "nothing was reported";
        const qint64 reportedAt = clock.elapsed();
        std::cout << "[ measured ] " << c.name << ": reported after " << reportedAt << " ms" << std::endl;
        EXPECT_LE(reportedAt, 1000);
        const MessageRequest message = dialogs->lastMessage();
        EXPECT_TRUE(message.text.startsWith(QStringLiteral("This file cannot be played:\n") + file))
            << message.text.toStdString();
        if (c.reason) {
            EXPECT_TRUE(message.text.endsWith(QStringLiteral("\n\n") + QString::fromLatin1(c.reason)))
                << message.text.toStdString();
        }
        EXPECT_EQ(message.icon, MsgIcon::Critical);

        QSignalSpy ended(player->control(), &MediaPlayerControl::ended);
        ASSERT_EQ(playMediaFile(nullptr, cardRequest(good, MediaKind::Sound)), MediaResult::HandedOver);
        EXPECT_TRUE(ended.wait(10000)) << "the next file did not play";
        EXPECT_EQ(dialogs->shown.size(), 1u);
    }
}

// With Qt's FFmpeg backend chosen by the user, names beyond ASCII and with
// the characters of URLs play as well: the table's two rows run again in a
// child program that names that backend.
TEST_F(PlayerFormatsBase, NamesBeyondAsciiPlayWithTheFfmpegBackendToo)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_MEDIA_BACKEND"), QStringLiteral("ffmpeg"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Common/PlayerFormats.*/accented_name:Common/PlayerFormats.*/"
                                "url_characters")});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the child did not finish";
    const QString output = QString::fromLocal8Bit(child.readAll());
    std::cout << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child crashed";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 2 tests."))) << "the child's tests did not pass";
}

} // namespace
