// The tips and credits windows, the two Formats messages and the translation
// help, as the main window's Info menu reaches them.
#include "larkvale/extras/Credits.h"
#include "larkvale/extras/RegisterExtras.h"
#include "larkvale/extras/Tips.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/ShellFixture.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QUrl>

using namespace lv;

namespace {
// Builds on the shell fixture: registers the extras commands, writes a small language file, and
// shows a main window that the tests lock and then expect to find unlocked.
class InfoWindows : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerExtras();
        // Only two keys of the MainMenu section are written, with lines separated by CR LF.
        writeLanguage("[MainMenu]\r\nSubMenuInfo=Did you know\r\nSubMenuCredits=Credits\r\n");
        mainWindow = new QMainWindow;
        mainWindow->show();
        // Registered so that lockMainWindow and mainWindowLocked act on this window.
        setLockableMainWindow(mainWindow);
    }
    void TearDown() override
    {
        // The scripted source captures locals of the finished test by reference, so it is cleared
        // here before those locals are gone and before another test could draw from it.
        Tips::setRandomSource(nullptr);
        setLockableMainWindow(nullptr);
        ShellFixture::TearDown();
    }
    QMainWindow *mainWindow = nullptr;
};

TEST_F(InfoWindows, TipsShowARandomTipOfTwentyAndUnlockTheMainWindowWhenClosed)
{
    const QStringList all = Tips::AllTips();
    ASSERT_EQ(all.size(), 20);
    EXPECT_TRUE(all[6].startsWith("Quillmoor Amateurish Team"));
    EXPECT_EQ(all[17], "Downloaded Packages are saved at ''Larkvale\\Downloaded Stuff'' folder for later use");

    // 0 gives the first tip, just under 1 the last; the same tip may come twice.
    std::vector<double> draws{0.0, 0.999, 0.999, 0.5, 0.0};
    size_t next = 0;
    // Each call hands out the next draw, as the expectations below pair them: the first load takes
    // 0.0 and shows tip 1, both Next clicks take 0.999 and show tip 20, the second load takes 0.5
    // and shows tip 11, and the Esc case takes the last 0.0.
    Tips::setRandomSource([&] { return draws[next++]; });
    // Locked by hand, as another opener would, so that closing the tips can be seen to unlock it.
    lockMainWindow();
    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::Tips));
    Tips *tips = Tips::loaded();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(tips->windowTitle(), "Larkvale: Tips");
    EXPECT_EQ(tips->Label1->text(), "Did you know...");
    EXPECT_EQ(tips->currentTip(), 1);
    EXPECT_EQ(tips->lblTipText->text(), all[0]);
    tips->vbNext->click();
    EXPECT_EQ(tips->currentTip(), 20);
    // The same draw comes again, so the tip stays at 20: a repeat is allowed.
    tips->vbNext->click();
    EXPECT_EQ(tips->currentTip(), 20);
    EXPECT_EQ(tips->lblTipText->text(), all[19]);
    EXPECT_TRUE(mainWindowLocked());
    // The picture is kept for a look and is not compared.
    tips->grab().save(lvtest::keptFile(QStringLiteral("tips.png")));

    tips->cmdOK->click();
    // Lets queued events run before the lock is checked.
    QApplication::processEvents();
    EXPECT_FALSE(mainWindowLocked());
    // Either outcome passes: the window may be gone or only hidden.
    EXPECT_TRUE(Tips::loaded() == nullptr || !Tips::loaded()->isVisible());
    // A new load draws a new tip.
    lockMainWindow();
    WindowRegistry::runCommand(RegistryCommand::Tips);
    // Tip 11 comes from the draw 0.5.
    EXPECT_EQ(Tips::loaded()->currentTip(), 11);
    Tips::loaded()->close();
    EXPECT_FALSE(mainWindowLocked());
    // Esc closes it as well, and unlocks the main window.
    lockMainWindow();
    WindowRegistry::runCommand(RegistryCommand::Tips);
    // This load uses the fifth draw.
    QTest::keyClick(Tips::loaded(), Qt::Key_Escape);
    EXPECT_FALSE(mainWindowLocked());
    EXPECT_TRUE(Tips::loaded() == nullptr || !Tips::loaded()->isVisible());
}

TEST_F(InfoWindows, CreditsNameTheVersionAndOpenTheListOfChanges)
{
    lockMainWindow();
    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::Credits));
    Credits *credits = Credits::loaded();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->windowTitle(), "Larkvale: Credits");
    // The version comes from the Credits code, not from the language file.
    EXPECT_EQ(credits->Label1->text(), "Larkvale v2.3.0");
    EXPECT_EQ(credits->Frame1->title(), "Who is responsible for this");
    EXPECT_EQ(credits->Frame2->title(), "Special Thanks to");
    // Links of the project's own, at addresses of no real site.
    for (QLabel *link : {credits->Hyperlink1, credits->Hyperlink2, credits->Hyperlink3})
        EXPECT_TRUE(link->toolTip().contains(".example")) << link->objectName().toStdString();
    credits->show();
    QApplication::processEvents();
    credits->grab().save(lvtest::keptFile(QStringLiteral("credits.png")));

    // The recording programs log the request, so no editor starts.
    QTest::mouseClick(credits->Label6, Qt::LeftButton);
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, "editor");
    // folder.file gives the path inside the temporary program folder.
    EXPECT_EQ(programs->calls[0].program, folder.file("changes.txt"));

    EXPECT_TRUE(mainWindowLocked());
    credits->Command1->click();
    EXPECT_FALSE(mainWindowLocked());
    // Esc closes it as well, and unlocks the main window.
    lockMainWindow();
    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::Credits));
    QTest::keyClick(Credits::loaded(), Qt::Key_Escape);
    EXPECT_FALSE(mainWindowLocked());
}

TEST_F(InfoWindows, FormatsShowTwoMessagesWithTheirLineBreaks)
{
    // Both messages go through the scripted dialogs, which record them without waiting for a user.
    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::Formats));
    const auto messages = dialogs->messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const auto &m : messages) {
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.title, "Larkvale");
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
    }
    EXPECT_TRUE(messages[0].text.startsWith("FORMATS AND PROGRAMS THAT SUPPORT THEM\r\n\nBelow is a summary"));
    EXPECT_TRUE(messages[0].text.contains("like this\r\n\nBMP/DIB,GIF,JPG: "));
    EXPECT_TRUE(messages[0].text.endsWith("MPG,MPEG: MS Media Player and some other Video Playing programs\r\n"));
    // The first message holds ten CR LF pairs.
    EXPECT_EQ(messages[0].text.count("\r\n"), 10);
    EXPECT_TRUE(messages[1].text.startsWith("Internet Explorer,Win98 and Media Player"));
}

TEST_F(InfoWindows, TranslationHelpOpensThePdfOrOffersTheTextFile)
{
    folder.write("translate.pdf", "%PDF-1.4\n");
    const struct {
        int openResult;
        std::vector<MsgAnswer> answers;
        size_t messages;
        bool textOpened;
    } cases[] = {
        {OpenStarted, {}, 0, false},                // a PDF reader shows it
        {OpenNoProgram, {MsgAnswer::Yes}, 1, true}, // none: the text file on Yes
        {OpenNoProgram, {MsgAnswer::No}, 1, false}, // No does nothing
        {OpenFileMissing, {}, 0, false},            // any other result: nothing more
    };
    // The recorders live for the whole test, so each case clears the calls and the shown dialogs
    // before running.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.openResult);
        programs->calls.clear();
        dialogs->shown.clear();
        // The result that the scripted open of the PDF reports.
        programs->openResult = c.openResult;
        // The answer that the Yes/No message takes; a case without a message scripts none.
        dialogs->answers.assign(c.answers.begin(), c.answers.end());
        ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::Translate));
        ASSERT_GE(programs->calls.size(), 1u);
        EXPECT_EQ(programs->calls[0].kind, "open");
        EXPECT_EQ(programs->calls[0].program, folder.file("translate.pdf"));
        const auto messages = dialogs->messages();
        ASSERT_EQ(messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages[0].text,
                      "Acrobat Reader cannot be found! Do you want to open instructions as a text file?");
            EXPECT_EQ(messages[0].title, "No Acrobat");
            EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
            EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
        }
        // A second call, the editor on the text file, comes only after Yes.
        EXPECT_EQ(programs->calls.size(), c.textOpened ? 2u : 1u);
        if (c.textOpened) {
            EXPECT_EQ(programs->calls[1].kind, "editor");
            EXPECT_EQ(programs->calls[1].program, folder.file("translate.txt"));
        }
    }
}

// Reads the real program folder named by LV_PROGRAM_FOLDER, not the temporary one, and requires
// more than 200 bytes in each file.
TEST(ShippedHelpTexts, TheProgramFolderHoldsTheChangesAndTheTranslationHelp)
{
    for (const char *name : {"changes.txt", "translate.txt", "translate.pdf"}) {
        QFile f(QStringLiteral(LV_PROGRAM_FOLDER "/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        EXPECT_GT(bytes.size(), 200) << name;
        if (QLatin1String(name).endsWith(QLatin1String(".pdf"))) {
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
            // Trimmed so that a trailing line break after %%EOF still passes.
            EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
        }
    }
}
} // namespace

namespace {
// Records the addresses that the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // The URLs in the order they arrived.
    QList<QUrl> opened;
public slots:
    // A slot, because QDesktopServices::setUrlHandler calls the handler by the method name "open".
    void open(const QUrl &url) { opened << url; }
};
} // namespace

TEST_F(InfoWindows, CreditsEnterPressesOkAfterALinkWasClicked)
{
    UrlRecorder recorder;
    // Sends the links of all three schemes to the recorder, so no browser or mail program starts.
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
    for (const char *name : {"Hyperlink1", "Hyperlink2", "Hyperlink3"}) {
        SCOPED_TRACE(name);
        lockMainWindow();
        ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::Credits));
        QPointer<Credits> credits = Credits::loaded();
        ASSERT_TRUE(credits);
        credits->show();
        credits->activateWindow();
        // Return must reach the credits window, so the test waits until the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(credits));
        auto *link = credits->findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(link, nullptr);
        const qsizetype before = recorder.opened.size();
        // Clicks 4 pixels in from the left, at half height, to land on the link text.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
        // Waits up to 2000 ms for exactly one new URL.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.opened.size() == before + 1; }, 2000));
        // After the link click, Return must press OK and close the window without opening the link
        // again.
        QTest::keyClick(credits, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return credits.isNull() || !credits->isVisible(); }, 2000));
        EXPECT_EQ(recorder.opened.size(), before + 1) << "Enter opened the page again";
        EXPECT_FALSE(mainWindowLocked());
    }
    // Restores the default handlers, since the local recorder is about to be destroyed.
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

#include "InfoWindowsTests.moc"
