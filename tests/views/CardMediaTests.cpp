// The card's pictures, sound and video buttons and its lyrics box hand files
// to the viewer, the internal player or the desktop's programs.
#include "tests/views/CardTestSupport.h"

#include "larkvale/views/LyricsView.h"

#include "larkvale/media/MultimediaPlayer.h"
#include "platform/DialogHost.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMediaPlayer.h"
#include "platform/MediaPlayerControl.h"
#include "platform/Programs.h"

#include <QFileInfo>
#include <QTest>

using namespace lvtest;

namespace {
// One entry of "Norway" stored as 1955, with the given media names; the
// files named in `existing` are created in the country folder.
void writeMediaEntry(const QString &sound, const QString &video, const QStringList &existing)
{
    // The card's player list later shortens this title: the 30-character title appears there as
    // its first 22 characters followed by "...". The sound description "Live" is the text the
    // vbSoundb label shows.
    lv::SongRecord r = song(1955, QStringLiteral("A rather long title for a song"));
    r.setSoundFile(sound);
    r.setSoundDescription(QStringLiteral("Live"));
    r.setVideoFile(video);
    // Picture number 1 goes into the card's first slot, vbPic_0, which is why the tests look for
    // stage.jpg there.
    r.setPictureFile(1, QStringLiteral("stage.jpg"));
    r.setPictureDescription(1, QStringLiteral("On stage"));
    writeSongs(QStringLiteral("Norway"), {{1, r}});
    // Only the names in `existing` get a file. Any other stored name points at nothing, which lets
    // a test reach the card's not-found path.
    for (const QString &name : existing)
        writeCountryFile(QStringLiteral("Norway"), name, "data");
}
}

// Each value is one row of the button test. `name` becomes the test's name, `internalPlayer` sets
// the global player choice, `video` picks the button and the slot that gets `file`, and
// `parameters` are the arguments the single recorded open call must carry.
struct MediaCase {
    const char *name;
    bool internalPlayer;
    bool video;
    const char *file;
    const char *messageTitle; // "" when no message
    QStringList parameters;
};

// Adds a MediaCase parameter to the shared card fixture, so one test body runs once for each row
// of the instantiation below.
class CardMediaTest : public CardTest, public ::testing::WithParamInterface<MediaCase> {};

TEST_P(CardMediaTest, ButtonsFollowTheCallingSequence)
{
    const MediaCase &c = GetParam();
    const QString file = QLatin1String(c.file);
    // The file goes into the slot of the button under test and the other slot stays empty. The
    // file itself is always created, so no case can end in a not-found message.
    writeMediaEntry(c.video ? QString() : file, c.video ? file : QString(), {file});
    // The global choice is set before the card is created, so both opening and clicking see it.
    lv::LV().UseInternalPlayer = c.internalPlayer;
    // Both scoped doubles stay installed until the test ends and record every message and launch
    // the click produces.
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;
    lv::SeeCountry *card = openCard(QStringLiteral("Norway"));
    if (c.video)
        card->onVideoClicked();
    else
        card->onSoundClicked();

    const auto messages = dialogs->messages();
    if (QLatin1String(c.messageTitle).isEmpty()) {
        EXPECT_TRUE(messages.empty());
    } else {
        // In a refusing case the internal player is on, and song.rm or clip.MOV brings one "Not
        // Supported" message. The single launch checked below shows that the file still goes to
        // the desktop program afterwards.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QLatin1String(c.messageTitle));
        EXPECT_EQ(messages[0].text, "This kind of file is not supported.");
        EXPECT_EQ(messages[0].icon, lv::MsgIcon::Critical);
    }
    // Every case, refused or not, ends in exactly one "open" call for the file in the country
    // folder.
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, "open");
    EXPECT_EQ(programs->calls[0].program, folder.file("Norway/" + file));
    // Only VideoWithoutPlayer expects an argument, "/add". The sound cases and the refused video
    // pass none.
    EXPECT_EQ(programs->calls[0].arguments, c.parameters);
}

// The lambda turns each row's name into the generated test name. The names must therefore stay
// unique and hold only letters, digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CardMediaTest,
    ::testing::Values(MediaCase{"RefusedSoundWithPlayer", true, false, "song.rm", "Not Supported", {}},
                      MediaCase{"SoundWithoutPlayer", false, false, "song.rm", "", {}},
                      MediaCase{"VideoWithoutPlayer", false, true, "clip.avi", "", {"/add"}},
                      MediaCase{"RefusedVideoWithPlayer", true, true, "clip.MOV", "Not Supported", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CardTest, MissingOrUnhandledFilesAreReported)
{
    // song.mp3 is stored but never created, while clip.avi exists. stage.jpg from writeMediaEntry
    // is missing too, so the sound and picture clicks fail on the file and only the video reaches
    // the launcher.
    writeMediaEntry(QStringLiteral("song.mp3"), QStringLiteral("clip.avi"), {QStringLiteral("clip.avi")});
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;
    lv::SeeCountry *card = openCard(QStringLiteral("Norway"));

    card->onSoundClicked();
    // A missing file is reported once, under the title "Larkvale", and nothing is launched.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text, "The file was not found.");
    EXPECT_EQ(dialogs->lastMessage().title, "Larkvale");
    // Slot 0 holds stage.jpg, which was not created, so the picture click adds a second not-found
    // message.
    card->onPictureClicked(0);
    EXPECT_EQ(dialogs->lastMessage().text, "The file was not found.");
    EXPECT_TRUE(programs->calls.empty());

    // The recording launcher now answers that no program handles the file. This turns the existing
    // clip.avi into the third message.
    programs->openResult = lv::OpenNoProgram;
    card->onVideoClicked();
    ASSERT_EQ(dialogs->messages().size(), 3u);
    EXPECT_EQ(dialogs->lastMessage().text, "No program opens this file.");
    EXPECT_EQ(dialogs->lastMessage().title, "Larkvale");
}

TEST_F(CardTest, PicturesResolveIntoTheCountryFolderAndOpenOnAClick)
{
    // The sound name is an absolute Windows path and the video name is bare. Only the bare name is
    // expected to be joined to the country folder in its tooltip.
    writeMediaEntry(QStringLiteral("D:\\Music\\song.mp3"), QStringLiteral("clip.avi"), {QStringLiteral("stage.jpg")});
    // With thumbnails off, the slot's label carries the picture description instead of an image.
    lv::LV().ShowThumbnails = false;
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;
    lv::SeeCountry *card = openCard(QStringLiteral("Norway"));

    EXPECT_EQ(tip(card, "vbPic_0"), folder.file("Norway/stage.jpg"));
    // An absolute name is shown unchanged and is not joined to the folder.
    EXPECT_EQ(tip(card, "Picture1"), "D:\\Music\\song.mp3");
    EXPECT_EQ(tip(card, "Picture2"), folder.file("Norway/clip.avi"));
    // Without thumbnails the slot shows its description and still opens.
    EXPECT_EQ(text(card, "vbPicLabel_0"), "On stage");
    EXPECT_FALSE(control(card, "vbPicLabel_0")->isHidden());
    EXPECT_EQ(text(card, "vbSoundb"), "Live");
    // A real mouse click on the label, not a slot call, so this also checks that the label passes
    // clicks on to the launcher.
    QTest::mouseClick(control(card, "vbPic_0"), Qt::LeftButton);
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("Norway/stage.jpg"));
    EXPECT_TRUE(dialogs->messages().empty());
    // A slot without a file cannot be clicked.
    QTest::mouseClick(control(card, "vbPic_1"), Qt::LeftButton);
    EXPECT_EQ(programs->calls.size(), 1u);
}

TEST_F(CardTest, SoundGoesToTheInternalPlayerWithTheEntrysTitleAndLyrics)
{
    writeMediaEntry(QStringLiteral("song.mp3"), QString(), {QStringLiteral("song.mp3")});
    // The lyrics file is named by the stored year, 1955, and the player's lyrics list must point
    // at it.
    writeLyricsBytes(QStringLiteral("Norway"), 1955, "Words\r\n");
    lv::LV().UseInternalPlayer = true;
    // The scripted player stands in for the media backend while this scope lives.
    lv::ScopedScriptedMediaPlayer player;
    lv::ScopedScriptedDialogs dialogs;
    lv::SeeCountry *card = openCard(QStringLiteral("Norway"));
    card->onSoundClicked();

    // loaded() gives the player window that the click created. It must exist even though a sound
    // does not show it.
    lv::MultimediaPlayer *window = lv::MultimediaPlayer::loaded();
    ASSERT_NE(window, nullptr);
    // qWaitFor spins the event loop until the play list holds the one entry or 3000 ms pass. The
    // test does not assume the list is filled by the time the click returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->MultiList->count() == 1; }, 3000));
    // The entry stored as 1955 is listed as 1956. The 30-character title is cut to 22 characters
    // plus "..." and followed by the kind "Song".
    EXPECT_EQ(window->MultiList->item(0)->text(), "Norway 1956 (A rather long title fo...) Song");
    EXPECT_EQ(window->LyricsList->item(0)->text(), folder.file("Norway/1955.lvd"));
    // A queued sound leaves the window hidden, unlike the video case below.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs->messages().empty());
    // Unload the player before the next test.
    window->close();
}

TEST_F(CardTest, VideoGoesToTheInternalPlayerWhichShowsAtOnce)
{
    writeMediaEntry(QString(), QStringLiteral("clip.avi"), {QStringLiteral("clip.avi")});
    lv::LV().UseInternalPlayer = true;
    lv::ScopedScriptedMediaPlayer player;
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;
    lv::SeeCountry *card = openCard(QStringLiteral("Norway"));
    card->onVideoClicked();

    lv::MultimediaPlayer *window = lv::MultimediaPlayer::loaded();
    ASSERT_NE(window, nullptr);
    // This is checked before any waiting: the window is already visible when the click returns.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->MultiList->count() == 1; }, 3000));
    EXPECT_EQ(window->MultiList->item(0)->text(), "Norway 1956 (A rather long title fo...) Video");
    // With no sound file, the lyrics list holds the text "No Sound" instead of a path.
    EXPECT_EQ(window->LyricsList->item(0)->text(), "No Sound");
    // Nothing goes to the desktop programs when the internal player takes the video.
    EXPECT_TRUE(programs->calls.empty());
    EXPECT_TRUE(dialogs->messages().empty());
    window->close();
}

TEST_F(CardTest, DoubleClickOnTheLyricsOpensTheStoredYearsFile)
{
    write1956Pair(QStringLiteral("Norway"));
    // The lyrics file is keyed by 1955, the year Norway's first record is stored under.
    writeLyricsBytes(QStringLiteral("Norway"), 1955, "Words\r\n");
    lv::ScopedRecordingPrograms programs;
    lv::SeeCountry *card = openCard(QStringLiteral("Norway"));
    card->show();
    auto *box = control<lv::LyricsView>(card, "vbLyricsText");
    // The double click is sent to the viewport, which is where a scroll area receives its mouse
    // events.
    QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    ASSERT_EQ(programs->calls.size(), 1u);
    // Lyrics open with the "editor" kind of call rather than "open".
    EXPECT_EQ(programs->calls[0].kind, "editor");
    EXPECT_EQ(programs->calls[0].program, folder.file("Norway/1955.lvd"));
    // The middle button does nothing harmful.
    QTest::mouseClick(box->viewport(), Qt::MiddleButton);
    EXPECT_EQ(programs->calls.size(), 1u);
}

TEST_F(CardTest, NamesWithASubfolderOfTheCountryFolderShowTheirPictureAndPlayTheirFiles)
{
    lv::SongRecord r = song(1990, QStringLiteral("Folders"));
    // Names may use either separator and any case. "PICS/Crowd.JPG" is expected to resolve to the
    // file created as pics/crowd.jpg.
    r.setPictureFile(1, QStringLiteral("pics\\stage.jpg"));
    r.setPictureFile(2, QStringLiteral("PICS/Crowd.JPG"));
    r.setSoundFile(QStringLiteral("audio\\song.mp3"));
    r.setVideoFile(QStringLiteral("video\\clip.avi"));
    writeSongs(QStringLiteral("Norway"), {{1, r}});
    writeCountryFile(QStringLiteral("Norway"), QStringLiteral("pics/stage.jpg"), jpegBytes(30, 20, Qt::green));
    writeCountryFile(QStringLiteral("Norway"), QStringLiteral("pics/crowd.jpg"), jpegBytes(20, 30, Qt::blue));
    writeCountryFile(QStringLiteral("Norway"), QStringLiteral("audio/song.mp3"), "data");
    writeCountryFile(QStringLiteral("Norway"), QStringLiteral("video/clip.avi"), "data");
    // Thumbnails are on, and both the internal viewer and the internal player are off, so every
    // click below must end as a recorded launch.
    lv::LV().ShowThumbnails = true;
    lv::LV().UseInternalViewer = false;
    lv::LV().UseInternalPlayer = false;
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;
    lv::SeeCountry *card = openCard(QStringLiteral("Norway"));

    const std::pair<const char *, QString> pictureSlots[] = {{"vbPic_0", folder.file("Norway/pics/stage.jpg")},
                                                             {"vbPic_1", folder.file("Norway/pics/crowd.jpg")}};
    for (const auto &[name, file] : pictureSlots) {
        SCOPED_TRACE(name);
        QLabel *pic = control(card, name);
        // canonicalFilePath resolves separators and the actual name on disk, so the comparison
        // holds whatever form the card builds the path in.
        EXPECT_EQ(QFileInfo(pic->toolTip()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        EXPECT_FALSE(pic->pixmap().isNull()) << "the thumbnail shows the picture";
        // Counting from the size before the click ties each launch to its own slot.
        const qsizetype before = programs->calls.size();
        QTest::mouseClick(pic, Qt::LeftButton);
        ASSERT_EQ(programs->calls.size(), size_t(before + 1));
        EXPECT_EQ(QFileInfo(programs->calls.back().program).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    }
    card->onSoundClicked();
    card->onVideoClicked();
    // The two picture launches come first, then sound and video at indexes 2 and 3.
    ASSERT_EQ(programs->calls.size(), 4u);
    EXPECT_EQ(programs->calls[2].program, folder.file("Norway/audio/song.mp3"));
    EXPECT_EQ(programs->calls[3].program, folder.file("Norway/video/clip.avi"));
    // On failure, the last message's text is printed to show what was reported.
    EXPECT_TRUE(dialogs->messages().empty()) << dialogs->lastMessage().text.toStdString();
}
