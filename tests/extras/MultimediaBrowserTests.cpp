// The multimedia browser: the rows of a search, their files and the commands
// that open a row's file or entry.
#include "ExtrasFixture.h"

#include "database/EntryFiles.h"
#include "database/RecordFile.h"
#include "larkvale/extras/RegisterExtras.h"
#include "larkvale/extras/ViewMultimedia.h"
#include "larkvale/media/MultimediaPlayer.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "tests/support/FileOpenCounter.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>

using namespace lv;
using namespace lvtest;

namespace {

// Holds one browser window per test. The QPointer becomes null if the window is destroyed
// elsewhere, which makes the delete in TearDown harmless then.
class BrowserTest : public ExtrasTest {
protected:
    void TearDown() override
    {
        delete browser;
        // The player created when a sound is opened is deleted too, so it does not carry over into
        // the next test.
        delete MultimediaPlayer::loaded();
        ExtrasTest::TearDown();
    }
    // Creates and shows a new browser and waits until it is exposed, so mouse clicks and menu
    // events reach laid-out widgets.
    ViewMultimedia *open()
    {
        browser = new ViewMultimedia;
        browser->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(browser));
        return browser;
    }
    // Clicks Search with the mouse, as a user would.
    void search() { QTest::mouseClick(browser->SearchButton, Qt::LeftButton); }
    QString status() const { return browser->StatusBar1->currentMessage(); }
    // i is the row's top-level index, in the order the search added the rows.
    QTreeWidgetItem *row(int i) const { return browser->List1->topLevelItem(i); }

    // Norway: record 1 with pictures in slots 2 and 4 (one stored with a
    // subfolder), a sound and a video; record 2 empty; record 3 with a picture
    // given by full path. Sweden has no entry file.
    void writeDatabase()
    {
        // Sweden is listed, but no songs file is written for it.
        writeCountries({"Norway", "Sweden"});
        SongRecord first = song(1985, "La det swinge");
        first.setPictureFile(2, "1985b.jpg");
        first.setPictureDescription(2, "On stage");
        first.setPictureFile(4, "pics\\Bobbysocks.JPG");
        first.setPictureDescription(4, "The duo");
        first.setSoundFile("1985.mp3");
        first.setSoundDescription("Studio version");
        first.setVideoFile("1985.mpg");
        first.setVideoDescription("Live");
        SongRecord third = song(1995, "Nocturne");
        third.setPictureFile(1, folder.file("elsewhere/secret.jpg"));
        third.setPictureDescription(1, "Garden");
        // Records are written as numbers 1 and 3, leaving record 2 empty.
        writeSongs("Norway", {{1, first}, {3, third}});
        writeCountryFile("Norway", "1985b.jpg", "x");
        // The file on disk has a forward slash and a lower-case extension, while the record holds
        // "pics\Bobbysocks.JPG".
        writeCountryFile("Norway", "pics/Bobbysocks.jpg", "x");
        writeCountryFile("Norway", "1985.mp3", "ID3");
        writeCountryFile("Norway", "1985.mpg", "x");
    }

    QPointer<ViewMultimedia> browser;
};

TEST_F(BrowserTest, RowsFollowTheRecordsAndKindsWithTheirFiles)
{
    writeDatabase();
    open();
    EXPECT_EQ(browser->windowTitle(), "Multimedia Stuff");
    // The list stays empty until Search is pressed.
    EXPECT_TRUE(browser->List1->topLevelItemCount() == 0);
    search();
    // Each row reads country|year|kind|title|description. Record 1 gives its pictures in slot
    // order, then its sound and its video, and empty record 2 gives nothing.
    EXPECT_EQ(rows(browser->List1),
              QStringList({"Norway|1985|Picture|La det swinge|On stage", "Norway|1985|Picture|La det swinge|The duo",
                           "Norway|1985|Sound|La det swinge|Studio version", "Norway|1985|Video|La det swinge|Live",
                           "Norway|1995|Picture|Nocturne|Garden"}));
    // Names that are not full paths lie below the country folder, a
    // subfolder included; a full path stays as it is.
    EXPECT_EQ(ViewMultimedia::rowFile(row(0)), folder.file("Norway/1985b.jpg"));
    // From the stored backslash and upper-case extension, rowFile gives the path of the file as it
    // exists on disk.
    EXPECT_EQ(ViewMultimedia::rowFile(row(1)), folder.file("Norway/pics/Bobbysocks.jpg"));
    EXPECT_EQ(ViewMultimedia::rowFile(row(2)), folder.file("Norway/1985.mp3"));
    // Record 3's picture file is never written, yet rowFile still returns its full path unchanged.
    EXPECT_EQ(ViewMultimedia::rowFile(row(4)), folder.file("elsewhere/secret.jpg"));
    EXPECT_EQ(status(), "Total Results : 5");
    // After a search the first row is the current one.
    EXPECT_EQ(browser->List1->currentItem(), row(0));
    EXPECT_EQ(ProgressBox::current(), nullptr);
    EXPECT_TRUE(keepScreenshot(browser, "multimedia-browser.png"));

    // Only videos.
    browser->ViewPics->setChecked(false);
    browser->ViewSounds->setChecked(false);
    search();
    EXPECT_EQ(rows(browser->List1), QStringList{"Norway|1985|Video|La det swinge|Live"});
    EXPECT_EQ(status(), "Total Results : 1");

    // Nothing ticked: an empty list, and no file is read.
    browser->ViewVideos->setChecked(false);
    // Counts opens of the country list and of Norway's songs file. watching(2) confirms that both
    // watches are in place.
    FileOpenCounter opens({folder.file("countries.lvd"), folder.file("Norway/songs.lv2")});
    ASSERT_TRUE(opens.watching(2));
    search();
    EXPECT_EQ(browser->List1->topLevelItemCount(), 0);
    EXPECT_EQ(status(), "Total Results : 0");
    // take returns the number of opens recorded for one file.
    EXPECT_EQ(opens.take(folder.file("countries.lvd")), 0);
    EXPECT_EQ(opens.take(folder.file("Norway/songs.lv2")), 0);
}

TEST_F(BrowserTest, ASearchStopsAtSixHundredRows)
{
    // 3 countries x 100 entries x 3 files = 900 references.
    QStringList countries;
    // Each country gets records 1 to 100, years 1901 to 2000, each with a picture, a sound and a
    // video.
    for (const QString country : {"Austria", "Belgium", "Cyprus"}) {
        QMap<int, SongRecord> records;
        for (int i = 1; i <= 100; ++i) {
            SongRecord r = song(1900 + i, QStringLiteral("Song %1").arg(i));
            r.setPictureFile(1, "a.jpg");
            r.setSoundFile("a.mp3");
            r.setVideoFile("a.mpg");
            records.insert(i, r);
        }
        writeSongs(country, records);
        countries << country;
    }
    writeCountries(countries);
    open();
    search();
    // The search stops at MaxRows, and the status shows 600.
    ASSERT_EQ(browser->List1->topLevelItemCount(), ViewMultimedia::MaxRows);
    EXPECT_EQ(status(), "Total Results : 600");
    // Austria fills 300 rows and Belgium the next 300, so row 600 is Belgium's record 100, year
    // 1900 + 100 = 2000, its video with an empty description. Cyprus adds nothing.
    EXPECT_EQ(rows(browser->List1).last(), "Belgium|2000|Video|Song 100|");
    EXPECT_EQ(ProgressBox::current(), nullptr);
}

TEST_F(BrowserTest, OpeningARowUsesTheViewerThePlayerOrTheDesktop)
{
    writeDatabase();
    // Internal player on but not shown for sounds, internal viewer off.
    LV().UseInternalPlayer = true;
    LV().ShowPlayerOnSound = false;
    LV().UseInternalViewer = false;
    open();
    search();

    // A picture with the viewer off goes to the desktop's program.
    browser->List1->setCurrentItem(row(1));
    // vbMultimedia is the row menu's "Open File" command.
    browser->vbMultimedia->trigger();
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("Norway/pics/Bobbysocks.jpg"));

    // A sound is queued with its title and lyrics file; the player stays hidden.
    browser->List1->setCurrentItem(row(2));
    browser->onOpenFile();
    MultimediaPlayer *p = MultimediaPlayer::loaded();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(player.current()->url(), folder.file("Norway/1985.mp3"));
    // The queue entry may appear later, so the test waits up to 2 seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->MultiList->count() == 1; }, 2000));
    // The queued title reads "country year (title) Song", and the lyrics file is <year>.lvd in the
    // country folder.
    EXPECT_EQ(p->MultiList->item(0)->text(), "Norway 1985 (La det swinge) Song");
    EXPECT_EQ(p->LyricsList->item(0)->text(), folder.file("Norway") + "/1985.lvd");
    EXPECT_FALSE(p->isVisible());

    // A video always shows the player, also with ShowPlayerOnSound off.
    const QPoint videoRow = browser->List1->visualItemRect(row(3)).center();
    // The click makes row 3 current, and the double-click then opens its video.
    QTest::mouseClick(browser->List1->viewport(), Qt::LeftButton, {}, videoRow);
    QTest::mouseDClick(browser->List1->viewport(), Qt::LeftButton, {}, videoRow);
    EXPECT_EQ(player.current()->url(), folder.file("Norway/1985.mpg"));
    EXPECT_TRUE(p->isVisible());

    // A file that is gone is reported.
    browser->List1->setCurrentItem(row(4));
    browser->onOpenFile();
    // Row 4's picture was never written, so a critical FileNotFound message is shown and no
    // program is started; the call count stays at one.
    EXPECT_EQ(dialogs->lastMessage().text, LookupLanguageText("Messages", "FileNotFound"));
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_EQ(programs->calls.size(), 1u);
}

TEST_F(BrowserTest, OpenEntryOpensTheCardAtTheRowsRecord)
{
    writeCountries({"Switzerland"});
    write1956Pair("Switzerland", "Das alte Karussell", "Refrain");
    QList<SongRecord> records = SongFile::readAll(folder.file("Switzerland/songs.lv2"));
    records[0].setSoundFile("1955.mp3");
    records[1].setSoundFile("1956.mp3");
    ASSERT_TRUE(rewriteSongs("Switzerland", records).ok);
    QList<std::pair<QString, int>> opened;
    // The factory records the country and entry number that are current when a card is asked for.
    // Returning nullptr means no window is created.
    WindowRegistry::setCountryCardFactory([&opened](bool &) {
        opened.append({LV().CurrentCountry, LV().CurrentEntryNo});
        return nullptr;
    });
    open();
    search();
    // Both rows have empty descriptions, since only sound files were set.
    EXPECT_EQ(rows(browser->List1),
              QStringList({"Switzerland|1955|Sound|Das alte Karussell|", "Switzerland|1956|Sound|Refrain|"}));
    // The rows are opened in reverse order, which shows that the entry number follows the row's
    // record: 1956 opens entry 2 and 1955 entry 1.
    for (int i : {1, 0}) {
        browser->List1->setCurrentItem(row(i));
        browser->vbContest->trigger();
    }
    EXPECT_EQ(opened, (QList<std::pair<QString, int>>{{"Switzerland", 2}, {"Switzerland", 1}}));
    // The command leaves the country action set to OpenAtEntry.
    EXPECT_EQ(LV().CountryAction, CountryAction::OpenAtEntry);
}

TEST_F(BrowserTest, TheMenuCommandShowsOneBrowserAndBringsItForward)
{
    writeDatabase();
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    // With an MDI area registered, the command opens the browser as a subwindow.
    WindowRegistry::setMdiArea(&area);
    registerExtras();
    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::ViewMultimedia));
    ASSERT_EQ(area.subWindowList().size(), 1);
    auto *first = qobject_cast<ViewMultimedia *>(area.subWindowList()[0]->widget());
    ASSERT_NE(first, nullptr);
    browser = first;
    QTest::mouseClick(first->SearchButton, Qt::LeftButton);
    first->ViewPics->setChecked(false);
    // Another subwindow becomes active, so the second command has to bring the browser forward
    // again.
    auto *other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);

    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::ViewMultimedia));
    // There are still two subwindows, so the command reused the existing browser rather than
    // creating a second one.
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(area.activeSubWindow()->widget(), first);
    EXPECT_EQ(first->List1->topLevelItemCount(), 5) << "the rows stay as they were";
    EXPECT_FALSE(first->ViewPics->isChecked());
    // The browser's subwindow offers no maximize button.
    EXPECT_FALSE(area.activeSubWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The area lives on this function's stack, so the registry must let go of it before the
    // function returns.
    WindowRegistry::setMdiArea(nullptr);
}

TEST_F(BrowserTest, TheRightButtonOffersTheRowCommandsOnlyWithRows)
{
    writeDatabase();
    open();
    // A point inside the list's viewport, used both before and after the search.
    const QPoint inside(40, 40);
    QContextMenuEvent before(QContextMenuEvent::Mouse, inside, browser->List1->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(browser->List1->viewport(), &before);
    // With no rows, the right button shows no menu.
    EXPECT_FALSE(browser->vbChoices->isVisible());
    search();
    QContextMenuEvent after(QContextMenuEvent::Mouse, inside, browser->List1->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(browser->List1->viewport(), &after);
    // The menu may appear later, so the test waits up to a second for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser->vbChoices->isVisible(); }, 1000));
    EXPECT_EQ(browser->vbMultimedia->text(), "Open File");
    EXPECT_EQ(browser->vbContest->text(), "Open Entry");
    // The menu is hidden so it does not stay open past the test.
    browser->vbChoices->hide();
}

TEST_F(BrowserTest, AMissingCountryListIsReported)
{
    // No countries.lvd is written, so the search has no country list to read.
    open();
    search();
    EXPECT_EQ(status(), "Total Results : 0");
    ASSERT_EQ(dialogs->messages().size(), 1u);
    // Exactly one critical message appears and it names countries.lvd. The status shows zero
    // results.
    EXPECT_TRUE(dialogs->lastMessage().text.contains("countries.lvd"));
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_EQ(ProgressBox::current(), nullptr);
}

} // namespace
