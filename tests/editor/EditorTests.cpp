// The entry editor: how it opens, steps through entries, searches a year,
// saves and deletes.
#include "tests/editor/EditorSupport.h"

#include "database/SafeReplace.h"
#include "larkvale/views/Countries.h"
#include "larkvale/views/SeeCountry.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace lvtest;

namespace {
// Three entries at records 1, 2 and 3, with lyrics for each.
void writeThree(const QString &country)
{
    // Each lyrics file holds "la " plus the year and CRLF, for example "la 1990\r\n".
    writeSongs(country, {{1, fullSong(1990, "One")}, {2, fullSong(1991, "Two")}, {3, fullSong(1992, "Three")}});
    for (int y : {1990, 1991, 1992})
        writeLyricsBytes(country, y, QByteArray("la ") + QByteArray::number(y) + "\r\n");
}
}

// The card and the chooser both open the single editor. While it is open, a request for another
// country only brings it forward with a message.
TEST_F(EditorTest, TheCardAndTheChooserOpenTheEditorAndASecondRequestLeavesItAsItIs)
{
    writeCountries({"Gap", "Norway"});
    writeCountryWithGap(QStringLiteral("Gap"));
    writeSongs(QStringLiteral("Norway"), {{2, fullSong(1960, "Voi Voi")}});

    // The card's Edit: edit mode on the card's entry.
    lv::LV().CurrentCountry = QStringLiteral("Gap");
    lv::LV().CountryAction = lv::CountryAction::View;
    lv::SeeCountry card;
    control(&card, QStringLiteral("Command2"))->click(); // the card shows 1992 (record 3)
    control(&card, QStringLiteral("vbEdit"))->click();
    // current() gives the one open editor, the same object the later checks compare against.
    lv::vbAddASong *editor = lv::vbAddASong::current();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->mode(), lv::CountryAction::Edit);
    EXPECT_EQ(boxText(editor, 0), "1992");
    EXPECT_EQ(control<QPushButton>(editor, "Command1")->text(), "OK");
    EXPECT_EQ(editor->windowTitle(), "Larkvale: Edit an Entry");
    EXPECT_EQ(control<QLabel>(editor, "Label1")->text(), "Gap");

    // A request for another country brings the same editor to the front,
    // and says why.
    lv::LV().CountryAction = lv::CountryAction::Delete;
    // The chooser's Buttons[1] is the second country written, Norway. The open editor stays on
    // Gap, and the message names Gap.
    lv::Countries *chooser = lv::Countries::choose(false);
    dialogs->shown.clear();
    chooser->Buttons[1]->click();
    EXPECT_EQ(lv::vbAddASong::current(), editor);
    ASSERT_EQ(messageCount(), 1);
    EXPECT_EQ(lastText(), "An entry of Gap is being edited. Save or close it before you edit or delete another entry.");
    EXPECT_EQ(dialogs->lastMessage().title, "Entry Being Edited");
    // The same request again for the entry's own country asks nothing.
    lv::LV().CountryAction = lv::CountryAction::Edit;
    // Asking again for the editor's own country adds no message and leaves country, mode and shown
    // year as they were.
    control(&card, QStringLiteral("vbEdit"))->click();
    EXPECT_EQ(messageCount(), 1);
    EXPECT_EQ(editor->country(), "Gap");
    EXPECT_EQ(editor->mode(), lv::CountryAction::Edit);
    EXPECT_EQ(boxText(editor, 0), "1992");

    // Once it is closed, the chooser's delete mode opens a new one on the
    // first entry (record 1 of Norway is empty).
    editor->close();
    settle();
    lv::LV().CountryAction = lv::CountryAction::Delete;
    chooser = lv::Countries::choose(false);
    // Norway's only entry is record 2, so the new editor starts there. With no other entry, both
    // Previous and Next are disabled. Command1 takes the menu's Delete caption.
    chooser->Buttons[1]->click();
    editor = lv::vbAddASong::current();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->country(), "Norway");
    EXPECT_EQ(editor->mode(), lv::CountryAction::Delete);
    EXPECT_EQ(editor->shownRecord(), 2);
    EXPECT_EQ(boxText(editor, 1), "Voi Voi");
    EXPECT_EQ(control<QPushButton>(editor, "Command1")->text(), lang("MainMenu", "SubMenuDelete"));
    EXPECT_FALSE(control(editor, "vbPrevious")->isEnabled());
    EXPECT_FALSE(control(editor, "vbNext")->isEnabled());
}

TEST_F(EditorTest, LoadShowsTheRecordWithCaptionsAndPlaceholders)
{
    // The record has points 0 and place 1, plus picture 1 with a file and a description.
    lv::SongRecord r = fullSong(1955, "Refrain", 0, 1);
    r.setPictureFile(1, QStringLiteral("1956a.jpg"));
    r.setPictureDescription(1, QStringLiteral("On stage"));
    writeSongs(QStringLiteral("Switzerland"), {{1, r}});
    lv::vbAddASong *e = openEditor(QStringLiteral("Switzerland"));
    EXPECT_EQ(boxText(e, 0), "1955");
    // The year box opens with all of its text selected.
    EXPECT_EQ(boxText(e, 0).size(), box(e, 0)->selectedText().size());
    EXPECT_EQ(boxText(e, 2), "Artist Refrain");
    EXPECT_EQ(boxText(e, 5), "1956a.jpg");
    EXPECT_EQ(boxText(e, 6), "On stage");
    EXPECT_EQ(boxText(e, 8), ""); // a loaded record replaces the placeholder, also with nothing
    // Zero points and place 1 are shown as numbers, not left empty.
    EXPECT_EQ(boxText(e, 19), "0");
    EXPECT_EQ(boxText(e, 20), "1");
    EXPECT_EQ(control<QLabel>(e, "vbPic3")->text(), "Picture #3:");
    EXPECT_EQ(control<QLabel>(e, "vbSong")->text(), "Song Title:");
    EXPECT_EQ(control<QGroupBox>(e, "vbSongDetails")->title(), "Info");
    EXPECT_EQ(control<QLabel>(e, "vbWhat")->text(), "th");
    EXPECT_EQ(control(e, "vbPicB_5")->toolTip(), "Browse...");
    EXPECT_TRUE(control(e, "vbPicB_7")->isEnabled());  // picture 1 is filled
    EXPECT_FALSE(control(e, "vbPicB_9")->isEnabled()); // picture 2 is not
    // vbSearch is the default button, which is how Enter in a box runs a search, as a later test
    // checks.
    EXPECT_TRUE(control<QPushButton>(e, "vbSearch")->isDefault());
    EXPECT_FALSE(control(e, "vbPrevious")->isEnabled());
    EXPECT_FALSE(control(e, "vbNext")->isEnabled());

    // Esc, like Cancel, closes the window and writes nothing.
    const QByteArray before = songsBytes(QStringLiteral("Switzerland"));
    // The QPointer turns null once the window is deleted, which happens only after settle.
    QPointer<lv::vbAddASong> alive(e);
    setBox(e, 1, QStringLiteral("Changed"));
    QTest::keyClick(e, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(alive.isNull());
    // The editor leaves the main window's lock alone: a dialog that locked it
    // (an export, a backup) is still open.
    lv::lockMainWindow();
    e = openEditor(QStringLiteral("Switzerland"));
    alive = e;
    control(e, "vbCancel")->click();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(lv::mainWindowLocked());
    lv::unlockMainWindow();
    // Neither Esc nor Cancel wrote the changed title or showed any message.
    EXPECT_EQ(songsBytes(QStringLiteral("Switzerland")), before);
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(EditorTest, HugeFilesAreRefusedWithoutBeingRead)
{
    writeSongs(QStringLiteral("Big"), {{1, fullSong(1990, "One")}});
    // The lyrics file is one byte over 1 MiB (1048577 bytes). The lyrics window does not open, and
    // the editor stays enabled.
    writeLyricsBytes(QStringLiteral("Big"), 1990, QByteArray(1024 * 1024 + 1, 'a'));
    lv::vbAddASong *e = openEditor(QStringLiteral("Big"));
    e->onLyricsClicked();
    EXPECT_EQ(e->lyricsWindow(), nullptr);
    EXPECT_TRUE(e->isEnabled());
    EXPECT_TRUE(lastText().contains(QStringLiteral("too large"))) << lastText().toStdString();
    e->close();
    settle();

    // An entries file larger than any record number can reach (sparse here).
    {
        QFile songs(folder.file(QStringLiteral("Big/songs.lv2")));
        // resize extends the file to 32768 records of SongRecord::Size bytes each without writing
        // data. The editor still opens, reports "too large" and shows record 0, meaning no record.
        ASSERT_TRUE(songs.resize(qint64(32768) * lv::SongRecord::Size));
    }
    dialogs->shown.clear();
    e = openEditor(QStringLiteral("Big"));
    EXPECT_TRUE(lastText().contains(QStringLiteral("too large"))) << lastText().toStdString();
    EXPECT_EQ(e->shownRecord(), 0);
}

TEST_F(EditorTest, NextAndPreviousShowOnlyEntriesAndStopAtTheEnds)
{
    // Records 1, 3 and 4 are empty, so the editor opens on 2, Next jumps from 2 to 5, and at 6
    // Next is disabled.
    writeSongs(QStringLiteral("Gaps"), {{2, fullSong(1990, "A")}, {5, fullSong(1993, "B")}, {6, fullSong(1994, "C")}});
    lv::vbAddASong *e = openEditor(QStringLiteral("Gaps"));
    QAbstractButton *next = control(e, "vbNext"), *previous = control(e, "vbPrevious");
    EXPECT_EQ(boxText(e, 1), "A");
    EXPECT_FALSE(previous->isEnabled());
    next->click();
    EXPECT_EQ(boxText(e, 1), "B");
    EXPECT_EQ(e->shownRecord(), 5);
    EXPECT_TRUE(previous->isEnabled());
    next->click();
    EXPECT_EQ(boxText(e, 1), "C");
    EXPECT_FALSE(next->isEnabled());
    // Calling the slot directly goes past the disabled button, so the slot itself must stop at the
    // last entry.
    e->onNextClicked(); // past the end nothing changes
    EXPECT_EQ(boxText(e, 1), "C");
    previous->click();
    previous->click();
    EXPECT_EQ(boxText(e, 1), "A");
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(messageCount(), 0);
}

TEST_F(EditorTest, EnterInTheYearBoxSearchesAndNeverSaves)
{
    writeThree(QStringLiteral("Malta"));
    const QByteArray before = songsBytes(QStringLiteral("Malta"));
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
    e->activateWindow();
    box(e, 0)->setFocus();
    box(e, 0)->selectAll();
    // The typed "1992" replaces the selected year. Return searches and shows record 3, and the
    // unchanged file shows nothing was saved.
    QTest::keyClicks(box(e, 0), QStringLiteral("1992"));
    QTest::keyClick(box(e, 0), Qt::Key_Return);
    EXPECT_EQ(boxText(e, 1), "Three");
    EXPECT_EQ(e->shownRecord(), 3);
    setBox(e, 0, QStringLiteral("1999")); // no such year: nothing changes, nothing is said
    e->onSearchClicked();
    // A text that is not a year is also ignored silently.
    setBox(e, 0, QStringLiteral("19x"));
    e->onSearchClicked();
    EXPECT_EQ(boxText(e, 1), "Three");
    EXPECT_EQ(messageCount(), 0);
    EXPECT_EQ(songsBytes(QStringLiteral("Malta")), before);
}

TEST_F(EditorTest, SaveChecksTheBoxesInOrderAndWritesNothingOnAFault)
{
    writeThree(QStringLiteral("Malta"));
    const QByteArray before = songsBytes(QStringLiteral("Malta"));
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
    // Every fault at once; each step mends the fault just reported.
    setBox(e, 3, QString());
    setBox(e, 0, QStringLiteral("19x0"));
    setBox(e, 19, QStringLiteral("abc"));
    setBox(e, 20, QStringLiteral("-1"));
    // key names the expected message. focus is the box that must hold focus, where -1 means it is
    // not checked. mendBox and mendText fix the fault just reported.
    struct Step {
        const char *key;
        int focus;
        int mendBox;
        const char *mendText;
    } steps[] = {
        {"CriticalInfo", 3, 3, "Someone"}, {"BadYear", 0, 0, "1999"}, {"NoPoints", 19, 19, "12"},
        {"NoPoints", 19, 20, ""},          {"NoPoints", 19, 20, "3"}, {"NoDataYear", -1, 0, ""},
        {"CriticalInfo", 0, 0, "1990"},
    };
    // The trace runs as follows. The empty box 3 is reported before the bad year, then points
    // "abc". The place "-1", and then an empty place, are still reported as NoPoints with focus on
    // box 19. Next, 1999 is a valid year with no entry in Malta (NoDataYear). An empty year gives
    // CriticalInfo, not BadYear, so the empty-box check comes before the year is parsed.
    for (const Step &step : steps) {
        dialogs->shown.clear();
        e->onCommand1Clicked();
        ASSERT_EQ(messageCount(), 1) << step.key;
        EXPECT_EQ(lastText(), lang("Messages", step.key)) << step.key;
        EXPECT_EQ(dialogs->lastMessage().icon, lv::MsgIcon::Critical);
        EXPECT_EQ(dialogs->lastMessage().title, "Larkvale");
        if (step.focus >= 0) {
            EXPECT_EQ(e->focusWidget(), box(e, step.focus)) << step.key;
        }
        EXPECT_EQ(songsBytes(QStringLiteral("Malta")), before) << step.key;
        setBox(e, step.mendBox, QLatin1String(step.mendText));
    }
    // All mended: the question comes, and a "no" writes nothing either.
    dialogs->shown.clear();
    dialogs->answers = {lv::MsgAnswer::No};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "Replace"));
    EXPECT_EQ(dialogs->lastMessage().buttons, lv::MsgButtons::YesNo);
    EXPECT_EQ(songsBytes(QStringLiteral("Malta")), before);
    // A No also leaves no backup file behind.
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/backup.lvd")));
    EXPECT_TRUE(e->isVisible());
}

TEST_F(EditorTest, SaveReplacesTheRecordOfTheYearAndKeepsTheOldFileAsBackup)
{
    writeSongs(QStringLiteral("Gap"), {{1, fullSong(1990, "One")}, {3, fullSong(1992, "Three")}});
    // A temporary file of 2485 * 4 bytes lies in the folder before the save and must be gone
    // afterwards.
    folder.write(QStringLiteral("Gap/temp.lvd"), QByteArray(2485 * 4, 'x')); // a left-over temp file
    const QByteArray before = songsBytes(QStringLiteral("Gap"));
    lv::vbAddASong *e = openEditor(QStringLiteral("Gap"));
    QPointer<lv::vbAddASong> alive(e);
    setBox(e, 1, QStringLiteral("New Title"));
    // "2.5" rounds half to even, to 2, as after[0].points() shows.
    setBox(e, 19, QStringLiteral("2.5"));
    setBox(e, 20, QStringLiteral("4"));
    // Box 16 is the sound description. This text comes back as an empty sound description, so the
    // save does not store it.
    setBox(e, 16, QStringLiteral("Write a description"));
    setBox(e, 6, QStringLiteral("Live"));
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    // Two messages appear: the Replace question, then ReplaceDone with an information icon.
    ASSERT_EQ(messageCount(), 2);
    EXPECT_EQ(dialogs->messages()[0].text, lang("Messages", "Replace"));
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    EXPECT_EQ(dialogs->lastMessage().icon, lv::MsgIcon::Information);
    settle();
    EXPECT_TRUE(alive.isNull()); // the window closed

    // The backup holds the exact bytes from before the save. Record 2 stays an empty record, and
    // record 3 is untouched.
    EXPECT_EQ(folder.read(QStringLiteral("Gap/backup.lvd")), before);
    EXPECT_FALSE(folder.exists(QStringLiteral("Gap/temp.lvd")));
    const QList<lv::SongRecord> after = recordsOf(songsBytes(QStringLiteral("Gap")));
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].title(), "New Title");
    EXPECT_EQ(after[0].points(), 2);
    EXPECT_EQ(after[0].place(), 4);
    EXPECT_EQ(after[0].pictureDescription(1), "Live");
    EXPECT_EQ(after[0].soundDescription(), "");
    EXPECT_EQ(after[0].artist(), "Artist One");
    EXPECT_EQ(after[1], lv::SongRecord()); // the gap keeps its place
    EXPECT_EQ(after[2], recordsOf(before)[2]);
}

TEST_F(EditorTest, ATypedYearIsTheKeyOfTheSave)
{
    writeThree(QStringLiteral("Malta"));
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta")); // shows 1990
    // The editor shows the 1990 record, but the typed 1992 picks record 3. All shown fields go
    // there, record 1 stays as it was, and "3.5" becomes 4.
    setBox(e, 0, QStringLiteral("1992"));
    setBox(e, 19, QStringLiteral("3.5"));
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    const QList<lv::SongRecord> after = recordsOf(songsBytes(QStringLiteral("Malta")));
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].title(), "One");
    EXPECT_EQ(after[2].year(), 1992);
    EXPECT_EQ(after[2].title(), "One"); // the shown fields went to the typed year
    EXPECT_EQ(after[2].points(), 4);
}

TEST_F(EditorTest, AFailedRewriteIsReportedAndLeavesTheFilesAsTheyWere)
{
    writeThree(QStringLiteral("Malta"));
    // This existing backup must survive a failed save unchanged.
    writeCountryFile(QStringLiteral("Malta"), QStringLiteral("backup.lvd"), "older backup");
    const QByteArray before = songsBytes(QStringLiteral("Malta"));
    const QByteArray lyricsBefore = folder.read(QStringLiteral("Malta/1990.lvd"));
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
    e->onLyricsClicked();
    ASSERT_NE(e->lyricsWindow(), nullptr);
    e->lyricsWindow()->Text1->setPlainText(QStringLiteral("new words"));
    // Accepting new lyrics gives the save a lyrics change as well. After the failure, 1990.lvd
    // must still hold its old bytes.
    e->lyricsWindow()->onCommand1Clicked();
    setBox(e, 1, QStringLiteral("Changed"));

    // Every way of putting the new file in place fails, as in a folder that
    // cannot be written.
    lv::ScopedReplaceFaults faults([](lv::ReplaceStep step, const QString &) {
        // CreateTemp is let through, so every failure comes at a later step of the replace.
        return step == lv::ReplaceStep::CreateTemp ? lv::InjectedFault::None : lv::InjectedFault::Fail;
    });
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    // Two messages appear: the save question and the failure report.
    ASSERT_EQ(messageCount(), 2);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("The entry was not saved"))) << lastText().toStdString();
    EXPECT_EQ(dialogs->lastMessage().icon, lv::MsgIcon::Critical);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(songsBytes(QStringLiteral("Malta")), before);
    EXPECT_EQ(folder.read(QStringLiteral("Malta/1990.lvd")), lyricsBefore);
    EXPECT_EQ(folder.read(QStringLiteral("Malta/backup.lvd")), "older backup");

    // The same for a delete.
    e->close();
    settle();
    e = openEditor(QStringLiteral("Malta"), lv::CountryAction::Delete);
    dialogs->shown.clear();
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("The entry was not deleted"))) << lastText().toStdString();
    EXPECT_EQ(songsBytes(QStringLiteral("Malta")), before);
    EXPECT_EQ(folder.read(QStringLiteral("Malta/1990.lvd")), lyricsBefore);
}

TEST_F(EditorTest, DeleteRenumbersTheLaterRecordsAndShowsTheOneThatMovedUp)
{
    writeThree(QStringLiteral("Malta"));
    const QByteArray before = songsBytes(QStringLiteral("Malta"));
    // Delete mode opens on record 2, the 1991 entry.
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"), lv::CountryAction::Delete, 2);
    EXPECT_EQ(boxText(e, 1), "Two");
    // Only the year box is checked, as in the save.
    setBox(e, 1, QString());
    // Only the year box is checked: "" gives CriticalInfo, "x" gives BadYear and "1999" gives
    // NoDataYear. The emptied title is never reported.
    for (const auto &[text, key] : {std::pair{"", "CriticalInfo"}, {"x", "BadYear"}, {"1999", "NoDataYear"}}) {
        setBox(e, 0, QLatin1String(text));
        e->onCommand1Clicked();
        EXPECT_EQ(lastText(), lang("Messages", key)) << key;
    }
    EXPECT_EQ(songsBytes(QStringLiteral("Malta")), before);
    setBox(e, 0, QStringLiteral("1991"));
    dialogs->shown.clear();
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    ASSERT_EQ(messageCount(), 2);
    // The delete question ends with the year from the year box.
    EXPECT_EQ(dialogs->messages()[0].text, lang("Messages", "Delete") + " 1991");
    EXPECT_EQ(dialogs->messages()[0].icon, lv::MsgIcon::Information);
    EXPECT_EQ(lastText(), lang("Messages", "DeleteDone"));

    const QList<lv::SongRecord> after = recordsOf(songsBytes(QStringLiteral("Malta")));
    ASSERT_EQ(after.size(), 2);
    // Record 1 is unchanged and the old record 3 moves to place 2. 1991's lyrics file goes with
    // its entry, while 1992's keeps its year name.
    EXPECT_EQ(after[0], recordsOf(before)[0]);
    EXPECT_EQ(after[1], recordsOf(before)[2]);
    EXPECT_EQ(folder.read(QStringLiteral("Malta/backup.lvd")), before);
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/1991.lvd")));
    EXPECT_TRUE(folder.exists(QStringLiteral("Malta/1992.lvd")));

    // The window stays in delete mode on the entry that moved into place 2,
    // now the last one.
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(boxText(e, 1), "Three");
    EXPECT_EQ(e->shownRecord(), 2);
    EXPECT_FALSE(control(e, "vbNext")->isEnabled());
    // EditEntryCount is updated to the count left after the delete.
    EXPECT_EQ(lv::LV().EditEntryCount, 2);

    // Deleting the last record shows the new last one.
    dialogs->answers = {lv::MsgAnswer::Yes};
    // The year box now shows 1992, so this delete removes record 2 and the editor shows "One", the
    // only entry left.
    e->onCommand1Clicked();
    EXPECT_EQ(boxText(e, 1), "One");
    EXPECT_EQ(recordsOf(songsBytes(QStringLiteral("Malta"))).size(), 1);
}

TEST_F(EditorTest, DeletingTheOnlyEntryKeepsTheFileAsBackupAndClosesTheEditor)
{
    // Record 1 is empty, so the only entry is record 2. Deleting it leaves no entry: the entries
    // file and its lyrics go, the window closes and only the question is shown.
    writeSongs(QStringLiteral("Andorra"), {{1, lv::SongRecord()}, {2, fullSong(2004, "Jugarem a estimar-nos")}});
    writeLyricsBytes(QStringLiteral("Andorra"), 2004, "words\r\n");
    const QByteArray before = songsBytes(QStringLiteral("Andorra"));
    lv::vbAddASong *e = openEditor(QStringLiteral("Andorra"), lv::CountryAction::Delete);
    QPointer<lv::vbAddASong> alive(e);
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(messageCount(), 1); // only the question
    EXPECT_FALSE(folder.exists(QStringLiteral("Andorra/songs.lv2")));
    EXPECT_FALSE(folder.exists(QStringLiteral("Andorra/temp.lvd")));
    EXPECT_FALSE(folder.exists(QStringLiteral("Andorra/2004.lvd")));
    EXPECT_EQ(folder.read(QStringLiteral("Andorra/backup.lvd")), before);
}

TEST_F(EditorTest, DeleteDecidesByTheEntriesInTheFileNotByTheCountAtLoad)
{
    writeSongs(QStringLiteral("Monaco"), {{1, fullSong(2004, "Notre planete")}});
    lv::vbAddASong *e = openEditor(QStringLiteral("Monaco"), lv::CountryAction::Delete);
    // Another program adds an entry while the editor is open.
    writeSongs(QStringLiteral("Monaco"), {{1, fullSong(2004, "Notre planete")}, {2, fullSong(2005, "Tout de moi")}});
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "DeleteDone"));
    const QList<lv::SongRecord> after = recordsOf(songsBytes(QStringLiteral("Monaco")));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].title(), "Tout de moi");
    EXPECT_EQ(boxText(e, 1), "Tout de moi");
}

TEST_F(EditorTest, ARecordSavedUnchangedIsByteIdenticalEvenWithWideValues)
{
    // The record has points 1000, place 200 and a 249-character picture file name, all wider than
    // the boxes let a user type.
    lv::SongRecord wide = fullSong(1957, "Net als toen", 1000, 200);
    wide.setPictureFile(1, QString(249, QLatin1Char('p')));
    writeSongs(QStringLiteral("Netherlands"), {{1, fullSong(1955, "De vogels van Holland")}, {2, wide}});
    const QByteArray before = songsBytes(QStringLiteral("Netherlands"));
    lv::vbAddASong *e = openEditor(QStringLiteral("Netherlands"), lv::CountryAction::Edit, 2);
    EXPECT_EQ(boxText(e, 19), "1000"); // shown whole, though only three characters can be typed
    EXPECT_EQ(boxText(e, 20), "200");
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    // Saving unchanged values reproduces the same bytes, and the backup equals them as well.
    EXPECT_EQ(songsBytes(QStringLiteral("Netherlands")), before);
    EXPECT_EQ(folder.read(QStringLiteral("Netherlands/backup.lvd")), before);
}
