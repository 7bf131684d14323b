/*
 * Tests for the update wizard LMOptions and the windows it leads to: the installer, success and
 * credits windows and the task creators. Each test gets a temporary program folder, scripted
 * dialog answers with a record of shown messages, and a record of program launches. The Mendmain
 * state is reset before and after each test. load stores the command-line argument before building
 * LMOptions, because the constructor reads that argument and the pending .lvu files to decide
 * which task buttons are enabled and checked. enabledAndChecked turns that state into a
 * six-character string.
 */
#include "database/EntryFiles.h"
#include "larkmend/LMAddCountry.h"
#include "larkmend/LMAddEntry.h"
#include "larkmend/LMCredits.h"
#include "larkmend/LMOptions.h"
#include "larkmend/LMSuccess.h"
#include "larkmend/LMUpdate.h"
#include "larkmend/Mendmain.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "tests/larkmend/InstallerFixture.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace lv;

namespace {

// Hidden windows are skipped, so a window that was closed but not yet deleted counts as gone.
template <class W>
W *openWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<W *>(w); x && x->isVisible())
            return x;
    return nullptr;
}

struct Wizard : ::testing::Test {
    lvtest::TempProgramFolder folder;
    ScopedScriptedDialogs dialogs;
    ScopedRecordingPrograms programs;
    void SetUp() override { resetMendmain(); }
    void TearDown() override
    {
        // Every top-level window is closed and deferred deletes are flushed, so windows with
        // delete-on-close are destroyed before the next test starts.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetMendmain();
    }
    std::unique_ptr<LMOptions> load(const QString &commandLine)
    {
        Mendmain().UpdateProgramArgument = commandLine;
        auto options = std::make_unique<LMOptions>();
        // The unique_ptr owns the window, so delete-on-close is turned off to keep closing it from
        // destroying that object.
        options->setAttribute(Qt::WA_DeleteOnClose, false);
        return options;
    }
};

QString enabledAndChecked(LMOptions &o)
{
    QString out;
    // Each of the six buttons becomes X if checked, otherwise e if enabled, otherwise '-'. For
    // example, "----X-" means only the fifth (update) button is available and it is chosen.
    for (int i = 0; i < 6; ++i)
        out += o.whatToAdd(i)->isChecked()   ? QLatin1Char('X')
               : o.whatToAdd(i)->isEnabled() ? QLatin1Char('e')
                                             : QLatin1Char('-');
    return out;
}

} // namespace

TEST_F(Wizard, CommandLineAndPendingPackagesDecideTheTasks)
{
    struct Case {
        QString commandLine;
        const char *pendingFile; // nullptr: none
        QString tasks;           // per button: X enabled and selected, e enabled, - disabled
        int choice;
    };
    // Command words match case-sensitively and exactly: "update" and "AddCountry" work, but
    // "Update", "addentry" and "AddCountry " do not. A pending larkmend<number>.lvu, matched
    // without case and even with no number, forces the update task over any argument, while
    // "LM1.lvu" does not.
    const std::vector<Case> cases = {
        {"", nullptr, "eeee-e", 0},
        {"update", nullptr, "----X-", 5},
        {"AddCountry", nullptr, "X-----", 1},
        {"AddEntry", nullptr, "-X----", 2},
        {"Update", nullptr, "eeee-e", 0},
        {"AddCountry ", nullptr, "eeee-e", 0},
        {"addentry", nullptr, "eeee-e", 0},
        {"AddCountry", "larkmend2.lvu", "----X-", 5},
        {"AddEntry", "LarkMend1.LVU", "----X-", 5},
        {"", "larkmend.lvu", "----X-", 5},
        {"", "LM1.lvu", "eeee-e", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("\"%1\" with %2")
                         .arg(c.commandLine, QString::fromLatin1(c.pendingFile ? c.pendingFile : "no package"))
                         .toStdString());
        // Each case gets a fresh folder and a reset Mendmain, so no pending file or earlier choice
        // carries over.
        lvtest::TempProgramFolder fresh;
        if (c.pendingFile)
            fresh.write(QString::fromLatin1(c.pendingFile), "x");
        resetMendmain();
        auto options = load(c.commandLine);
        EXPECT_EQ(enabledAndChecked(*options), c.tasks);
        EXPECT_EQ(Mendmain().WizardChoice, c.choice);
    }
}

TEST_F(Wizard, OkWithoutAChoiceDoesNothing)
{
    auto options = load(QString());
    options->show();
    // With no task chosen, OK opens nothing and shows no dialog.
    QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(openWindow<LMUpdate>(), nullptr);
    EXPECT_TRUE(dialogs->shown.empty());
}

// Pressing OK again while an addition window is open brings that window
// forward instead of opening a second one.
TEST_F(Wizard, OkPressedTwiceOpensOneAdditionWindow)
{
    lvtest::writeCountries({QStringLiteral("Malta")});
    for (const char *title : {"Larkvale: Add a New Country", "Options for Adding a New Entry"}) {
        SCOPED_TRACE(title);
        auto options = load(QString());
        options->show();
        // The title decides which button is clicked: index 0 for the country window, 1 for the
        // entry window.
        const int choice = QString::fromLatin1(title).contains(QStringLiteral("Country")) ? 0 : 1;
        QTest::mouseClick(options->whatToAdd(choice), Qt::LeftButton);
        auto *ok = options->findChild<QPushButton *>(QStringLiteral("Command1"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // The second OK must bring the open window forward rather than create a second one with
        // the same title.
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
        int open = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            open += w->isVisible() && w->windowTitle() == QString::fromLatin1(title);
        EXPECT_EQ(open, 1);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QString::fromLatin1(title))
                w->close();
        QApplication::processEvents();
        // closed, the next OK opens it again
        QTest::mouseClick(ok, Qt::LeftButton);
        open = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            open += w->isVisible() && w->windowTitle() == QString::fromLatin1(title);
        EXPECT_EQ(open, 1);
        // Everything except the wizard is closed and deleted before the next title is tried.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != options.get())
                w->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Wizard, DoubleClickOnAContestCreatorAsksTheYearAndWarnsPerHostsLine)
{
    lvtest::writeHosts({lvtest::host(2004), lvtest::host(2005), lvtest::host(2005)});
    dialogs->texts = {QStringLiteral("2005")};
    auto options = load(QString());
    options->show();
    // Double-clicking the semi-final creator asks for a year, with the current year as the
    // default. The answer 2005 matches two hosts lines, so the warning is shown once per line,
    // twice in total.
    QTest::mouseDClick(options->findChild<QRadioButton *>(QStringLiteral("WhatToAdd_5")), Qt::LeftButton);

    EXPECT_EQ(Mendmain().WizardChoice, 6);
    ASSERT_EQ(dialogs->shown.size(), 3u);
    EXPECT_EQ(dialogs->shown[0].kind, QStringLiteral("input"));
    EXPECT_EQ(dialogs->shown[0].prompt, QStringLiteral("What Year do you want to add?"));
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Add New SemiFinal: Year"));
    EXPECT_EQ(dialogs->shown[0].initial, QString::number(QDate::currentDate().year()));
    for (int i : {1, 2}) {
        EXPECT_EQ(dialogs->shown[static_cast<size_t>(i)].message.title, QStringLiteral("Be careful"));
        EXPECT_EQ(dialogs->shown[static_cast<size_t>(i)].message.text,
                  QStringLiteral("There is info for this year. Make sure there is no information for this "
                                 "Semi-Final Contest in the database before creating the update file!"));
    }
}

TEST_F(Wizard, TheYearQuestionTakesOnlyAWholeNumber)
{
    lvtest::writeHosts({lvtest::host(2005)});
    QStringList madeFor;
    // The factory records the year handed to the creator and builds no window, so only the year
    // check is tested.
    setTaskWindowFactory(3, [&madeFor](const QString &year) {
        madeFor << year;
        return nullptr;
    });
    const struct {
        const char *answer;
        const char *year; // handed to the creator; "" = refused
        int warnings;     // "Be careful" for the hosts line of 2005
    } cases[] = {{"2005abc", "", 0}, {"20 05", "", 0}, {"2005.5", "", 0}, {" 2005 ", "2005", 1}, {"1999", "1999", 0}};
    auto options = load(QString());
    options->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        madeFor.clear();
        dialogs->shown.clear();
        dialogs->texts = {QString::fromLatin1(c.answer)};
        QTest::mouseDClick(options->whatToAdd(2), Qt::LeftButton);
        const auto messages = dialogs->messages();
        if (*c.year == 0) {
            EXPECT_TRUE(madeFor.isEmpty());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].title, QStringLiteral("Not a year"));
            EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("\"%1\" is not a valid year").arg(c.answer)));
            EXPECT_TRUE(options->isVisible()) << "the wizard stays as it was";
        } else {
            EXPECT_EQ(madeFor, QStringList{QString::fromLatin1(c.year)});
            EXPECT_EQ(static_cast<int>(messages.size()), c.warnings);
        }
    }
    // The factory is cleared so later tests get the normal creator.
    setTaskWindowFactory(3, nullptr);
}

TEST_F(Wizard, UpdateOpensTheInstallerWhoseCancelReturnsToTheWizard)
{
    // Even an empty pending package makes update the default task, so a plain OK opens the
    // installer.
    folder.write(QStringLiteral("larkmend1.lvu"), "");
    Mendmain().UpdateProgramArgument = QString();
    auto *options = new LMOptions;
    options->show();
    QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QApplication::processEvents();

    LMUpdate *update = openWindow<LMUpdate>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(openWindow<LMOptions>(), nullptr);
    EXPECT_EQ(update->windowTitle(), QStringLiteral("Larkmend: Update Database"));

    // Cancel in the installer opens a new wizard with update still forced.
    QTest::mouseClick(update->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QApplication::processEvents();
    LMOptions *again = openWindow<LMOptions>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(enabledAndChecked(*again), QStringLiteral("----X-"));
}

TEST_F(Wizard, StartInstallsThenOffersLarkvale)
{
    folder.write(QStringLiteral("larkmend1.lvu"),
                 formatFinalEntry(lvtest::entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    // A runnable file named Larkvale sits beside the program, so the final Yes can start it.
    folder.write(QStringLiteral("Larkvale"), "#!/bin/true\n");
    QFile::setPermissions(folder.file(QStringLiteral("Larkvale")), QFile::ReadOwner | QFile::ExeOwner);
    dialogs->answers = {MsgAnswer::Yes};
    auto *update = new LMUpdate;
    update->show();
    QTest::mouseClick(update->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    EXPECT_TRUE(folder.exists(QStringLiteral("Malta/songs.lv2")));
    EXPECT_EQ(update->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Update: 1/1"));
    EXPECT_EQ(update->findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("Adding Entry: 1/1"));
    const MessageRequest last = dialogs->lastMessage();
    EXPECT_EQ(last.text, QStringLiteral("Operation is done! All updates have been installed to the database. Do you "
                                        "want to run Larkvale?"));
    EXPECT_EQ(last.title, QStringLiteral("Updates Installed"));
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, QStringLiteral("start"));
    // The sibling program is started with no arguments, and the installer window closes
    // afterwards.
    EXPECT_EQ(programs->calls[0].program, siblingProgramPath(QStringLiteral("Larkvale")));
    EXPECT_TRUE(programs->calls[0].arguments.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(openWindow<LMUpdate>(), nullptr) << "Larkmend ends after the installation";
}

TEST_F(Wizard, StartInstallsALonePackageNumberedTwoAndSaysWhenNoPackageBearsANumber)
{
    // A package made elsewhere under number 2 is installed here.
    folder.write(QStringLiteral("larkmend2.lvu"),
                 formatFinalEntry(lvtest::entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    dialogs->answers = {MsgAnswer::No};
    auto *update = new LMUpdate;
    update->show();
    QTest::mouseClick(update->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    // A package numbered 2 is installed on its own and then deleted.
    EXPECT_FALSE(folder.exists(QStringLiteral("larkmend2.lvu")));
    EXPECT_EQ(SongFile::count(songsPath(QStringLiteral("Malta"))), 1);
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Updates Installed"));
    EXPECT_EQ(update->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Update: 1/1"));

    // A file that only looks like a package is left alone.
    QApplication::processEvents();
    const QByteArray odd = formatFinalEntry(lvtest::entry(QStringLiteral("Norway"), 2005, QStringLiteral("Dreams")));
    // A leading zero in the number, "02", means the file is not taken as a package. It is left
    // unchanged, "No Updates" is reported, and nothing is started.
    folder.write(QStringLiteral("larkmend02.lvu"), odd);
    dialogs->answers = {MsgAnswer::No};
    auto *again = new LMUpdate;
    again->show();
    QTest::mouseClick(again->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    EXPECT_EQ(folder.read(QStringLiteral("larkmend02.lvu")), odd);
    EXPECT_FALSE(folder.exists(QStringLiteral("Norway")));
    const MessageRequest last = dialogs->lastMessage();
    EXPECT_EQ(last.title, QStringLiteral("No Updates"));
    EXPECT_TRUE(last.text.contains(QStringLiteral("nothing was installed")));
    EXPECT_TRUE(programs->calls.empty());
}

TEST_F(Wizard, RefusedRecordsAreNotReportedAsInstalled)
{
    folder.write(QStringLiteral("larkmend1.lvu"),
                 formatFinalEntry(lvtest::entry(QStringLiteral("../x"), 2005, QStringLiteral("Angel"))));
    // The first answer dismisses the refusal of the "../x" country. The summary then gives the
    // refused count instead of claiming that everything was installed.
    dialogs->answers = {MsgAnswer::Ok, MsgAnswer::No};
    auto *update = new LMUpdate;
    update->show();
    QTest::mouseClick(update->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    const MessageRequest last = dialogs->lastMessage();
    EXPECT_EQ(last.title, QStringLiteral("Updates Installed"));
    EXPECT_FALSE(last.text.contains(QStringLiteral("All updates have been installed")));
    EXPECT_TRUE(last.text.contains(QStringLiteral("1 record(s) were refused")));
}

TEST_F(Wizard, TrimFixedFieldDropsOnlyTrailingBlanks)
{
    const QString full = QStringLiteral("x").repeated(39) + QStringLiteral("y");
    // Only trailing blanks are dropped: a full 40-character field stays as it is, an all-blank one
    // becomes empty, and leading blanks are kept.
    EXPECT_EQ(TrimFixedField(full), full);
    EXPECT_EQ(TrimFixedField(QString(40, QLatin1Char(' '))), QString());
    EXPECT_EQ(TrimFixedField(QString()), QString());
    EXPECT_EQ(TrimFixedField(QStringLiteral("  a b  ")), QStringLiteral("  a b"));
}

TEST_F(Wizard, SuccessWindowGoesToTheArchiveFolderAndBackToTheWizard)
{
    auto options = load(QString());
    options->hide();
    auto *success = new LMSuccess;
    // The result text uses \r between its two lines, and the second argument is the archive path.
    success->setResult(QStringLiteral("A file was created.\rThis file is located at:"), QStringLiteral("/x/y.zip"));
    success->show();
    EXPECT_TRUE(success->findChild<QLabel *>(QStringLiteral("Label4"))
                    ->text()
                    .startsWith(QStringLiteral("This is a compressed file and it's ready for distribution")));
    // Command2 opens the LMPackages folder through the desktop, closes the success window and
    // shows the wizard again.
    QTest::mouseClick(success->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);

    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, QStringLiteral("folder"));
    EXPECT_EQ(programs->calls[0].program, folder.file(QStringLiteral("LMPackages")));
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(openWindow<LMSuccess>(), nullptr);
}

TEST_F(Wizard, CreditsOpenFromTheWizardShowTheVersionAndCloseWithOK)
{
    auto options = load(QString());
    options->show();
    ASSERT_EQ(openWindow<LMCredits>(), nullptr);
    // Command11 opens the credits window. Its homepage label is set to open external links itself.
    QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("Command11")), Qt::LeftButton);
    LMCredits *credits = openWindow<LMCredits>();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->windowTitle(), QStringLiteral("Larkvale Update Program: Credits"));
    EXPECT_EQ(credits->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Larkmend v2.3.0"));
    const QLabel *home = credits->findChild<QLabel *>(QStringLiteral("Hyperlink3"));
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->text().contains(QStringLiteral("href=\"https://larkvale.example/\"")));
    EXPECT_TRUE(home->openExternalLinks());

    // OK closes the credits window and leaves the wizard visible and enabled.
    QTest::mouseClick(credits->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(openWindow<LMCredits>(), nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(options->isEnabled());
}
