/*
 * Drives the main window end to end. Most tests build a Main, trigger menu actions found by object
 * name, or click toolbar buttons and the MDI viewport, then check the results through the
 * fixture's recorded dialogs, program calls, programEnded counter and folder. Values such as
 * LV().CurrentCountry, ToolbarIconSet or LanguageName are set before the registry call or refresh
 * method that reads them. Tests that point ProgramFolder at the shipped program folder set it back
 * to the fixture's folder at the end, so later tests read their own files. The ShippedPictures
 * test checks the shipped picture files without a window.
 */
#include "database/CountryList.h"
#include "database/Hosts.h"
#include "database/ProgramFolder.h"
#include "larkvale/app/Main.h"
#include "larkvale/app/RegisterWindows.h"
#include "larkvale/shell/Settings.h"
#include "platform/Images.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace lv;

namespace {
// Adds helpers for building a shown main window and for reaching its menu actions and menu texts
// by object name.
class MainWindowTest : public lvtest::ShellFixture {
protected:
    // Returns the window only after it is exposed, so the MDI area's geometry and any grab reflect
    // a laid-out window; a failed wait is recorded but the window is still returned.
    Main &makeMain()
    {
        auto *m = new Main; // deleted by the fixture with the other windows
        m->resize(1000, 700);
        m->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
        return *m;
    }
    // findChild gives nullptr when no action has that object name, so callers that trigger the
    // result directly rely on the name existing.
    static QAction *item(Main &m, const char *name) { return m.findChild<QAction *>(QLatin1String(name)); }
    // Collects each action's text in menu order; a separator contributes an empty string.
    static QStringList texts(const QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << a->text();
        return out;
    }
};

// Uses the shipped data instead of the fixture folder and compares the country and contest
// drop-down menus with what readCountryLines and readHosts return.
TEST_F(MainWindowTest, DemoDatabaseListsEveryCountryAndContest)
{
    // Must come before any read of countries.lvd or the settings, so that both resolve to the
    // shipped files.
    ProgramFolder::set(QStringLiteral(LV_PROGRAM_FOLDER));
    ASSERT_TRUE(QFileInfo::exists(ProgramFolder::file("countries.lvd")));
    // Defaults first, then the stored settings override them, all before Main is created.
    SetDefaultSettings();
    LoadSettings();
    auto *main = new Main;
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    QStringList countries;
    // A single & in a menu text marks a mnemonic, so each is doubled to match the shown text; a
    // line A&B is expected as A&&B.
    for (const QString &line : readCountryLines())
        countries << QString(line).replace('&', "&&");
    EXPECT_EQ(texts(main->findChild<QMenu *>("ButtonMenu_5")), countries);
    QStringList contests;
    // Each contest item is the year, a comma and the city, e.g. year 1956 and city Rome give 1956,
    // Rome.
    for (const HostRecord &h : readHosts())
        contests << QString::number(h.year) + ", " + h.city;
    // Guards against an empty host list, which would make the menu comparison below pass with an
    // empty menu.
    EXPECT_FALSE(contests.isEmpty());
    EXPECT_EQ(texts(main->findChild<QMenu *>("ButtonMenu_6")), contests);
    EXPECT_EQ(main->findChild<QMenu *>("vbDatabase")->title(), LookupLanguageText("MainMenu", "MenuDatabase"));
    // An empty lookup and an empty title would satisfy the equality above, so a non-empty title is
    // required separately.
    EXPECT_FALSE(main->findChild<QMenu *>("vbDatabase")->title().isEmpty());
    EXPECT_FALSE(main->client()->wallpaper().isNull());
    EXPECT_FALSE(main->Button[1]->icon().isNull());
    EXPECT_FALSE(item(*main, "vbExit")->icon().isNull());

    main->grab().save(lvtest::keptFile(QStringLiteral("mainwindow.png")));
    // Restores the fixture's folder so later tests do not read the shipped files.
    ProgramFolder::set(folder.path());
}

// Checks that ApplyToolbarIcons takes the images of ImageList[set] chosen by the stored
// ToolbarIconSet text.
TEST_F(MainWindowTest, ToolbarTakesTheIconSetOfTheSetting)
{
    ProgramFolder::set(QStringLiteral(LV_PROGRAM_FOLDER)); // the shipped icon sets
    auto shown = [](QToolButton *b) { return b->icon().pixmap(32, 32).toImage(); };
    // Each pair is the stored text and the expected set: 1 to 3 pick sets 0 to 2, while an empty
    // text or an unknown value such as 7 falls back to set 0.
    const std::pair<const char *, int> cases[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"", 0}, {"7", 0}};
    Main &m = makeMain();
    for (const auto &[stored, set] : cases) {
        SCOPED_TRACE(stored);
        LV().ToolbarIconSet = stored;
        // Called after each change of the setting so the same window shows the newly chosen set.
        m.ApplyToolbarIcons();
        int image = 0;
        // The nine listed buttons take consecutive images 0 to 8 of the set; e.g. button 9 is
        // seventh in the list and takes image 6.
        for (int button : {1, 2, 3, 5, 6, 7, 9, 11, 12})
            EXPECT_EQ(shown(m.Button[button]), m.ImageList[set][image++].pixmap(32, 32).toImage()) << button;
    }
    // The sets are pictures of their own.
    EXPECT_NE(m.ImageList[0][0].pixmap(32, 32).toImage(), m.ImageList[1][0].pixmap(32, 32).toImage());
    // Without these checks the loop would also pass if all three sets held the same pictures.
    EXPECT_NE(m.ImageList[1][0].pixmap(32, 32).toImage(), m.ImageList[2][0].pixmap(32, 32).toImage());
    ProgramFolder::set(folder.path());
}

// Captions longer than 12 characters keep their first 10 plus three dots, except on buttons 11 and
// 12, which keep the full text; the tooltip keeps the full text on the shortened buttons.
TEST_F(MainWindowTest, LongToolbarCaptionsAreShortenedExceptOnTheLastTwoButtons)
{
    // Button 5's caption joins SubMenuView and SubMenuView1 with a space, so See and Countries
    // give the 13-character See Countries.
    writeLanguage("[MainMenu]\r\nSubMenuView=See\r\nSubMenuView1=Countries\r\nSubMenuView2=Contests\r\n"
                  "SubMenuDelete=Delete Entry!\r\nMenuMaintenance=Keep it tidy!\r\n"
                  "SubMenuCredits=Who made this?\r\n");
    Main &m = makeMain();
    struct Case {
        int button;
        const char *caption, *tooltip;
    };
    // E.g. See Countries, 13 characters, becomes See Countr..., while See Contests at 12
    // characters stays whole.
    const Case checked[] = {
        {5, "See Countr...", "See Countries"},                                      // 13 characters
        {3, "Delete Ent...", "Delete Entry!"}, {6, "See Contests", "See Contests"}, // 12 characters stay whole
        {11, "Keep it tidy!", "Maintenance"},  {12, "Who made this?", "About"},
    };
    for (const Case &c : checked) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(m.Button[c.button]->text(), c.caption);
        EXPECT_EQ(m.Button[c.button]->toolTip(), c.tooltip);
    }
}

// Opens three country cards through the registry, then checks vbTile, vbTiles2, vbaCascade and
// vbArrange on them in creation order.
TEST_F(MainWindowTest, TilingAndCascadePlaceTheOpenChildren)
{
    useStandInWindows();
    Main &m = makeMain();
    for (const char *c : {"A", "B", "C"}) {
        LV().CurrentCountry = c;
        WindowRegistry::OpenCountryCard();
    }
    // The viewport rectangle is the area tiling must fill exactly, so the edges of the windows are
    // checked against it.
    const QRect area = m.client()->viewport()->rect();
    const auto windows = m.client()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);

    item(m, "vbTile")->trigger(); // one above the other
    // Each window must start one pixel below the previous one, since QRect::bottom is top plus
    // height minus one.
    int top = 0;
    for (QMdiSubWindow *w : windows) {
        EXPECT_EQ(w->geometry().left(), 0);
        EXPECT_EQ(w->geometry().width(), area.width());
        EXPECT_EQ(w->geometry().top(), top);
        top = w->geometry().bottom() + 1;
    }
    // The last bottom plus one equals the area height, so the stacked windows leave no gap.
    EXPECT_EQ(top, area.height());

    item(m, "vbTiles2")->trigger(); // side by side
    int left = 0;
    for (QMdiSubWindow *w : windows) {
        EXPECT_EQ(w->geometry().top(), 0);
        EXPECT_EQ(w->geometry().height(), area.height());
        EXPECT_EQ(w->geometry().left(), left);
        left = w->geometry().right() + 1;
    }
    EXPECT_EQ(left, area.width());

    item(m, "vbaCascade")->trigger();
    // Cascading puts each later window further right and further down than the one before.
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(windows[i]->x(), windows[i - 1]->x());
        EXPECT_GT(windows[i]->y(), windows[i - 1]->y());
    }

    // Windows 0 and 2 are minimized, then arranged along the bottom of the area, left to right,
    // with window 2 directly after window 0.
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    item(m, "vbArrange")->trigger();
    EXPECT_EQ(windows[0]->geometry().bottom(), area.bottom());
    EXPECT_EQ(windows[2]->geometry().bottom(), area.bottom());
    EXPECT_EQ(windows[0]->x(), 0);
    EXPECT_EQ(windows[2]->x(), windows[0]->geometry().right() + 1);
}

// A fixed-size window keeps its size under both tilings, while the others fill the cross direction
// and all three together still fill the length of the area.
TEST_F(MainWindowTest, TilingKeepsFixedSizeWindowsAtTheirOwnSize)
{
    useStandInWindows();
    WindowRegistry::setContestWindowFactory([](bool &) {
        auto *w = new lvtest::StandInWindow(QStringLiteral("contest"));
        w->setFixedSize(420, 260); // as the contest window and the card are
        return w;
    });
    Main &m = makeMain();
    LV().CurrentCountry = QStringLiteral("A");
    WindowRegistry::OpenCountryCard();
    LV().CurrentYear = QStringLiteral("2005");
    WindowRegistry::OpenContestWindow();
    LV().CurrentCountry = QStringLiteral("B");
    WindowRegistry::OpenCountryCard();
    const QRect area = m.client()->viewport()->rect();
    const auto windows = m.client()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);
    // Creation order puts the contest window second, between the two cards.
    QMdiSubWindow *fixed = windows[1];
    const QSize own = fixed->size();

    // Its frame cannot be resized either.
    fixed->resize(own + QSize(200, 200));
    // The larger size is refused, so the frame keeps the size that fits the 420 by 260 widget.
    EXPECT_EQ(fixed->size(), own);
    EXPECT_EQ(fixed->widget()->size(), QSize(420, 260));

    for (const char *command : {"vbTile", "vbTiles2"}) {
        SCOPED_TRACE(command);
        // vbTile stacks the windows vertically and vbTiles2 places them side by side, so each
        // check swaps the axis it reads.
        const bool vertical = QLatin1String(command) == QLatin1String("vbTile");
        item(m, command)->trigger();
        EXPECT_EQ(fixed->size(), own);
        EXPECT_EQ(fixed->widget()->size(), QSize(420, 260));
        // One after the other without overlap, filling the area.
        int at = 0;
        for (QMdiSubWindow *w : windows) {
            EXPECT_EQ(vertical ? w->geometry().top() : w->geometry().left(), at);
            EXPECT_EQ(vertical ? w->geometry().left() : w->geometry().top(), 0);
            // Only the other windows must span the cross direction; the fixed one stays at 420 by
            // 260.
            if (w != fixed) {
                EXPECT_EQ(vertical ? w->width() : w->height(), vertical ? area.width() : area.height());
            }
            at = vertical ? w->geometry().bottom() + 1 : w->geometry().right() + 1;
        }
        // The other two take the length left over by the fixed window, so the sum still reaches
        // the area's edge.
        EXPECT_EQ(at, vertical ? area.height() : area.width());
    }
}

// A right click on empty background closes only the active child, while a right click on a child
// does nothing.
TEST_F(MainWindowTest, RightClickOnTheBackgroundClosesTheActiveChild)
{
    useStandInWindows();
    Main &m = makeMain();
    QWidget *viewport = m.client()->viewport();
    // Five pixels inside the bottom right corner, clear of the children, which are moved to 0,0
    // below.
    const QPoint background(viewport->width() - 5, viewport->height() - 5);
    QTest::mouseClick(viewport, Qt::RightButton, {}, background); // nothing open: nothing happens
    LV().CurrentCountry = "A";
    WindowRegistry::OpenCountryCard();
    LV().CurrentCountry = "B";
    WindowRegistry::OpenCountryCard();
    const auto windows = m.client()->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *w : windows)
        w->move(0, 0);
    // Makes card B the active one, so the close must leave card A.
    m.client()->setActiveSubWindow(windows[1]);

    // The point lies inside both children, as both sit at 0,0, so this is not a background click.
    QTest::mouseClick(viewport, Qt::RightButton, {}, windows[0]->geometry().center()); // on a child
    EXPECT_EQ(lvtest::StandInWindow::closes, 0);
    QTest::mouseClick(viewport, Qt::RightButton, {}, background);
    EXPECT_EQ(lvtest::StandInWindow::closes, 1);
    // The child may leave the list only after the close is processed, so the list is polled for up
    // to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.client()->subWindowList().size() == 1; }, 2000));
    EXPECT_EQ(m.client()->subWindowList()[0]->windowTitle(), "card A");
}

// Each background double click asks the dialog service for a colour; one queued answer serves the
// first click and the second finds none.
TEST_F(MainWindowTest, DoubleClickOnTheBackgroundChoosesTheBackColour)
{
    Main &m = makeMain();
    QWidget *viewport = m.client()->viewport();
    const QPoint background(viewport->width() - 5, viewport->height() - 5);
    dialogs->colors.push_back(QColor(10, 120, 30));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, background);
    EXPECT_EQ(m.client()->backColor(), QColor(10, 120, 30));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, background); // cancelled: the last colour stays
    EXPECT_EQ(m.client()->backColor(), QColor(10, 120, 30));
    // Checks the painted pixel as well as the stored colour.
    EXPECT_EQ(m.client()->viewport()->grab().toImage().pixelColor(background), QColor(10, 120, 30));
}

// The country menu keeps one action per country line, an empty line included, and the contest menu
// lists the hosts by year.
TEST_F(MainWindowTest, ToolbarListsOpenCountriesAndContests)
{
    useStandInWindows();
    writeLanguage("[Messages]\r\nNoData=No data for this country.\r\n");
    // Three lines with an empty middle one give three menu actions, the second with no text.
    lvtest::writeCountries({"Austria", "", "Belgium"});
    lvtest::writeCountryWithGap("Belgium");
    // the file's lines out of year order: the list shows them in order
    lvtest::writeHosts({lvtest::host(1957), lvtest::host(1956)});
    Main &m = makeMain();
    const QList<QAction *> countries = m.findChild<QMenu *>("ButtonMenu_5")->actions();
    ASSERT_EQ(countries.size(), 3);
    EXPECT_EQ(countries[1]->text(), "");

    countries[0]->trigger(); // Austria has no songs.lv2
    countries[1]->trigger(); // the empty line
    // Both failures show the same critical NoData message under the program's title, and neither
    // opens a card.
    ASSERT_EQ(dialogs->messages().size(), 2u);
    for (const MessageRequest &msg : dialogs->messages()) {
        EXPECT_EQ(msg.text, "No data for this country.");
        EXPECT_EQ(msg.icon, MsgIcon::Critical);
        EXPECT_EQ(msg.title, "Larkvale");
    }
    EXPECT_TRUE(WindowRegistry::CountryCards().isEmpty());

    // Belgium has data, so a card opens and the country action is recorded as View.
    countries[2]->trigger();
    ASSERT_EQ(WindowRegistry::CountryCards().size(), 1);
    EXPECT_EQ(titleOf(WindowRegistry::CountryCards()[0]), "card Belgium");
    EXPECT_EQ(LV().CountryAction, CountryAction::View);

    const QList<QAction *> contests = m.findChild<QMenu *>("ButtonMenu_6")->actions();
    ASSERT_EQ(contests.size(), 2);
    EXPECT_EQ(contests[0]->text(), "1956, City 1956");
    EXPECT_EQ(contests[1]->text(), "1957, City 1957");
    contests[0]->trigger();
    ASSERT_EQ(WindowRegistry::ContestWindows().size(), 1);
    EXPECT_EQ(titleOf(WindowRegistry::ContestWindows()[0]), "contest 1956");
}

TEST_F(MainWindowTest, OtherProgramsStartWithTheirWord)
{
    // Each case names the menu action, the program and arguments expected, whether larkmend1.lvu
    // is written first, and whether Larkvale ends afterwards.
    struct Case {
        const char *command;
        const char *program;
        QStringList arguments;
        bool pendingFirstPackage;
        bool ends;
    };
    const Case cases[] = {
        {"vbASong", "Larkmend", {"AddEntry"}, false, false},
        {"vbACountry", "Larkmend", {"AddCountry"}, false, false},
        {"vbLarkmend", "Larkmend", {}, false, false},
        {"vbLarkmend", "Larkmend", {}, true, true},
    };
    // The program file is written so the start succeeds without a message, unlike the
    // missing-program test below.
    writeProgram("Larkmend");
    Main &m = makeMain();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.pendingFirstPackage ? " with larkmend1.lvu" : ""));
        // Both records are reset per case so each trigger is measured alone.
        programs->calls.clear();
        programEnded = 0;
        if (c.pendingFirstPackage)
            folder.write("larkmend1.lvu", "");
        item(m, c.command)->trigger();
        ASSERT_EQ(programs->calls.size(), 1u);
        EXPECT_EQ(programs->calls[0].program, folder.file(c.program));
        EXPECT_EQ(programs->calls[0].arguments, c.arguments);
        EXPECT_EQ(programEnded, c.ends ? 1 : 0);
    }
    EXPECT_TRUE(dialogs->messages().empty());
}

// The program file is not written, so the start fails: a critical message names the expected path,
// and Larkvale stays although larkmend1.lvu is pending.
TEST_F(MainWindowTest, MissingProgramIsToldAndLarkvaleStays)
{
    folder.write("larkmend1.lvu", "");
    Main &m = makeMain();
    item(m, "vbLarkmend")->trigger();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text, "Larkmend could not be started. Check that the program \"" +
                                               folder.file("Larkmend") + "\" is in Larkvale's folder and may be run.");
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_EQ(programEnded, 0);
}

// The first answer, No, starts nothing; the second, Yes, starts Larkfetch with no arguments and
// ends Larkvale.
TEST_F(MainWindowTest, DownloadAsksFirstAndEndsAfterStartingTheDownloader)
{
    writeLanguage("[Messages]\r\nDownload=Download new packages?\r\n");
    writeProgram("Larkfetch");
    Main &m = makeMain();
    // The answers are taken in order, one per question asked.
    dialogs->answers = {MsgAnswer::No, MsgAnswer::Yes};
    item(m, "vbDownload")->trigger();
    EXPECT_TRUE(programs->calls.empty());
    EXPECT_EQ(programEnded, 0);
    item(m, "vbDownload")->trigger();
    const MessageRequest q = dialogs->lastMessage();
    EXPECT_EQ(q.text, "Download new packages?");
    EXPECT_EQ(q.title, "Download Packages");
    EXPECT_EQ(q.icon, MsgIcon::Information);
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("Larkfetch"));
    EXPECT_TRUE(programs->calls[0].arguments.isEmpty());
    EXPECT_EQ(programEnded, 1);
}

// With nothing played yet, the player command gives an information message from the NoMultimedia
// text.
TEST_F(MainWindowTest, PlayerNeverLoadedIsReported)
{
    writeLanguage("[Messages]\r\nNoMultimedia=Nothing played yet.\r\n");
    Main &m = makeMain();
    item(m, "vbMultiPlayer")->trigger();
    EXPECT_EQ(dialogs->lastMessage().text, "Nothing played yet.");
    EXPECT_EQ(dialogs->lastMessage().title, "No file");
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Information);
}

TEST_F(MainWindowTest, TextsAreReadAgainWhenTheLanguageChanges)
{
    // Only the first language has SubMenuExport; Other.ini lacks it, which shows what a missing
    // key gives.
    writeLanguage("[MainMenu]\r\nMenuDatabase=&Database\r\nSubMenuAdd=&Add\r\nSubMenuExport=Export\r\n");
    folder.write("LANG/Other.ini", "[MainMenu]\r\nMenuDatabase=&Datenbank\r\nSubMenuAdd=&Neu\r\n");
    Main &m = makeMain();
    EXPECT_EQ(m.findChild<QMenu *>("vbDatabase")->title(), "&Database");
    EXPECT_EQ(m.findChild<QMenu *>("vbExportMenu")->title(), "Export...");
    EXPECT_EQ(m.Button[1]->text(), "Add");
    LV().LanguageName = "Other";
    // Called after changing LanguageName so the texts are read again from Other.ini.
    m.LanguageTexts();
    EXPECT_EQ(m.findChild<QMenu *>("vbDatabase")->title(), "&Datenbank");
    EXPECT_EQ(m.findChild<QMenu *>("vbExportMenu")->title(), "...");
    // The button drops the & mnemonic marker that the menu title keeps: &Neu shows as Neu.
    EXPECT_EQ(m.Button[1]->text(), "Neu");
    // With SubMenuExport missing, only the added dots and the fixed HTML part remain.
    EXPECT_EQ(item(m, "vbExportHTML")->text(), "...HTML");
}

// The Windows menu lists each open child as a checkable item with an &n prefix, and checks the
// active one.
TEST_F(MainWindowTest, WindowsMenuListsTheOpenDocumentWindows)
{
    useStandInWindows();
    Main &m = makeMain();
    for (const char *c : {"A", "B"}) {
        LV().CurrentCountry = c;
        WindowRegistry::OpenCountryCard();
    }
    QMenu *windows = m.findChild<QMenu *>("vbWindows");
    emit windows->aboutToShow();
    QStringList listed;
    for (QAction *a : windows->actions())
        if (a->isCheckable())
            listed << a->text() + (a->isChecked() ? " (active)" : "");
    // Card B, opened last, is the active child.
    EXPECT_EQ(listed, QStringList({"&1 card A", "&2 card B (active)"}));
    windows->actions().last()->trigger(); // already active: stays so
    emit windows->aboutToShow();          // the list is built anew, not appended
    // The menu must hold seven actions after a second aboutToShow, so the two window entries are
    // rebuilt rather than added again.
    EXPECT_EQ(windows->actions().size(), 4 + 1 + 2);
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgram)
{
    Main &m = makeMain();
    item(m, "vbExit")->trigger();
    EXPECT_EQ(programEnded, 1);
}

// Each listed action carries its fixed shortcut, e.g. F2 for vbASong and Ctrl+X for vbExit.
TEST_F(MainWindowTest, ShortcutsOfTheMenuItems)
{
    Main &m = makeMain();
    const std::pair<const char *, QKeySequence> keys[] = {
        {"vbASong", Qt::Key_F2},
        {"vbEdit", Qt::Key_F3},
        {"vbDelete", Qt::Key_F4},
        {"vbByCountry", Qt::Key_F5},
        {"vbByYear", Qt::Key_F6},
        {"vbSearchMenu", Qt::Key_F7},
        {"vbMultimedia", Qt::Key_F8},
        {"vbMultiPlayer", Qt::Key_F12},
        {"vbBackup", QKeySequence("Ctrl+B")},
        {"vbRestore", QKeySequence("Ctrl+R")},
        {"vbaCascade", QKeySequence("Ctrl+C")},
        {"vbTile", QKeySequence("Ctrl+T")},
        {"vbArrange", QKeySequence("Ctrl+A")},
        {"vbExit", QKeySequence("Ctrl+X")},
    };
    for (const auto &[name, key] : keys)
        EXPECT_EQ(item(m, name)->shortcut(), key) << name;
}
}

namespace {
// Checks that the shipped status pictures and wallpaper are GIF files that loadPicture can read,
// and that all 27 toolbar icons of the three sets load.
TEST(ShippedPictures, StatusPicturesAndWallpaperAreGifPictures)
{
    const QString folder = QStringLiteral(LV_PROGRAM_FOLDER) + QLatin1Char('/');
    for (const char *name :
         {"nopic.gif", "yessound.gif", "nosound.gif", "yesvideos.gif", "novideos.gif", "noflag.gif", "back.gif"}) {
        SCOPED_TRACE(name);
        QFile f(folder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A GIF file starts with GIF87a or GIF89a, so the first four bytes are enough to tell.
        EXPECT_TRUE(f.read(6).startsWith("GIF8"));
        EXPECT_FALSE(lv::loadPicture(folder + QLatin1String(name)).isNull());
    }
    // The expected size is 1335 and 965 each divided by 15 in integer arithmetic, which gives 89
    // by 64.
    EXPECT_EQ(lv::loadPicture(folder + "nopic.gif").size(), QSize(1335 / 15, 965 / 15));
    for (int set = 1; set <= 3; ++set)
        for (int i = 1; i <= 9; ++i)
            EXPECT_FALSE(lv::loadPicture(folder + QStringLiteral("ICONS/Toolbar%1/%2.png").arg(set).arg(i)).isNull());
}
}

// Copies the shipped English and German language files into the fixture folder, opens a card, then
// switches the language through the Options dialog.
TEST_F(MainWindowTest, OptionsChangeTheLanguageOfTheMenusAndCloseTheDocumentWindows)
{
    for (const char *name : {"English.ini", "Deutsch.ini"}) {
        QFile shipped(QStringLiteral(LV_SOURCE_DIR "/resources/LANG/") + QLatin1String(name));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("LANG/") + QLatin1String(name), shipped.readAll());
    }
    folder.write("settings.ini", "[General]\r\nWhatLang=English\r\n");
    registerWindows();
    useStandInWindows();
    SetDefaultSettings();
    LoadSettings();
    Main &m = makeMain();
    EXPECT_EQ(m.findChild<QMenu *>("vbDatabase")->title(), "Database");
    LV().CurrentCountry = QStringLiteral("A");
    WindowRegistry::OpenCountryCard();

    m.Button[11]->click(); // the toolbar's Options button
    auto *options = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // The dialog is found either as the active modal widget or as a child of the main window named
    // OptionsForm.
    options = options ? options : m.findChild<QDialog *>("OptionsForm");
    ASSERT_NE(options, nullptr);
    auto *languages = options->findChild<QComboBox *>("AvailLang");
    const int deutsch = languages->findText("Deutsch", Qt::MatchStartsWith);
    ASSERT_GE(deutsch, 0);
    languages->setCurrentIndex(deutsch);
    // QComboBox emits activated only on a user's choice, not on setCurrentIndex, so the signal is
    // emitted by hand.
    emit languages->activated(deutsch);
    options->findChild<QPushButton *>("cmdOK")->click();

    EXPECT_EQ(m.findChild<QMenu *>("vbDatabase")->title(), "Datenbank");
    // The open card was closed once when the language changed.
    EXPECT_EQ(lvtest::StandInWindow::closes, 1);
    // The card is accepted as gone either when it has left the list or when it stays hidden.
    EXPECT_TRUE(m.client()->subWindowList().isEmpty() || !m.client()->subWindowList()[0]->isVisible());
}

// The wallpaper falls back in steps: an unreadable WallFile gives way to back.gif in the folder,
// and with that removed as well, there is no wallpaper.
TEST_F(MainWindowTest, AWallpaperThatCannotBeReadGivesWayToTheShippedOneThenToNone)
{
    folder.write("broken.jpg", "not a picture");
    QImage back(40, 30, QImage::Format_RGB32);
    back.fill(Qt::green);
    // Written in PNG format under the .gif name; the 40 by 30 size checked below shows this file
    // was the one used.
    ASSERT_TRUE(back.save(folder.file("back.gif"), "PNG"));
    folder.write("settings.ini",
                 "[Appearance]\r\nWallpaper=1\r\nWallFile=" + folder.file("broken.jpg").toUtf8() + "\r\n");
    SetDefaultSettings();
    LoadSettings();
    EXPECT_EQ(makeMain().client()->wallpaper().size(), QSize(40, 30));

    QFile::remove(folder.file("back.gif"));
    // The stored settings still name broken.jpg, and a new Main is built so the fallback runs
    // again.
    LoadSettings();
    EXPECT_TRUE(makeMain().client()->wallpaper().isNull());
}
