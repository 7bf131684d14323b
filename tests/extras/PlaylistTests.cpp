// The playlist builder: the songs it finds, moving them, sorting, and the
// playlist file it writes and opens.
#include "ExtrasFixture.h"
#include "tests/support/FileFlags.h"

#include "larkvale/extras/Playlist.h"
#include "database/EntryFiles.h"
#include "database/RecordFile.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>

#include <unistd.h>

using namespace lv;
using namespace lvtest;

namespace {

// Fixture around the playlist dialog: writeDatabase fills the temporary program folder with three
// countries, open shows a fresh dialog on it, and choose picks a quick choice by its text the way
// a user would.
class PlaylistTest : public ExtrasTest {
protected:
    // Norway: three finals (one stored with a subfolder, one by full path)
    // and two semi-finals; Switzerland: the two songs of 1956; Iceland: a
    // final without a sound.
    void writeDatabase()
    {
        // Iceland is written as a country, but its only song has no sound file, so it appears in
        // no row of the song lists.
        writeCountries({"Iceland", "Norway", "Switzerland"});
        SongRecord n1 = song(1985, "La det swinge"), n2 = song(1995, "Nocturne"), n3 = song(2009, "Fairytale");
        // A bare file name is resolved against the country's own folder, which gives
        // Norway/1985.mp3 in the rows.
        n1.setSoundFile("1985.mp3");
        // The backslash form is shown with a forward slash, as Norway/audio/Nocturne.mp3.
        n2.setSoundFile("audio\\Nocturne.mp3");
        // A full path is listed as it stands, even though it lies outside the country folder.
        n3.setSoundFile(folder.file("music/fairytale.mp3"));
        // The keys 1, 2 and 4 leave a gap, yet all three songs are still listed.
        writeSongs("Norway", {{1, n1}, {2, n2}, {4, n3}});
        // Fairytale is also a final of 2009; the two stay separate rows, one tagged Semi-Final.
        SemiSongRecord s1 = semiSong(2009, "Fairytale"), s2 = semiSong(2004, "High");
        s1.setSoundFile("2009semi.mp3");
        s2.setSoundFile("2004semi.mp3");
        writeSemiSongs("Norway", {{1, s1}, {2, s2}});
        // Writes the two songs of 1956; the first is stored under the year 1955, which is why the
        // rows and the year choice tell them apart.
        write1956Pair("Switzerland", "Das alte Karussell", "Refrain");
        // Read back and rewritten so the pair gets sound files; if rewriteSongs fails, the fixture
        // stops here.
        QList<SongRecord> swiss = SongFile::readAll(folder.file("Switzerland/songs.lv2"));
        swiss[0].setSoundFile("1955.mp3");
        swiss[1].setSoundFile("1956.mp3");
        ASSERT_TRUE(rewriteSongs("Switzerland", swiss).ok);
        writeSongs("Iceland", {{1, song(1986, "Gledibankinn")}});
    }
    // Replaces any earlier dialog and waits until the window is exposed, so that clicks on it
    // reach their targets.
    Playlist *open()
    {
        dialog = std::make_unique<Playlist>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog.get();
    }
    // Full path of a file under the Norway folder, in the form the rows show it.
    QString norway(const QString &name) const { return folder.file("Norway/" + name); }
    // Selects the entry and then emits activated by hand, because setCurrentIndex alone emits only
    // the index-change signals; ASSERT_GE stops the helper when the text is not offered.
    void choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Owned by the fixture, so each test's dialog lives until the fixture ends.
    std::unique_ptr<Playlist> dialog;
};

// Songs without a sound file are left out, and the rest come sorted by year; here the 2009 final
// comes before the 2009 semi-final.
TEST_F(PlaylistTest, FindsEverySongOfFinalsAndSemiFinalsInYearOrder)
{
    writeDatabase();
    open();
    EXPECT_EQ(dialog->windowTitle(), "Larkvale: Create Playlist");
    // Each row is joined as country|year|sound path|kind, in the order shown.
    EXPECT_EQ(rows(dialog->AvailableSongs),
              QStringList({"Switzerland|1955|" + folder.file("Switzerland/1955.mp3") + "|Final",
                           "Switzerland|1956|" + folder.file("Switzerland/1956.mp3") + "|Final",
                           "Norway|1985|" + norway("1985.mp3") + "|Final",
                           "Norway|1995|" + norway("audio/Nocturne.mp3") + "|Final",
                           "Norway|2004|" + norway("2004semi.mp3") + "|Semi-Final",
                           "Norway|2009|" + folder.file("music/fairytale.mp3") + "|Final",
                           "Norway|2009|" + norway("2009semi.mp3") + "|Semi-Final"}));
    EXPECT_TRUE(rows(dialog->AddedSongs).isEmpty());
    // At opening the third playlist option is checked; a country choice moves the check to the
    // second option and a year choice moves it back to the third, as the next test shows.
    EXPECT_TRUE(dialog->PlaylistOptions[2]->isChecked());
    EXPECT_TRUE(dialog->UsingChoice[0]->isChecked());
    EXPECT_EQ(dialog->UsingChoice[1]->text(), "Desktop media player");
    EXPECT_FALSE(dialog->OKButton->isEnabled());
    EXPECT_TRUE(dialog->TransferSong[0]->isEnabled());
    // Three entries, as many as the countries written.
    EXPECT_EQ(dialog->Combo1->count(), 3);
    // The year list starts with an empty entry, then 1956, even though one song is stored as 1955.
    EXPECT_EQ(dialog->Combo2->itemText(0), "");
    EXPECT_EQ(dialog->Combo2->itemText(1), "1956");
    // No progress box is left open once loading is done.
    EXPECT_EQ(ProgressBox::current(), nullptr);
}

// Picking a country or a year throws away whatever was added by hand and fills the playlist with
// that choice alone.
TEST_F(PlaylistTest, QuickChoicesReplaceThePlaylist)
{
    writeDatabase();
    open();
    // Three songs by hand.
    for (int i : {0, 1, 2})
        dialog->AvailableSongs->topLevelItem(i)->setSelected(true);
    // Moving the first three rows (both Swiss songs and Norway 1985) enables OK, which stays off
    // while the playlist is empty.
    QTest::mouseClick(dialog->TransferSong[0], Qt::LeftButton);
    EXPECT_EQ(dialog->AddedSongs->topLevelItemCount(), 3);
    EXPECT_TRUE(dialog->OKButton->isEnabled());
    // After the move, the current item of the available list is its new first row.
    EXPECT_EQ(dialog->AvailableSongs->currentItem(), dialog->AvailableSongs->topLevelItem(0));

    // The three hand-picked songs go back and all five Norway songs come over, leaving only the
    // two Swiss ones available: 7 - 5 = 2.
    choose(dialog->Combo1, "Norway");
    EXPECT_TRUE(dialog->PlaylistOptions[1]->isChecked());
    EXPECT_EQ(dialog->AddedSongs->topLevelItemCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->AddedSongs->topLevelItem(i)->text(0), "Norway");
    EXPECT_EQ(dialog->AvailableSongs->topLevelItemCount(), 2);

    // The year 1956 holds only the second song of 1956, not the one stored as 1955.
    choose(dialog->Combo2, "1956");
    // The year choice checks the third option again.
    EXPECT_TRUE(dialog->PlaylistOptions[2]->isChecked());
    EXPECT_EQ(rows(dialog->AddedSongs),
              QStringList{"Switzerland|1956|" + folder.file("Switzerland/1956.mp3") + "|Final"});

    // Back: every song is available again.
    dialog->AddedSongs->topLevelItem(0)->setSelected(true);
    // Moving the single row back leaves seven available and the playlist empty, so OK and the
    // back-transfer button are both disabled.
    QTest::mouseClick(dialog->TransferSong[1], Qt::LeftButton);
    EXPECT_EQ(dialog->AvailableSongs->topLevelItemCount(), 7);
    EXPECT_FALSE(dialog->OKButton->isEnabled());
    EXPECT_FALSE(dialog->TransferSong[1]->isEnabled());
}

// Clicking a header sorts by that column; clicking the same header again reverses the order.
TEST_F(PlaylistTest, AHeaderClickTurnsTheOrderOver)
{
    writeDatabase();
    open();
    QHeaderView *header = dialog->AvailableSongs->header();
    // Collects the texts of column c from top to bottom.
    const auto column = [&](int c) {
        QStringList out;
        for (int i = 0; i < dialog->AvailableSongs->topLevelItemCount(); ++i)
            out << dialog->AvailableSongs->topLevelItem(i)->text(c);
        return out;
    };
    // Right after opening (ascending by year) the country header sorts descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    // Descending by country puts Switzerland first and Norway last; Iceland has no row.
    EXPECT_EQ(column(0).first(), "Switzerland");
    EXPECT_EQ(column(0).last(), "Norway");
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The year header twice: ascending, then descending.
    const QPoint year(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, year);
    // Ascending by year restores the years of the opening order, with the two 2009 rows side by
    // side.
    EXPECT_EQ(column(1), QStringList({"1955", "1956", "1985", "1995", "2004", "2009", "2009"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, year);
    EXPECT_EQ(column(1).first(), "2009");
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

// The playlist file lists the sound paths of the playlist in the order shown, each followed by CR
// LF, and OK then offers to open it.
TEST_F(PlaylistTest, WritesTheSongsInTheShownOrderAndOpensThePlaylist)
{
    writeDatabase();
    open();
    // The year 2009 brings in Norway's final and semi-final of that year.
    choose(dialog->Combo2, "2009");
    // Sorted by path, ascending at the second click: the playlist follows
    // the order shown, not the order the songs were added in.
    QHeaderView *header = dialog->AddedSongs->header();
    const QPoint path(header->sectionViewportPosition(2) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, path);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, path);
    const QString p1 = dialog->AddedSongs->topLevelItem(0)->text(2);
    const QString p2 = dialog->AddedSongs->topLevelItem(1)->text(2);
    // These asserts pin the shown order; if they failed, the file check below would prove nothing.
    ASSERT_EQ(p1, norway("2009semi.mp3"));
    ASSERT_EQ(p2, folder.file("music/fairytale.mp3"));
    // Saves an image of the dialog; the test only needs the save to succeed.
    EXPECT_TRUE(keepScreenshot(dialog.get(), "playlist.png"));

    // The name has no extension, and the file is written under exactly that name.
    const QString target = folder.file("out/Larkvale Playlist");
    folder.mkdir("out");
    // Queued answers: the save dialog returns target, then the open question gets Yes.
    dialogs->files.push_back(target);
    dialogs->answers.push_back(MsgAnswer::Yes); // open it
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    // Bytes go through toLocal8Bit, so the expected paths are converted the same way.
    EXPECT_EQ(folder.read("out/Larkvale Playlist"), (p1 + "\r\n" + p2 + "\r\n").toLocal8Bit());
    // The first dialog shown is the save dialog; its filter is given as description|pattern pairs,
    // and the suggested name ends in the same file name as target.
    const auto &save = dialogs->shown.front();
    EXPECT_EQ(save.kind, "save");
    EXPECT_EQ(save.filter, "Playlists (*.m3u)|*.m3u|All Files (*.*)|*.*");
    EXPECT_TRUE(save.initial.endsWith("/Larkvale Playlist"));
    EXPECT_EQ(dialogs->lastMessage().text, "Playlist file created! Do you want to open it?");
    EXPECT_EQ(dialogs->lastMessage().title, "Open playlist?");
    // With the first using choice, which is the default, the playlist is opened as a file (kind
    // open) rather than handed to the media player.
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, "open");
    EXPECT_EQ(programs->calls[0].program, target);
    // The dialog is accepted only after the file is written and the open question is answered.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Saving over an existing file asks first; No leaves both the file and the dialog as they were.
TEST_F(PlaylistTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    writeDatabase();
    open();
    choose(dialog->Combo1, "Switzerland");
    // A database file is used as target so that an unwanted replace would show in its bytes.
    folder.write("countries.lvd", "Iceland\r\nNorway\r\nSwitzerland\r\n");
    const QString target = folder.file("countries.lvd");

    dialogs->files.push_back(target);
    dialogs->answers.push_back(MsgAnswer::No);
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    EXPECT_EQ(folder.read("countries.lvd"), "Iceland\r\nNorway\r\nSwitzerland\r\n");
    // Only the replace question was shown: no write, no error and no open question.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().title, "Replace file?");
    EXPECT_EQ(dialogs->lastMessage().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(dialog->isVisible());

    // Yes replaces it; No to the open question keeps the window as it is, and
    // the media player choice starts the desktop's player.
    dialog->UsingChoice[1]->setChecked(true);
    dialogs->files.push_back(target);
    dialogs->answers.push_back(MsgAnswer::Yes);
    dialogs->answers.push_back(MsgAnswer::No);
    // Answers in order: Yes to replace, No to open. The file now holds the two Swiss sound paths,
    // and the dialog stays open with its two rows.
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    const QByteArray playlist =
        (folder.file("Switzerland/1955.mp3") + "\r\n" + folder.file("Switzerland/1956.mp3") + "\r\n").toLocal8Bit();
    EXPECT_EQ(folder.read("countries.lvd"), playlist);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->AddedSongs->topLevelItemCount(), 2);

    // Same target again with Yes to both questions, while the scripted launcher reports failure.
    dialogs->files.push_back(target);
    dialogs->answers.push_back(MsgAnswer::Yes);
    dialogs->answers.push_back(MsgAnswer::Yes);
    programs->playerResult = false;
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    // Only this click launched anything, since No to the open question starts nothing; with the
    // media player choice the call kind is player.
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, "player");
    EXPECT_EQ(programs->calls[0].program, target);
    // The failed start is reported as a critical message.
    EXPECT_TRUE(dialogs->lastMessage().text.startsWith("The desktop's media player could not be started"));
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
}

// A write that cannot happen is reported as an error naming the target, and is never followed by
// the created question or a launch.
TEST_F(PlaylistTest, AFailedWriteIsReportedAndNotCalledCreated)
{
    writeDatabase();
    open();
    choose(dialog->Combo1, "Norway");
    folder.mkdir("locked");
    // The owner may read and enter the folder but not create files in it.
    QFile::setPermissions(folder.file("locked"), QFile::ReadOwner | QFile::ExeOwner);
    const bool immutable = setImmutable(folder.file("locked"), true);
    // Root ignores the permission bits, so without the immutable flag the locked folder would
    // accept the file; in that case the target is left out.
    const bool locked = immutable || ::geteuid() != 0;
    // A file inside a folder that does not exist, and a path that is an existing folder.
    QStringList targets = {folder.file("missing/Larkvale Playlist"), folder.file("Norway")};
    if (locked)
        targets << folder.file("locked/Larkvale Playlist");
    for (const QString &target : targets) {
        // Cleared on each pass so that the count below covers a single click.
        dialogs->shown.clear();
        dialogs->files.push_back(target);
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        // Exactly one message: the error, with no created question after it.
        ASSERT_EQ(dialogs->messages().size(), 1u) << target.toStdString();
        EXPECT_TRUE(dialogs->lastMessage().text.startsWith("The playlist could not be written:\n" + target))
            << dialogs->lastMessage().text.toStdString();
        EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
        EXPECT_TRUE(dialog->isVisible());
    }
    // Nothing was created in the locked folder, not even a leftover file from a partial write.
    EXPECT_FALSE(folder.exists("locked/Larkvale Playlist"));
    EXPECT_TRUE(QDir(folder.file("locked")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The flag and permissions are undone so the temporary folder can be removed.
    if (immutable)
        setImmutable(folder.file("locked"), false);
    QFile::setPermissions(folder.file("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // No target led to a launch.
    EXPECT_TRUE(programs->calls.empty());
}

} // namespace
