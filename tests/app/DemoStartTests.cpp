#include "database/ProgramFolder.h"
#include "larkvale/app/RegisterWindows.h"
#include "larkvale/app/Main.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/views/Countries.h"
#include "larkvale/views/ShowYear.h"
#include "larkvale/views/Years.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/Wait.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QLabel>

using namespace lv;

namespace {
// The main window on the demo database with the real document windows.
class DemoStartTest : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ProgramFolder::set(QStringLiteral(LV_PROGRAM_FOLDER));
        SetDefaultSettings();
        LoadSettings();
        registerWindows();
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        ProgramFolder::set(folder.path());
    }
};

TEST_F(DemoStartTest, ChoosersOpenTheRealDocumentWindows)
{
    auto *main = new Main;
    main->resize(1200, 900);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    main->findChild<QAction *>("vbByYear")->trigger();
    Years *years = Years::loaded();
    ASSERT_NE(years, nullptr);
    const int button = years->List1->findItems("1956", Qt::MatchExactly).isEmpty() ? -1 : 0;
    ASSERT_EQ(button, 0);
    years->VScroll1->setValue(1);
    ASSERT_EQ(years->Buttons[0]->text(), "1956");
    years->Buttons[0]->click();
    ASSERT_EQ(WindowRegistry::ContestWindows().size(), 1);
    EXPECT_FALSE(WindowRegistry::ContestWindows()[0].isNull());

    main->findChild<QAction *>("vbByCountry")->trigger();
    Countries *countries = Countries::loaded();
    ASSERT_NE(countries, nullptr);
    countries->Buttons[0]->click();
    ASSERT_EQ(WindowRegistry::CountryCards().size(), 1);
    EXPECT_FALSE(WindowRegistry::CountryCards()[0].isNull());
    EXPECT_EQ(main->client()->subWindowList().size(), 2);
    EXPECT_TRUE(dialogs->messages().empty());

    main->findChild<QAction *>("vbTiles2")->trigger();
    // Tiled: the two windows side by side, neither over the other.
    EXPECT_TRUE(lvtest::waitUntil([&] {
        const auto windows = main->client()->subWindowList();
        return windows.size() == 2 && !windows[0]->geometry().intersects(windows[1]->geometry());
    }));
    main->grab().save(lvtest::keptFile(QStringLiteral("mainwindow-windows.png")));
}
}

TEST_F(DemoStartTest, CountryClickedInAContestWindowBringsItsCardToTheFront)
{
    auto *main = new Main;
    main->resize(1400, 1000);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    LV().CurrentYear = QStringLiteral("2005");
    WindowRegistry::OpenContestWindow();
    auto *contest = qobject_cast<ShowYear *>(WindowRegistry::ContestWindows().value(0).data());
    ASSERT_NE(contest, nullptr);
    contest->Command3->setFocus();
    QWidget elsewhere; // another window the desktop had active meanwhile
    elsewhere.show();
    for (int row : {3, 5, 3}) { // the card of row 3 is open already the second time
        SCOPED_TRACE(row);
        // The desktop hands the activation back to the main window only after
        // the click was handled, as it does when the click itself activates
        // the main window or a wait window has just closed.
        QApplication::setActiveWindow(&elsewhere);
        const int before = static_cast<int>(WindowRegistry::CountryCards().size());
        QLabel *country = contest->ViewCountry[row];
        QTest::mouseClick(country, Qt::LeftButton, {}, country->rect().center());
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
        ASSERT_EQ(WindowRegistry::CountryCards().size(), before + 1);
        QWidget *card = WindowRegistry::CountryCards().last();
        ASSERT_NE(card, nullptr);
        auto *sub = qobject_cast<QMdiSubWindow *>(card->parentWidget());
        EXPECT_EQ(main->client()->activeSubWindow(), sub);
        EXPECT_EQ(main->client()->subWindowList(QMdiArea::StackingOrder).last(), sub);
    }
}
