/*
 * Tests the program start run by Intro::load: the pending update package question, unusual program
 * folders, removal of leftover files, the conversion marker, tips at startup, and the pictures the
 * main window shows. ShellFixture records every message and program launch, and dialogs->answers
 * queues the replies given to the questions, in order. Tests that check several cases call
 * TearDown and SetUp, then make a fresh TempProgramFolder, so no case sees the files or settings
 * of the one before. Files are written through the folder object and read back through it after
 * the start.
 */
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"
#include "larkvale/app/Intro.h"
#include "larkvale/app/Main.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace lv;

namespace {
// The whole text of the update question; questionsAsked and the first test compare against it
// exactly, so a changed wording fails both.
const char *const PendingQuestion =
    "One or more Update Package(s) on Larkvale's folder. Do you want to run Larkvale Update Program to install "
    "these packages?";

class StartupTest : public lvtest::ShellFixture {
protected:
    // Runs the start-up; the main window once it is shown, else nullptr.
    Main *start(bool *endedAtOnce = nullptr)
    {
        // The Intro is built here rather than passed in, so each call is a complete start of its
        // own.
        auto *intro = new Intro;
        // load returns false when the start stops before any main window, as after Yes to the
        // update question.
        const bool goesOn = intro->load();
        if (endedAtOnce)
            *endedAtOnce = !goesOn;
        if (!goesOn)
            return nullptr;
        (void)QTest::qWaitFor([] { return lockableMainWindow() && lockableMainWindow()->isVisible(); }, 3000);
        // The wait's result is ignored: if no main window is shown in 3000 ms, this returns
        // whatever lockableMainWindow holds, cast to Main or nullptr, and callers check it with
        // ASSERT_NE.
        return qobject_cast<Main *>(lockableMainWindow());
    }
    int questionsAsked()
    {
        // Counts only messages whose text equals PendingQuestion; each bool match adds 1 to n.
        int n = 0;
        for (const MessageRequest &m : dialogs->messages())
            n += m.text == PendingQuestion;
        return n;
    }
};

TEST_F(StartupTest, PendingPackageYesStartsTheUpdateProgramAndEnds)
{
    // A larkmendN.lvu file in the folder is what makes the start ask the update question; its
    // contents play no part.
    folder.write("larkmend3.lvu", "1,\"x\"\r\n");
    writeProgram("Larkmend");
    dialogs->answers.push_back(MsgAnswer::Yes);
    bool ended = false;
    EXPECT_EQ(start(&ended), nullptr);
    EXPECT_TRUE(ended);
    const MessageRequest q = dialogs->messages().front();
    EXPECT_EQ(q.text, PendingQuestion);
    EXPECT_EQ(q.title, "Update available");
    EXPECT_EQ(q.icon, MsgIcon::Information);
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    // Exactly one launch of the update program from the program folder, with the single argument
    // "update".
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].program, folder.file("Larkmend"));
    EXPECT_EQ(programs->calls[0].arguments, QStringList{"update"});
    EXPECT_EQ(lockableMainWindow(), nullptr);
}

TEST_F(StartupTest, PendingPackageNoOrMissingUpdateProgramGoesOnToTheMainWindow)
{
    struct Case {
        MsgAnswer answer;
        bool programPresent;
        size_t starts;
        bool toldMissing;
    };
    // No with the program present: nothing is launched and no second message follows. Yes with the
    // program absent: one launch is recorded and a second message names its path. In both cases
    // the start goes on to the main window.
    const Case cases[] = {{MsgAnswer::No, true, 0, false}, {MsgAnswer::Yes, false, 1, true}};
    for (const Case &c : cases) {
        // The label is picked by programPresent, which is enough to tell the two cases apart.
        SCOPED_TRACE(c.programPresent ? "answer No" : "no update program");
        TearDown();
        SetUp();
        lvtest::TempProgramFolder fresh;
        fresh.write("larkmend3.lvu", "");
        if (c.programPresent) {
            fresh.write("Larkmend", "#!/bin/sh\n");
            // Readable and executable by its owner only, so the program is present and can be
            // started.
            QFile::setPermissions(fresh.file("Larkmend"), QFile::ReadOwner | QFile::ExeOwner);
        }
        dialogs->answers.push_back(c.answer);
        Main *main = start();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(programs->calls.size(), c.starts);
        // Message 0 is the question, so the missing-program notice can only be message 1; its path
        // is in native separators.
        const bool told = dialogs->messages().size() > 1 &&
                          dialogs->messages()[1].text.contains(QDir::toNativeSeparators(fresh.file("Larkmend")));
        EXPECT_EQ(told, c.toldMissing);
        EXPECT_EQ(programEnded, 0);
    }
}

TEST_F(StartupTest, QuestionComesBackAtTheNextStart)
{
    folder.write("larkmend1.lvu", "");
    // One No for each of the two starts; saying No leaves the package file in place, so the
    // question is asked again.
    dialogs->answers = {MsgAnswer::No, MsgAnswer::No};
    ASSERT_NE(start(), nullptr);
    delete lockableMainWindow();
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(questionsAsked(), 2);
}

TEST_F(StartupTest, UnusualFoldersReachTheMainWindow)
{
    struct Case {
        const char *name;
        std::function<void(lvtest::TempProgramFolder &)> prepare;
        int lastCountryIndex;
    };
    // lastCountryIndex is -1 when the list names no country, else the number of non-empty names
    // minus 1: Austria, "", Belgium, "" gives two names, so 1.
    const Case cases[] = {
        {"no settings, no lists", [](auto &) {}, -1},
        {"unknown language",
         [](auto &f) {
             // An unknown WhatLang raises no message: the check at the end expects none.
             f.write("settings.ini", "[General]\r\nWhatLang=Klingon\r\n");
             lvtest::writeCountries({"Norway"});
         },
         0},
        {"empty country list, no contests", [](auto &f) { f.write("countries.lvd", ""); }, -1},
        {"empty lines are not counted",
         [](auto &) {
             lvtest::writeCountries({"Austria", "", "Belgium", ""});
             lvtest::writeHosts({lvtest::host(1956)});
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        lvtest::TempProgramFolder fresh;
        c.prepare(fresh);
        Main *main = start();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(LV().LastCountryIndex, c.lastCountryIndex);
        EXPECT_TRUE(main->isMaximized());
        EXPECT_EQ(main->windowTitle(), "Larkvale: Main Window");
        EXPECT_TRUE(dialogs->messages().empty());
    }
}

TEST_F(StartupTest, LeftOversGoAndTheConversionMarkerRunsTheConversionBeforeTheLists)
{
    // Leftover .wmf files go whatever the case of their names.
    folder.write("image1.wmf", "x");
    folder.write("IMAGE2.WMF", "x");
    // deleteme.txt is the conversion marker; a conversion that succeeds removes it.
    folder.write("deleteme.txt", "");
    lvtest::writeCountries({"Aland"});
    LegacySongRecord old;
    old.setYear(1990);
    old.setTitle(QStringLiteral("Old"));
    // The old-format songs.lvd is converted to songs.lv2 and then removed.
    lvtest::writeCountryFile("Aland", "songs.lvd", LegacySongFile::toBytes({old}));
    Main *main = start();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(folder.exists("image1.wmf"));
    EXPECT_FALSE(folder.exists("IMAGE2.WMF"));
    // The two conversion messages, no question; the marker is used up. They
    // stand centred over the main window, which is already shown.
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[0].title, "Update");
    EXPECT_EQ(dialogs->messages()[1].title, "Update");
    for (const auto &shown : dialogs->shown) {
        EXPECT_EQ(shown.parent.data(), main);
        EXPECT_TRUE(shown.parentVisible);
    }
    EXPECT_FALSE(folder.exists("deleteme.txt"));
    EXPECT_FALSE(folder.exists("Aland/songs.lvd"));
    EXPECT_EQ(SongFile::readAll(folder.file("Aland/songs.lv2")).value(0).title(), "Old");

    // A conversion that fails keeps the marker for the next start.
    TearDown();
    SetUp();
    lvtest::TempProgramFolder fresh;
    fresh.write("deleteme.txt", "");
    lvtest::writeCountries({"Brava"});
    lvtest::writeCountryFile("Brava", "songs.lvd", LegacySongFile::toBytes({old}));
    {
        // The WriteTemp step of the safe replace fails throughout this start, so the conversion
        // fails, yet the main window still opens, and both the marker and the old file stay for
        // the next start.
        ScopedReplaceFaults full(ReplaceStep::WriteTemp, InjectedFault::Fail);
        ASSERT_NE(start(), nullptr);
    }
    EXPECT_TRUE(fresh.exists("deleteme.txt"));
    EXPECT_TRUE(fresh.exists("Brava/songs.lvd"));
}

TEST_F(StartupTest, TipsOpenOverALockedMainWindowOnlyWhenTheSettingAsks)
{
    for (const char *flag : {"1", "0"}) {
        SCOPED_TRACE(flag);
        TearDown();
        SetUp();
        lvtest::TempProgramFolder fresh;
        fresh.write("settings.ini", QByteArray("[General]\r\nTipsAtStartup=") + flag + "\r\n");
        int tipsShown = 0;
        // The Tips command is swapped for a counter that returns true, so the test sees whether
        // the start asks for tips and how often.
        WindowRegistry::setCommand(RegistryCommand::Tips, [&tipsShown] { return ++tipsShown > 0; });
        Main *main = start();
        ASSERT_NE(main, nullptr);
        const bool on = QByteArray(flag) == "1";
        EXPECT_EQ(tipsShown, on ? 1 : 0);
        // Open tips lock the main window, and a locked main window disables its menu bar.
        EXPECT_EQ(mainWindowLocked(), on);
        EXPECT_EQ(main->menuBar()->isEnabled(), !on);
    }
}

TEST_F(StartupTest, MainWindowShowsItsPicturesAsTheFilesAreWhenItOpens)
{
    // Encodes a filled image as BMP bytes. The files get .gif and .png names but hold BMP data, so
    // a picture is only read if it is recognised by its content.
    auto bitmap = [](const QSize &size, const QColor &colour) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "BMP");
        return bytes;
    };
    folder.write("settings.ini", "[Appearance]\r\nWallpaper=1\r\n");
    // Pictures under the shipped names (bitmaps, recognised by their content).
    folder.write("back.gif", bitmap({30, 20}, Qt::red));
    folder.write("ICONS/Toolbar1/1.png", bitmap({32, 32}, Qt::red));
    folder.write("ICONS/Menu/2.png", bitmap({16, 16}, Qt::green));
    // The Intro exists before the two files are replaced, and load runs after, so the pictures
    // must be read when the main window opens.
    auto *intro = new Intro;
    // Replaced while the splash is being shown.
    folder.write("back.gif", bitmap({40, 24}, Qt::blue));
    folder.write("ICONS/Toolbar1/1.png", bitmap({32, 32}, Qt::yellow));
    ASSERT_TRUE(intro->load());
    ASSERT_TRUE(QTest::qWaitFor([] { return lockableMainWindow() && lockableMainWindow()->isVisible(); }, 3000));
    auto *main = qobject_cast<Main *>(lockableMainWindow());
    ASSERT_NE(main, nullptr);

    const QImage wallpaper = main->client()->wallpaper().toImage();
    // 40x24 and blue come from the replacement back.gif; the 30x20 red first version must not
    // show.
    EXPECT_EQ(wallpaper.size(), QSize(40, 24));
    EXPECT_EQ(wallpaper.pixelColor(5, 5), QColor(Qt::blue));
    // Button[1] shows ICONS/Toolbar1/1.png, so its centre is yellow from the replacement.
    const QImage button = main->Button[1]->icon().pixmap(32, 32).toImage();
    EXPECT_EQ(button.pixelColor(16, 16), QColor(Qt::yellow));
    QAction *edit = main->findChild<QAction *>(QStringLiteral("vbEdit"));
    ASSERT_NE(edit, nullptr);
    // ICONS/Menu/2.png was never replaced, so the vbEdit menu action keeps its green.
    EXPECT_EQ(edit->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
}
}
