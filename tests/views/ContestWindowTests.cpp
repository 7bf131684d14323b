// The contest window as the user sees it: caption and header, the rows of the
// table, the clicks that open country cards, the play buttons, the logo and
// printing.
#include "larkvale/media/MultimediaPlayer.h"
#include "larkvale/views/RegisterViews.h"
#include "larkvale/media/PictureViewer.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/ShowYear.h"
#include "database/ProgramFolder.h"
#include "platform/DialogHost.h"
#include "platform/MediaPlayerControl.h"
#include "platform/Programs.h"
#include "platform/Twips.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMediaPlayer.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/Wait.h"

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace lv;

namespace {

// Language lines the contest window reads: its caption from LVCard, headers and tooltips from
// several sections, and the three file messages the play buttons show.
const QByteArray LanguageFile = "[LVCard]\r\nTitle=Contest\r\nSound=Play the song\r\nVideo=Play the video\r\n"
                                "FlagName=Flag\r\nCountry=Country\r\n"
                                "[Common]\r\nSongTitle=Song title\r\nPrint=Print the window\r\nWait2=Please wait\r\n"
                                "[CountryCard]\r\nPoints=Points\r\n"
                                "[New230]\r\nSemiFinalDate=Semi-final\r\nFinalDate=Final\r\nVenue=Venue\r\n"
                                "Presenters=Presenters\r\nFinalAct=Final act\r\nNoEntries=No entries for\r\n"
                                "[Messages]\r\nFileNotFound=The file was not found.\r\n"
                                "NotSupported=The player cannot play this file.\r\n"
                                "ProgramNotFound=No program opens this file.\r\n";

// Builds a song record of the year with title, points and place, and sets its sound and video file
// names; an empty name leaves that play button disabled.
SongRecord entry(int year, const QString &title, int points, int place, const QString &sound = {},
                 const QString &video = {})
{
    SongRecord r = lvtest::song(year, title, {}, points, place);
    r.setSoundFile(sound);
    r.setVideoFile(video);
    return r;
}

// One country card opened through the registry, with the selection it read.
struct OpenedCard {
    QString country;
    CountryAction action = CountryAction::OpenAtEntry;
    // The entry number the card reads from the shared state; it matches the record's key in the
    // country's file, counted from 1.
    int entryNo = 0;
    QString year;
};

class ContestWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared state and the registry are cleared first, so nothing from an earlier test
        // reaches this one.
        resetLV();
        WindowRegistry::reset();
        registerViews();
        // Registered after registerViews, so this factory wins over any set there. Instead of a
        // real card, it records the country, action, entry number and year found in the shared
        // state at the click, and returns an empty widget.
        WindowRegistry::setCountryCardFactory([this](bool &) {
            cards.push_back({LV().CurrentCountry, LV().CountryAction, LV().CurrentEntryNo, LV().CurrentYear});
            return new QWidget;
        });
        // The language name set next makes the window read LANG/English.ini written here.
        folder.write("LANG/English.ini", LanguageFile);
        LV().LanguageName = QStringLiteral("English");
    }
    void TearDown() override
    {
        WindowRegistry::reset();
        resetLV();
    }

    // Opens the window of the year as the registry does; nullptr when refused.
    ShowYear *open(const QString &year)
    {
        // The year goes in through the shared state. OpenContestWindow returns a position counted
        // from 1, so position - 1 indexes the list; an out-of-range index or a window that is not
        // a ShowYear gives nullptr.
        LV().CurrentYear = year;
        const int position = WindowRegistry::OpenContestWindow();
        return qobject_cast<ShowYear *>(WindowRegistry::ContestWindows().value(position - 1).data());
    }

    // Clicks the widget's centre with the left button through real mouse events, so the window's
    // own event handling is tested.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    lvtest::TempProgramFolder folder;
    std::vector<OpenedCard> cards;
};

TEST_F(ContestWindow, CaptionHeaderAndHostDataFoldAndUnfold)
{
    lvtest::writeCountries({"Aland"});
    lvtest::writeSongs("Aland", {{1, entry(2005, "Song", 12, 1)}});
    HostRecord early = lvtest::host(2005);
    early.city = QStringLiteral("Wrong");
    HostRecord host = lvtest::host(2005);
    host.city = QStringLiteral("Kyiv");
    // The hosts file holds a 2004 line and two 2005 lines with different cities, so the header
    // must choose between them.
    lvtest::writeHosts({lvtest::host(2004), early, host});

    ShowYear *w = open("2005");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Larkvale: Contest 2005");
    // 2005 is counted as the 50th contest, 2005 - 1956 + 1; the 1956 test below shows the 1st.
    EXPECT_EQ(w->Label2->text(), "50th Eurovision Song Contest: Final Round");
    // a later line of the same year wins
    EXPECT_EQ(w->vbHeader->text(), "2005, KYIV");
    EXPECT_EQ(w->Label2->toolTip(), "Click to show more information");
    EXPECT_EQ((QStringList{w->vbFlag->text(), w->vbCountry->text(), w->vbTitle->text(), w->vbPoints->text()}),
              (QStringList{"Flag", "Country", "Song title", "Points"}));
    EXPECT_EQ(w->Command3->toolTip(), "Print the window");
    EXPECT_EQ(w->vbHearMusic[0]->toolTip(), "Play the song");
    // Index 24 exists though the year has one entry: the button arrays hold more rows than
    // entries.
    EXPECT_EQ(w->vbPlayVideo[24]->toolTip(), "Play the video");

    QStringList details;
    for (int i = 0; i < w->ListDetails->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = w->ListDetails->topLevelItem(i);
        // The three columns are joined with nothing between them, so each expected string runs the
        // label, the colon and the value together.
        details << it->text(0) + it->text(1) + it->text(2);
    }
    EXPECT_EQ(details,
              (QStringList{"Semi-final:" + host.semiFinalDate, "Final:" + host.finalDate, "Venue:" + host.venue,
                           "Presenters:" + host.presenters, "Final act:" + host.finalAct}));

    // Folded at load: title and header only; a click shows the five rows,
    // the next one folds the panel again.
    const QRect rows = w->ListDetails->geometry();
    // When folded, the frame ends above the first detail row; when unfolded, it reaches past the
    // last one.
    EXPECT_LT(w->Frame1->height(), rows.top());
    click(w->Label2);
    EXPECT_GT(w->Frame1->height(), rows.bottom());
    click(w->Frame1);
    EXPECT_LT(w->Frame1->height(), rows.top());
    // Title, frame and header each toggle the panel.
    click(w->vbHeader);
    EXPECT_GT(w->Frame1->height(), rows.bottom());
}

TEST_F(ContestWindow, FixedSizeChildOfTheMainWindowWithoutMaximise)
{
    lvtest::writeCountries({"Aland"});
    lvtest::writeSongs("Aland", {{1, entry(2005, "Song", 12, 1)}});
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // With an MDI area set, the registry puts the window into a sub-window of that area.
    WindowRegistry::setMdiArea(&area);
    ShowYear *w = open("2005");
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    // The contest window's parent is its MDI sub-window frame.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    // 663 by 512 pixels is the window's fixed size, checked again after each change below.
    EXPECT_EQ(w->size(), QSize(663, 512));
    // Maximising the frame must not stretch the window inside it.
    sub->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(663, 512));
    // The frame keeps the window's size: it cannot be resized.
    sub->showNormal();
    const QSize frame = sub->size();
    sub->resize(frame + QSize(150, 100));
    EXPECT_EQ(sub->size(), frame);
    EXPECT_EQ(w->size(), QSize(663, 512));
    // Cleared here and not in TearDown, because the area is a local that dies at the end of this
    // test.
    WindowRegistry::setMdiArea(nullptr);
}

TEST_F(ContestWindow, YearWithoutEntriesIsReportedAndLeavesNoWindow)
{
    ScopedScriptedDialogs dialogs;
    lvtest::writeCountries({"Aland"});
    // The 2007 entry has no points and place 99 and is treated as unplaced, so 2007 has nothing to
    // list.
    lvtest::writeSongs("Aland", {{1, entry(2005, "Song", 12, 1)}, {2, entry(2007, "Unplaced", 0, 99)}});

    EXPECT_EQ(open("2007"), nullptr);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    // The message joins NoEntries from the language file with the year.
    EXPECT_EQ(dialogs->lastMessage().text, "No entries for 2007");
    EXPECT_EQ(dialogs->lastMessage().title, "No Entries");
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_EQ(WindowRegistry::ContestWindows().size(), 1);
}

TEST_F(ContestWindow, RowsShowEntriesAndHideTheUnusedEnd)
{
    QStringList countries;
    for (int p = 1; p <= 12; ++p) {
        // Places 9 and 10 are skipped, so ten countries take places 1 to 8, 11 and 12.
        if (p == 9 || p == 10)
            continue;
        const QString c = QStringLiteral("Land%1").arg(p, 2, 10, QLatin1Char('0'));
        countries << c;
        // Place p gets 100 - p points, so Land01 shows 99; only place 1 has a sound file and only
        // place 2 a video.
        lvtest::writeSongs(c, {{1, entry(2005, "Song " + QString::number(p), 100 - p, p, p == 1 ? "s.mp3" : "",
                                         p == 2 ? "v.mpg" : "")}});
    }
    lvtest::writeCountries(countries);
    // Land01's flag file is empty, so it cannot be read as a picture.
    folder.write("FLAGS/S/Land01.gif", QByteArray());
    QImage flag(27, 18, QImage::Format_RGB32);
    flag.fill(Qt::red);
    flag.save(folder.file("FLAGS/S/Land02.gif"), "PNG"); // pictures are known by their content

    ShowYear *w = open("2005");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ViewNumber[0]->text(), "1)");
    EXPECT_EQ(w->ViewCountry[0]->text(), "Land01");
    EXPECT_EQ(w->WhatSong[0]->text(), "Song 1");
    EXPECT_EQ(w->ViewPoints[0]->text(), "99");
    EXPECT_TRUE(w->vbHearMusic[0]->isEnabled());
    EXPECT_FALSE(w->vbPlayVideo[0]->isEnabled());
    EXPECT_FALSE(w->vbHearMusic[1]->isEnabled());
    EXPECT_TRUE(w->vbPlayVideo[1]->isEnabled());
    // A disabled play button looks disabled: faint and grey where the
    // enabled one is in colour.
    w->show();
    QApplication::processEvents();
    // Counts the pixels whose HSV saturation is above 120: a coloured icon gives many, a greyed
    // one none.
    auto colourful = [](QWidget *b) {
        const QImage img = b->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += QColor(img.pixel(x, y)).hsvSaturation() > 120 ? 1 : 0;
        return n;
    };
    EXPECT_GT(colourful(w->vbHearMusic[0]), 10);
    EXPECT_EQ(colourful(w->vbHearMusic[1]), 0);
    EXPECT_GT(colourful(w->vbPlayVideo[1]), 10);
    EXPECT_EQ(colourful(w->vbPlayVideo[0]), 0);
    // The enabled and disabled buttons must differ in their drawn pixels, not only in their state.
    EXPECT_NE(w->vbHearMusic[0]->grab().toImage(), w->vbHearMusic[1]->grab().toImage());
    EXPECT_FALSE(w->ViewFlag[1]->pixmap().isNull());
    EXPECT_TRUE(w->ViewFlag[0]->pixmap().isNull()); // an unreadable flag file
    EXPECT_TRUE(w->ViewFlag[0]->isVisible());
    // Free rows among the first ten keep label and disabled buttons.
    for (int r : {8, 9}) {
        EXPECT_TRUE(w->ViewNumber[r]->isVisible()) << r;
        EXPECT_TRUE(w->vbHearMusic[r]->isVisible()) << r;
        EXPECT_FALSE(w->vbHearMusic[r]->isEnabled()) << r;
        EXPECT_FALSE(w->ViewCountry[r]->isVisible()) << r;
    }
    // Row 11 holds place 12, the last entry: rows follow place minus one, not the count of
    // entries.
    EXPECT_TRUE(w->ViewNumber[11]->isVisible());
    // Every row after the last place is fully hidden, up to ContestRowCount.
    for (int r = 12; r < ContestRowCount; ++r) {
        EXPECT_FALSE(w->ViewNumber[r]->isVisible()) << r;
        EXPECT_FALSE(w->vbHearMusic[r]->isVisible()) << r;
        EXPECT_FALSE(w->vbPlayVideo[r]->isVisible()) << r;
    }

    // The highlight bar follows the row under the pointer.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->ViewPoints[5]->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The move goes to row 5's points label, yet the bar lines up with row 5's song label, so it
    // covers the whole row.
    QApplication::sendEvent(w->ViewPoints[5], &move);
    EXPECT_EQ(w->Highlight->y(), w->WhatSong[5]->y());
    // The bar starts 8 pixels from the window's left edge.
    EXPECT_EQ(w->Highlight->x(), 8);
}

TEST_F(ContestWindow, Year1956ListsThePairsAndEachSongOpensItsOwnRecord)
{
    lvtest::writeCountries({"Aland", "Brava"});
    // Aland has records of 1955, 1956 and 1990; the 1956 window lists both the 1955 and 1956 songs
    // but not the 1990 one.
    lvtest::writeSongs("Aland", {{1, entry(1990, "Later", 0, 3)},
                                 {2, entry(1955, "Aland first", 0, 0)},
                                 {3, entry(1956, "Aland second", 0, 0)}});
    lvtest::write1956Pair("Brava", "Brava first", "Refrain");
    lvtest::writeHosts({lvtest::host(1956)});

    ShowYear *w = open("1956");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label2->text(), "1st Eurovision Song Contest: Final Round");
    QStringList rows;
    for (int r = 0; r < 5; ++r)
        rows << w->ViewNumber[r]->text() + " " + w->ViewCountry[r]->text() + "/" + w->WhatSong[r]->text();
    // The winner Refrain comes first as "1)", the unplaced songs follow as "-)", and the fifth row
    // is a free row numbered "5)" with no country or song.
    EXPECT_EQ(rows, (QStringList{"1) Brava/Refrain", "-) Aland/Aland first", "-) Aland/Aland second",
                                 "-) Brava/Brava first", "5) /"}));

    // Another window changed the current year meanwhile; activating this one
    // leaves it, a click on a title sets it back to the window's year.
    LV().CurrentYear = QStringLiteral("1999");
    w->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(LV().CurrentYear, "1999");

    click(w->WhatSong[1]);
    click(w->WhatSong[2]);
    click(w->WhatSong[0]);
    click(w->ViewCountry[3]);
    // Four clicks give four cards. Row 1 opens Aland's record 2 and row 2 its record 3. Row 0
    // opens Brava's record 2, and the country name opens Brava with View and not at an entry.
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].country, "Aland");
    EXPECT_EQ(cards[0].action, CountryAction::OpenAtEntry);
    EXPECT_EQ(cards[0].entryNo, 2);
    EXPECT_EQ(cards[0].year, "1956");
    EXPECT_EQ(cards[1].entryNo, 3);
    EXPECT_EQ(cards[2].country, "Brava");
    EXPECT_EQ(cards[2].entryNo, 2);
    EXPECT_EQ(cards[3].country, "Brava");
    EXPECT_EQ(cards[3].action, CountryAction::View);
}

TEST_F(ContestWindow, TitleClickFindsTheEntryWhenTheFileChanged)
{
    lvtest::writeCountries({"Aland"});
    lvtest::writeSongs("Aland", {{1, entry(2005, "Song", 12, 1)}});
    ShowYear *w = open("2005");
    ASSERT_NE(w, nullptr);
    // an entry was inserted before it since the table was built
    lvtest::writeSongs("Aland", {{1, entry(2004, "Before", 1, 1)}, {2, entry(2005, "Song", 12, 1)}});
    // The title click looks in the country's file again and finds the 2005 song, now at number 2.
    click(w->WhatSong[0]);
    // and then the country's file went away
    QFile::remove(folder.file("Aland/songs.lv2"));
    // With the file gone, this click opens no card, so the count stays at one.
    click(w->WhatSong[0]);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].entryNo, 2);
}

TEST_F(ContestWindow, PlayButtonsFindTheFileByTheDriveTest)
{
    ScopedScriptedDialogs dialogs;
    ScopedRecordingPrograms programs;
    lvtest::writeCountries({"Aland", "Brava", "Cerin"});
    // Aland's sound is a bare name and its video a relative path with a backslash; both are looked
    // up in the country folder.
    lvtest::writeSongs("Aland", {{1, entry(2005, "A", 1, 1, "2005.mp3", "Clips\\2005.avi")}});
    lvtest::writeSongs("Brava", {{1, entry(2005, "B", 1, 2, "C:\\Music\\b.mp3")}});
    lvtest::writeSongs("Cerin", {{1, entry(2005, "C", 1, 3, "gone.mp3")}});
    lvtest::writeCountryFile("Aland", "2005.mp3", "x");
    // The file on disk differs in case (clips, .AVI) from the record's Clips\2005.avi and is still
    // found.
    lvtest::writeCountryFile("Aland", "clips/2005.AVI", "x");

    ShowYear *w = open("2005");
    ASSERT_NE(w, nullptr);
    click(w->vbHearMusic[0]);
    click(w->vbPlayVideo[0]);
    ASSERT_EQ(programs->calls.size(), 2u);
    EXPECT_EQ(programs->calls[0].program, folder.file("Aland/2005.mp3"));
    // The program gets the path as found on disk, in the case it has there.
    EXPECT_EQ(programs->calls[1].program, folder.file("Aland/clips/2005.AVI"));
    EXPECT_TRUE(dialogs->messages().empty());

    // a drive path and a missing file of the country folder
    click(w->vbHearMusic[1]);
    click(w->vbHearMusic[2]);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    for (const MessageRequest &m : dialogs->messages()) {
        EXPECT_EQ(m.text, "The file was not found.");
        EXPECT_EQ(m.icon, MsgIcon::Critical);
        // The title is the program's name and does not come from the language file.
        EXPECT_EQ(m.title, "Larkvale");
    }
    // a disabled button does nothing
    click(w->vbPlayVideo[1]);
    EXPECT_EQ(programs->calls.size(), 2u);
    EXPECT_EQ(dialogs->messages().size(), 2u);

    // the desktop has no program for the file: told after the attempt
    programs->openResult = OpenNoProgram;
    click(w->vbHearMusic[0]);
    EXPECT_EQ(programs->calls.size(), 3u);
    ASSERT_EQ(dialogs->messages().size(), 3u);
    EXPECT_EQ(dialogs->lastMessage().text, "No program opens this file.");
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_EQ(dialogs->lastMessage().title, "Larkvale");
}

TEST_F(ContestWindow, InternalPlayerGetsTitleAndTheLyricsOfTheStoredYear)
{
    ScopedScriptedDialogs dialogs;
    ScopedRecordingPrograms programs;
    ScopedScriptedMediaPlayer player;
    // With UseInternalPlayer on, a file the player accepts goes to MultimediaPlayer and not to the
    // desktop.
    LV().UseInternalPlayer = true;
    lvtest::writeCountries({"Aland"});
    lvtest::writeSongs("Aland",
                       {{1, entry(1955, " First ", 0, 0, "1955.mp3", "1955.Mov")}, {2, entry(1956, "Refrain", 0, 0)}});
    lvtest::writeCountryFile("Aland", "1955.mp3", "x");
    lvtest::writeCountryFile("Aland", "1955.Mov", "x");
    lvtest::writeLyricsBytes("Aland", 1955, "la la\r\n");

    ShowYear *w = open("1956");
    ASSERT_NE(w, nullptr);
    // The spaces around the title are trimmed in the table.
    ASSERT_EQ(w->WhatSong[1]->text(), "First");
    click(w->vbHearMusic[1]);
    // The player loads its list after the click, so the test waits for its window and first item.
    ASSERT_TRUE(lvtest::waitUntil(
        [] { return MultimediaPlayer::loaded() && MultimediaPlayer::loaded()->MultiList->count() > 0; }));
    MultimediaPlayer *mp = MultimediaPlayer::loaded();
    ASSERT_NE(mp, nullptr);
    ASSERT_EQ(mp->MultiList->count(), 1);
    // The item names the country, the window's year 1956 and not the record's 1955, the trimmed
    // title and the kind.
    EXPECT_EQ(mp->MultiList->item(0)->text(), "Aland 1956 (First) Song");
    // The lyrics file uses the record's own year, 1955, in the country folder.
    EXPECT_EQ(mp->LyricsList->item(0)->text(), folder.file("Aland/1955.lvd"));

    // a kind the internal player refuses goes to the desktop's program
    click(w->vbPlayVideo[1]);
    // The .Mov file is refused with a Not Supported message and then handed to the desktop's
    // program.
    EXPECT_EQ(dialogs->lastMessage().title, "Not Supported");
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("Aland/1955.Mov"));
    mp->close();
    // The player is closed and deleted so the next test starts with none loaded.
    delete MultimediaPlayer::loaded();
}

TEST_F(ContestWindow, GifLogoIsPreferredAndOpensWithTheDesktop)
{
    ScopedRecordingPrograms programs;
    lvtest::writeCountries({"Aland"});
    lvtest::writeSongs("Aland", {{1, entry(2005, "Song", 12, 1)}});
    QImage logo(97, 80, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    folder.mkdir("LOGOS");
    logo.save(folder.file("LOGOS/2005.jpg"));
    // Both a JPEG and a .gif logo with PNG content exist for 2005; the .gif one is chosen.
    logo.save(folder.file("LOGOS/2005.gif"), "PNG");

    ShowYear *w = open("2005");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Image1->isVisible());
    // The tooltip shows the full path of the chosen logo.
    EXPECT_EQ(w->Image1->toolTip(), folder.file("LOGOS/2005.gif"));
    click(w->Image1);
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("LOGOS/2005.gif"));

    // with the internal viewer on, the viewer shows it
    LV().UseInternalViewer = true;
    click(w->Image1);
    // With the viewer on, the click makes no new program call.
    EXPECT_EQ(programs->calls.size(), 1u);
    ASSERT_NE(PictureViewer::loaded(), nullptr);
    EXPECT_EQ(PictureViewer::loaded()->windowTitle(),
              "Larkvale Image Viewer - [" + folder.file("LOGOS/2005.gif").toUpper() + "]");
    delete PictureViewer::loaded();
}

// The page objects of a PDF file (its page tree node is "/Type /Pages").
int pdfPages(const QByteArray &pdf)
{
    // (?!s) stops a match at "/Pages", so the page tree node is not counted; \s* accepts the keys
    // with or without a space between them.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // fromLatin1 maps every byte to one character, so binary streams in the PDF do not upset the
    // count.
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// Finals of 26 and 27 placed entries: the table grows by a row per extra
// place, the window and the table's border with it, and the printout holds
// the whole window.
TEST_F(ContestWindow, MoreThanTwentyFivePlacedEntriesAreAllShownAndPrinted)
{
    // The scripted dialogs answer the printer dialog, so printing goes ahead without waiting for a
    // user.
    ScopedScriptedDialogs dialogs;
    QStringList names;
    for (int p = 1; p <= 27; ++p) {
        const QString name = QStringLiteral("Land%1").arg(p, 2, 10, QLatin1Char('0'));
        names << name;
        // Each country has one entry; place p gets 100 - p points, for places 1 to 27.
        lvtest::writeSongs(name, {{1, entry(2015, QStringLiteral("Song %1").arg(p), 100 - p, p)}});
    }
    lvtest::writeCountries(names);
    ShowYear *w = open("2015");
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    // The row arrays grow to 27, one row per place.
    ASSERT_EQ(w->ViewCountry.size(), 27u);
    for (int r : {24, 25, 26}) {
        EXPECT_EQ(w->ViewNumber[r]->text(), QStringLiteral("%1)").arg(r + 1));
        EXPECT_EQ(w->ViewCountry[r]->text(), names[r]);
        EXPECT_TRUE(w->ViewCountry[r]->isVisible()) << r;
        EXPECT_TRUE(w->vbHearMusic[r]->isVisible()) << r;
    }
    // The last row lies inside the table's border and the window.
    EXPECT_LE(w->ViewCountry[26]->geometry().bottom(), w->Shape1->geometry().bottom());
    EXPECT_LE(w->Shape1->geometry().bottom(), w->height());
    EXPECT_GT(w->height(), twips(7680));
    w->grab().save(QStringLiteral(LV_BUILD_FOLDER "/contest-27-entries.png")); // kept for a look

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.file("grown.pdf"));
    w->printWindow(printer);
    const QByteArray pdf = folder.read("grown.pdf");
    EXPECT_EQ(pdfPages(pdf), 1);
    // the whole window's picture, not a cut of it
    const QImage whole = w->grab().toImage();
    // A PDF image of the whole window carries the grabbed window's height in its /Height entry, so
    // a cut picture would fail this check.
    EXPECT_TRUE(pdf.contains(QStringLiteral("/Height %1").arg(whole.height()).toLatin1())) << whole.height();
}

TEST_F(ContestWindow, PrintsTheWindowOnePagePerCopy)
{
    ScopedScriptedDialogs dialogs;
    lvtest::writeCountries({"Aland"});
    lvtest::writeSongs("Aland", {{1, entry(2005, "Song", 12, 1)}});
    ShowYear *w = open("2005");
    ASSERT_NE(w, nullptr);

    // One copy and then two: each copy adds one page.
    for (int copies : {1, 2}) {
        const QString pdf = folder.file(QStringLiteral("print%1.pdf").arg(copies));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setCopyCount(copies);
        w->printWindow(printer);
        const QByteArray bytes = folder.read(QFileInfo(pdf).fileName());
        EXPECT_EQ(pdfPages(bytes), copies);
        EXPECT_TRUE(bytes.contains("/Subtype /Image")) << "the window's picture";
        // After printing, the print button and Shape3 are visible again.
        EXPECT_TRUE(w->Command3->isVisible());
        EXPECT_TRUE(w->Shape3->isVisible());
    }
    // print1.pdf is read again after the two-copy run, so the second print did not touch it.
    EXPECT_EQ(pdfPages(folder.read("print1.pdf")), 1);

    // cancelling the printer dialog prints nothing
    dialogs->printerAnswers.push_back(false);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.file("cancelled.pdf"));
    w->printWindow(printer);
    EXPECT_FALSE(folder.exists("cancelled.pdf"));
}

} // namespace

// The shipped demo database: 1956 has its winner first, 2005 a full table.
// The windows' pictures are kept for a look at them (contest<year>.png in the build folder).
TEST(ContestWindowDemo, DemoDatabaseYears)
{
    // The program folder is saved and restored at the end, since this test points it at the
    // shipped database.
    const QString previous = ProgramFolder::path();
    ProgramFolder::set(QStringLiteral(LV_PROGRAM_FOLDER));
    resetLV();
    LV().LanguageName = QStringLiteral("English");
    for (const char *year : {"1956", "2005"}) {
        LV().CurrentYear = QString::fromLatin1(year);
        ShowYear w;
        w.show();
        if (QLatin1String(year) == QLatin1String("2005"))
            w.onHeaderClicked(); // the host data shown
        QApplication::processEvents();
        w.grab().save(lvtest::keptFile(QStringLiteral("contest%1.png").arg(QLatin1String(year))));
        // Checked after the picture is kept, so a year that fails still leaves its picture.
        ASSERT_TRUE(w.hasEntries()) << year;
        EXPECT_FALSE(w.vbHeader->text().isEmpty()) << year;
        if (QLatin1String(year) == QLatin1String("1956")) {
            EXPECT_EQ(w.ViewNumber[0]->text(), "1)");
            EXPECT_EQ(w.WhatSong[0]->text(), "Refrain");
            EXPECT_EQ(w.ViewNumber[1]->text(), "-)");
        } else {
            // 24 entries with a tie for the 9th place
            EXPECT_EQ(w.ViewNumber[9]->text(), "9)");
            // Row 23 is the 24th and last entry, so row 24 stays hidden.
            EXPECT_EQ(w.ViewCountry[23]->text(), "Germany");
            EXPECT_FALSE(w.ViewNumber[24]->isVisible());
            // the printed window: one page (kept as contest2005.pdf)
            ScopedScriptedDialogs dialogs;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(lvtest::keptFile(QStringLiteral("contest2005.pdf")));
            w.printWindow(printer);
            // The output is read back under the printer's own file name.
            QFile pdf(printer.outputFileName());
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_EQ(pdfPages(pdf.readAll()), 1);
        }
    }
    resetLV();
    ProgramFolder::set(previous);
}

// The place and points columns show their widest value whole: three-digit
// places of a grown table and the widest points a record can hold.
TEST_F(ContestWindow, NumberColumnsShowTheirWidestValueWhole)
{
    QMap<int, SongRecord> records;
    // Places 1 to 100 and ten more tied at 100: the table grows to 110 rows,
    // the last ones labelled "100)"; points as wide as a record allows.
    for (int n = 1; n <= 110; ++n)
        records[n] = entry(2015, QStringLiteral("Song %1").arg(n), n == 110 ? -32768 : 32767, n <= 100 ? n : 100);
    lvtest::writeSongs(QStringLiteral("Aland"), records);
    lvtest::writeCountries({QStringLiteral("Aland")});
    ShowYear *w = open("2015");
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    // Records 101 to 110 all tie at place 100, so 110 entries give 110 rows.
    ASSERT_EQ(w->ViewNumber.size(), 110u);
    EXPECT_EQ(w->ViewNumber[109]->text(), QStringLiteral("100)"));
    EXPECT_EQ(w->ViewPoints[109]->text(), QStringLiteral("-32768"));
    for (const std::vector<QLabel *> *column : {&w->ViewNumber, &w->ViewPoints})
        for (QLabel *l : *column) {
            // Each label's usable width must hold its text as measured in the label's own font.
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                << l->objectName().toStdString() << " " << l->text().toStdString();
            EXPECT_GE(l->x(), 0);
        }
    // The numbers still end where the design puts their right edge.
    EXPECT_EQ(w->ViewNumber[0]->geometry().right(), w->ViewNumber[109]->geometry().right());
}
