// The options dialog: the language list, what Apply, OK, Cancel and the close
// box do to the settings, the main window and the open document windows, the
// read-only cases, and the wallpaper chosen by a browse.
#include "larkvale/extras/OptionsForm.h"
#include "larkvale/extras/RegisterExtras.h"
#include "larkvale/shell/Settings.h"
#include "platform/Images.h"
#include "tests/support/FileFlags.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/ShellFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace lv;

namespace {
// Sets up three language files, flag pictures and a settings file. The main-window appearance
// calls made by the form are recorded in the lists below.
class Options : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerExtras();
        useStandInWindows();
        // The shipped English texts (its flag, "UK", is not in this folder).
        folder.write("LANG/English.ini", lvtest::shippedLanguageFile());
        // Greek names a flag that is written below. Thirteenchars names no flag, and English's
        // flag file is absent.
        folder.write("LANG/Greek.ini",
                     "[General]\r\nCreatedBy=Nikos\r\nFlag=Greece\r\n[Options]\r\nTitle=Epiloges\r\n");
        folder.write("LANG/Thirteenchars.ini", "[General]\r\nCreatedBy=Someone\r\n");
        // Flags are looked up as FLAGS/S/<Flag>.gif, and noflag.gif is used when no such file
        // exists.
        picture("FLAGS/S/Greece.gif", Qt::blue, QSize(27, 18));
        picture("noflag.gif", Qt::gray, QSize(27, 18));
        picture("back.gif", Qt::green, QSize(40, 30));
        // Settings with thumbnails off, tips on, toolbar set 2, wallpaper on without a file, the
        // player on, and a lyrics font that is not installed.
        writeSettings("English", "");
        MainWindowAppearance a;
        // Each callback records what the options form asks the main window to do.
        a.setToolbarIcons = [this](int set) { toolbarSets << set; };
        a.setWallpaper = [this](const QPixmap &p) { wallpapers << p.toImage(); };
        a.refreshTexts = [this] { ++textRefreshes; };
        // The main window's wallpaper area is 64 × 48, the size that browsed pictures are scaled
        // to.
        a.wallpaperSize = [] { return QSize(64, 48); };
        setMainWindowAppearance(std::move(a));
        // Defaults are set first, then the settings file written above overrides them.
        SetDefaultSettings();
        LoadSettings();
    }
    void TearDown() override
    {
        // The form and the appearance callbacks are removed before the fixture goes, since the
        // callbacks capture this.
        if (OptionsForm::loaded())
            delete OptionsForm::loaded();
        setMainWindowAppearance({});
        ShellFixture::TearDown();
    }
    void picture(const QString &name, Qt::GlobalColor colour, const QSize &size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        // Creates the subfolder for names such as FLAGS/S/Greece.gif.
        folder.mkdir(QFileInfo(name).path());
        img.save(folder.file(name), "PNG"); // pictures are known by their content
    }
    // language becomes WhatLang and wallFile becomes WallFile. Everything else stays as written in
    // SetUp.
    void writeSettings(const QByteArray &language, const QByteArray &wallFile)
    {
        folder.write("settings.ini", "[General]\r\nShowPics=0\r\nTipsAtStartup=1\r\nWhatLang=" + language +
                                         "\r\n[Appearance]\r\nLyricsFont=Nothing Installed\r\nToolbarSet=2\r\n"
                                         "Wallpaper=1\r\nWallFile=" +
                                         wallFile + "\r\n[Internal]\r\nExecPlayer=1\r\n");
    }
    // Runs the registered Options command and returns the form it loaded.
    OptionsForm *open()
    {
        EXPECT_TRUE(WindowRegistry::runCommand(RegistryCommand::OptionsForm));
        return OptionsForm::loaded();
    }
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to act as a
    // user's pick.
    static void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    QList<int> toolbarSets;
    QList<QImage> wallpapers;
    int textRefreshes = 0;
};

TEST_F(Options, LanguageListAndOkAfterARealChangeOfLanguage)
{
    // The saved name is lower case, yet it still selects English at index 0.
    LV().LanguageName = QStringLiteral("english"); // found without regard to case
    OptionsForm *o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->windowTitle(), "Larkvale: Options");
    EXPECT_FALSE(o->cmdApply->isEnabled()) << "the saved lyrics font is not installed";
    ASSERT_EQ(o->AvailLang->count(), 3);
    // Names are padded to 13 characters before "(by …)": "English" gets 6 spaces and "Greek" 8,
    // while the 13-letter "Thirteenchars" gets one.
    EXPECT_EQ(o->AvailLang->itemText(0), "English      (by Larkvale Team)");
    EXPECT_EQ(o->AvailLang->itemText(1), "Greek        (by Nikos)");
    EXPECT_EQ(o->AvailLang->itemText(2), "Thirteenchars (by Someone)");
    EXPECT_EQ(LV().LanguageNames, QStringList({"English", "Greek", "Thirteenchars"}));
    EXPECT_EQ(o->AvailLang->currentIndex(), 0);
    // The flag, or noflag.gif for a flag that does not exist.
    EXPECT_EQ(o->AvailLang->itemIcon(1).pixmap(27, 18).toImage().pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(o->AvailLang->itemIcon(0).pixmap(27, 18).toImage().pixelColor(3, 3), QColor(Qt::gray));
    o->show();
    QApplication::processEvents();
    // Screenshots of the general and appearance tabs are kept.
    o->grab().save(lvtest::keptFile(QStringLiteral("options-general.png")));
    o->tbsOptions->setCurrentIndex(1);
    QApplication::processEvents();
    o->grab().save(lvtest::keptFile(QStringLiteral("options-appearance.png")));

    // Opens two country cards, A and B, for the language change to close.
    for (const char *c : {"A", "B"}) {
        LV().CurrentCountry = QLatin1String(c);
        WindowRegistry::OpenCountryCard();
    }
    // The same language chosen again closes nothing.
    choose(o->AvailLang, 0);
    EXPECT_TRUE(o->cmdApply->isEnabled());
    o->cmdApply->click();
    EXPECT_EQ(lvtest::StandInWindow::closes, 0);
    EXPECT_FALSE(o->cmdApply->isEnabled());
    EXPECT_EQ(toolbarSets, QList<int>({2}));

    // Choosing Greek and pressing OK closes both cards, saves WhatLang, refreshes the main
    // window's texts once and closes the form.
    choose(o->AvailLang, 1);
    o->cmdOK->click();
    EXPECT_EQ(lvtest::StandInWindow::closes, 2);
    EXPECT_EQ(LV().LanguageName, "Greek");
    EXPECT_EQ(ReadIniString("General", "WhatLang", "settings.ini"), "Greek");
    EXPECT_EQ(textRefreshes, 1) << "the main window takes the new texts";
    EXPECT_TRUE(OptionsForm::loaded() == nullptr || !OptionsForm::loaded()->isVisible());
}

TEST_F(Options, CancelAndTheCloseBoxUndoWhatWasChanged)
{
    // The same undo is checked through Cancel and through the close box.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        toolbarSets.clear();
        OptionsForm *o = open();
        ASSERT_FALSE(LV().ShowThumbnails);
        // The thumbnails setting takes effect at once, before any Apply.
        o->SetThumbnails->click();
        EXPECT_TRUE(LV().ShowThumbnails) << "a live change";
        // Index 2 of Combo3 selects toolbar set 3, which Apply sends to the main window without
        // saving it.
        choose(o->Combo3, 2);
        o->cmdApply->click();
        EXPECT_EQ(toolbarSets.last(), 3);
        // Unticking the player unticks and disables its two sub-options.
        ASSERT_TRUE(o->UsePlayer->isChecked());
        // The sub-option is ticked by hand, so unticking the player shows that it gets cleared.
        o->UsePlayerB->setChecked(true);
        o->UsePlayer->click();
        EXPECT_FALSE(o->UsePlayerB->isChecked());
        EXPECT_FALSE(o->UsePlayerB->isEnabled());
        // Ticking the player again enables the sub-option but does not tick it again.
        o->UsePlayer->click();
        EXPECT_TRUE(o->UsePlayerB->isEnabled());
        EXPECT_FALSE(o->UsePlayerB->isChecked());

        if (closeBox)
            o->close();
        else
            o->cmdCancel->click();
        QApplication::processEvents();
        // Cancel or close undoes the live changes: thumbnails are off again, set 2 is sent again,
        // and the file still says 2.
        EXPECT_FALSE(LV().ShowThumbnails);
        EXPECT_EQ(toolbarSets.last(), 2) << "the saved icon set is back";
        EXPECT_EQ(ReadIniString("Appearance", "ToolbarSet", "settings.ini"), "2");
        EXPECT_TRUE(OptionsForm::loaded() == nullptr || !OptionsForm::loaded()->isVisible());
    }
}

TEST_F(Options, ReadOnlyProgramFoldersKeepTheirSettingsAndSaySo)
{
    // The bytes and modification time are captured to show that OK writes nothing.
    const QByteArray before = folder.read("settings.ini");
    const QDateTime written = QFileInfo(folder.file("settings.ini")).lastModified();

    // RunningFromCd is set directly.
    LV().RunningFromCd = true; // as the drive test finds a CD
    OptionsForm *o = open();
    o->ShowTips->click();
    o->cmdOK->click();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    // An information message with the RunCD text appears, and settings.ini keeps both its bytes
    // and its modification time.
    EXPECT_EQ(dialogs->lastMessage().text, LookupLanguageText("Messages", "RunCD"));
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Information);
    EXPECT_EQ(folder.read("settings.ini"), before);
    EXPECT_EQ(QFileInfo(folder.file("settings.ini")).lastModified(), written);

    // A folder that cannot be written although it is no CD: the user is told.
    LV().RunningFromCd = false;
    dialogs->shown.clear();
    // Makes the whole folder unwritable. Where the flag cannot be set, the rest is skipped.
    if (!lvtest::setImmutable(folder.path(), true))
        GTEST_SKIP() << "the immutable flag cannot be set here";
    o = open();
    o->ShowTips->click();
    o->cmdOK->click();
    // The flag is cleared before the assertions, so a failing check does not leave the folder
    // unwritable.
    lvtest::setImmutable(folder.path(), false);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().title, "Settings not saved");
    EXPECT_EQ(folder.read("settings.ini"), before);
    // Nothing is saved, but the choice is in effect: tips were on, and the click turned
    // ShowTipsAtStartup off.
    EXPECT_FALSE(LV().ShowTipsAtStartup) << "what was chosen is in effect for this run";
}

TEST_F(Options, BrowsedWallpaperIsWrittenOnlyAtOk)
{
    // The saved wallpaper is Wallpaper.bmp itself, as after an earlier browse.
    ASSERT_TRUE(saveAsBmp(QImage(QSize(64, 48), QImage::Format_RGB32), folder.file("Wallpaper.bmp")));
    const QByteArray saved = folder.read("Wallpaper.bmp");
    // WallFile points at Wallpaper.bmp itself, so the form starts with that path.
    writeSettings("English", folder.file("Wallpaper.bmp").toUtf8());
    LoadSettings();
    picture("pictures/red.jpg", Qt::red, QSize(200, 100));
    folder.write("pictures/broken.jpg", "not a picture");

    OptionsForm *o = open();
    EXPECT_EQ(o->Text1->text(), folder.file("Wallpaper.bmp"));
    // An unreadable picture: a message, and nothing changes.
    dialogs->files.push_back(folder.file("pictures/broken.jpg"));
    o->WallBrowse->click();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_EQ(o->Text1->text(), folder.file("Wallpaper.bmp"));
    EXPECT_EQ(folder.read("Wallpaper.bmp"), saved);

    // A readable one, then Cancel: Wallpaper.bmp keeps its bytes.
    dialogs->files.push_back(folder.file("pictures/red.jpg"));
    o->WallBrowse->click();
    // The browse offers this filter, and the preview then shows the red picture.
    EXPECT_EQ(dialogs->shown.back().filter, "Wallpapers (*.jpg,*.gif,*.bmp)|*.jpg;*.gif;*.bmp");
    EXPECT_EQ(o->WallPreview->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    // Apply is enabled by hand, since the form opened with it disabled.
    o->cmdApply->setEnabled(true);
    o->cmdApply->click(); // shown in the main window, not yet written
    ASSERT_FALSE(wallpapers.isEmpty());
    // The shown wallpaper is scaled to the main window's 64 × 48, and no tempwall.bmp is left.
    EXPECT_EQ(wallpapers.last().size(), QSize(64, 48));
    EXPECT_EQ(folder.read("Wallpaper.bmp"), saved);
    EXPECT_FALSE(folder.exists("tempwall.bmp"));
    o->cmdCancel->click();
    EXPECT_EQ(folder.read("Wallpaper.bmp"), saved);
    // Cancel sends the saved wallpaper again, which is not red.
    EXPECT_NE(wallpapers.last().pixelColor(5, 5), QColor(Qt::red)) << "the saved wallpaper is back";

    // Browse and OK: now it is written, scaled to the main window.
    o = open();
    dialogs->files.push_back(folder.file("pictures/red.jpg"));
    o->WallBrowse->click();
    o->cmdOK->click();
    // After OK, Wallpaper.bmp holds the red picture scaled to 64 × 48, and WallpaperFile points to
    // it.
    const QImage written(folder.file("Wallpaper.bmp"));
    EXPECT_EQ(written.size(), QSize(64, 48));
    EXPECT_EQ(written.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(LV().WallpaperFile, folder.file("Wallpaper.bmp"));
    EXPECT_FALSE(folder.exists("tempwall.bmp"));
}

TEST_F(Options, ApplyWithAMissingWallpaperAppliesNothing)
{
    writeSettings("English", "");
    OptionsForm *o = open();
    // A wallpaper path whose file does not exist.
    o->Text1->setText(folder.file("gone.bmp"));
    o->cmdApply->setEnabled(true);
    o->cmdApply->click();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text, "The file does not exist.");
    EXPECT_EQ(dialogs->lastMessage().title, "Error");
    // No toolbar or wallpaper call was made, and Apply stays enabled so the user can correct the
    // path.
    EXPECT_TRUE(toolbarSets.isEmpty());
    EXPECT_TRUE(wallpapers.isEmpty());
    EXPECT_TRUE(o->cmdApply->isEnabled());
}
} // namespace
