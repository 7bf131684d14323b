// The main window's Edit and Delete commands reach the entry editor through
// the country chooser.
#include "larkvale/app/Main.h"
#include "larkvale/app/RegisterWindows.h"
#include "larkvale/editor/vbAddASong.h"
#include "larkvale/views/Countries.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/Wait.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace lv;

namespace {
class EditorMenuTest : public lvtest::ShellFixture {};

TEST_F(EditorMenuTest, EditAndDeleteOpenTheEditorOverTheMainWindow)
{
    registerWindows();
    lvtest::writeCountries({"Gap"});
    lvtest::writeCountryWithGap(QStringLiteral("Gap"));
    auto *main = new Main;
    main->resize(1200, 900);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    main->findChild<QAction *>("vbEdit")->trigger();
    Countries::loaded()->Buttons[0]->click();
    vbAddASong *editor = vbAddASong::current();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_EQ(editor->parentWidget(), main);
    EXPECT_EQ(editor->EntryText[1]->text(), "Song 1990");
    EXPECT_TRUE(main->isEnabled()); // the main window stays usable
    lvtest::handlePendingEvents();  // painted before the screen is taken
    main->screen()->grabWindow(0).save(QStringLiteral(LV_PROGRAM_FOLDER "/../editor-over-main.png"));

    // Delete while the editor is open: the open editor comes to the front as
    // it is, and the user is told why.
    EXPECT_TRUE(dialogs->messages().empty());
    main->findChild<QAction *>("vbDelete")->trigger();
    Countries::loaded()->Buttons[0]->click();
    EXPECT_EQ(vbAddASong::current(), editor);
    EXPECT_EQ(editor->findChild<QPushButton *>("Command1")->text(), "OK");
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().title, "Entry Being Edited");
}
}
