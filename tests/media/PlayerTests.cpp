// The internal player with a scripted player control: hand-overs, the play
// list, playing one file after another, lyrics, moving and deleting rows, and
// the calling sequence that windows follow to play a file.
#include "MediaFixture.h"

#include "larkvale/media/MultimediaPlayer.h"
#include "larkvale/media/PlayerHandOver.h"
#include "platform/MediaPlayerControl.h"
#include "platform/MediaTransportBar.h"
#include "tests/support/ScriptedMediaPlayer.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <array>

using namespace lv;

namespace {

// The texts of all items in row order.
QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Fixture for the player tests, with a scripted control in place of real playback.
class PlayerTest : public lvtest::MediaTest {
protected:
    void TearDown() override
    {
        // Deletes any player still loaded before the base reset.
        delete MultimediaPlayer::loaded();
        MediaTest::TearDown();
    }

    // A sound file of the program folder (its content is never played here).
    PlayerItem sound(const QString &name)
    {
        // Writes a few bytes so the path exists. The title follows "Country <name> (Song) Song",
        // and the lyrics are noSoundLyrics().
        folder.write(name, "RIFF");
        return {folder.file(name), QStringLiteral("Country %1 (Song) Song").arg(name), noSoundLyrics()};
    }
    MultimediaPlayer *player() const { return MultimediaPlayer::loaded(); }
    ScriptedMediaPlayer *control() const { return scripted.current(); }
    // Waits until the hand-overs made so far are in the list.
    void waitForAppend()
    {
        // A failed ASSERT inside a helper only returns from the helper, so the calling test
        // carries on after a timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return player()->pendingCount() == 0; }, 2000));
    }
    QStringList openCalls() const { return control()->calls; }
    // Looks the timer up by object name inside the player.
    QTimer *timer(const char *name) const { return player()->findChild<QTimer *>(QLatin1String(name)); }
    // Waits until the events already sent have been handled and the player's
    // timers (the one that appends hand-overs, the one that starts the next
    // file) have run: whatever those events cause has then happened.
    void waitUntilIdle()
    {
        // Handles the queued events first, so timers that those events start are already running
        // when their state is checked.
        lvtest::handlePendingEvents();
        ASSERT_TRUE(lvtest::waitUntil([&] { return !timer("Timer1")->isActive() && !timer("StartNext")->isActive(); }));
    }
    // With AppendToPlaylist on, three sounds each handed over after the one
    // before was listed.
    std::array<PlayerItem, 3> queueThreeApart()
    {
        // Waiting after each hand-over lists the rows in the order a, b, c. Only the first
        // hand-over starts playback.
        LV().AppendToPlaylist = true;
        std::array<PlayerItem, 3> items{sound("a.wav"), sound("b.wav"), sound("c.wav")};
        for (const PlayerItem &item : items) {
            PlayerHandOver(item);
            waitForAppend();
        }
        return items;
    }

    // current() returns the control in use now; a new player can bring a new control.
    ScopedScriptedMediaPlayer scripted;
};

TEST_F(PlayerTest, FirstHandOverStartsAtOnceAndListsOneSelectedRowLater)
{
    const PlayerItem a = sound("a.wav");
    // The first hand-over loads the player and opens the file at once.
    PlayerHandOver(a);
    EXPECT_TRUE(LV().PlayerLoaded);
    EXPECT_EQ(openCalls(), QStringList{"open " + a.file});
    // PlayingIndex is one based: 1 here while the list's current row is 0.
    EXPECT_EQ(LV().PlayingIndex, 1);
    // The row is not listed yet; it is appended later by the player's timer.
    EXPECT_EQ(player()->MultiList->count(), 0);
    waitForAppend();
    EXPECT_EQ(rows(player()->MultiList), QStringList{a.title});
    EXPECT_EQ(player()->MultiList->currentRow(), 0);
    // With a single row both move buttons are disabled.
    EXPECT_FALSE(player()->MoveFile[0]->isEnabled());
    EXPECT_FALSE(player()->MoveFile[1]->isEnabled());
    // A sound does not show the player by default.
    EXPECT_FALSE(player()->isVisible());
}

TEST_F(PlayerTest, HandOverRightAfterClosingMakesAFreshPlayer)
{
    LV().AppendToPlaylist = true;
    const PlayerItem a = sound("a.wav"), b = sound("b.wav");
    PlayerHandOver(a);
    waitForAppend();
    QPointer<MultimediaPlayer> old = player();
    // close() schedules deletion, so the QPointer turns null only once the event loop runs.
    old->close(); // deleted later, when the event loop runs
    PlayerHandOver(b);
    ASSERT_NE(player(), nullptr);
    // The hand-over must build a new player instead of reviving the closing one.
    EXPECT_NE(player(), old.data());
    waitForAppend();
    EXPECT_EQ(rows(player()->FilesList), QStringList{b.file}) << "the closed window's list went with it";
}

TEST_F(PlayerTest, AppendOnPlaysThreeSoundsInOrderThenCloses)
{
    // Binds the three returned items in order.
    const auto [a, b, c] = queueThreeApart();
    EXPECT_EQ(rows(player()->FilesList), QStringList({a.file, b.file, c.file}));
    EXPECT_EQ(openCalls(), QStringList{"open " + a.file});

    // Each finish opens the next file, so the call count grows by one and PlayingIndex follows,
    // e.g. 2 while the current row is 1.
    control()->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->calls.size() == 2; }, 2000));
    EXPECT_EQ(LV().PlayingIndex, 2);
    EXPECT_EQ(player()->MultiList->currentRow(), 1);
    control()->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->calls.size() == 3; }, 2000));
    control()->finish();
    // After the last file ends, the fourth call is "close" and PlayingIndex stays at 3.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->calls.size() == 4; }, 2000));
    EXPECT_EQ(openCalls(), QStringList({"open " + a.file, "open " + b.file, "open " + c.file, "close"}));
    EXPECT_EQ(LV().PlayingIndex, 3);
}

TEST_F(PlayerTest, AFileThatCannotBePlayedIsReportedAndTheListGoesOn)
{
    const auto [a, b, c] = queueThreeApart();
    control()->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->calls.size() == 2; }, 2000));
    // A failure shows one message and moves on to c, so PlayingIndex becomes 3 and the current row
    // 2.
    control()->fail(QStringLiteral("Not a sound file"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->calls.size() == 3; }, 2000));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text, "This file cannot be played:\n" + b.file + "\n\nNot a sound file");
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Larkvale"));
    EXPECT_EQ(LV().PlayingIndex, 3);
    EXPECT_EQ(player()->MultiList->currentRow(), 2);
    // The last file fails too: the player closes it, as after the end of the list.
    control()->fail(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->calls.size() == 4; }, 2000));
    EXPECT_EQ(openCalls(), QStringList({"open " + a.file, "open " + b.file, "open " + c.file, "close"}));
    EXPECT_EQ(dialogs->lastMessage().text, "This file cannot be played:\n" + c.file);
    EXPECT_EQ(LV().PlayingIndex, 3);
}

TEST_F(PlayerTest, AFileFailingBeforeItsRowIsListedStillLeadsToTheNext)
{
    LV().AppendToPlaylist = true;
    const PlayerItem a = sound("a.wav"), b = sound("b.wav");
    PlayerHandOver(a);
    // a fails before waitForAppend, while its row is still pending.
    control()->fail(QStringLiteral("broken"));
    ASSERT_TRUE(lvtest::waitUntil([&] { return dialogs->messages().size() == 1; }));
    PlayerHandOver(b);
    // A longer wait, since b first has to go through the append timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->calls.size() == 2; }, 3000));
    EXPECT_EQ(openCalls(), QStringList({"open " + a.file, "open " + b.file}));
    EXPECT_EQ(rows(player()->FilesList), QStringList({a.file, b.file}));
    EXPECT_EQ(LV().PlayingIndex, 2);
    EXPECT_EQ(player()->MultiList->currentRow(), 1);
    // Only a's failure was reported; b opened normally.
    EXPECT_EQ(dialogs->messages().size(), 1u);
}

TEST_F(PlayerTest, AppendOffReplacesTheListWithEachHandOver)
{
    const PlayerItem a = sound("a.wav"), b = sound("b.wav");
    PlayerHandOver(a);
    waitForAppend();
    PlayerHandOver(b);
    // With AppendToPlaylist off, the second hand-over empties the list at once, before b's row is
    // appended.
    EXPECT_EQ(player()->MultiList->count(), 0);
    waitForAppend();
    EXPECT_EQ(rows(player()->MultiList), QStringList{b.title});
    EXPECT_EQ(rows(player()->FilesList), QStringList{b.file});
    EXPECT_EQ(openCalls(), QStringList({"open " + a.file, "open " + b.file}));
    // b is then the only row, so PlayingIndex is 1 again.
    EXPECT_EQ(LV().PlayingIndex, 1);
}

TEST_F(PlayerTest, AFileStartedRightAfterAnotherEndedKeepsPlaying)
{
    const PlayerItem a = sound("a.wav"), b = sound("b.wav"), c = sound("c.wav");
    PlayerHandOver(a);
    waitForAppend();
    // A hand-over that replaces the list just after the file ended.
    control()->finish();
    // StartNext running means a has ended and the start of the next row is still pending; the
    // hand-over lands in that gap.
    ASSERT_TRUE(lvtest::waitUntil([&] { return timer("StartNext")->isActive(); }));
    PlayerHandOver(b);
    waitUntilIdle();
    // Only two opens and no "close": the pending start did not end playback of b.
    EXPECT_EQ(openCalls(), QStringList({"open " + a.file, "open " + b.file}));
    EXPECT_TRUE(control()->isPlaying());

    // A double click on a row just after the file ended plays that row.
    LV().AppendToPlaylist = true;
    PlayerHandOver(c);
    waitForAppend();
    player()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player()));
    control()->finish();
    ASSERT_TRUE(lvtest::waitUntil([&] { return timer("StartNext")->isActive(); }));
    // The centre of row 1, which is c's row.
    const QPoint row1 = player()->MultiList->visualItemRect(player()->MultiList->item(1)).center();
    QTest::mouseDClick(player()->MultiList->viewport(), Qt::LeftButton, {}, row1);
    waitUntilIdle();
    // mid(2) skips the opens of a and b; c is opened once and keeps playing.
    EXPECT_EQ(openCalls().mid(2), QStringList{"open " + c.file});
    EXPECT_EQ(LV().PlayingIndex, 2);
    EXPECT_TRUE(control()->isPlaying());
}

TEST_F(PlayerTest, HandOversCloseTogetherAreAllAppendedInOrder)
{
    LV().AppendToPlaylist = true;
    const PlayerItem a = sound("a.wav"), b = sound("b.wav"), c = sound("c.wav");
    PlayerHandOver(a);
    // b and c come while a waits to be appended, a good part of the way in.
    ASSERT_TRUE(lvtest::waitUntil([&] { return timer("Timer1")->remainingTime() <= 400; }));
    PlayerHandOver(b);
    PlayerHandOver(c);
    waitForAppend();
    EXPECT_EQ(rows(player()->MultiList), QStringList({a.title, b.title, c.title}));
    EXPECT_EQ(rows(player()->FilesList), QStringList({a.file, b.file, c.file}));
    // Every hand-over adds one row to each of the three parallel lists.
    EXPECT_EQ(rows(player()->LyricsList).size(), 3);
    // Only a is opened; later hand-overs with appending on only add rows.
    EXPECT_EQ(openCalls(), QStringList{"open " + a.file});
    EXPECT_EQ(LV().PlayingIndex, 1);
    EXPECT_EQ(player()->MultiList->currentRow(), 0);
}

TEST_F(PlayerTest, CaptionAndLyricsFollowThePlayingFile)
{
    // The lyrics file's first line starts with FF FE, which is not shown.
    folder.write("Spain/1999.lvd", "\xFF\xFEPrimera l\xEDnea\r\nSecond line\r\n");
    folder.mkdir("Spain");
    PlayerItem song = sound("a.wav");
    // The name's surrounding spaces are trimmed in the window title.
    song.title = playerTitle("Spain", "1999", "  Mi canci\u00f3n ", MediaKind::Sound);
    song.lyrics = playerLyricsLabel("Spain", "1999", MediaKind::Sound);
    PlayerHandOver(song);
    // The lyrics box shows only once the file's row is handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player()->StixoiString->isVisibleTo(player()); }, 2000));
    EXPECT_EQ(player()->windowTitle(),
              QStringLiteral("Larkvale Multimedia Player - Now playing: Spain 1999 (Mi canci\u00f3n) Song"));
    // The first two bytes are not shown, CRLF becomes \n and the final line end is dropped.
    EXPECT_EQ(player()->StixoiString->toPlainText(), QStringLiteral("Primera l\u00ednea\nSecond line"));
    EXPECT_TRUE(player()->Label3->isVisibleTo(player()));
    EXPECT_EQ(player()->Label3->text(), QStringLiteral("Lyrics"));

    // A video never shows lyrics.
    PlayerItem video = sound("v.mpg");
    video.lyrics = playerLyricsLabel("Spain", "1999", MediaKind::Video);
    // For a video the lyrics label is "No Sound", which hides the lyrics box and its label.
    EXPECT_EQ(video.lyrics, QStringLiteral("No Sound"));
    PlayerHandOver(video);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player()->StixoiString->isVisibleTo(player()); }, 2000));
    EXPECT_FALSE(player()->Label3->isVisibleTo(player()));
    EXPECT_TRUE(player()->StixoiString->toPlainText().isEmpty());
}

TEST_F(PlayerTest, TheTransportBarPausesSeeksStopsAndSetsTheVolume)
{
    // Loaded before any file: the bar is there but has nothing to act on.
    MultimediaPlayer *p = MultimediaPlayer::instance();
    MediaTransportBar *bar = p->TransportBar;
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    EXPECT_TRUE(bar->isVisible());
    // Every control of the bar is disabled while nothing is open.
    for (QWidget *w : std::initializer_list<QWidget *>{bar->playPauseButton, bar->stopButton, bar->positionSlider,
                                                       bar->muteButton, bar->volumeSlider})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(bar->timeLabel->text(), QStringLiteral("0:00 / 0:00"));

    LV().AppendToPlaylist = true;
    const PlayerItem a = sound("a.wav"), b = sound("b.wav");
    PlayerHandOver(a);
    PlayerHandOver(b);
    waitForAppend();
    EXPECT_TRUE(bar->playPauseButton->isEnabled());
    EXPECT_EQ(bar->playPauseButton->toolTip(), QStringLiteral("Pause"));
    control()->advance(30000);
    // The scripted control reports a length of 3:05; 30000 ms shows as 0:30.
    EXPECT_EQ(bar->timeLabel->text(), QStringLiteral("0:30 / 3:05"));
    EXPECT_EQ(bar->positionSlider->value(), 30000);

    QTest::mouseClick(bar->playPauseButton, Qt::LeftButton);
    EXPECT_EQ(control()->state(), PlayState::Paused);
    EXPECT_EQ(bar->playPauseButton->toolTip(), QStringLiteral("Play"));
    // The scripted clock does not move while paused.
    control()->advance(5000); // time does not pass while paused
    EXPECT_EQ(bar->timeLabel->text(), QStringLiteral("0:30 / 3:05"));
    QTest::mouseClick(bar->playPauseButton, Qt::LeftButton);
    EXPECT_EQ(control()->state(), PlayState::Playing);

    // A click on the position bar jumps there; End goes to the end.
    QSlider *seek = bar->positionSlider;
    QTest::mouseClick(seek, Qt::LeftButton, {}, QPoint(seek->width() / 2, seek->height() / 2));
    ASSERT_TRUE(control()->calls.last().startsWith(QStringLiteral("seek "))) << control()->calls.last().toStdString();
    const qint64 middle = control()->position();
    // 3:05 is 185000 ms, so the middle is 92500. The 15000 ms tolerance allows for where a click
    // lands on the slider.
    EXPECT_NEAR(double(middle), 92500.0, 15000.0);
    EXPECT_EQ(bar->timeLabel->text(), MediaTransportBar::formatTime(middle) + QStringLiteral(" / 3:05"));
    // Home on the position slider seeks to 0.
    QTest::keyClick(seek, Qt::Key_Home);
    EXPECT_EQ(control()->calls.last(), QStringLiteral("seek 0"));

    // Stop goes back to the start and is not the end of the file: the next
    // row does not start.
    control()->advance(12000);
    QTest::mouseClick(bar->stopButton, Qt::LeftButton);
    EXPECT_EQ(control()->state(), PlayState::Stopped);
    EXPECT_EQ(bar->timeLabel->text(), QStringLiteral("0:00 / 3:05"));
    // Waiting for the timers shows that Stop did not start the next row: PlayingIndex and the open
    // file are unchanged.
    waitUntilIdle();
    EXPECT_EQ(LV().PlayingIndex, 1);
    EXPECT_EQ(control()->url(), a.file);
    EXPECT_EQ(openCalls().filter(QStringLiteral("open ")), QStringList{"open " + a.file});
    // Play after Stop restarts the same file with "play" and does not open it again.
    QTest::mouseClick(bar->playPauseButton, Qt::LeftButton);
    EXPECT_EQ(control()->calls.last(), QStringLiteral("play"));

    // Volume and mute reach the control and stay for the next file.
    QTest::keyClick(bar->volumeSlider, Qt::Key_Home);
    EXPECT_EQ(control()->volume(), 0);
    bar->volumeSlider->setValue(40);
    EXPECT_EQ(control()->volume(), 40);
    QTest::mouseClick(bar->muteButton, Qt::LeftButton);
    EXPECT_TRUE(control()->isMuted());
    EXPECT_EQ(bar->muteButton->toolTip(), QStringLiteral("Unmute"));
    control()->finish();
    // The volume of 40 and the muted state stay on the bar for b.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->url() == b.file; }, 2000));
    EXPECT_EQ(bar->volumeSlider->value(), 40);
    EXPECT_TRUE(bar->muteButton->isChecked());

    // After the last file the control is closed and the bar disabled.
    control()->finish();
    // An empty URL means the control was closed after the last file; the bar then goes back to its
    // disabled, zero state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control()->url().isEmpty(); }, 2000));
    EXPECT_FALSE(bar->playPauseButton->isEnabled());
    EXPECT_FALSE(bar->positionSlider->isEnabled());
    EXPECT_EQ(bar->timeLabel->text(), QStringLiteral("0:00 / 0:00"));
}

TEST(TransportBarTime, ShowsMinutesAndSecondsAndHoursFromOneHourOn)
{
    // Milliseconds are cut off, not rounded: 999 gives 0:00 and 61000 gives 1:01. From 3600000 on,
    // hours are shown; negative times show as 0:00.
    const std::pair<qint64, const char *> cases[] = {{0, "0:00"},        {999, "0:00"},        {61000, "1:01"},
                                                     {3599999, "59:59"}, {3600000, "1:00:00"}, {-5, "0:00"}};
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(MediaTransportBar::formatTime(ms), QString::fromLatin1(text)) << ms;
}

// Fixture with three rows a, b, c and b playing.
class PlayerListTest : public PlayerTest {
protected:
    // Three rows a, b, c with b playing.
    void SetUp() override
    {
        PlayerTest::SetUp();
        LV().AppendToPlaylist = true;
        // The three are handed over without waiting in between; a single wait then lists them all.
        for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
            items << sound(name);
            PlayerHandOver(items.back());
        }
        waitForAppend();
        player()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player()));
        const QPoint row1 = list()->visualItemRect(list()->item(1)).center();
        // A click selects row 1 and the double click plays it, so PlayingIndex becomes 2. An
        // ASSERT failing here in SetUp skips the test body.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, row1);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, row1);
        ASSERT_EQ(LV().PlayingIndex, 2);
        ASSERT_EQ(control()->url(), items[1].file);
    }
    QListWidget *list() const { return player()->MultiList; }
    QList<PlayerItem> items;
};

TEST_F(PlayerListTest, DeletingThePlayingRowIsRefused)
{
    list()->setCurrentRow(1);
    // Deletion is tested on the key release.
    QTest::keyRelease(list(), Qt::Key_Delete);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const MessageRequest shown = dialogs->lastMessage();
    EXPECT_EQ(shown.text, QStringLiteral("You cannot delete the file that is playing."));
    EXPECT_EQ(shown.title, QStringLiteral("Playing"));
    EXPECT_EQ(shown.icon, MsgIcon::Critical);
    // Refused: all three files are still listed.
    EXPECT_EQ(rows(player()->FilesList), QStringList({items[0].file, items[1].file, items[2].file}));
}

TEST_F(PlayerListTest, DeletingARowAboveThePlayingOneLowersItsIndex)
{
    list()->setCurrentRow(0);
    player()->vbDelete->trigger();
    EXPECT_TRUE(dialogs->messages().empty());
    // Removing row 0 shifts every list up by one, so b's PlayingIndex goes from 2 to 1.
    EXPECT_EQ(rows(player()->FilesList), QStringList({items[1].file, items[2].file}));
    EXPECT_EQ(rows(list()), QStringList({items[1].title, items[2].title}));
    EXPECT_EQ(player()->LyricsList->count(), 2);
    EXPECT_EQ(LV().PlayingIndex, 1);
}

TEST_F(PlayerListTest, MovingRowsKeepsPlayingIndexOnThePlayingFile)
{
    list()->setCurrentRow(1);
    // MoveFile[1] moves the current row down. b goes from row 1 to 2, PlayingIndex follows it to 3
    // and the selection follows too.
    QTest::mouseClick(player()->MoveFile[1], Qt::LeftButton);
    EXPECT_EQ(rows(player()->FilesList), QStringList({items[0].file, items[2].file, items[1].file}));
    EXPECT_EQ(LV().PlayingIndex, 3);
    EXPECT_EQ(list()->currentRow(), 2);
    // On the last row the down button is disabled.
    EXPECT_FALSE(player()->MoveFile[1]->isEnabled());

    // Moving another row over the playing one: the playing file moves down.
    list()->setCurrentRow(0);
    QTest::mouseClick(player()->MoveFile[1], Qt::LeftButton);
    list()->setCurrentRow(1);
    // Trace: after the first move the order is a, c, b. Moving a down gives c, a, b (b stays at
    // 3). Moving a down again swaps it with b, giving c, b, a, so PlayingIndex becomes 2.
    QTest::mouseClick(player()->MoveFile[1], Qt::LeftButton);
    EXPECT_EQ(rows(player()->FilesList), QStringList({items[2].file, items[1].file, items[0].file}));
    EXPECT_EQ(LV().PlayingIndex, 2);
    EXPECT_EQ(player()->FilesList->item(LV().PlayingIndex - 1)->text(), control()->url());
    // Playback is not touched by moving.
    EXPECT_EQ(control()->calls.size(), 2);
}

TEST_F(PlayerListTest, TheRightButtonOpensTheMenuForTheSelectedRow)
{
    list()->setCurrentRow(2);
    const QPoint row0 = list()->visualItemRect(list()->item(0)).center();
    // A right click on row 0 while row 2 is selected.
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, row0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player()->vbMenu->isVisible(); }, 1000));
    player()->vbMenu->hide();
    EXPECT_TRUE(player()->vbDelete->isEnabled());
    EXPECT_TRUE(player()->vbOpenExternal->isEnabled());
    // The menu acts on the selected row, so Delete removes c and not a.
    EXPECT_EQ(list()->currentRow(), 2) << "the row under the pointer is not selected";
    player()->vbDelete->trigger();
    EXPECT_EQ(rows(player()->FilesList), QStringList({items[0].file, items[1].file}));
}

TEST_F(PlayerTest, TheMenuCommandsAreDisabledWhileTheListIsEmpty)
{
    PlayerHandOver(sound("a.wav"));
    player()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player()));
    // The row is not listed yet, so the list is empty when the menu opens.
    ASSERT_EQ(player()->MultiList->count(), 0);
    QTest::mouseClick(player()->MultiList->viewport(), Qt::RightButton, {}, {10, 10});
    ASSERT_TRUE(QTest::qWaitFor([&] { return player()->vbMenu->isVisible(); }, 1000));
    player()->vbMenu->hide();
    EXPECT_FALSE(player()->vbDelete->isEnabled());
    EXPECT_FALSE(player()->vbOpenExternal->isEnabled());
}

TEST_F(PlayerListTest, OpenInExternalApplicationStopsInternalPlayback)
{
    list()->setCurrentRow(2);
    // The recording programs report that no program is associated with the file.
    programs->openResult = OpenNoProgram;
    player()->vbOpenExternal->trigger();
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, QStringLiteral("open"));
    EXPECT_EQ(programs->calls[0].program, items[2].file);
    EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("No program is associated with this file."));
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Larkvale"));
    // The internal control is closed even though the external open found no program.
    EXPECT_EQ(control()->calls.back(), QStringLiteral("close"));
}

class PlayRequestTest : public PlayerTest {
protected:
    MediaResult play(const QString &file, MediaKind kind = MediaKind::Sound, bool showForVideo = true)
    {
        MediaRequest r;
        r.item = {file, playerTitle("Spain", "1999", "Song", kind), playerLyricsLabel("Spain", "1999", kind)};
        r.kind = kind;
        r.showPlayerForVideo = showForVideo;
        r.externalParameters = {QStringLiteral("/add")};
        // The request asks to show the player for a video unless the caller says not, and passes
        // "/add" for a desktop program. The parent is null.
        return playMediaFile(nullptr, r);
    }
};

TEST_F(PlayRequestTest, AStoredNameDifferingInCaseFromTheFilePlays)
{
    LV().UseInternalPlayer = true;
    folder.write("Songs/x.wav", "RIFF");
    // A stored name whose case and separator differ from the file on disk resolves to the real
    // file, which is opened and listed.
    EXPECT_EQ(play(folder.path() + QStringLiteral("/songs\\X.WAV")), MediaResult::HandedOver);
    const QString real = folder.file("Songs/x.wav");
    EXPECT_EQ(control()->calls, QStringList{"open " + real});
    waitForAppend();
    EXPECT_EQ(rows(player()->FilesList), QStringList{real});
}

TEST_F(PlayRequestTest, AMissingFileIsReportedAndNothingElseHappens)
{
    // Names that are not full paths never reach a file, not even one of the
    // current folder.
    folder.write("Songs/x.wav", "RIFF");
    const QString before = QDir::currentPath();
    // The current folder is set to the program folder, so relative names would find the file if
    // they were looked up there.
    QDir::setCurrent(folder.path());
    // A missing full path, two relative forms, a drive-letter name and an empty name.
    const QString names[] = {folder.file("none.wav"), "Songs/x.wav", "Songs\\x.wav", "C:\\Songs\\x.wav", ""};
    for (bool internal : {true, false}) {
        LV().UseInternalPlayer = internal;
        for (const QString &name : names) {
            dialogs->shown.clear();
            // Each name gives one "not found" message, with the internal player both on and off.
            EXPECT_EQ(play(name), MediaResult::FileMissing) << name.toStdString();
            ASSERT_EQ(dialogs->messages().size(), 1u);
            EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("The file was not found."));
            EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
            EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Larkvale"));
        }
    }
    QDir::setCurrent(before);
    // Nothing was opened and no player was loaded.
    EXPECT_TRUE(programs->calls.empty());
    EXPECT_EQ(player(), nullptr);
}

TEST_F(PlayRequestTest, RefusedKindsGoToTheDesktopProgram)
{
    LV().UseInternalPlayer = true;
    folder.write("Songs/entry.rm", "x");
    // The refusal message comes first, and then the file goes to the desktop.
    EXPECT_EQ(play(folder.file("Songs/entry.rm")), MediaResult::RefusedKind);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("The internal player cannot play this file."));
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Not Supported"));
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("Songs/entry.rm"));
    // The "/add" parameters are not passed for a refused kind.
    EXPECT_TRUE(programs->calls[0].arguments.isEmpty());
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(LV().PlayerLoaded);

    // No program on the desktop for it: told so after the refusal.
    programs->openResult = OpenNoProgram;
    // When the desktop has no program, the result is NoProgram and a second message follows.
    EXPECT_EQ(play(folder.file("Songs/entry.rm")), MediaResult::NoProgram);
    EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("No program is associated with this file."));
}

TEST(PlayerKinds, RefusedEndingsInAnyCase)
{
    const struct {
        const char *path;
        bool refused;
    } cases[] = {
        {"/m/a.rm", true},   {"/m/B.RM", true},   {"/m/c.Mod", true},   {"/m/d.3GP", true},
        {"/m/e.amr", true},  {"/m/f.mov", true},  {"/m/storm", true},   {"/m/g.wav", false},
        {"/m/h.mp3", false}, {"/m/i.mpg", false}, {"/m/j.ram3", false}, {"/m/movie.avi", false},
    };
    // Refusal is decided by the end of the name in any case: "storm" ends in rm and is refused,
    // while "j.ram3" and "movie.avi" are not.
    for (const auto &c : cases)
        EXPECT_EQ(isRefusedByInternalPlayer(QString::fromLatin1(c.path)), c.refused) << c.path;
}

TEST_F(PlayRequestTest, InternalPlayerOffGivesTheFileToTheDesktopWithItsParameters)
{
    folder.write("v.mpg", "x");
    // The internal player is off after the reset here, so the file goes to the desktop with the
    // request's parameters.
    EXPECT_EQ(play(folder.file("v.mpg"), MediaKind::Video), MediaResult::OpenedExternally);
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("v.mpg"));
    EXPECT_EQ(programs->calls[0].arguments, QStringList{"/add"});
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(player(), nullptr);
}

TEST_F(PlayRequestTest, AVideoShowsThePlayerAtOnceUnlessTheCallerSaysNot)
{
    LV().UseInternalPlayer = true;
    folder.write("v.mpg", "x");
    // showPlayerForVideo false keeps the player hidden even for a video.
    play(folder.file("v.mpg"), MediaKind::Video, false);
    EXPECT_FALSE(player()->isVisible());
    play(folder.file("v.mpg"), MediaKind::Video, true);
    EXPECT_TRUE(player()->isVisible());
    // Shown for a video, the player has this size.
    EXPECT_EQ(player()->size(), QSize(816, 458));
}

TEST_F(PlayerTest, ShowPlayerOnSoundShowsItWhenTheRowIsAppended)
{
    LV().ShowPlayerOnSound = true;
    PlayerHandOver(sound("a.wav"));
    // With ShowPlayerOnSound on, the player is shown only when the row is appended, not at the
    // hand-over.
    EXPECT_FALSE(player()->isVisible());
    waitForAppend();
    EXPECT_TRUE(player()->isVisible());
    // Esc hides it; the list and playback go on.
    QTest::keyClick(player(), Qt::Key_Escape);
    EXPECT_FALSE(player()->isVisible());
    EXPECT_EQ(player()->MultiList->count(), 1);
    EXPECT_TRUE(control()->isPlaying());
}

TEST_F(PlayerTest, ClosingThePlayerUnloadsIt)
{
    PlayerHandOver(sound("a.wav"));
    // The control is kept here, so its calls can be checked after the player is gone.
    ScriptedMediaPlayer *c = control();
    player()->show();
    player()->close();
    // Closing clears PlayerLoaded at once and closes the control; the player itself is deleted
    // later.
    EXPECT_FALSE(LV().PlayerLoaded);
    EXPECT_EQ(c->calls.back(), QStringLiteral("close"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player() == nullptr; }, 2000));
}

// Space plays and pauses and Left and Right seek 5 s, pressed on the shown
// window wherever the focus is inside it; Space never hides the player.
TEST_F(PlayerTest, SpaceAndArrowKeysDriveThePlaybackWhereverTheFocusIs)
{
    LV().AppendToPlaylist = true;
    PlayerItem withLyrics = sound("a.wav");
    // A lyrics file shows StixoiString, so it can take the focus as well.
    folder.write("1985.lvd", "La det swinge\r\n");
    withLyrics.lyrics = folder.file("1985.lvd");
    PlayerHandOver(withLyrics);
    PlayerHandOver(sound("b.wav"));
    waitForAppend();
    MultimediaPlayer *p = player();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->StixoiString->isHidden(); }, 2000));
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    // Playback starts each round from 60 s.
    control()->advance(60000);
    MediaTransportBar *bar = p->TransportBar;
    QWidget *const focusTargets[] = {p->MultiList,        p->Command1,       p->MoveFile[1],  bar->playPauseButton,
                                     bar->positionSlider, bar->volumeSlider, bar->muteButton, p->StixoiString};
    qint64 expected = 60000;
    const int volume = control()->volume();
    for (QWidget *target : focusTargets) {
        SCOPED_TRACE(target->objectName().toStdString());
        // Enabled by force, so every target can hold the focus.
        target->setEnabled(true);
        target->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(p->focusWidget(), target);
        // Cleared so each target's calls are checked alone.
        control()->calls.clear();
        // Keys go to the window as the keyboard sends them, and from there
        // to the focused part.
        QTest::keyClick(p->windowHandle(), Qt::Key_Space);
        EXPECT_EQ(control()->state(), PlayState::Paused);
        QTest::keyClick(p->windowHandle(), Qt::Key_Space);
        EXPECT_EQ(control()->state(), PlayState::Playing);
        QTest::keyClick(p->windowHandle(), Qt::Key_Right);
        QTest::keyClick(p->windowHandle(), Qt::Key_Right);
        QTest::keyClick(p->windowHandle(), Qt::Key_Left);
        const qint64 before = expected;
        expected += 5000;
        EXPECT_EQ(control()->position(), expected);
        EXPECT_EQ(
            control()->calls.join(QLatin1Char(',')),
            QStringLiteral("pause,play,seek %1,seek %2,seek %3").arg(before + 5000).arg(before + 10000).arg(expected));
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->MultiList->count(), 2);
        // The arrow keys never reach the volume slider, not even while it has the focus.
        EXPECT_EQ(control()->volume(), volume);
    }
    // Left at the start stays at the start.
    control()->setPosition(2000);
    QTest::keyClick(p->windowHandle(), Qt::Key_Left);
    // Left from 2000 stops at 0 rather than going to -3000.
    EXPECT_EQ(control()->position(), 0);
}

} // namespace
