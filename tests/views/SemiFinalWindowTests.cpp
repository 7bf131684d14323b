// The semi-final window as the user sees it: the list by place, the entry
// editor, saving an entry with its picture, sound and video, the files of the
// final entry shown in place of missing ones, and the window's own year.
#include "database/EntryFiles.h"
#include "database/ProgramFolder.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/RegisterViews.h"
#include "larkvale/views/SearchForm.h"
#include "larkvale/views/SemiDetails.h"
#include "larkvale/views/ShowYear.h"
#include "larkvale/views/Years.h"
#include "platform/Images.h"
#include "platform/Twips.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"
#include "tests/views/CardTestSupport.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>

using namespace lv;

namespace {

// The language texts the window reads; the tests compare strings built from them, e.g. NoEntries
// and the year give "No entries for 2005", and FileNotFound is the message of a media file that
// cannot be found.
const QByteArray SemiLanguageFile =
    "[LVCard]\r\nTitle=Contest\r\nCountry=Country\r\n"
    "[MainMenu]\r\nMenuInfo=Info\r\n"
    "[Common]\r\nSongTitle=Song title\r\nArtist=Artist\r\nComposer=Composer\r\nLyricist=Lyricist\r\n"
    "Wait2=Please wait\r\n"
    "[CountryCard]\r\nPoints=Points\r\n"
    "[New230]\r\nDetails=Details\r\nSave=Save\r\nGoFinals=Go to the final\r\nNoEntries=No entries for\r\n"
    "SemiFinalDate=Semi-final\r\nFinalDate=Final\r\nVenue=Venue\r\nPresenters=Presenters\r\nFinalAct=Final act\r\n"
    "[Messages]\r\nFileNotFound=The file was not found.\r\nNotSupported=Not for the player.\r\n"
    "ProgramNotFound=No program opens this file.\r\n";

// A semi-final entry whose artist is the title plus " artist" and whose points are ten times the
// place: place 4 gives "Fourth artist" and 40 points, as the rows below expect. Media names
// default to empty.
SemiSongRecord semiEntry(int year, const QString &title, int place, const QString &picture = {},
                         const QString &sound = {}, const QString &video = {})
{
    SemiSongRecord r = lvtest::semiSong(year, title, title + QStringLiteral(" artist"), place * 10, place);
    r.setPictureFile(picture);
    r.setSoundFile(sound);
    r.setVideoFile(video);
    return r;
}

// Each test starts with the views registered, an English language file and thumbnails on, so flags
// and pictures are loaded into the window.
class SemiFinalWindow : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerViews();
        folder.write("LANG/English.ini", SemiLanguageFile);
        LV().LanguageName = QStringLiteral("English");
        LV().ShowThumbnails = true;
    }

    // Opens the window of the year as the choosers do; nullptr when refused.
    SemiDetails *open(const QString &year)
    {
        LV().CurrentYear = year;
        const int position = WindowRegistry::OpenSemiFinalWindow();
        return qobject_cast<SemiDetails *>(WindowRegistry::SemiFinalWindows().value(position - 1).data());
    }

    // The rows of the list as shown: number, country, title, artist, points.
    static QStringList rows(const SemiDetails *w)
    {
        QStringList out;
        for (int i = 0; i < w->SongList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = w->SongList->topLevelItem(i);
            out << QStringList{it->text(0), it->text(1), it->text(2), it->text(3), it->text(4)}.join('|');
        }
        return out;
    }
    // RecordsNo holds, row for row, the number of the record in its country's file that the list
    // row shows.
    static QStringList recordNumbers(const SemiDetails *w)
    {
        QStringList out;
        for (int i = 0; i < w->RecordsNo->count(); ++i)
            out << w->RecordsNo->item(i)->text();
        return out;
    }
    // Clicks the centre of the row in the viewport, as a user selects it.
    static void select(SemiDetails *w, int row)
    {
        QTreeWidgetItem *it = w->SongList->topLevelItem(row);
        ASSERT_NE(it, nullptr);
        const QRect r = w->SongList->visualItemRect(it);
        QTest::mouseClick(w->SongList->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Clicks the centre of a media box; the left button picks or plays, the right one removes.
    static void release(QWidget *box, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(box, button, {}, box->rect().center());
    }
    QByteArray semiFile(const QString &country) const { return folder.read(country + "/semisongs.lv2"); }
    // Record n is 1-based: record 3 starts at byte 2 × SemiSongRecord::Size.
    static QByteArray recordBytes(const QByteArray &file, int n)
    {
        return file.mid((n - 1) * SemiSongRecord::Size, SemiSongRecord::Size);
    }
    // Reads record n back from the file as stored, apart from what the window shows.
    SemiSongRecord storedRecord(const QString &country, int n) const
    {
        return SemiSongFile::read(folder.file(country + "/semisongs.lv2"), n);
    }
};

TEST_F(SemiFinalWindow, ListsTheRowsByPlaceAndShowsTheSelectedEntry)
{
    // The records test which rows are listed: an entry of another year, places 0, 41 and 99, and a
    // gap in Aland's record numbers.
    lvtest::writeCountries({"Aland", "Brava", "Cerin", "Dorna"});
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2004, "Old", 1)}, {3, semiEntry(2005, "Fourth", 4)}});
    lvtest::writeSemiSongs("Brava", {{1, semiEntry(2005, "First", 1)}, {2, semiEntry(2005, "Out", 99)}});
    lvtest::writeSemiSongs("Cerin", {{2, semiEntry(2005, "Second", 2)}});
    lvtest::writeSemiSongs("Dorna", {{1, semiEntry(2005, "Zero", 0)}, {2, semiEntry(2005, "Far", 41)}});
    HostRecord host = lvtest::host(2005);
    host.city = QStringLiteral("Kyiv");
    lvtest::writeHosts({host});
    // Blue PNG data named Brava.gif in FLAGS/S and green data named noflag.gif; the icons are told
    // apart by colour, so Cerin, with no flag of its own, must show green.
    QImage flag(30, 20, QImage::Format_RGB32);
    flag.fill(Qt::blue);
    folder.mkdir("FLAGS/S");
    flag.save(folder.file("FLAGS/S/Brava.gif"), "PNG");
    flag.fill(Qt::green);
    flag.save(folder.file("noflag.gif"), "PNG");

    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Larkvale: Semifinal: Contest 2005");
    EXPECT_EQ(w->Label2->text(), "50th Eurovision Song Contest: Semi-final");
    // The header joins the year and the host city in capitals: "Kyiv" becomes "KYIV".
    EXPECT_EQ(w->vbHeader->text(), "2005, KYIV");
    EXPECT_EQ(w->ListDetails->topLevelItem(2)->text(2), host.venue);
    EXPECT_EQ(w->SongList->headerItem()->text(1), "Country");
    EXPECT_EQ(w->SongList->headerItem()->text(4), "Points");
    EXPECT_EQ(w->vbTitle->text(), "Song title:");
    EXPECT_EQ(w->FrameDetails->title(), "Details");
    EXPECT_EQ(w->SaveButton->text(), "Save");
    EXPECT_EQ(w->Command4->text(), "Go to the final");

    // Only places 1, 2 and 4 of 2005 are listed, in order of place: Aland's 2004 entry and the
    // entries at 0, 41 and 99 give no row.
    EXPECT_EQ(rows(w), (QStringList{"1|Brava|First|First artist|10", "2|Cerin|Second|Second artist|20",
                                    "4|Aland|Fourth|Fourth artist|40"}));
    // Brava's First is record 1, Cerin's Second record 2 and Aland's Fourth record 3, so the
    // numbers read 1, 2, 3.
    EXPECT_EQ(recordNumbers(w), (QStringList{"1", "2", "3"}));
    // A country without a small flag shows noflag.gif.
    const QColor brava = w->SongList->topLevelItem(0)->icon(0).pixmap(30, 20).toImage().pixelColor(5, 5);
    const QColor cerin = w->SongList->topLevelItem(1)->icon(0).pixmap(30, 20).toImage().pixelColor(5, 5);
    EXPECT_EQ(brava.rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(cerin.rgb(), QColor(Qt::green).rgb());

    // The first row is shown at load; a click on "4" shows the entry of place 4.
    EXPECT_EQ(w->vbTitleb->text(), "First");
    EXPECT_TRUE(w->SaveButton->isVisibleTo(w));
    // Save is shown but disabled until a box is edited; the composer edit at the end enables it.
    EXPECT_FALSE(w->SaveButton->isEnabled());
    // The window is shown so the click reaches the list's viewport.
    w->show();
    select(w, 2);
    EXPECT_EQ(w->vbTitleb->text(), "Fourth");
    EXPECT_EQ(w->vbArtistb->text(), "Fourth artist");
    EXPECT_FALSE(w->SaveButton->isEnabled());
    // Place 4 has no picture, sound or video, so each box invites an add.
    EXPECT_EQ(w->vbPic->toolTip(), "No picture found. Click to add");
    EXPECT_EQ(w->Picture1->toolTip(), "No music file found. Click to add");
    EXPECT_EQ(w->Picture2->toolTip(), "No video found. Click to add");
    w->vbComposerb->setText("New composer");
    EXPECT_TRUE(w->SaveButton->isEnabled());
}

TEST_F(SemiFinalWindow, AYearWithoutRowsIsReportedAndOpensNoWindow)
{
    lvtest::writeCountries({"Aland"});
    // Neither entry counts for 2005, one being of 2004 and the other at place 99, so the open is
    // refused with a single message.
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2004, "Other year", 1)}, {2, semiEntry(2005, "Out", 99)}});
    EXPECT_EQ(open("2005"), nullptr);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text, "No entries for 2005");
    // The refused open still takes a slot in the registry, left null.
    EXPECT_EQ(WindowRegistry::SemiFinalWindows().size(), 1);
    EXPECT_TRUE(WindowRegistry::SemiFinalWindows()[0].isNull());
}

TEST_F(SemiFinalWindow, SavingAPickedPictureCopiesItUnderTheYearsName)
{
    lvtest::writeCountries({"Aland"});
    // Records 1 and 3 stand around the edited record 2 so the test can show their bytes stay as
    // they were.
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2004, "Before", 1)},
                                     {2, semiEntry(2005, "Song", 1)},
                                     {3, semiEntry(2006, "After", 1)}});
    // A 40 × 60 JPEG, higher than wide, picked from outside the country folder.
    const QByteArray jpeg = lvtest::jpegBytes(40, 60);
    folder.write("pick/x.jpeg", jpeg);
    const QByteArray before = semiFile("Aland");

    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    // A save of the title alone copies nothing.
    const QString longTitle = QStringLiteral("A title much longer than the forty characters of the field");
    w->vbTitleb->setText(longTitle);
    w->SaveButton->click();
    QByteArray after = semiFile("Aland");
    // The 58-character title is stored cut to its first 40 characters.
    EXPECT_EQ(storedRecord("Aland", 2).title(), longTitle.left(40));
    // The title-only save leaves the entries file alone in the folder: no picture copied and no
    // temporary file.
    EXPECT_EQ(QDir(folder.file("Aland")).entryList(QDir::Files), QStringList{"semisongs.lv2"});

    // The scripted dialog returns this path for the next open-file request.
    dialogs->files.push_back(folder.file("pick/x.jpeg"));
    release(w->vbPic);
    ASSERT_EQ(dialogs->shown.back().kind, "open");
    EXPECT_EQ(dialogs->shown.back().filter,
              "Pictures (*.bmp,*.dib,*.wmf,*.emf,*.gif,*.jpg)|*.bmp;*.dib;*.wmf;*.emf;*.gif;*.jpg|All Files (*.*)|*.*");
    EXPECT_EQ(w->vbPic->toolTip(), "Image Added. Right click to delete");
    // The box is 855 twips wide for this picture higher than wide; the wider picture of the next
    // test gets 1335.
    EXPECT_EQ(w->vbPic->width(), twips(855)); // a picture higher than wide
    EXPECT_TRUE(w->SaveButton->isEnabled());
    w->vbPicLabel->setPlainText("On stage");
    // Another window changed the current year meanwhile: the window's own
    // year names the copy.
    LV().CurrentYear = QStringLiteral("1999");
    w->SaveButton->click();

    after = semiFile("Aland");
    // Same size, and records 1 and 3 byte for byte: only record 2 was rewritten.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(recordBytes(after, 1), recordBytes(before, 1));
    EXPECT_EQ(recordBytes(after, 3), recordBytes(before, 3));
    const SemiSongRecord saved = storedRecord("Aland", 2);
    // The picked x.jpeg is stored as 2005semijpeg in the record and copied under that name into
    // Aland's folder; year and place stay.
    EXPECT_EQ(saved.pictureFile(), "2005semijpeg");
    EXPECT_EQ(saved.pictureDescription(), "On stage");
    EXPECT_EQ(saved.year(), 2005);
    EXPECT_EQ(saved.place(), 1);
    EXPECT_EQ(folder.read("Aland/2005semijpeg"), jpeg);
    EXPECT_EQ(QDir(folder.file("Aland")).entryList(QDir::Files),
              (QStringList{"2005semijpeg", "semisongs.lv2"})); // no temporary file left
    // The list is rebuilt and the row shown again, unchanged.
    EXPECT_EQ(w->vbPic->property("Tag").toString(), folder.file("Aland/2005semijpeg"));
    EXPECT_FALSE(w->SaveButton->isEnabled());

    // Saving again copies nothing: the picture is already that file.
    const QDateTime copied = QFileInfo(folder.file("Aland/2005semijpeg")).lastModified();
    // A copy made from now on would carry a later time.
    ASSERT_TRUE(lvtest::waitUntil([&] { return QDateTime::currentDateTime() > copied.addMSecs(1); }));
    w->vbLyricsb->setText("Lyricist");
    w->SaveButton->click();
    // The time is unchanged, so the save of the lyricist copied nothing.
    EXPECT_EQ(QFileInfo(folder.file("Aland/2005semijpeg")).lastModified(), copied);

    // A right click and a save empty the field; the file stays.
    release(w->vbPic, Qt::RightButton);
    EXPECT_EQ(w->vbPic->toolTip(), "No picture found. Click to add");
    w->SaveButton->click();
    EXPECT_EQ(storedRecord("Aland", 2).pictureFile(), "");
    // The field is emptied but the copy stays on disk.
    EXPECT_TRUE(folder.exists("Aland/2005semijpeg"));
}

TEST_F(SemiFinalWindow, APictureStoredInOtherCaseIsNotCopiedOntoItself)
{
    lvtest::writeCountries({"Aland"});
    // The stored name and the file on disk are both 2005SEMI.JPG, while the name the save gives
    // differs from it only in case.
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2005, "Song", 1, "2005SEMI.JPG")}});
    const QByteArray jpeg = lvtest::jpegBytes(60, 40);
    lvtest::writeCountryFile("Aland", "2005SEMI.JPG", jpeg);
    folder.write("pick/new.jpg", lvtest::jpegBytes(10, 10, Qt::blue));

    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    // A 60 × 40 picture, wider than high, gets the 1335-twip box.
    EXPECT_EQ(w->vbPic->width(), twips(1335));
    EXPECT_FALSE(w->vbPic->pixmap().isNull());
    w->vbTitleb->setText("Saved again");
    w->SaveButton->click();
    // The save stores 2005semi.JPG but leaves the bytes of 2005SEMI.JPG as they were and adds no
    // second file.
    EXPECT_EQ(storedRecord("Aland", 1).pictureFile(), "2005semi.JPG");
    EXPECT_EQ(folder.read("Aland/2005SEMI.JPG"), jpeg);
    EXPECT_FALSE(loadPicture(folder.file("Aland/2005SEMI.JPG")).isNull());
    EXPECT_EQ(QDir(folder.file("Aland")).entryList(QDir::Files), (QStringList{"2005SEMI.JPG", "semisongs.lv2"}));
    EXPECT_FALSE(w->vbPic->pixmap().isNull()) << "the picture is shown after the save";

    // A new picture of the same name replaces the file of other case in place.
    release(w->vbPic, Qt::RightButton);
    dialogs->files.push_back(folder.file("pick/new.jpg"));
    release(w->vbPic);
    w->SaveButton->click();
    EXPECT_EQ(folder.read("Aland/2005SEMI.JPG"), folder.read("pick/new.jpg"));
    EXPECT_EQ(QDir(folder.file("Aland")).entryList(QDir::Files), (QStringList{"2005SEMI.JPG", "semisongs.lv2"}));
}

TEST_F(SemiFinalWindow, AFailedCopyIsReportedAndNothingIsWritten)
{
    lvtest::writeCountries({"Aland"});
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2005, "Song", 1)}});
    // The picked file disappears between the pick and the save, so the save must stop before
    // writing anything.
    folder.write("pick/gone.jpg", lvtest::jpegBytes(10, 10));
    const QByteArray before = semiFile("Aland");

    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    dialogs->files.push_back(folder.file("pick/gone.jpg"));
    release(w->vbPic);
    QFile::remove(folder.file("pick/gone.jpg")); // moved away after it was picked
    w->vbTitleb->setText("Changed");
    w->SaveButton->click();
    ASSERT_FALSE(dialogs->messages().empty());
    EXPECT_TRUE(dialogs->lastMessage().text.contains("gone.jpg")) << dialogs->lastMessage().text.toStdString();
    EXPECT_TRUE(dialogs->lastMessage().text.contains("Nothing was saved"));
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    // Beside the message naming the file, the entries file and the folder stay exactly as they
    // were.
    EXPECT_EQ(semiFile("Aland"), before);
    EXPECT_EQ(QDir(folder.file("Aland")).entryList(QDir::Files), QStringList{"semisongs.lv2"});
}

TEST_F(SemiFinalWindow, MissingSoundAndVideoAreBorrowedFromTheFinalButNeverStored)
{
    lvtest::writeCountries({"Aland"});
    // The semi-final entry has no sound or video; the finals file holds two 2005 records, 1 and 3,
    // with different sounds, and a 2004 record between them.
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2005, "Song", 1)}});
    SongRecord earlier = lvtest::song(2005, "Final", {}, 0, 3);
    earlier.setSoundFile("early.mp3");
    SongRecord fin = lvtest::song(2005, "Final", {}, 0, 3);
    fin.setSoundFile("final.mp3");
    fin.setVideoFile("C:\\Videos\\final.avi");
    lvtest::writeSongs("Aland", {{1, earlier}, {2, lvtest::song(2004, "Other", {}, 0, 1)}, {3, fin}});
    // Only final.mp3 exists in the country folder; the video names a drive path that is not there.
    lvtest::writeCountryFile("Aland", "final.mp3", "ID3");
    const QByteArray before = semiFile("Aland");

    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    // Both description boxes show FROM FINAL ENTRY in place of a description of their own.
    EXPECT_EQ(w->vbSoundb->toPlainText(), "FROM FINAL ENTRY");
    EXPECT_EQ(w->vbVideob->toPlainText(), "FROM FINAL ENTRY");
    EXPECT_TRUE(w->vbSoundb->isVisibleTo(w));
    EXPECT_EQ(w->Picture1->toolTip(), "No music file found. Click to add");
    EXPECT_EQ(w->Picture2->toolTip(), "Video found in entry of the Finals. Click to add a new video for semifinal");
    // the last matching record wins; a drive path is kept as it stands
    EXPECT_EQ(SemiDetails::tagOf(w->Picture1), folder.file("Aland/final.mp3"));
    EXPECT_EQ(SemiDetails::tagOf(w->Picture2), "C:\\Videos\\final.avi");
    EXPECT_FALSE(w->SaveButton->isEnabled());

    // A click plays the final entry's sound (internal player off: the desktop's program).
    release(w->Picture1);
    // Exactly one program call: the desktop opening the borrowed sound.
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, "open");
    EXPECT_EQ(programs->calls[0].program, folder.file("Aland/final.mp3"));
    release(w->Picture2); // a Windows drive path: not found here
    EXPECT_EQ(dialogs->lastMessage().text, "The file was not found.");
    EXPECT_EQ(semiFile("Aland"), before) << "showing a borrowed file changes no record";

    w->vbTitleb->setText("Edited");
    // The save stores neither the borrowed names nor the FROM FINAL ENTRY texts: all four fields
    // are empty, and no file was copied into the folder.
    w->SaveButton->click();
    const SemiSongRecord saved = storedRecord("Aland", 1);
    EXPECT_EQ(saved.title(), "Edited");
    EXPECT_EQ(saved.soundFile(), "");
    EXPECT_EQ(saved.soundDescription(), "");
    EXPECT_EQ(saved.videoFile(), "");
    EXPECT_EQ(saved.videoDescription(), "");
    EXPECT_EQ(QDir(folder.file("Aland")).entryList(QDir::Files),
              (QStringList{"final.mp3", "semisongs.lv2", "songs.lv2"}));
}

TEST_F(SemiFinalWindow, APickedSoundIsStoredUnderTheYearsNameAndARemovedVideoIsBlanked)
{
    lvtest::writeCountries({"Aland"});
    // The entry names 2005semi.avi, which exists, so the video shows as added.
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2005, "Song", 1, {}, {}, "2005semi.avi")}});
    lvtest::writeCountryFile("Aland", "2005semi.avi", "RIFF");
    folder.write("pick/My Song.mp3", "ID3 sound");

    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Picture2->toolTip(), "Video Added. Right click to delete");
    // With the internal player off the video opens in the desktop's program with "/add".
    release(w->Picture2);
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("Aland/2005semi.avi"));
    EXPECT_EQ(programs->calls[0].arguments, QStringList{"/add"});
    // My Song.mp3 is picked for the sound; the open dialog offers a sound filter.
    dialogs->files.push_back(folder.file("pick/My Song.mp3"));
    release(w->Picture1);
    EXPECT_EQ(dialogs->shown.back().filter.left(7), "Sounds ");
    EXPECT_EQ(w->Picture1->toolTip(), "Sound Added. Right click to delete");
    w->vbSoundb->setPlainText("Live");
    // Removing the video hides its description box and empties the field on save, while the file
    // itself stays.
    release(w->Picture2, Qt::RightButton);
    EXPECT_EQ(w->Picture2->toolTip(), "No video found. Click to add");
    EXPECT_FALSE(w->vbVideob->isVisibleTo(w));
    w->SaveButton->click();

    const SemiSongRecord saved = storedRecord("Aland", 1);
    // The picked My Song.mp3 is stored as 2005semi.mp3 and copied under that name.
    EXPECT_EQ(saved.soundFile(), "2005semi.mp3");
    EXPECT_EQ(saved.soundDescription(), "Live");
    EXPECT_EQ(saved.videoFile(), "");
    EXPECT_EQ(folder.read("Aland/2005semi.mp3"), "ID3 sound");
    EXPECT_TRUE(folder.exists("Aland/2005semi.avi"));
    // After the save the sound box and its description show the saved state.
    EXPECT_EQ(w->Picture1->toolTip(), "Sound Added. Right click to delete");
    EXPECT_EQ(w->vbSoundb->toPlainText(), "Live");
}

TEST_F(SemiFinalWindow, TheWindowKeepsItsOwnYearForActivationAndTheFinal)
{
    lvtest::writeCountries({"Aland"});
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2005, "Semi", 1)}});
    lvtest::writeSongs("Aland", {{1, lvtest::song(2005, "Final", {}, 12, 1)}});
    // The window lives in an MDI area so that its activation goes through the area.
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    WindowRegistry::setMdiArea(&area);

    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    // CurrentYear is changed and another sub-window activated; activating the semi-final window
    // again brings CurrentYear back to the window's 2005.
    LV().CurrentYear = QStringLiteral("1999");
    auto *other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(LV().CurrentYear, "2005");

    LV().CurrentYear = QStringLiteral("1999");
    // Go to the final opens the contest of the window's own year, not the 1999 set just before,
    // and shows the 2005 final entry.
    w->Command4->click();
    ASSERT_EQ(WindowRegistry::ContestWindows().size(), 1);
    auto *contest = qobject_cast<ShowYear *>(WindowRegistry::ContestWindows()[0].data());
    ASSERT_NE(contest, nullptr);
    EXPECT_EQ(contest->year(), "2005");
    EXPECT_EQ(contest->WhatSong[0]->text(), "Final");
    // The area lives on the stack, so the registry must drop it before the test ends.
    WindowRegistry::setMdiArea(nullptr);
}

TEST_F(SemiFinalWindow, TheContestChoosersSemiFinalOptionOpensTheWindow)
{
    lvtest::writeCountries({"Aland"});
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2005, "Semi", 1)}});
    lvtest::writeHosts({lvtest::host(2004), lvtest::host(2005)});
    Years *c = Years::choose();
    c->OptionsSemi[0]->click();
    // With hosts of 2004 and 2005 and the semi-final option chosen, the second button opens the
    // semi-final window of 2005.
    c->Buttons[1]->click();
    ASSERT_EQ(WindowRegistry::SemiFinalWindows().size(), 1);
    auto *w = qobject_cast<SemiDetails *>(WindowRegistry::SemiFinalWindows()[0].data());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->year(), "2005");
    EXPECT_EQ(rows(w), QStringList{"1|Aland|Semi|Semi artist|10"});
}

} // namespace

// The semi-final of the demo database opened from the contest chooser; its
// picture is kept for a look (build/semifinal2005.png).
TEST(SemiFinalWindowDemo, DemoDatabaseFromTheChooser)
{
    const QString previous = ProgramFolder::path();
    // Runs on the demo database's folder and restores the previous folder, LV and registry at the
    // end.
    ProgramFolder::set(QStringLiteral(LV_PROGRAM_FOLDER));
    resetLV();
    WindowRegistry::reset();
    registerViews();
    LV().LanguageName = QStringLiteral("English");
    LV().ShowThumbnails = true;
    Years *c = Years::choose();
    c->OptionsSemi[0]->click();
    // The year is found by the button's text, not by its index.
    for (QToolButton *b : c->Buttons)
        if (b->text() == "2005")
            b->click();
    ASSERT_EQ(WindowRegistry::SemiFinalWindows().size(), 1);
    auto *w = qobject_cast<SemiDetails *>(WindowRegistry::SemiFinalWindows()[0].data());
    ASSERT_NE(w, nullptr);
    // At least ten rows, led by place 1, and a title shown for the first row.
    EXPECT_GE(w->SongList->topLevelItemCount(), 10);
    EXPECT_EQ(w->SongList->topLevelItem(0)->text(0), "1");
    EXPECT_FALSE(w->vbTitleb->text().isEmpty());
    w->show();
    QApplication::processEvents();
    w->grab().save(QStringLiteral(LV_BUILD_FOLDER "/semifinal2005.png"));
    delete c;
    WindowRegistry::reset();
    resetLV();
    ProgramFolder::set(previous);
}

// A year with two semi-finals lists both together by place; every number
// column shows its widest value whole; a semi-final search hit opens the
// window at the hit's own row.
TEST_F(SemiFinalWindow, TwoSemiFinalsStandTogetherByPlaceAndASearchHitOpensAtItsRow)
{
    // Semi-final one: places 1 to 12 (Land01..Land12); semi-final two:
    // places 1 to 11 (Other01..Other11); the list file names them mixed.
    QStringList countries;
    // Countries are made from place 12 down, a Land and then an Other at each place, so the list
    // file names them neither by place nor by name.
    for (int p = 12; p >= 1; --p) {
        const QString one = QStringLiteral("Land%1").arg(p, 2, 10, QLatin1Char('0'));
        lvtest::writeSemiSongs(one, {{1, semiEntry(2011, one + QStringLiteral(" song"), p)}});
        countries << one;
        // Place 12 exists only in the first semi-final.
        if (p <= 11) {
            const QString two = QStringLiteral("Other%1").arg(p, 2, 10, QLatin1Char('0'));
            // record 2, after an entry of another year
            lvtest::writeSemiSongs(two, {{1, semiEntry(2010, QStringLiteral("Older"), 5)},
                                         {2, semiEntry(2011, two + QStringLiteral(" song"), p)}});
            countries << two;
        }
    }
    lvtest::writeCountries(countries);

    SemiDetails *w = open("2011");
    ASSERT_NE(w, nullptr);
    QStringList shown;
    for (const QString &row : rows(w))
        shown << row.section('|', 0, 1);
    QStringList expected;
    // At each place the Land row comes before the Other row; place 12 ends the list with Land12
    // alone, 23 rows in all.
    for (int p = 1; p <= 12; ++p) {
        expected << QStringLiteral("%1|Land%2").arg(p).arg(p, 2, 10, QLatin1Char('0'));
        if (p <= 11)
            expected << QStringLiteral("%1|Other%2").arg(p).arg(p, 2, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(shown, expected);
    // The place and points columns already hold their widest text whole.
    for (int c : {0, 4}) {
        const int before = w->SongList->columnWidth(c);
        w->SongList->resizeColumnToContents(c);
        EXPECT_GE(before, w->SongList->columnWidth(c)) << "column " << c;
    }

    // The search for Other07's song opens a new window at its row.
    folder.write("LANG/English.ini",
                 SemiLanguageFile + "[SearchEngine]\r\nTitle=Search the database\r\nSearch=Search\r\n");
    ASSERT_TRUE(SearchForm::showSearch());
    SearchForm *form = SearchForm::current();
    ASSERT_NE(form, nullptr);
    form->OptionsSemi[0]->click();
    form->Text2->setText(QStringLiteral("Other07"));
    form->vbSearch3->click();
    ASSERT_EQ(form->List1->topLevelItemCount(), 1);
    form->List1->setCurrentItem(form->List1->topLevelItem(0));
    QTest::keyClick(form->List1, Qt::Key_Return);
    // The hit opens a new window, the registry's last, not the one already open.
    auto *hitWindow = qobject_cast<SemiDetails *>(WindowRegistry::SemiFinalWindows().last().data());
    ASSERT_NE(hitWindow, nullptr);
    ASSERT_NE(hitWindow, w);
    QTreeWidgetItem *current = hitWindow->SongList->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0) + "|" + current->text(1), QStringLiteral("7|Other07"));
    EXPECT_EQ(hitWindow->vbTitleb->text(), QStringLiteral("Other07 song"));
    // Other07's 2011 entry is record 2 of its file, behind the 2010 one.
    EXPECT_EQ(hitWindow->RecordsNo->item(hitWindow->SongList->indexOfTopLevelItem(current))->text(), "2");
}

namespace {

TEST_F(SemiFinalWindow, AStoredPictureThatIsMissingIsNamedAndRemovingItLetsTheSaveGoOn)
{
    lvtest::writeCountries({"Aland"});
    // The stored picture name is a relative path with a backslash that points to no file.
    SemiSongRecord entry = semiEntry(2005, "Song", 1, QStringLiteral("pics\\stage.jpg"));
    entry.setPictureDescription(QStringLiteral("On stage"));
    lvtest::writeSemiSongs("Aland", {{1, entry}});
    const QByteArray before = semiFile("Aland");

    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    w->vbArtistb->setText("Another Artist");
    w->SaveButton->click();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const MessageRequest m = dialogs->lastMessage();
    // The message quotes the full path under Aland's folder, with the backslash read as a folder
    // separator.
    EXPECT_TRUE(m.text.contains("\"" + folder.file("Aland/pics/stage.jpg") + "\"")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("is missing")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("Remove the picture")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("Nothing was saved")) << m.text.toStdString();
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(semiFile("Aland"), before);

    // The right button removes the picture; the save then goes on.
    release(w->vbPic, Qt::RightButton);
    w->SaveButton->click();
    // No second message: with the picture removed the save goes through and the picture field is
    // emptied.
    EXPECT_EQ(dialogs->messages().size(), 1u) << dialogs->lastMessage().text.toStdString();
    const SemiSongRecord saved = storedRecord("Aland", 1);
    EXPECT_EQ(saved.artist(), "Another Artist");
    EXPECT_EQ(saved.pictureFile(), "");
}

TEST_F(SemiFinalWindow, TypedDescriptionsStandCentred)
{
    lvtest::writeCountries({"Aland"});
    // The picture exists and sound and video are named, so all three description boxes are
    // visible.
    folder.write("Aland/2005semi.jpg", lvtest::jpegBytes(40, 30));
    lvtest::writeSemiSongs("Aland", {{1, semiEntry(2005, "Song", 1, QStringLiteral("2005semi.jpg"),
                                                   QStringLiteral("a.mp3"), QStringLiteral("b.avi"))}});
    SemiDetails *w = open("2005");
    ASSERT_NE(w, nullptr);
    for (QTextEdit *box : {w->vbPicLabel, w->vbSoundb, w->vbVideob}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_TRUE(box->isVisible());
        // Focus and a select-all let the typed keys replace the box's text.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, "Live");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "at the arena");
        ASSERT_EQ(box->toPlainText(), "Live\nat the arena");
        // Each typed line lies in the middle of the box: as much room on its
        // left as on its right.
        const qreal width = box->document()->textWidth();
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
            // Each block's first line, moved into document coordinates, is set against the
            // document's text width; the gap on its left must equal the gap on its right within 2
            // pixels.
            const QRectF line = b.layout()->lineAt(0).naturalTextRect().translated(b.layout()->position());
            EXPECT_NEAR(line.left(), width - line.right(), 2.0) << b.text().toStdString();
        }
    }
}

} // namespace
