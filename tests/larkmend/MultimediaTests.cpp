/*
 * Tests for the multimedia package creator, driven through its widgets by object name. The fixture
 * seeds a program folder with two countries, final and semi-final song tables and host years. Each
 * test opens an LMMultimedia, picks an entry with the combo boxes, adds files and clicks Command8.
 * createPackage waits on the packageFinished signal and reads its first argument as the success
 * flag. Packages are checked by listing the zip, extracting it into a second temporary program
 * folder and running PackageInstaller there, so creator and installer must agree on file names.
 * Messages and desktop calls are read back from the fixture's dialogs and programs recorders.
 */
#include "database/EntryFiles.h"
#include "larkmend/CreatorFiles.h"
#include "larkmend/LMMultimedia.h"
#include "larkmend/LMOptions.h"
#include "larkmend/LMSuccess.h"
#include "larkmend/PackageInstaller.h"
#include "platform/Zip.h"
#include "tests/larkmend/LarkmendWindowFixture.h"
#include "tests/support/FixtureDb.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace lv;

namespace {

// Greece has only a 2005 final, while Malta has finals in 2004 and 2005 and a 2005 semi-final. The
// hosts are 2003 and 2005. Several tests depend on these exact facts: Greece lacking a semi-final
// file produces the "no entries" message, and only 2005 lies after 2003 in the by-contest year
// list.
struct Multimedia : lvtest::LarkmendWindows {
    void SetUp() override
    {
        // The base setup runs first, and the write helpers below fill the program folder it
        // prepares.
        LarkmendWindows::SetUp();
        lvtest::writeCountries({"Greece", "Malta"});
        lvtest::writeSongs("Malta", {{1, lvtest::song(2004, "On Again")}, {2, lvtest::song(2005, "Angel", "Chiara")}});
        lvtest::writeSemiSongs("Malta", {{1, lvtest::semiSong(2005, "Angel", "Chiara")}});
        lvtest::writeSongs("Greece", {{1, lvtest::song(2005, "My Number One", "Helena Paparizou")}});
        lvtest::writeHosts({lvtest::host(2003), lvtest::host(2005)});
    }
    LMMultimedia *open()
    {
        auto *w = new LMMultimedia;
        // The window is shown so that isVisible checks and the openWindow lookups used by other
        // tests can see it.
        w->show();
        return w;
    }
    // A media file of the user's, outside the program folder's database.
    QString mediaFile(const QString &name, const QByteArray &bytes = "media bytes")
    {
        // Files under "mine/" lie outside the database folders, so a package has to copy them in.
        // The byte content lets tests compare the installed copy with the source.
        folder.write("mine/" + name, bytes);
        return folder.file("mine/" + name);
    }
    static void choose(LMMultimedia *w, const QString &combo, const QString &text)
    {
        auto *c = child<QComboBox>(w, combo);
        // findText gives -1 for a missing entry. The assertion then records a failure and returns
        // from this helper before the index is set.
        const int at = c->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // window's user-choice handler, as a real pick would.
        c->setCurrentIndex(at);
        emit c->activated(at);
    }
    static QTreeWidget *list(LMMultimedia *w) { return child<QTreeWidget>(w, "ListFiles"); }
    static QStringList row(LMMultimedia *w, int i)
    {
        QStringList out;
        const QTreeWidgetItem *item = list(w)->topLevelItem(i);
        // The seven columns are number, kind, path, country, year, description and round, as the
        // row expectations in the tests show.
        for (int c = 0; c < 7; ++c)
            out << item->text(c);
        return out;
    }
    bool createPackage(LMMultimedia *w)
    {
        // The spy is attached before the click so that an emission made during the click itself is
        // caught. If no signal has arrived yet, it waits up to 20 s; a timeout short-circuits to
        // false before first() is touched.
        QSignalSpy done(w, &LMMultimedia::packageFinished);
        QTest::mouseClick(child<QPushButton>(w, "Command8"), Qt::LeftButton);
        return (done.count() > 0 || done.wait(20000)) && done.first().first().toBool();
    }
};

} // namespace

// The kind follows the full last extension, compared without case. "x.arm" is not Music even
// though it ends in "rm", "/a.mp3/x" has no extension in its last component, and .ogg maps to no
// kind.
TEST(MediaKinds, TheWholeExtensionDecidesTheKind)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"x.jpeg", "Picture"}, {"x.JPG", "Picture"}, {"x.jpg", "Picture"}, {"x.mp3", "Music"},
        {"x.rm", "Music"},     {"x.mpg", "Video"},   {"x.mpeg", "Video"},  {"x.ogg", ""},
        {"/a.mp3/x", ""},      {"x.arm", ""},        {"x.3GP", "Video"},
    };
    for (const auto &[file, kind] : cases)
        EXPECT_EQ(mediaKindOf(file), kind) << file.toStdString();
}

TEST_F(Multimedia, ChoosersOfferTheEntriesOfTheChosenRound)
{
    LMMultimedia *w = open();
    auto *combo1 = child<QComboBox>(w, "Combo1");
    auto *combo2 = child<QComboBox>(w, "Combo2");
    // With Greece chosen first and Malta chosen after, the year combo lists Malta's two final
    // years and selects the later one.
    EXPECT_EQ(combo1->currentText(), QStringLiteral("Greece"));
    choose(w, "Combo1", "Malta");
    EXPECT_EQ(combo2->currentText(), QStringLiteral("2005")) << "the last year is chosen";
    EXPECT_EQ(combo2->count(), 2);
    // Column 2 of the second Infos row shows the performer of Malta's 2005 final entry.
    EXPECT_EQ(child<QTreeWidget>(w, "Infos")->topLevelItem(1)->text(2), QStringLiteral("Chiara"));

    // Semi-finals: Greece has no semi-final file.
    dialogs->shown.clear();
    // Switching to semi-finals while Greece is selected gives exactly one message and leaves the
    // year combo empty.
    QTest::mouseClick(child<QRadioButton>(w, "WhatType_1"), Qt::LeftButton);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("There are no entries for this country. Please choose another one"));
    EXPECT_EQ(combo2->count(), 0);

    // By contest, semi-finals: only years after 2003; the countries of that year.
    QTest::mouseClick(child<QRadioButton>(w, "Addby_1"), Qt::LeftButton);
    // By contest, the first chooser holds years, and only host years that have semi-final data
    // (here 2005) are offered.
    EXPECT_EQ(child<QLabel>(w, "Label7")->text(), QStringLiteral("1. Select Year"));
    EXPECT_EQ(combo1->count(), 1);
    EXPECT_EQ(combo1->currentText(), QStringLiteral("2005"));
    EXPECT_EQ(combo2->currentText(), QStringLiteral("Malta"));
}

TEST_F(Multimedia, PackageCopiesEachFileUnderANumberAndInstallsElsewhere)
{
    LMMultimedia *w = open();
    choose(w, "Combo1", "Malta");
    child<QComboBox>(w, "Text2")->setEditText("On stage");
    // The description is taken from Text2 at the moment addFile runs, so each file keeps the text
    // set just before it.
    w->addFile(mediaFile("stage.jpeg"));
    child<QComboBox>(w, "Text2")->setEditText("The song");
    w->addFile(mediaFile("song.mp3", "ID3 sound"));
    QTest::mouseClick(child<QRadioButton>(w, "WhatType_1"), Qt::LeftButton);
    choose(w, "Combo1", "Malta");
    child<QComboBox>(w, "Text2")->setEditText("Semi video");
    w->addFile(mediaFile("semi.mpeg", "video bytes"));
    // Rows are numbered 1, 2, 3 in the order added. The round column records the round that was
    // active when the file was added.
    EXPECT_EQ(row(w, 0),
              QStringList({"1", "Picture", folder.file("mine/stage.jpeg"), "Malta", "2005", "On stage", "Final"}));
    EXPECT_EQ(row(w, 2),
              QStringList({"3", "Video", folder.file("mine/semi.mpeg"), "Malta", "2005", "Semi video", "Semi-final"}));
    EXPECT_TRUE(child<QPushButton>(w, "Command8")->isEnabled());
    keepPicture(w, "LMMultimedia");
    // A semi-final table waits under the same number.
    folder.write("Larkmends/larkmend1.lvu", "\"4\",\"Malta\",\"2006\",\"Vertigo\",\"Olivia\",\"\",\"\",\"100\",3\r\n");

    ASSERT_TRUE(createPackage(w));

    const QString archive = folder.file("LMPackages/larkmend1.zip");
    QStringList names;
    for (const ZipEntry &e : zipList(archive).entries)
        names << e.name;
    // After zipping, both the staging table and its staging folder are removed from Larkmends.
    EXPECT_EQ(names.size(), 5);
    EXPECT_TRUE(names.contains("larkmend1.lvu"));
    EXPECT_FALSE(folder.exists("Larkmends/larkmend1.lvu"));
    EXPECT_FALSE(folder.exists("Larkmends/larkmend1"));
    auto *success = openWindow<LMSuccess>();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(child<QLabel>(success, "Label2")->text(),
              QStringLiteral("A Multimedia Package is created! The file is located at:"));
    EXPECT_TRUE(w->PackageCreated);

    // Unzipped into another program folder holding the same entries, and installed.
    lvtest::TempProgramFolder other;
    // The fixture helpers below write into other, and the installer and readers use it too, as the
    // reads of other's files after installation rely on.
    lvtest::writeCountries({"Malta"});
    lvtest::writeSongs("Malta", {{1, lvtest::song(2005, "Angel")}});
    lvtest::writeSemiSongs("Malta", {{1, lvtest::semiSong(2005, "Angel")}});
    ASSERT_TRUE(zipExtractAll(archive, other.path()).ok);
    const QByteArray package = other.read("larkmend1.lvu");
    EXPECT_EQ(package.count("\"3\","), 3);
    EXPECT_EQ(package.count("\"Vertigo\""), 1) << "the waiting semi-final line rides along once";
    PackageInstaller installer;
    ASSERT_TRUE(installer.installAll(installer.preparePackages()));
    const SongRecord final = readSongEntries("Malta")[0].record;
    // Installed files are renamed after the entry year: the picture becomes "2005ajpeg", the sound
    // "2005.mp3" and the semi-final video "2005semimpeg".
    EXPECT_EQ(final.pictureFile(1), QStringLiteral("2005ajpeg"));
    EXPECT_EQ(final.pictureDescription(1), QStringLiteral("On stage"));
    EXPECT_EQ(final.soundFile(), QStringLiteral("2005.mp3"));
    EXPECT_EQ(other.read("Malta/2005.mp3"), QByteArray("ID3 sound"));
    const SemiSongRecord semi = readSemiSongEntries("Malta")[0].record;
    EXPECT_EQ(semi.videoFile(), QStringLiteral("2005semimpeg"));
    EXPECT_EQ(other.read("Malta/2005semimpeg"), QByteArray("video bytes"));
}

// The creator made a package before, so this one is number 2; unzipped into
// a program folder that has no package 1, it installs there.
TEST_F(Multimedia, ASecondPackageMadeHereInstallsInAnotherFolder)
{
    // A placeholder zip numbered 1 makes the creator choose number 2 for the new package.
    folder.write("LMPackages/larkmend1.zip", "an earlier package");
    LMMultimedia *w = open();
    choose(w, "Combo1", "Malta");
    child<QComboBox>(w, "Text2")->setEditText("The song");
    w->addFile(mediaFile("song.mp3", "ID3 sound"));
    ASSERT_TRUE(createPackage(w));
    const QString archive = folder.file("LMPackages/larkmend2.zip");
    ASSERT_TRUE(QFileInfo::exists(archive));

    lvtest::TempProgramFolder other;
    lvtest::writeCountries({"Malta"});
    lvtest::writeSongs("Malta", {{1, lvtest::song(2005, "Angel")}});
    ASSERT_TRUE(zipExtractAll(archive, other.path()).ok);
    ASSERT_TRUE(other.exists("larkmend2.lvu"));
    PackageInstaller installer;
    // The other folder holds no package 1, yet preparePackages finds exactly one package, and
    // installing it deletes the extracted .lvu.
    ASSERT_EQ(installer.preparePackages(), 1);
    ASSERT_TRUE(installer.installAll(1));
    EXPECT_EQ(readSongEntries("Malta")[0].record.soundFile(), QStringLiteral("2005.mp3"));
    EXPECT_EQ(readSongEntries("Malta")[0].record.soundDescription(), QStringLiteral("The song"));
    EXPECT_EQ(other.read("Malta/2005.mp3"), QByteArray("ID3 sound"));
    EXPECT_FALSE(other.exists("larkmend2.lvu"));
}

TEST_F(Multimedia, DoneAfterThePackageClosesTheCreatorWithoutAQuestion)
{
    auto *options = new LMOptions;
    options->show();
    // WizardChoice 4 makes the options OK button open the multimedia creator and hide the wizard.
    Mendmain().WizardChoice = 4;
    QTest::mouseClick(child<QPushButton>(options, "Command1"), Qt::LeftButton);
    LMMultimedia *w = openWindow<LMMultimedia>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(options->isVisible());
    choose(w, "Combo1", "Malta");
    w->addFile(mediaFile("a.jpg"));
    ASSERT_TRUE(createPackage(w));
    // After a successful package, the creator stays disabled. Closing the success window then
    // closes it without an exit question and shows the wizard again.
    EXPECT_FALSE(w->isEnabled());
    dialogs->shown.clear();
    QTest::mouseClick(child<QPushButton>(openWindow<LMSuccess>(), "Command1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(openWindow<LMMultimedia>(), nullptr);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(options->isVisible());
}

TEST_F(Multimedia, HeadingsSortBothWaysAndARowClickSelectsItsEntry)
{
    LMMultimedia *w = open();
    choose(w, "Combo1", "Malta");
    child<QComboBox>(w, "Text2")->setEditText("b");
    w->addFile(mediaFile("b.jpg"));
    choose(w, "Combo1", "Greece");
    child<QComboBox>(w, "Text2")->setEditText("a");
    w->addFile(mediaFile("a.jpg"));
    QHeaderView *header = list(w)->header();
    // The first header click sorts ascending, so Greece comes before Malta.
    emit header->sectionClicked(LMMultimedia::ColCountry);
    EXPECT_EQ(row(w, 0)[3], QStringLiteral("Greece"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A click on a different column flips the order again, giving descending by description, so
    // "b" comes first.
    emit header->sectionClicked(LMMultimedia::ColDescription);
    EXPECT_EQ(row(w, 0)[5], QStringLiteral("b")) << "each click flips the order, whatever the column";

    // By contest the choosers hold the year first: a click selects the row's entry in those roles.
    QTest::mouseClick(child<QRadioButton>(w, "Addby_1"), Qt::LeftButton);
    list(w)->clearSelection();
    list(w)->topLevelItem(0)->setSelected(true);
    // With the by-contest choosers, clicking the row loads its year into Combo1, its country into
    // Combo2 and its description into Text2.
    emit list(w)->itemClicked(list(w)->topLevelItem(0), 0);
    EXPECT_EQ(child<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("2005"));
    EXPECT_EQ(child<QComboBox>(w, "Combo2")->currentText(), QStringLiteral("Malta"));
    EXPECT_EQ(child<QComboBox>(w, "Text2")->currentText(), QStringLiteral("b"));
}

TEST_F(Multimedia, MissingFileAndUnwritableArchiveFolderAreReportedAndKeepTheWork)
{
    LMMultimedia *w = open();
    choose(w, "Combo1", "Malta");
    w->addFile(mediaFile("a.jpg"));
    w->addFile(mediaFile("gone.mp3"));
    // The file is removed after it was listed, so the problem only appears when the package is
    // built.
    QFile::remove(folder.file("mine/gone.mp3"));
    dialogs->shown.clear();
    EXPECT_FALSE(createPackage(w));
    ASSERT_EQ(messages().size(), 1u);
    // The report names the file and its row number. The window is re-enabled, Frame5 is hidden,
    // and both rows stay in the list.
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("gone.mp3 (row 2) does not exist any more")));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "Frame5")->isVisible());
    EXPECT_EQ(list(w)->topLevelItemCount(), 2);
    EXPECT_EQ(openWindow<LMSuccess>(), nullptr);

    mediaFile("gone.mp3");
    // A plain file named LMPackages makes writing the archive fail after the media have been
    // copied.
    folder.write("LMPackages", "not a folder");
    dialogs->shown.clear();
    QSignalSpy done(w, &LMMultimedia::packageFinished);
    QTest::mouseClick(child<QPushButton>(w, "Command8"), Qt::LeftButton);
    // The window stays disabled while the package is built, and a close request is ignored until
    // packageFinished arrives.
    EXPECT_FALSE(w->isEnabled()) << "inert until the completion";
    w->close();
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(done.count() > 0 || done.wait(20000));
    EXPECT_FALSE(done.first().first().toBool());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("An error occurs while creating the package!")));
    // On failure the staging table and the two copied files are kept in Larkmends.
    EXPECT_TRUE(folder.exists("Larkmends/larkmend1.lvu"));
    EXPECT_EQ(QDir(folder.file("Larkmends/larkmend1")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(openWindow<LMSuccess>(), nullptr);
}

TEST_F(Multimedia, TheThousandAndFirstFileOfOneExtensionIsReported)
{
    LMMultimedia *w = open();
    choose(w, "Combo1", "Malta");
    const QString file = mediaFile("same.jpg", "x");
    // The same file is added 1001 times, giving 1001 rows of the .jpg kind.
    for (int i = 0; i < 1001; ++i)
        w->addFile(file);
    dialogs->shown.clear();
    EXPECT_FALSE(createPackage(w));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("at most 1000 files of the kind .jpg")));
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("(row 1001)")));
    const QStringList copied = QDir(folder.file("Larkmends/larkmend1")).entryList(QDir::Files);
    // The first 1000 rows are copied under their row numbers (for example "1.jpg" up to
    // "1000.jpg") before row 1001 is reported.
    EXPECT_EQ(copied.size(), 1000);
    QSet<QString> unique(copied.begin(), copied.end());
    EXPECT_EQ(unique.size(), 1000);
    for (const QString &name : copied) {
        const int r = name.section('.', 0, 0).toInt();
        EXPECT_TRUE(r >= 1 && r <= 1000) << name.toStdString();
    }
}

TEST_F(Multimedia, ListEditingQuestionsAndExit)
{
    LMMultimedia *w = open();
    choose(w, "Combo1", "Malta");
    dialogs->shown.clear();
    // An .ogg file is added with an empty kind, after a warning that it will not be installed.
    w->addFile(mediaFile("x.ogg"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("the update program will not install it")));
    EXPECT_EQ(row(w, 0)[1], QString());
    // A description containing a double quote is refused with doubleQuoteMessage, and no row is
    // added.
    child<QComboBox>(w, "Text2")->setEditText("Say \"hi\"");
    w->addFile(mediaFile("y.jpg"));
    EXPECT_EQ(dialogs->lastMessage().text, doubleQuoteMessage());
    EXPECT_EQ(list(w)->topLevelItemCount(), 1);
    child<QComboBox>(w, "Text2")->setEditText("Picture");
    w->addFile(mediaFile("y.jpg"));
    w->addFile(mediaFile("z.mp3"));

    // Delete with two rows selected asks for the count; No keeps them.
    list(w)->topLevelItem(0)->setSelected(true);
    list(w)->topLevelItem(2)->setSelected(true);
    dialogs->answers = {MsgAnswer::No};
    QTest::keyRelease(list(w), Qt::Key_Delete);
    EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("Are you sure you want to delete these 2 entries?"));
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Confirm"));
    EXPECT_EQ(list(w)->topLevelItemCount(), 3);
    dialogs->answers = {MsgAnswer::Yes};
    QTest::keyRelease(list(w), Qt::Key_Delete);
    ASSERT_EQ(list(w)->topLevelItemCount(), 1);
    // After deleting, the remaining y.jpg row is renumbered from 1.
    EXPECT_EQ(row(w, 0)[0], QStringLiteral("1")) << "the rows are numbered again";

    // Edit selected entry: none, then the one row moves to Greece.
    list(w)->clearSelection();
    // Command2 with nothing selected only reports "No Selection".
    QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("No Selection"));
    list(w)->topLevelItem(0)->setSelected(true);
    choose(w, "Combo1", "Greece");
    // With a row selected, Command2 writes the current choosers into that row.
    QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
    EXPECT_EQ(row(w, 0)[3], QStringLiteral("Greece"));

    // Removing the only row disables Create Package; the exit question guards rows.
    list(w)->topLevelItem(0)->setSelected(true);
    dialogs->answers = {MsgAnswer::Yes};
    w->findChild<QAction *>("vbRemove")->trigger();
    // The single-row removal question shows the file path in upper case. Removing the last row
    // disables Command8.
    EXPECT_EQ(dialogs->lastMessage().text,
              QStringLiteral("Are you sure you want to delete ") + folder.file("mine/y.jpg").toUpper() + "?");
    EXPECT_FALSE(child<QPushButton>(w, "Command8")->isEnabled());
    w->addFile(mediaFile("y.jpg"));
    dialogs->answers = {MsgAnswer::No};
    // Command9 asks before exiting while rows exist, and answering No keeps the window open.
    QTest::mouseClick(child<QPushButton>(w, "Command9"), Qt::LeftButton);
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Exit?"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Multimedia, PreviewOpensTheFileThroughTheDesktop)
{
    LMMultimedia *w = open();
    choose(w, "Combo1", "Malta");
    const QString file = mediaFile("a.jpg");
    w->addFile(file);
    list(w)->topLevelItem(0)->setSelected(true);
    // A double-click asks the desktop to open the selected file by its own path.
    emit list(w)->itemDoubleClicked(list(w)->topLevelItem(0), 0);
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, QStringLiteral("open"));
    EXPECT_EQ(programs->calls[0].program, file);
    // When the desktop reports that no program can open the file, the window shows a message
    // instead.
    programs->openResult = OpenNoProgram;
    emit list(w)->itemDoubleClicked(list(w)->topLevelItem(0), 0);
    EXPECT_EQ(dialogs->lastMessage().text,
              QStringLiteral("The appropriate program for starting this file does not exist or cannot start."));
}
