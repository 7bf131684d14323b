// The entry editor's media rows (browse, copy into the country folder,
// remove) and its lyrics window.
#include "tests/editor/EditorSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace lvtest;

namespace {
// Builds a full song whose picture slots, numbered from 1, take the given files in order, each
// described by its slot number; {"a.jpg", "b.jpg"} fills slot 1 with a.jpg, "Picture 1" and slot 2
// with b.jpg, "Picture 2".
lv::SongRecord withPictures(int year, const QString &title, const QStringList &pictures)
{
    lv::SongRecord r = fullSong(year, title);
    for (int i = 0; i < pictures.size(); ++i) {
        r.setPictureFile(i + 1, pictures[i]);
        r.setPictureDescription(i + 1, QStringLiteral("Picture %1").arg(i + 1));
    }
    return r;
}
}

TEST_F(EditorTest, BrowseStoresNamesInsideTheCountryFolderRelativeAndLimitsTheirLength)
{
    writeSongs(QStringLiteral("Spain"), {{1, fullSong(1968, "La, la, la")}});
    folder.write(QStringLiteral("Spain/pics/a.jpg"), "jpg");
    lv::vbAddASong *e = openEditor(QStringLiteral("Spain"));
    // The browse button of picture row 2 (box 7) stays disabled while row 1 (box 5) is empty, and
    // is enabled once a browse fills box 5.
    EXPECT_FALSE(control(e, "vbPicB_7")->isEnabled());

    dialogs->files = {folder.file(QStringLiteral("Spain/pics/a.jpg"))};
    control(e, "vbPicB_5")->click();
    // A file under the country folder is stored relative to it, with a backslash between folder
    // and file.
    EXPECT_EQ(boxText(e, 5), "pics\\a.jpg");
    EXPECT_TRUE(control(e, "vbPicB_7")->isEnabled());
    EXPECT_TRUE(dialogs->shown.back().filter.startsWith(QStringLiteral("Pictures (*.bmp")));

    // A file elsewhere (or behind a differently spelled folder) keeps its full path.
    QTemporaryDir other;
    // One chosen file is queued for each click. The first lies outside the country folder; the
    // second lies under the folder name in capitals, and both keep their full path.
    dialogs->files = {other.path() + QStringLiteral("/song.mp3"), folder.file(QStringLiteral("SPAIN/x.mp3"))};
    control(e, "vbSoundB")->click();
    EXPECT_EQ(boxText(e, 15), other.path() + QStringLiteral("/song.mp3"));
    control(e, "vbSoundB")->click();
    EXPECT_EQ(boxText(e, 15), folder.file(QStringLiteral("SPAIN/x.mp3")));

    // 249 characters are stored, 250 are refused; a cancelled dialog changes nothing.
    const QString prefix = folder.file(QStringLiteral("Spain/"));
    const QString name249 = QString(249, QLatin1Char('v'));
    // The three answers serve the three video clicks below: a relative name of 249 characters, the
    // same name with one more letter, and an empty answer.
    dialogs->files = {prefix + name249, prefix + name249 + QLatin1Char('w'), QString()};
    control(e, "vbVideoB")->click();
    EXPECT_EQ(boxText(e, 17), name249);
    control(e, "vbVideoB")->click();
    // The 250-character name is refused with the LongFile message, and box 17 keeps the
    // 249-character name from the click before.
    EXPECT_EQ(lastText(), lang("Messages", "LongFile"));
    EXPECT_EQ(dialogs->lastMessage().title, "Up to 250 characters");
    EXPECT_EQ(boxText(e, 17), name249);
    control(e, "vbVideoB")->click();
    EXPECT_EQ(boxText(e, 17), name249);
}

TEST_F(EditorTest, CopyAsksForANewPlainNameWithTheSourcesExtensionAndCancelEndsIt)
{
    writeSongs(QStringLiteral("Sweden"), {{1, fullSong(1974, "Waterloo")}});
    // Song.MP3 already in the country folder takes the name song.mp3 of the source, so every copy
    // below goes through the rename question.
    writeCountryFile(QStringLiteral("Sweden"), QStringLiteral("Song.MP3"), "old");
    QTemporaryDir outside;
    const QString source = outside.path() + QStringLiteral("/song.mp3");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new sound");
    }
    lv::vbAddASong *e = openEditor(QStringLiteral("Sweden"));

    // Cancel at the rename question ends the copy.
    setBox(e, 15, source);
    dialogs->answers = {lv::MsgAnswer::Yes};
    // An empty text answers the rename question, and the copy stops there: the box keeps the
    // outside path and the folder still holds its two files.
    dialogs->texts = {QString()};
    control(e, "vbSoundBCopy")->click();
    EXPECT_EQ(boxText(e, 15), source);
    EXPECT_EQ(QDir(folder.file(QStringLiteral("Sweden"))).entryList(QDir::Files).size(), 2);

    // Answers that are not one plain new name are asked again.
    dialogs->shown.clear();
    dialogs->answers = {lv::MsgAnswer::Yes};
    // Six rename answers are queued. The empty one, the one climbing out of the folder, both
    // subfolder spellings and SONG, which meets Song.MP3 once the extension is added, are each
    // asked again; song2 is the sixth and is accepted.
    dialogs->texts = {QStringLiteral(""),           QStringLiteral("../song2"), QStringLiteral("sub/song2"),
                      QStringLiteral("sub\\song2"), QStringLiteral("SONG"),     QStringLiteral("song2")};
    control(e, "vbSoundBCopy")->click();
    const auto &shown = dialogs->shown;
    ASSERT_EQ(shown.front().kind, "message");
    // The confirmation puts a carriage return on each side of the source path.
    EXPECT_EQ(shown.front().message.text, "Do you want to copy \r" + source + "\r to the directory of Sweden?");
    EXPECT_EQ(shown.front().message.title, "Confirmation");
    int inputs = 0;
    for (const auto &s : shown)
        if (s.kind == QLatin1String("input")) {
            ++inputs;
            EXPECT_EQ(s.title, "Rename File");
            EXPECT_EQ(s.prompt, lang("Messages", "WriteFile") + " song.mp3.");
        }
    // The six input dialogs counted match the six queued answers, so each refused name brought
    // exactly one more question.
    EXPECT_EQ(inputs, 6);
    // The accepted name gets the source's extension; the box holds the plain name, the copy holds
    // the source's bytes and the old Song.MP3 is untouched.
    EXPECT_EQ(boxText(e, 15), "song2.mp3");
    EXPECT_EQ(folder.read(QStringLiteral("Sweden/song2.mp3")), "new sound");
    EXPECT_EQ(folder.read(QStringLiteral("Sweden/Song.MP3")), "old");
    EXPECT_EQ(lastText(), lang("Messages", "CopyDone"));
    EXPECT_EQ(dialogs->lastMessage().title, "Done");
    EXPECT_TRUE(QFile::exists(source)); // the source stays

    // An answer that already ends in the extension keeps its spelling.
    setBox(e, 17, source);
    dialogs->answers = {lv::MsgAnswer::Yes};
    // song3.MP3 already ends in the extension when case is ignored, so no second .mp3 is added.
    dialogs->texts = {QStringLiteral("song3.MP3")};
    control(e, "vbVideoBCopy")->click();
    EXPECT_EQ(boxText(e, 17), "song3.MP3");
    EXPECT_EQ(folder.read(QStringLiteral("Sweden/song3.MP3")), "new sound");

    // A name inside the country folder is not copied and nothing is said.
    dialogs->shown.clear();
    // Box 17 now names song3.MP3 inside the country folder, so the copy shows neither a question
    // nor a message.
    control(e, "vbVideoBCopy")->click();
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(EditorTest, CopyOfAPictureReportsAMissingSourceAndAFailedCopy)
{
    // Picture 1 names a file that does not exist: the copy reports FileNotFound at once, without
    // the confirmation first.
    writeSongs(QStringLiteral("Sweden"), {{1, withPictures(1974, "Waterloo", {QStringLiteral("/no/such/pic.jpg")})}});
    QTemporaryDir outside;
    lv::vbAddASong *e = openEditor(QStringLiteral("Sweden"));
    control(e, "vbPicBCopy_5")->click();
    EXPECT_EQ(lastText(), lang("Messages", "FileNotFound"));
    EXPECT_EQ(messageCount(), 1);

    // A folder is no file to copy: the question, then the error.
    setBox(e, 5, outside.path());
    dialogs->answers = {lv::MsgAnswer::Yes};
    // Only box 5 was set, so the empty sound row makes its copy button do nothing and the message
    // count stays at one.
    control(e, "vbSoundBCopy")->click(); // the sound row is empty: nothing
    EXPECT_EQ(messageCount(), 1);
    setBox(e, 15, outside.path());
    // With a folder in the sound row, Yes at the confirmation leads to the generic error, and the
    // row keeps the folder path.
    control(e, "vbSoundBCopy")->click();
    EXPECT_EQ(lastText(), "Error Occurs!");
    EXPECT_EQ(dialogs->lastMessage().title, "Error");
    EXPECT_EQ(boxText(e, 15), outside.path());

    // A picture whose name is free in the country folder is copied under it.
    const QString source = outside.path() + QStringLiteral("/stage.jpg");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("picture");
    }
    setBox(e, 5, source);
    dialogs->shown.clear();
    dialogs->answers = {lv::MsgAnswer::Yes};
    control(e, "vbPicBCopy_5")->click();
    // Two messages only: the confirmation and the Done message. No rename question comes, since
    // stage.jpg is not yet in the country folder.
    ASSERT_EQ(messageCount(), 2);
    EXPECT_EQ(dialogs->messages()[0].text,
              lang("Edit", "Copy1") + " \r" + source + "\r " + lang("Edit", "Copy2") + " Sweden?");
    EXPECT_EQ(lastText(), lang("Messages", "CopyDone"));
    EXPECT_EQ(boxText(e, 5), "stage.jpg");
    EXPECT_EQ(folder.read(QStringLiteral("Sweden/stage.jpg")), "picture");
}

TEST_F(EditorTest, RemoveKeepsThePictureRowsContiguousAndAsksAboutTheFile)
{
    writeCountryFile(QStringLiteral("Italy"), QStringLiteral("a.jpg"), "a");
    writeCountryFile(QStringLiteral("Italy"), QStringLiteral("c.jpg"), "c");
    // Only a.jpg and c.jpg exist on disk; b.jpg is named in picture row 2 but never written.
    writeSongs(QStringLiteral("Italy"), {{1, withPictures(1964, "Non ho l'eta", {"a.jpg", "b.jpg", "c.jpg"})}});
    lv::vbAddASong *e = openEditor(QStringLiteral("Italy"));
    EXPECT_TRUE(control(e, "vbPicBDel_11")->isEnabled());
    EXPECT_TRUE(control(e, "vbPicBDel_13")->isEnabled() == false);

    // A row is removed only when it is the last filled one. Here rows go 9, then 7, then 5, so no
    // gap ever opens between filled rows.
    control(e, "vbPicBDel_7")->click(); // picture 2 while 3 is filled: nothing
    EXPECT_EQ(boxText(e, 7), "b.jpg");
    EXPECT_EQ(messageCount(), 0);

    dialogs->answers = {lv::MsgAnswer::Cancel};
    // Cancel at the file question leaves both the row and c.jpg as they were.
    control(e, "vbPicBDel_9")->click();
    EXPECT_EQ(lastText(), lang("Messages", "DelActualFile") + " c.jpg?");
    EXPECT_EQ(dialogs->lastMessage().buttons, lv::MsgButtons::YesNoCancel);
    EXPECT_EQ(dialogs->lastMessage().title, "Confirmation");
    EXPECT_EQ(boxText(e, 9), "c.jpg");

    dialogs->answers = {lv::MsgAnswer::Yes};
    // Yes deletes c.jpg from the country folder and empties box 9 and box 10 beside it; the browse
    // buttons of rows 3 and 4 are disabled again.
    control(e, "vbPicBDel_9")->click();
    EXPECT_EQ(boxText(e, 9), "");
    EXPECT_EQ(boxText(e, 10), "");
    EXPECT_FALSE(folder.exists(QStringLiteral("Italy/c.jpg")));
    EXPECT_FALSE(control(e, "vbPicB_11")->isEnabled());
    EXPECT_FALSE(control(e, "vbPicB_13")->isEnabled());

    // Yes for a file that is not there: reported, the row is emptied all the same.
    dialogs->answers = {lv::MsgAnswer::Yes};
    // b.jpg was never on disk, so this Yes hits the missing-file path.
    control(e, "vbPicBDel_7")->click();
    EXPECT_EQ(lastText(), lang("Messages", "FileNotFound2"));
    EXPECT_EQ(dialogs->lastMessage().title, "Error");
    EXPECT_EQ(boxText(e, 7), "");
    EXPECT_FALSE(control(e, "vbPicB_9")->isEnabled());

    // No empties the row and keeps the file.
    dialogs->answers = {lv::MsgAnswer::No};
    // Row 1 is now the last filled one, so its removal goes through.
    control(e, "vbPicBDel_5")->click();
    EXPECT_EQ(boxText(e, 5), "");
    EXPECT_TRUE(folder.exists(QStringLiteral("Italy/a.jpg")));
    EXPECT_FALSE(control(e, "vbPicB_7")->isEnabled());
}

TEST_F(EditorTest, LyricsOpenedAndSavedUnchangedStayByteIdentical)
{
    writeSongs(QStringLiteral("Ireland"), {{1, fullSong(1970, "All Kinds of Everything")}});
    // Two high bytes lead the file and each line ends in CR LF. The save must write back these
    // very bytes, not a version rebuilt from the text.
    const QByteArray lyrics("\xFF\xFE"
                            "Snowdrops and daffodils\r\nButterflies and bees\r\nSailboats and fishermen\r\n");
    writeLyricsBytes(QStringLiteral("Ireland"), 1970, lyrics);
    lv::vbAddASong *e = openEditor(QStringLiteral("Ireland"));
    e->onLyricsClicked();
    lv::LyricsForm *form = e->lyricsWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Larkvale: Year 1970");
    // Three text blocks: the final CR LF adds no empty fourth line.
    EXPECT_EQ(form->Text1->blockCount(), 3);
    // The editor stays disabled while the lyrics window is open, and is enabled again after OK
    // closes it.
    EXPECT_FALSE(e->isEnabled());
    control(form, "Command1")->click();
    settle();
    EXPECT_TRUE(e->isEnabled());
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    EXPECT_EQ(folder.read(QStringLiteral("Ireland/1970.lvd")), lyrics);
}

TEST_F(EditorTest, EmptiedLyricsLeaveTheFileAndTheCloseBoxKeepsEarlierLyrics)
{
    writeSongs(QStringLiteral("Ireland"), {{1, fullSong(1970, "All Kinds of Everything")}});
    writeLyricsBytes(QStringLiteral("Ireland"), 1970, "old\r\n");
    lv::vbAddASong *e = openEditor(QStringLiteral("Ireland"));
    e->onLyricsClicked();
    e->lyricsWindow()->Text1->setPlainText(QStringLiteral("line one\nline two"));
    e->lyricsWindow()->onCommand1Clicked();
    settle();
    // Opened again it starts from the file; closed by its box it changes nothing.
    e->onLyricsClicked();
    // The reopened window reads the file again, not the pending lyrics; the file's final CR LF
    // gives no trailing line.
    EXPECT_EQ(e->lyricsWindow()->Text1->toPlainText(), "old");
    e->lyricsWindow()->Text1->setPlainText(QString());
    e->lyricsWindow()->close();
    settle();
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(e->pendingLyrics(), "line one\nline two");
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    // Pending lyrics are written with CR LF after every line, including the last: "line one\nline
    // two" becomes "line one\r\nline two\r\n".
    EXPECT_EQ(folder.read(QStringLiteral("Ireland/1970.lvd")), "line one\r\nline two\r\n");

    // Emptied lyrics and OK: the file stays as it is.
    e = openEditor(QStringLiteral("Ireland"));
    e->onLyricsClicked();
    e->lyricsWindow()->Text1->setPlainText(QString());
    e->lyricsWindow()->onCommand1Clicked();
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    // The lyrics were emptied and confirmed with OK, yet the file keeps the text from the save
    // above.
    EXPECT_EQ(folder.read(QStringLiteral("Ireland/1970.lvd")), "line one\r\nline two\r\n");
}

TEST_F(EditorTest, PendingLyricsBelongToTheEntryTheyWereOpenedFor)
{
    writeSongs(QStringLiteral("Rome"), {{1, fullSong(990, "Early")}, {2, fullSong(1991, "Later")}});
    writeLyricsBytes(QStringLiteral("Rome"), 990, "early words\r\n");
    lv::vbAddASong *e = openEditor(QStringLiteral("Rome"));

    // The year box's number, not its text, names the lyrics file.
    setBox(e, 0, QStringLiteral("0990"));
    e->onLyricsClicked();
    EXPECT_EQ(e->lyricsWindow()->Text1->toPlainText(), "early words");
    e->lyricsWindow()->Text1->setPlainText(QStringLiteral("changed words"));
    e->lyricsWindow()->onCommand1Clicked();

    // Another entry shown, and the lyrics not saved (No): they are dropped.
    dialogs->answers = {lv::MsgAnswer::No};
    // No at the unsaved-lyrics question moves to 1991 and drops the pending lyrics, so coming back
    // and reopening starts from the file again.
    control(e, "vbNext")->click();
    EXPECT_EQ(e->pendingLyrics(), "");
    control(e, "vbPrevious")->click();
    e->onLyricsClicked();
    e->lyricsWindow()->Text1->setPlainText(QStringLiteral("changed words"));
    e->lyricsWindow()->onCommand1Clicked();

    // Another year typed: its record is saved, but the lyrics stay with 990.
    setBox(e, 0, QStringLiteral("1991"));
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    EXPECT_FALSE(folder.exists(QStringLiteral("Rome/1991.lvd")));
    // 990.lvd still holds the file's words, not the pending "changed words", and no 1991.lvd
    // appears.
    EXPECT_EQ(folder.read(QStringLiteral("Rome/990.lvd")), "early words\r\n");

    // Year 990 is no year a reader accepts: its entry is not saved again,
    // and the message names the field.
    e = openEditor(QStringLiteral("Rome"));
    e->onLyricsClicked();
    e->lyricsWindow()->Text1->setPlainText(QStringLiteral("changed words"));
    e->lyricsWindow()->onCommand1Clicked();
    // A leading space in the year makes the save fail with a message naming the Year field, and
    // neither the songs file nor the lyrics file changes.
    setBox(e, 0, QStringLiteral(" 990"));
    const QByteArray songs = folder.read(QStringLiteral("Rome/songs.lv2"));
    e->onCommand1Clicked();
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Year:"))) << lastText().toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Rome/songs.lv2")), songs);
    EXPECT_EQ(folder.read(QStringLiteral("Rome/990.lvd")), "early words\r\n");
    e->close();
    settle();

    // Saved for their own year, they go to that year's file.
    e = openEditor(QStringLiteral("Rome"));
    // vbNext shows the 1991 entry before the lyrics open, so they are tied to 1991 and saved into
    // 1991.lvd with CR LF.
    control(e, "vbNext")->click();
    e->onLyricsClicked();
    e->lyricsWindow()->Text1->setPlainText(QStringLiteral("later words"));
    e->lyricsWindow()->onCommand1Clicked();
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    EXPECT_EQ(folder.read(QStringLiteral("Rome/1991.lvd")), "later words\r\n");
}

TEST_F(EditorTest, NextOrPreviousAsksWhetherToSaveLyricsConfirmedWithOk)
{
    struct Case {
        const char *button;
        lv::MsgAnswer answer;
        int shownYearAfter;       // the entry shown after the click
        QByteArray lyricsFile;    // 1991.lvd afterwards ("" for none)
        const char *pendingAfter; // the lyrics still waiting in the editor
    };
    // Yes saves and then moves, No moves and drops, Cancel stays on 1991 with the lyrics still
    // waiting. vbPrevious is checked with Yes and Cancel only.
    const Case cases[] = {
        {"vbNext", lv::MsgAnswer::Yes, 1992, "new words\r\n", ""},
        {"vbNext", lv::MsgAnswer::No, 1992, "", ""},
        {"vbNext", lv::MsgAnswer::Cancel, 1991, "", "new words"},
        {"vbPrevious", lv::MsgAnswer::Yes, 1990, "new words\r\n", ""},
        {"vbPrevious", lv::MsgAnswer::Cancel, 1991, "", "new words"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(int(c.answer)));
        // The file is removed before each round, so a Yes in one round leaves nothing in 1991.lvd
        // for the next.
        QFile::remove(folder.file(QStringLiteral("Rome/1991.lvd")));
        writeSongs(QStringLiteral("Rome"),
                   {{1, fullSong(1990, "First")}, {2, fullSong(1991, "Middle")}, {3, fullSong(1992, "Last")}});
        dialogs->shown.clear();
        lv::vbAddASong *e = openEditor(QStringLiteral("Rome"), lv::CountryAction::Edit, 2);
        ASSERT_EQ(boxText(e, 0), "1991");
        e->onLyricsClicked();
        e->lyricsWindow()->Text1->setPlainText(QStringLiteral("new words"));
        e->lyricsWindow()->onCommand1Clicked();
        settle();

        dialogs->answers = {c.answer};
        control(e, c.button)->click();
        // Exactly one message: the question is asked once, whatever the answer.
        ASSERT_EQ(messageCount(), 1);
        EXPECT_EQ(lastText(), "The lyrics of 1991 have not been saved yet. Save them before going to another entry?");
        EXPECT_EQ(dialogs->lastMessage().buttons, lv::MsgButtons::YesNoCancel);
        EXPECT_EQ(dialogs->lastMessage().title, "Lyrics Not Saved");
        EXPECT_EQ(boxText(e, 0), QString::number(c.shownYearAfter));
        EXPECT_EQ(folder.read(QStringLiteral("Rome/1991.lvd")), c.lyricsFile);
        EXPECT_EQ(e->pendingLyrics(), QString::fromLatin1(c.pendingAfter));
        e->close();
        settle();
    }
}

TEST_F(EditorTest, EditAndDeleteModesShowTheChosenEntryAndTheirButton)
{
    QMap<int, lv::SongRecord> songs;
    for (int i = 0; i < 300; ++i)
        songs[i + 1] = withPictures(1956 + i % 60, QStringLiteral("Song %1").arg(i), {"pics\\a.jpg", "b.jpg"});
    writeSongs(QStringLiteral("United Kingdom"), songs);
    struct Case {
        lv::CountryAction mode;
        int entry;
        const char *year, *title, *button;
        bool previous, next;
        const char *picture; // kept for a look
    };
    const Case cases[] = {
        {lv::CountryAction::Edit, 150, "1985", "Song 149", "OK", true, true, "editor-edit.png"},
        {lv::CountryAction::Delete, 300, "2015", "Song 299", "Delete", true, false, "editor-delete.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture);
        lv::vbAddASong *e = openEditor(QStringLiteral("United Kingdom"), c.mode, c.entry);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(boxText(e, 0), c.year);
        EXPECT_EQ(boxText(e, 1), c.title);
        EXPECT_EQ(control(e, "Command1")->text(), c.button);
        EXPECT_EQ(control(e, "vbPrevious")->isEnabled(), c.previous);
        // Entry 300 is the last one, so Next is disabled there, while entry 150 has both
        // neighbours.
        EXPECT_EQ(control(e, "vbNext")->isEnabled(), c.next);
        // Each mode's window is saved as an image one folder above the program folder, under the
        // case's picture name.
        e->grab().save(QStringLiteral(LV_PROGRAM_FOLDER "/../") + c.picture);
        e->close();
        settle();
    }
}

TEST_F(EditorTest, AFileNameTheRecordCannotHoldIsCopiedUnderAPlainName)
{
    writeSongs(QStringLiteral("Russia"), {{1, fullSong(2008, "Believe")}});
    const QByteArray before = songsBytes(QStringLiteral("Russia"));
    QTemporaryDir outside;
    // The source name is built from non-ASCII UTF-8 bytes plus .mp3.
    const QString source = outside.path() + QString::fromUtf8("/\xd0\x92\xd0\xb5\xd1\x80\xd1\x8c.mp3");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("sound");
    }
    lv::vbAddASong *e = openEditor(QStringLiteral("Russia"));
    dialogs->files = {source};
    control(e, "vbSoundB")->click();
    // A file outside the country folder keeps its full path in the box.
    EXPECT_EQ(boxText(e, 15), source);

    // Saved as it is, the name would be stored with '?' and name no file.
    dialogs->answers = {lv::MsgAnswer::Yes};
    // The save is refused with a message about what the record cannot hold, and the songs file
    // keeps its bytes from before.
    e->onCommand1Clicked();
    EXPECT_TRUE(lastText().contains(QStringLiteral("cannot hold"))) << lastText().toStdString();
    EXPECT_EQ(songsBytes(QStringLiteral("Russia")), before);

    // The copy asks for a name the record can hold.
    dialogs->answers = {lv::MsgAnswer::Yes};
    // The first rename answer has the same letters the record cannot hold, so it is asked again;
    // "believe" is accepted and given the .mp3 extension.
    dialogs->texts = {QString::fromUtf8("\xd0\x92\xd0\xb5\xd1\x80\xd1\x8c"), QStringLiteral("believe")};
    control(e, "vbSoundBCopy")->click();
    EXPECT_EQ(boxText(e, 15), "believe.mp3");
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    // With the plain name in the row, the save goes through and the record's sound file is
    // believe.mp3, holding the source's bytes.
    EXPECT_EQ(recordsOf(songsBytes(QStringLiteral("Russia")))[0].soundFile(), "believe.mp3");
    EXPECT_EQ(folder.read(QStringLiteral("Russia/believe.mp3")), "sound");
}
