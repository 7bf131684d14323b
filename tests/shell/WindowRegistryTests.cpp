#include "larkvale/shell/WindowRegistry.h"
#include "tests/support/ShellFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace lv;
using lvtest::StandInWindow;

namespace {
class WindowRegistryTest : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        area.resize(800, 600);
        area.show();
        WindowRegistry::setMdiArea(&area);
        // Only the start of the message is given; the opener appends a space and the year to it.
        writeLanguage("[New230]\r\nNoEntries=No entries for the contest of\r\n");
    }
    // Deleted with the other top-level windows when the test ends.
    QMdiArea &area = *new QMdiArea;
};

TEST_F(WindowRegistryTest, SameCountryTwiceGivesTwoIndependentCards)
{
    useStandInWindows();
    LV().CurrentCountry = "Norway";
    // Each call returns the new length of the card list, and opening the same country twice gives
    // two separate windows.
    EXPECT_EQ(WindowRegistry::OpenCountryCard(), 1);
    EXPECT_EQ(WindowRegistry::OpenCountryCard(), 2);
    const auto &cards = WindowRegistry::CountryCards();
    ASSERT_EQ(cards.size(), 2);
    ASSERT_TRUE(cards[0] && cards[1]);
    EXPECT_NE(cards[0].data(), cards[1].data());
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(titleOf(cards[1]), "card Norway");
}

TEST_F(WindowRegistryTest, YearWithoutEntriesIsReportedAndLeavesNoWindow)
{
    useStandInWindows(false);
    LV().CurrentYear = "1977";
    EXPECT_EQ(WindowRegistry::OpenContestWindow(), 1);
    const MessageRequest m = dialogs->lastMessage();
    EXPECT_EQ(m.text, "No entries for the contest of 1977");
    EXPECT_EQ(m.title, "No Entries");
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    ASSERT_EQ(WindowRegistry::ContestWindows().size(), 1); // the list still grew
    EXPECT_TRUE(WindowRegistry::ContestWindows()[0].isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // The semi-final opener reports the same way.
    EXPECT_EQ(WindowRegistry::OpenSemiFinalWindow(), 1);
    EXPECT_EQ(dialogs->messages().size(), 2u);
    EXPECT_TRUE(WindowRegistry::SemiFinalWindows()[0].isNull());
}

TEST_F(WindowRegistryTest, DeleteAllWindowsClosesContestsWithoutCardsAndPassesOverClosedOnes)
{
    useStandInWindows();
    LV().CurrentYear = "2004";
    WindowRegistry::OpenContestWindow();
    WindowRegistry::OpenSemiFinalWindow();
    WindowRegistry::OpenCountryCard();
    area.subWindowList(QMdiArea::CreationOrder).last()->close(); // the user closed the card
    // Lets the close take effect before DeleteAllWindows runs.
    QApplication::processEvents();
    EXPECT_EQ(StandInWindow::closes, 1);

    WindowRegistry::DeleteAllWindows();
    // The card the user already closed is not closed again, so the count goes from 1 to 3, not 4;
    // the sub-windows are removed later, which is why the test waits.
    EXPECT_EQ(StandInWindow::closes, 3); // each window's own unload ran once
    EXPECT_TRUE(QTest::qWaitFor([this] { return area.subWindowList().isEmpty(); }, 2000));
    EXPECT_EQ(WindowRegistry::CountryCards().size(), 1);
    EXPECT_EQ(WindowRegistry::ContestWindows().size(), 1);
}

TEST_F(WindowRegistryTest, CommandsRunOnlyWhenInstalled)
{
    // runCommand returns false when no command is installed, and otherwise returns the installed
    // function's result.
    EXPECT_FALSE(WindowRegistry::runCommand(RegistryCommand::Credits));
    int runs = 0;
    WindowRegistry::setCommand(RegistryCommand::Credits, [&runs] { return ++runs > 0; });
    EXPECT_TRUE(WindowRegistry::runCommand(RegistryCommand::Credits));
    EXPECT_EQ(runs, 1);
}
}
