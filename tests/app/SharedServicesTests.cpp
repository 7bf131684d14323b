/*
 * Tests the shared services one at a time: the progress box, locking the main window, and opening
 * files with an associated program or a text editor. Each test sets the fixture's programs or
 * dialogs records first, such as openResult or editorResult, then checks the calls and messages
 * they recorded.
 */
#include "larkvale/app/Main.h"
#include "larkvale/shell/SharedServices.h"
#include "tests/support/ShellFixture.h"

#include <QDialog>
#include <QMenuBar>
#include <QToolBar>

using namespace lv;

namespace {
using SharedServicesTest = lvtest::ShellFixture;

TEST_F(SharedServicesTest, ProgressBoxStopsAtItsMaximumAndUnloadsAtTheEnd)
{
    {
        // The box shows a ProgressForm while it lives; the inner braces end it so the check below
        // finds no current form.
        ProgressBox box(QStringLiteral("Reading the countries..."), 3);
        ProgressForm *form = ProgressBox::current();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        // On screen before the work starts: the work runs without the event
        // loop, so a window not yet exposed would stay blank throughout.
        EXPECT_TRUE(form->windowHandle()->isExposed());
        EXPECT_EQ(form->vbWait->text(), "Reading the countries...");
        // Five steps against a maximum of 3: the bar stops at 3 instead of passing its maximum.
        for (int i = 0; i < 5; ++i)
            box.step();
        EXPECT_EQ(form->ProBar->value(), 3);
        EXPECT_EQ(form->ProBar->maximum(), 3);
    }
    EXPECT_EQ(ProgressBox::current(), nullptr);
}

TEST_F(SharedServicesTest, LockedMainWindowTakesNoInputButItsDialogsDo)
{
    Main &main = *new Main; // the fixture deletes the windows at the end
    main.show();
    QDialog &dialog = *new QDialog(&main);
    dialog.show();
    // Only the menu bar, toolbar and MDI area are disabled, so the main window's own dialog still
    // takes input.
    lockMainWindow();
    EXPECT_FALSE(main.menuBar()->isEnabled());
    EXPECT_FALSE(main.Toolbar1->isEnabled());
    EXPECT_FALSE(main.client()->isEnabled());
    EXPECT_TRUE(dialog.isEnabled());
    writeProgram("Larkmend");
    main.activateWindow();
    // The key press must reach the active main window, or the shortcut check below would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_F2); // A Song: no start while locked
    EXPECT_TRUE(programs->calls.empty());
    unlockMainWindow();
    EXPECT_TRUE(main.menuBar()->isEnabled());
    EXPECT_TRUE(main.Toolbar1->isEnabled());
    EXPECT_TRUE(main.client()->isEnabled());
    QTest::keyClick(&main, Qt::Key_F2);
    EXPECT_EQ(programs->calls.size(), 1u);
}

TEST_F(SharedServicesTest, AssociatedProgramResultReachesTheCaller)
{
    folder.write("song.mp3", "ID3");
    // The open result set here is returned unchanged to the caller.
    programs->openResult = OpenNoProgram;
    EXPECT_EQ(OpenWithAssociatedProgram(nullptr, folder.file("song.mp3")), OpenNoProgram);
    EXPECT_TRUE(dialogs->messages().empty()); // the caller shows its own message
    programs->openResult = OpenStarted;
    EXPECT_EQ(OpenWithAssociatedProgram(nullptr, folder.file("song.mp3"), {"/add"}), OpenStarted);
    ASSERT_EQ(programs->calls.size(), 2u);
    EXPECT_EQ(programs->calls[1].arguments, QStringList{"/add"});
}

// A file whose content is a shell script is refused despite its media extension, and the message
// names the file.
TEST_F(SharedServicesTest, ProgramsAndScriptsAreNotHandedOn)
{
    folder.write("clip.avi", "#!/bin/sh\nrm -rf ~\n");
    EXPECT_EQ(OpenWithAssociatedProgram(nullptr, folder.file("clip.avi")), OpenRefused);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->lastMessage().text.contains(folder.file("clip.avi")));
    EXPECT_EQ(dialogs->lastMessage().title, "Larkvale");
}

TEST_F(SharedServicesTest, TextEditorThatCannotStartIsTold)
{
    folder.write("1999.lvd", "la la\r\n");
    EXPECT_TRUE(OpenInTextEditor(nullptr, folder.file("1999.lvd")));
    EXPECT_TRUE(dialogs->messages().empty());
    // With the editor failing to start, the call returns false and a message names the file.
    programs->editorResult = false;
    EXPECT_FALSE(OpenInTextEditor(nullptr, folder.file("1999.lvd")));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text,
              "No text editor could be started to open \"" + folder.file("1999.lvd") + "\".");
    EXPECT_EQ(programs->calls.back().kind, "editor");
}
}
