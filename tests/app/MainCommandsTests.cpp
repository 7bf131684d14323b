// The toolbar's buttons and their drop-down items run the commands of the
// main menu: a click on either runs the command once, and a command that is
// disabled shows so in the menu and on the toolbar alike.
#include "larkvale/app/Main.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/views/Countries.h"
#include "larkvale/views/Years.h"
#include "tests/support/ShellFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace lv;

namespace {
// A control of the toolbar (a button or an item of a button's menu) and the
// menu item whose command it runs; `ran` is what the command does.
struct CommandCase {
    const char *toolbarControl;
    const char *menuItem;
    const char *ran;
};

const CommandCase Cases[] = {
    {"Button_1", "vbASong", "Larkmend AddEntry"},
    {"Button_2", "vbEdit", "Countries edit"},
    {"Button_3", "vbDelete", "Countries delete"},
    {"Button_5", "vbByCountry", "Countries view"},
    {"Button_6", "vbByYear", "Years"},
    {"Button_7", "vbGraphical", "GraphR"},
    {"Button_9", "vbSearchMenu", "SearchForm"},
    {"ButtonMenu_9_1", "vbSearchMenu", "SearchForm"},
    {"ButtonMenu_9_2", "vbMultimedia", "ViewMultimedia"},
    {"Button_11", "ButtonMenu_11_1", "OptionsForm"}, // the toolbar's own command
    {"ButtonMenu_11_2", "vbDataRecCountry", "Countries recovery"},
    {"ButtonMenu_11_3", "vbDataRecAll", "RecoverAllCountries"},
    {"ButtonMenu_11_4", "vbBackup", "Backup"},
    {"ButtonMenu_11_5", "vbRestore", "Restore"},
    {"Button_12", "vbCredits", "Credits"},
};

class MainCommandsTest : public lvtest::ShellFixture {
protected:
    Main &makeMain()
    {
        writeProgram(QStringLiteral("Larkmend"));
        // Each registry command only says that it ran.
        const std::pair<RegistryCommand, const char *> commands[] = {
            {RegistryCommand::GraphR, "GraphR"},
            {RegistryCommand::SearchForm, "SearchForm"},
            {RegistryCommand::ViewMultimedia, "ViewMultimedia"},
            {RegistryCommand::OptionsForm, "OptionsForm"},
            {RegistryCommand::RecoverAllCountries, "RecoverAllCountries"},
            {RegistryCommand::Backup, "Backup"},
            {RegistryCommand::Restore, "Restore"},
            {RegistryCommand::Credits, "Credits"},
        };
        for (const auto &[command, name] : commands)
            WindowRegistry::setCommand(command, [this, name = QString::fromLatin1(name)] {
                log << name;
                return true;
            });
        auto *m = new Main; // deleted by the fixture with the other windows
        m->resize(1200, 700);
        m->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
        return *m;
    }

    // What ran since the last call: registry commands, started programs
    // and the choosers that came up (each closed again, which also gives
    // the main window back, as the dialogs do when they close).
    QStringList ran()
    {
        QStringList out = log;
        log.clear();
        for (const auto &call : programs->calls)
            out << QFileInfo(call.program).fileName() + QLatin1Char(' ') + call.arguments.join(QLatin1Char(' '));
        programs->calls.clear();
        static const char *const actions[] = {"open", "view", "edit", "delete", "recovery"};
        if (Countries *c = Countries::loaded(); c && c->isVisible()) {
            out << QStringLiteral("Countries ") + QLatin1String(actions[int(LV().CountryAction)]);
            c->close();
        }
        if (Years *y = Years::loaded(); y && y->isVisible()) {
            out << QStringLiteral("Years");
            y->close();
        }
        unlockMainWindow();
        return out;
    }

    static QAction *menuItem(Main &m, const char *name) { return m.findChild<QAction *>(QLatin1String(name)); }

    // Clicks the button, or chooses the item of a button's menu.
    static void clickToolbarControl(Main &m, const char *name)
    {
        if (auto *button = m.findChild<QToolButton *>(QLatin1String(name)))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 3, button->height() / 2));
        else
            menuItem(m, name)->trigger();
    }

    static bool toolbarControlEnabled(Main &m, const char *name)
    {
        if (auto *button = m.findChild<QToolButton *>(QLatin1String(name)))
            return button->isEnabled();
        return menuItem(m, name)->isEnabled();
    }

    QStringList log;
};

TEST_F(MainCommandsTest, TheToolbarAndTheMenuRunTheSameCommandOnce)
{
    Main &m = makeMain();
    for (const CommandCase &c : Cases) {
        SCOPED_TRACE(c.toolbarControl);
        ASSERT_NE(menuItem(m, c.menuItem), nullptr);
        clickToolbarControl(m, c.toolbarControl);
        EXPECT_EQ(ran(), QStringList{c.ran});
        menuItem(m, c.menuItem)->trigger();
        EXPECT_EQ(ran(), QStringList{c.ran});
    }
}

TEST_F(MainCommandsTest, ADisabledCommandIsDisabledInTheMenuAndOnTheToolbar)
{
    Main &m = makeMain();
    for (const CommandCase &c : Cases) {
        SCOPED_TRACE(c.toolbarControl);
        QAction *command = menuItem(m, c.menuItem);
        command->setEnabled(false);
        EXPECT_FALSE(toolbarControlEnabled(m, c.toolbarControl));
        clickToolbarControl(m, c.toolbarControl);
        command->trigger();
        EXPECT_EQ(ran(), QStringList());

        command->setEnabled(true);
        EXPECT_TRUE(toolbarControlEnabled(m, c.toolbarControl));
        clickToolbarControl(m, c.toolbarControl);
        EXPECT_EQ(ran(), QStringList{c.ran});
    }
    // The other controls are left as they were.
    menuItem(m, "vbEdit")->setEnabled(false);
    EXPECT_TRUE(m.Button[3]->isEnabled());
    EXPECT_TRUE(menuItem(m, "vbDelete")->isEnabled());
}

TEST_F(MainCommandsTest, ButtonsKeepTheirOwnCaptionsAndPicturesWhenTheirCommandChanges)
{
    writeLanguage("[MainMenu]\r\nSubMenuAdd=Add\r\nSubMenuAdd1=A Song\r\nSubMenuView=View\r\n"
                  "SubMenuView1=Countries\r\n");
    Main &m = makeMain();
    QPixmap red(32, 32);
    red.fill(Qt::red);
    m.Button[5]->setIcon(QIcon(red)); // as a toolbar icon set does
    const QImage picture = m.Button[5]->icon().pixmap(32, 32).toImage();
    menuItem(m, "vbByCountry")->setEnabled(false);
    menuItem(m, "vbByCountry")->setEnabled(true);
    menuItem(m, "vbASong")->setText(QStringLiteral("A Song"));
    EXPECT_EQ(m.Button[1]->text(), "Add");
    EXPECT_EQ(m.Button[5]->text(), "View Count...");
    EXPECT_EQ(m.Button[5]->toolTip(), "View Countries");
    EXPECT_EQ(m.Button[5]->icon().pixmap(32, 32).toImage(), picture);
    EXPECT_EQ(menuItem(m, "vbByCountry")->text(), "Countries");
}
} // namespace
