// The player with the real control: a list of two short WAV files plays to
// the end against the sound server, the second starting by itself, and the
// transport bar follows the playing file.
#include "tests/media/MediaFixture.h"

#include "larkvale/media/MultimediaPlayer.h"
#include "larkvale/media/PlayerHandOver.h"
#include "platform/MediaPlayerControl.h"
#include "platform/MediaTransportBar.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/Wait.h"
#include "tests/support/WavFile.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

using namespace lv;

namespace {

class PlayerPlaybackTest : public lvtest::MediaTest {
protected:
    void TearDown() override
    {
        delete MultimediaPlayer::loaded();
        MediaTest::TearDown();
    }
};

TEST_F(PlayerPlaybackTest, TwoFilesPlayToTheirEndOneAfterTheOther)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no PulseAudio server (PULSE_SERVER unset): run through scripts/test.sh";
    LV().UseInternalPlayer = true;
    LV().AppendToPlaylist = true;
    LV().ShowPlayerOnSound = true;
    ASSERT_TRUE(lvtest::writeToneWav(folder.file("Songs/first.wav"), 2600));
    ASSERT_TRUE(lvtest::writeToneWav(folder.file("Songs/x.wav"), 400));
    folder.write("Norway/1985.lvd", "La det swinge\r\nRock and roll\r\n");

    MediaRequest first;
    first.item = {folder.file("Songs/first.wav"), playerTitle("Norway", "1985", "La det swinge", MediaKind::Sound),
                  playerLyricsLabel("Norway", "1985", MediaKind::Sound)};
    ASSERT_EQ(playMediaFile(nullptr, first), MediaResult::HandedOver);
    // The second file is named as stored, in another case than on disk.
    MediaRequest second;
    second.item = {folder.path() + QStringLiteral("/songs\\X.WAV"),
                   playerTitle("Sweden", "1984", "Diggi-Loo", MediaKind::Sound), noSoundLyrics()};
    ASSERT_EQ(playMediaFile(nullptr, second), MediaResult::HandedOver);

    MultimediaPlayer *player = MultimediaPlayer::loaded();
    MediaPlayerControl *control = player->control();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->StixoiString->isVisible(); }, 5000));
    EXPECT_EQ(player->StixoiString->toPlainText(), QStringLiteral("La det swinge\nRock and roll"));
    EXPECT_TRUE(control->isPlaying());
    // The transport bar shows the time passing in the file.
    MediaTransportBar *bar = player->TransportBar;
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->position() >= 1000; }, 5000));
    ASSERT_TRUE(lvtest::waitUntil([&] { return bar->positionSlider->value() >= 1000; }));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->playPauseButton->isEnabled());
    EXPECT_EQ(bar->playPauseButton->toolTip(), QStringLiteral("Pause"));
    EXPECT_TRUE(bar->timeLabel->text().endsWith(QStringLiteral(" / 0:02"))) << bar->timeLabel->text().toStdString();
    EXPECT_GE(bar->positionSlider->value(), 1000);
    // A picture of the player as the user sees it.
    EXPECT_TRUE(player->grab().save(lvtest::keptFile(QStringLiteral("player-playing.png"))));

    ASSERT_TRUE(QTest::qWaitFor([&] { return LV().PlayingIndex == 2; }, 15000));
    EXPECT_EQ(control->url(), folder.file("Songs/x.wav"));
    EXPECT_EQ(player->MultiList->currentRow(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->url().isEmpty(); }, 15000)) << "the last file did not end";
    EXPECT_EQ(LV().PlayingIndex, 2);
    EXPECT_FALSE(control->isPlaying());
}

} // namespace

namespace {

TEST_F(PlayerPlaybackTest, TheVideoAreaIsBlackBeforeTheFirstFile)
{
    MultimediaPlayer *player = MultimediaPlayer::instance();
    // Tests of other programs share the X server: the player stands in a
    // corner of its own, and a window of theirs passing over it is waited out.
    player->move(player->screen()->geometry().bottomRight() - QPoint(player->width(), player->height()));
    player->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player));
    const QRect video = player->MediaPlayer->geometry();
    const QList<QPoint> points{video.center(), video.topLeft() + QPoint(5, 5), QPoint(video.center().x(), 20)};
    QImage shot;
    const auto allBlack = [&] {
        // What the X server shows, native video windows included.
        shot = player->screen()->grabWindow(player->winId()).toImage();
        for (const QPoint p : points)
            if (shot.isNull() || shot.pixelColor(p) != QColor(Qt::black))
                return false;
        return true;
    };
    (void)QTest::qWaitFor(allBlack, 5000); // each point is checked below
    ASSERT_FALSE(shot.isNull());
    for (const QPoint p : points)
        EXPECT_EQ(shot.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_FALSE(player->TransportBar->playPauseButton->isEnabled());
}

} // namespace
