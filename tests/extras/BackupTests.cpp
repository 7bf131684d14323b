#include "larkvale/extras/BackupFiles.h"
#include "larkvale/extras/BackupForm.h"
#include "larkvale/extras/BackupRestore.h"
#include "larkvale/extras/BackupJob.h"
#include "larkvale/extras/RegisterExtras.h"
#include "larkvale/views/Years.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/ZipFixture.h"
#include "tests/support/Wait.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace lv;
using lvtest::ZipFixtureEntry;

namespace {

// The names are sorted, so a comparison ignores the order in which the archive stores its entries.
QStringList entryNames(const QString &zipFile)
{
    QStringList names;
    for (const ZipEntry &e : zipList(zipFile).entries)
        names.append(e.name);
    names.sort();
    return names;
}

class Backup : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        useShippedEnglish();
        useStandInWindows();
        registerExtras();
        reloads = 0;
        // Counts reloads instead of performing them; a restore is expected to ask for exactly one.
        WindowRegistry::setCommand(RegistryCommand::ReloadDatabaseLists, [this] {
            ++reloads;
            return true;
        });
    }

    // Spain with entries, lyrics, the undo file and a picture; Malta, just
    // added, without any file; an empty line and a line that is no country.
    void writeDatabase()
    {
        // The empty line and "../outside" are not countries; the first backup holds only Malta/
        // and Spain/ as country folders.
        lvtest::writeCountries({"Malta", "Spain", "", "../outside"});
        lvtest::writeSongs("Spain", {{1, lvtest::song(1961, "Estando contigo")}});
        lvtest::writeSemiSongs("Spain", {{1, lvtest::semiSong(2004, "Para llenarme de ti")}});
        folder.write("Spain/1961.lvd", "lyrics 1961\r\n");
        // backup.lvd must never reach an archive, while semibackup.lvd, written next, is expected
        // in the first archive.
        folder.write("Spain/backup.lvd", "previous entries");
        folder.write("Spain/semibackup.lvd", "previous semi-final entries");
        folder.write("Spain/1961a.jpg", "JFIF picture");
        folder.mkdir("Malta");
        folder.write("FLAGS/S/Spain.gif", "GIF89a small");
        folder.write("FLAGS/L/Spain.gif", "GIF89a large");
        folder.write("LOGOS/1961.jpg", "logo");
        folder.write("hosts.lvd", "1961,\"Cannes\"\r\n");
        folder.write("settings.ini", "[General]\r\nWhatLang=English\r\n");
    }

    // Runs the Backup command for tab 0 and Restore for any other value, then checks that the one
    // loaded BackupForm shows that tab. The main window is locked first, and the first test
    // expects it to be unlocked again after the form closes.
    BackupForm *openOn(int tab)
    {
        lockMainWindow();
        EXPECT_TRUE(WindowRegistry::runCommand(tab == 0 ? RegistryCommand::Backup : RegistryCommand::Restore));
        BackupForm *form = BackupForm::loaded();
        EXPECT_NE(form, nullptr);
        EXPECT_EQ(form->tbsOptions->currentIndex(), tab);
        return form;
    }

    // Presses OK and waits for the job's end, when one starts.
    void pressOK(BackupForm *form)
    {
        // The click may close and delete the form, so the form is checked through a QPointer. A
        // click that ends without starting a job, as on an error or a refusal, returns at once.
        // The spy is made before the click, so it cannot miss a quick end.
        QPointer<BackupForm> f(form);
        QSignalSpy ended(form, &BackupForm::jobEnded);
        form->cmdOK->click();
        if (f && f->jobRunning()) {
            ASSERT_TRUE(ended.wait(30000));
        }
    }

    QString backupFile(const QString &name) { return folder.file("Larkvale Backups/" + name + ".zip"); }

    int reloads = 0;
};

} // namespace

TEST_F(Backup, ArchiveHoldsEntriesLyricsAndEmptyCountriesButNeverTheUndoFile)
{
    writeDatabase();
    BackupForm *form = openOn(0);
    EXPECT_EQ(form->cmdOK->text(), "Backup");
    EXPECT_EQ(form->windowTitle(), "Backup/Restore your database");
    EXPECT_TRUE(form->Text1->text().startsWith("Larkvale Backup at "));
    // BackupSettings[0] is checked and disabled, so the user cannot leave the entry files out.
    EXPECT_TRUE(form->BackupSettings[0]->isChecked());
    EXPECT_FALSE(form->BackupSettings[0]->isEnabled());
    // A typed ".ZIP" is not doubled: the archive becomes "Before 2005.zip" in Larkvale Backups.
    form->Text1->setText("Before 2005.ZIP");
    form->BackupSettings[1]->setChecked(true);
    QPointer<BackupForm> f(form);
    pressOK(form);

    const QString archive = backupFile("Before 2005");
    // With setting 1, the lyrics file 1961.lvd and semibackup.lvd come along; the picture, flags,
    // logos and backup.lvd stay out.
    EXPECT_EQ(entryNames(archive),
              QStringList({"Malta/", "Spain/", "Spain/1961.lvd", "Spain/semibackup.lvd", "Spain/semisongs.lv2",
                           "Spain/songs.lv2", "countries.lvd", "hosts.lvd"}));
    // 1 << 20 caps each read at 1 MiB, far above the size of these files.
    EXPECT_EQ(zipReadEntry(archive, "hosts.lvd", 1 << 20), folder.read("hosts.lvd"));
    EXPECT_EQ(zipReadEntry(archive, "Spain/songs.lv2", 1 << 20), folder.read("Spain/songs.lv2"));
    // The tempBackup staging folder is removed, and only the archive is left in Larkvale Backups.
    EXPECT_FALSE(folder.exists("tempBackup"));
    EXPECT_EQ(lvtest::fileTree(folder.file("Larkvale Backups")), QStringList({"Before 2005.zip"}));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text,
              "The backup of your database is complete. It was saved as " + QDir::toNativeSeparators(archive));
    EXPECT_EQ(dialogs->lastMessage().title, "Done");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f; })) << "the window closes after the backup";
    EXPECT_FALSE(mainWindowLocked());

    // Media, flags and logos by choice; an existing name is replaced after Yes.
    form = openOn(0);
    form->Text1->setText("Before 2005");
    form->BackupSettings[2]->setChecked(true);
    form->BackupSettings[3]->setChecked(true);
    // This Yes answers the replace question, which is messages()[1] below, since the earlier
    // "Done" is the first message.
    dialogs->answers.push_back(MsgAnswer::Yes);
    pressOK(form);
    EXPECT_EQ(dialogs->messages()[1].text, "A backup file with this name already exists. Do you want to replace it?");
    EXPECT_EQ(dialogs->messages()[1].title, "File Exists");
    // Setting 1 is not checked on this fresh form, so 1961.lvd and semibackup.lvd are missing,
    // while settings 2 and 3 add the picture, FLAGS and LOGOS. LOGOS-S/ is expected even though
    // the database has no such folder. Joining the lists into strings makes gtest print both in
    // full on a mismatch.
    EXPECT_EQ(entryNames(archive).join(' ').toStdString(),
              QStringList({"FLAGS/", "FLAGS/L/", "FLAGS/L/Spain.gif", "FLAGS/S/", "FLAGS/S/Spain.gif", "LOGOS-S/",
                           "LOGOS/", "LOGOS/1961.jpg", "Malta/", "Spain/", "Spain/1961a.jpg", "Spain/semisongs.lv2",
                           "Spain/songs.lv2", "countries.lvd", "hosts.lvd"})
                  .join(' ')
                  .toStdString());
}

TEST_F(Backup, LeftOverStagingOrABadNameWritesNothingAndAFailedJobKeepsTheOldArchive)
{
    writeDatabase();
    folder.write("Larkvale Backups/Mine.zip", "the earlier archive");
    // A left-over tempBackup stops the backup before anything is written, so the folder tree stays
    // exactly as before.
    folder.write("tempBackup/left.txt", "left over");
    const QStringList before = lvtest::fileTree(folder.path());
    BackupForm *form = openOn(0);
    form->Text1->setText("Other");
    pressOK(form);
    // Only the first 47 characters are fixed, up to "tempBacku".
    EXPECT_EQ(dialogs->lastMessage().text.left(47), "Could not create the temporary folder tempBacku");
    EXPECT_EQ(dialogs->lastMessage().title, "Error");
    EXPECT_EQ(lvtest::fileTree(folder.path()), before);

    QDir(folder.file("tempBackup")).removeRecursively();
    const QStringList clean = lvtest::fileTree(folder.path());
    // Empty, root, backslash and parent-folder names are each refused with a critical message and
    // leave the tree unchanged.
    for (const char *name : {"", "/", "\\", ".."}) {
        form->Text1->setText(name);
        pressOK(form);
        EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical) << name;
        EXPECT_TRUE(dialogs->lastMessage().text.contains("cannot be the name of a backup file")) << name;
        EXPECT_EQ(lvtest::fileTree(folder.path()), clean) << name;
    }

    // No to the question keeps the old archive; a job that fails after Yes
    // is reported and keeps it too.
    form->Text1->setText("Mine");
    dialogs->answers.push_back(MsgAnswer::No);
    pressOK(form);
    // After No, the focus returns to the name field; a window that is not active cannot hold the
    // focus, so that case passes too.
    EXPECT_TRUE(form->Text1->hasFocus() || !form->isActiveWindow());
    EXPECT_EQ(folder.read("Larkvale Backups/Mine.zip"), "the earlier archive");
    folder.mkdir("Larkvale Backups/.Mine.zip.part"); // the archive cannot be written
    dialogs->answers.push_back(MsgAnswer::Yes);
    pressOK(form);
    // After Yes, the failing job must report an error rather than the completion text. It must
    // leave Mine.zip's earlier bytes and no staging folder, and keep the form open with OK
    // enabled.
    EXPECT_EQ(dialogs->lastMessage().title, "Error");
    EXPECT_NE(dialogs->lastMessage().text, "");
    EXPECT_FALSE(dialogs->lastMessage().text.contains("complete"));
    EXPECT_EQ(folder.read("Larkvale Backups/Mine.zip"), "the earlier archive");
    EXPECT_FALSE(folder.exists("tempBackup"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->cmdOK->isEnabled());
}

TEST_F(Backup, WhileAJobRunsTheWindowCannotBeClosedOrUsed)
{
    writeDatabase();
    // 24 << 20 is 25,165,824 bytes, each one computed from its position, which gives the job a
    // large file to copy while its busy state is checked.
    QByteArray video(24 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < video.size(); ++i)
        video[i] = char((i * 2654435761u) >> 13);
    folder.write("Spain/1961.mpg", video);
    BackupForm *form = openOn(0);
    form->BackupSettings[2]->setChecked(true);
    QSignalSpy ended(form, &BackupForm::jobEnded);
    form->cmdOK->click();
    // While the job runs, OK, Cancel and the tabs are disabled and the progress frame shows;
    // close() has no effect until the job ends.
    ASSERT_TRUE(form->jobRunning());
    EXPECT_FALSE(form->cmdOK->isEnabled());
    EXPECT_FALSE(form->cmdCancel->isEnabled());
    EXPECT_FALSE(form->tbsOptions->isEnabled());
    EXPECT_TRUE(form->Frame1->isVisible());
    EXPECT_EQ(form->Label7->text(), "BACKING UP...");
    form->close();
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_EQ(ended.first().first().toBool(), true);
}

TEST_F(Backup, ListingShowsTheEntriesMethodsAndTotals)
{
    // Archives made at each level name their method.
    QTemporaryDir source;
    QFile one(source.filePath("a.txt"));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly));
    one.write(QByteArray(1234, 'a'));
    one.close();
    const struct {
        int level;
        const char *method;
    } levels[] = {{0, "Stored"}, {1, "Fast"}, {6, "Normal"}, {9, "Maximum"}};
    // Each level, 0, 1, 6 and 9, compresses the same 1234-byte file and must give its own method
    // name.
    for (const auto &l : levels) {
        const QString zip = folder.file(QString("level%1.zip").arg(l.level));
        ASSERT_TRUE(zipCompressFolder(source.path(), zip, l.level).ok);
        const ZipResult r = zipList(zip);
        ASSERT_EQ(r.entries.size(), 1);
        EXPECT_EQ(compressionMethodName(r.entries[0]).toStdString(), l.method) << l.level;
    }
    // A deflated entry (zip method 8) whose option field is 3 is named "Super Fast".
    ZipEntry superFast;
    superFast.method = 8;
    superFast.deflateOption = 3;
    EXPECT_EQ(compressionMethodName(superFast), "Super Fast");
    superFast.method = 12; // bzip2: no name
    EXPECT_EQ(compressionMethodName(superFast), "");
    // Counts are grouped by threes with dots after a leading space: 1234 gives " 1.234", and 999
    // stays " 999".
    EXPECT_EQ(groupedByteCount(1234), " 1.234");
    EXPECT_EQ(groupedByteCount(5'000'000'123LL), " 5.000.000.123");
    EXPECT_EQ(groupedByteCount(999), " 999");

    // The listing routine's results for a missing file, 21 bytes and a text file.
    folder.write("short.zip", QByteArray(21, 'P'));
    folder.write("text.zip", "This is a text file, not an archive at all.");
    ZipResult listing;
    EXPECT_EQ(listBackupArchive(folder.file("missing.zip"), &listing), 1);
    EXPECT_EQ(listBackupArchive(folder.file("short.zip"), &listing), 2);
    EXPECT_EQ(listBackupArchive(folder.file("text.zip"), &listing), 3);

    BackupForm *form = openOn(1);
    EXPECT_EQ(form->cmdOK->text(), "Restore");
    const struct {
        const char *file, *message;
    } bad[] = {{"missing.zip", "The backup file could not be opened."},
               {"short.zip", "This file is too small to be a Larkvale backup."},
               {"text.zip", "This file is not a valid Larkvale backup."}};
    for (const auto &b : bad) {
        // The queued file is what the open dialog behind Command1 returns; each bad file gives its
        // own message and keeps the listing hidden.
        dialogs->files.push_back(folder.file(b.file));
        form->Command1->click();
        EXPECT_EQ(dialogs->lastMessage().text, b.message) << b.file;
        EXPECT_FALSE(form->ListView1->isVisible()) << b.file;
    }

    ASSERT_TRUE(lvtest::writeZip(folder.file("small.zip"), {{"countries.lvd", "Spain\r\nMalta\r\n"},
                                                            {"Spain/", {}},
                                                            {"Spain/songs.lv2", QByteArray(1220, 's')},
                                                            {"Malta/", {}}}));
    const size_t shown = dialogs->messages().size();
    dialogs->files.push_back(folder.file("small.zip"));
    form->Command1->click();
    EXPECT_EQ(dialogs->messages().size(), shown) << "a valid backup is listed without a message";
    EXPECT_EQ(form->Text2->text(), folder.file("small.zip"));
    ASSERT_TRUE(form->ListView1->isVisible());
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 4);
    QStringList shownOrder;
    for (int i = 0; i < form->ListView1->topLevelItemCount(); ++i)
        shownOrder.append(form->ListView1->topLevelItem(i)->text(0));
    EXPECT_EQ(shownOrder, QStringList({"countries.lvd", "Spain/", "Spain/songs.lv2", "Malta/"}))
        << "the entries in archive order";
    QStringList row;
    for (int c = 0; c < 6; ++c)
        row.append(form->ListView1->headerItem()->text(c));
    EXPECT_EQ(row, QStringList({"Filename", "Date", "Compressed Size", "Uncompressed Size", "Compression ratio",
                                "Compression Method"}));
    const QList<QTreeWidgetItem *> found = form->ListView1->findItems("Spain/songs.lv2", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const QTreeWidgetItem *songs = found.first();
    EXPECT_EQ(songs->text(0), "Spain/songs.lv2");
    EXPECT_EQ(songs->text(3), "1220");
    EXPECT_EQ(songs->text(5).toStdString(), "Maximum"); // the fixture deflates at level 9
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4}  \\d\\d:\\d\\d$").match(songs->text(1)).hasMatch())
        << songs->text(1).toStdString();
    // Two files and two folders make four items. The uncompressed total adds countries.lvd's 14
    // bytes to songs.lv2's 1220, giving 1234, which is shown as " 1.234".
    EXPECT_EQ(form->Label3->text(), "Total number of files: 2");
    EXPECT_EQ(form->Label4->text(), "Total number of folders: 2");
    EXPECT_EQ(form->Label5->text(), "Total number of items: 4");
    EXPECT_EQ(form->Label6->text(), "Total uncompressed size:  1.234 bytes");
}

TEST_F(Backup, CraftedArchivesAreRefusedWholeAndChangeNothing)
{
    writeDatabase();
    QTemporaryDir outside, archives;
    const QByteArray list = "Spain\r\nMalta\r\n";
    QByteArray manyNames;
    // 100,000 lines exceed the 32767 named in the refusal text.
    for (int i = 0; i < 100000; ++i)
        manyNames += "Country " + QByteArray::number(i) + "\r\n";
    // Each case pairs an archive with the text its refusal must contain; 0120777 and 0100755 are
    // Unix mode words for a symbolic link and for a regular file with execute bits.
    const struct {
        const char *what;
        QList<ZipFixtureEntry> entries;
        const char *reason;
    } cases[] = {
        {"dot-dot", {{"countries.lvd", list}, {"Spain/../../x", "x"}}, "leads out of its folder"},
        {"absolute", {{"countries.lvd", list}, {outside.filePath("x"), "x"}}, "has an absolute path"},
        {"link", {{"countries.lvd", list}, {"Spain/pic.jpg", "/etc/passwd", 0120777}}, "is a link"},
        {"staging", {{"countries.lvd", list}, {"tempBackup/x", "x"}}, "\"tempBackup/x\" is not part of a backup"},
        {"program",
         {{"countries.lvd", list},
          {"Larkvale", "\x7f"
                       "ELF"}},
         "\"Larkvale\" is not part of a backup"},
        {"settings", {{"countries.lvd", list}, {"settings.ini", "[General]"}}, "is not part of a backup"},
        {"language", {{"countries.lvd", list}, {"LANG/English.ini", "x"}}, "is not part of a backup"},
        {"package", {{"countries.lvd", list}, {"larkmend1.lvu", "x"}}, "is not part of a backup"},
        {"unlisted", {{"countries.lvd", list}, {"Cyprus/songs.lv2", "x"}}, "\"Cyprus/songs.lv2\" is not part"},
        {"listed program",
         {{"countries.lvd", "Larkvale\r\n"}, {"Larkvale/x", "x"}},
         "line 1 of its country list is not a country"},
        {"listed path",
         {{"countries.lvd", "Spain\r\n\r\n../outside\r\n"}},
         "line 3 of its country list is not a country"},
        {"long name",
         {{"countries.lvd", "Spain\r\n" + QByteArray(256, 'a') + "\r\n"}},
         "line 2 of its country list is longer"},
        {"100,000 names",
         {{"countries.lvd", manyNames}, {"Country 7/songs.lv2", "x"}},
         "holds 100000 lines, more than the 32767"},
        {"subfolder", {{"countries.lvd", list}, {"Spain/sub/x.jpg", "x"}}, "is not part of a backup"},
        {"executable", {{"countries.lvd", list}, {"Spain/run.sh", "#!/bin/sh", 0100755}}, "is a program"},
        {"no list", {{"Spain/songs.lv2", "x"}}, "holds no entry \"countries.lvd\""},
    };
    const QStringList before = lvtest::fileTree(folder.path());
    const QByteArray songs = folder.read("Spain/songs.lv2");
    BackupForm *form = openOn(1);
    // An empty name and a file that does not exist both get the same error.
    for (const QString &typed : {QString(), folder.file("none.zip")}) {
        form->Text2->setText(typed);
        pressOK(form);
        EXPECT_EQ(dialogs->lastMessage().text, "Please choose an existing backup file.");
        EXPECT_EQ(dialogs->lastMessage().title, "Error");
    }
    // Each archive is judged twice: directly by backupArchiveRefusal, and through the form, whose
    // message puts the reason after a fixed opening. Neither path may change any file of the
    // database.
    for (const auto &c : cases) {
        const QString zip = archives.filePath(QString("%1.zip").arg(c.what));
        ASSERT_TRUE(lvtest::writeZip(zip, c.entries)) << c.what;
        EXPECT_TRUE(backupArchiveRefusal(zip).contains(c.reason))
            << c.what << ": " << backupArchiveRefusal(zip).toStdString();
        form->Text2->setText(zip);
        pressOK(form);
        EXPECT_TRUE(dialogs->lastMessage().text.startsWith("This file is not a valid Larkvale backup.\r\rThe archive "))
            << c.what << ": " << dialogs->lastMessage().text.toStdString();
        EXPECT_EQ(lvtest::fileTree(folder.path()), before) << c.what;
    }
    EXPECT_EQ(folder.read("Spain/songs.lv2"), songs);
    // Nothing was written outside the program folder either, not even for the entry with an
    // absolute path.
    EXPECT_EQ(lvtest::fileTree(outside.path()), QStringList());
}

TEST_F(Backup, ABackupRestoredOverAChangedDatabaseBringsItsBytesBack)
{
    writeDatabase();
    // The list keeps the empty line but drops "../outside", which a restore refuses as a country
    // line; the archive made from this list must draw no refusal.
    lvtest::writeCountries({"Malta", "Spain", ""});
    BackupForm *form = openOn(0);
    form->Text1->setText("Good");
    form->BackupSettings[1]->setChecked(true);
    form->BackupSettings[2]->setChecked(true);
    form->BackupSettings[3]->setChecked(true);
    pressOK(form);
    const QString archive = backupFile("Good");
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(backupArchiveRefusal(archive), "");
    const QByteArray songs = folder.read("Spain/songs.lv2"), countries = folder.read("countries.lvd");

    // The database changes; a card is open.
    lvtest::writeSongs("Spain", {{1, lvtest::song(1961, "Changed")}, {2, lvtest::song(1962, "Added")}});
    folder.write("Spain/1961.lvd", "changed lyrics");
    folder.write("countries.lvd", "Spain\r\n");
    LV().CurrentCountry = "Spain";
    // Opens one country card; the lambda is tied to the card, so it runs only while the card
    // exists.
    ASSERT_EQ(WindowRegistry::OpenCountryCard(), 1);
    QPointer<QWidget> card = WindowRegistry::CountryCards().value(0);
    QList<QPair<QString, int>> changes;
    QObject::connect(WindowRegistry::notices(), &DatabaseNotices::databaseChanged, card,
                     [&changes](const QString &country, int year) {
                         changes.append({country, year});
                     });

    form = openOn(1);
    dialogs->files.push_back(archive);
    form->Command1->click();
    EXPECT_TRUE(form->ListView1->isVisible());
    // Answering No leaves every changed file as it is.
    dialogs->answers.push_back(MsgAnswer::No);
    pressOK(form);
    EXPECT_EQ(dialogs->lastMessage().text,
              "Restoring a backup overwrites the files of your database. Do you want to continue?");
    EXPECT_EQ(dialogs->lastMessage().title, "Overwrite files?");
    EXPECT_EQ(folder.read("Spain/1961.lvd"), "changed lyrics");

    dialogs->answers.push_back(MsgAnswer::Yes);
    QPointer<BackupForm> f(form);
    pressOK(form);
    EXPECT_EQ(dialogs->lastMessage().text, "The data were restored.");
    EXPECT_EQ(dialogs->lastMessage().title, "Done");
    // The archive's bytes come back for songs.lv2, 1961.lvd and countries.lvd.
    EXPECT_EQ(folder.read("Spain/songs.lv2"), songs);
    EXPECT_EQ(folder.read("Spain/1961.lvd"), "lyrics 1961\r\n");
    EXPECT_EQ(folder.read("countries.lvd"), countries);
    EXPECT_EQ(folder.read("Spain/backup.lvd"), "previous entries"); // never part of a backup
    EXPECT_EQ(lvtest::StandInWindow::closes, 0) << "open document windows stay open and read the restored data";
    EXPECT_TRUE(card && card->isVisible());
    // A single notice with an empty country and year 0 stands for every country and every year.
    const QList<QPair<QString, int>> everything{{QString(), 0}};
    EXPECT_EQ(changes, everything) << "every window of every country and year hears of the restore";
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f; }));
    // The replaced files go on a thread of their own after the restore.
    waitForRestoreCleanup();
    // Hidden names, those beginning with a dot at any depth, must be gone once the cleanup thread
    // has ended.
    QStringList hidden = lvtest::fileTree(folder.path()).filter(QRegularExpression("(^|/)\\."));
    EXPECT_EQ(hidden, QStringList());
}

TEST_F(Backup, BothTabsAsShown)
{
    writeDatabase();
    BackupForm *form = openOn(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // absolutePath drops the last part of the path, so the pictures are saved next to the program
    // folder rather than inside it.
    const QString build = QFileInfo(QStringLiteral(LV_PROGRAM_FOLDER)).absolutePath();
    form->grab().save(build + "/backup-tab.png");
    // Ctrl+Tab moves to the Restore tab; opening on tab 0 again returns the same form, so only one
    // form exists.
    QTest::keyClick(form, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->tbsOptions->currentIndex(), 1);
    EXPECT_EQ(form->cmdOK->text(), "Restore");
    BackupForm *again = openOn(0);
    EXPECT_EQ(again, form);
    form = again;
    form->Text1->setText("Shown");
    pressOK(form);
    form = openOn(1);
    dialogs->files.push_back(backupFile("Shown"));
    form->Command1->click();
    EXPECT_TRUE(lvtest::waitUntil([&] { return form->ListView1->isVisible(); }));
    form->grab().save(build + "/restore-tab.png");
}

TEST_F(Backup, AnArchiveChangedWhileTheQuestionIsOpenIsRefusedAndNothingIsRestored)
{
    writeDatabase();
    lvtest::writeCountries({"Malta", "Spain"});
    QTemporaryDir archives;
    const QString chosen = archives.filePath("chosen.zip");
    const QList<ZipFixtureEntry> good = {{"countries.lvd", "Malta\r\nSpain\r\n"},
                                         {"Spain/songs.lv2", "from the backup"}};
    // What a swapped file would bring if it were extracted unjudged.
    const QList<ZipFixtureEntry> hostile = {{"countries.lvd", "Malta\r\nSpain\r\n"},
                                            {"settings.ini", "[General]\r\nWhatLang=Hostile\r\n"},
                                            {"LANG/English.ini", "hostile"},
                                            {"larkmend1.lvu", "1,\"hostile\"\r\n"}};
    const QString hostileZip = archives.filePath("hostile.zip");
    ASSERT_TRUE(lvtest::writeZip(hostileZip, hostile));
    // The bytes are read once before the loop, because the rename case moves hostile.zip onto the
    // chosen name, and that file must be rewritten for the next case.
    const QByteArray hostileBytes = [&] {
        QFile f(hostileZip);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Two swaps are tried: a rename puts another file at the chosen path, and a rewrite changes
    // the bytes of the same file.
    const struct {
        const char *how;
        std::function<void()> swap;
    } swaps[] = {
        {"another file renamed over it",
         [&] { ASSERT_EQ(::rename(QFile::encodeName(hostileZip), QFile::encodeName(chosen)), 0); }},
        {"rewritten in place",
         [&] {
             QFile f(chosen);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
             f.write(hostileBytes);
         }},
    };
    const QStringList before = lvtest::fileTree(folder.path());
    const QByteArray settings = folder.read("settings.ini"), language = folder.read("LANG/English.ini"),
                     songs = folder.read("Spain/songs.lv2");
    for (const auto &s : swaps) {
        ASSERT_TRUE(lvtest::writeZip(chosen, good));
        if (!QFileInfo::exists(hostileZip)) {
            ASSERT_TRUE(lvtest::writeZip(hostileZip, hostile));
        }
        BackupForm *form = openOn(1);
        form->Text2->setText(chosen);
        bool asked = false;
        // The swap runs while the overwrite question is open, after the archive has been checked
        // and before anything is restored.
        dialogs->onMessage = [&](const MessageRequest &m) {
            if (m.title == "Overwrite files?") {
                asked = true;
                s.swap();
            }
        };
        dialogs->answers.push_back(MsgAnswer::Yes);
        pressOK(form);
        dialogs->onMessage = nullptr;
        EXPECT_TRUE(asked) << s.how;
        // Either swap must stop the whole restore, so settings, the language file, songs and the
        // folder tree all stay as they were.
        EXPECT_EQ(dialogs->lastMessage().text, "The backup file " + QDir::toNativeSeparators(chosen) +
                                                   " changed after it was checked. Nothing was restored: choose "
                                                   "the file again to restore it.")
            << s.how;
        EXPECT_EQ(dialogs->lastMessage().title, "Error") << s.how;
        EXPECT_EQ(folder.read("settings.ini"), settings) << s.how;
        EXPECT_EQ(folder.read("LANG/English.ini"), language) << s.how;
        EXPECT_EQ(folder.read("Spain/songs.lv2"), songs) << s.how;
        EXPECT_EQ(lvtest::fileTree(folder.path()), before) << s.how;
        form->close();
    }

    // Unchanged, the same file is restored.
    ASSERT_TRUE(lvtest::writeZip(chosen, good));
    BackupForm *form = openOn(1);
    form->Text2->setText(chosen);
    dialogs->answers.push_back(MsgAnswer::Yes);
    pressOK(form);
    EXPECT_EQ(dialogs->lastMessage().text, "The data were restored.");
    EXPECT_EQ(folder.read("Spain/songs.lv2"), "from the backup");
    EXPECT_EQ(lvtest::fileTree(folder.path()), before);
}

TEST_F(Backup, ContestsComeBackWithARestoreAndOlderBackupsWithoutThemStillRestore)
{
    writeDatabase();
    lvtest::writeCountries({"Malta", "Spain"});
    QList<HostRecord> contests;
    // 64 contests, 1956 to 2019, go into hosts.lvd before the backup.
    for (int year = 1956; year <= 2019; ++year)
        contests.append(lvtest::host(year));
    lvtest::writeHosts(contests);
    const QByteArray hosts = folder.read("hosts.lvd"), countries = folder.read("countries.lvd");
    BackupForm *form = openOn(0);
    form->Text1->setText("All contests");
    pressOK(form);
    const QString archive = backupFile("All contests");
    ASSERT_TRUE(QFileInfo::exists(archive));

    {
        // A fresh program folder, as after a new installation.
        lvtest::TempProgramFolder fresh;
        // While fresh exists, the restore writes into it, as its reads show; after the block, the
        // test's own folder is read again.
        fresh.write("LANG/English.ini", lvtest::shippedLanguageFile());
        fresh.write("settings.ini", "[General]\r\nWhatLang=English\r\n");
        form = openOn(1);
        form->Text2->setText(archive);
        dialogs->answers.push_back(MsgAnswer::Yes);
        pressOK(form);
        EXPECT_EQ(dialogs->lastMessage().text, "The data were restored.");
        EXPECT_EQ(fresh.read("hosts.lvd"), hosts);
        EXPECT_EQ(fresh.read("countries.lvd"), countries);
        // settings.ini is not part of a backup, so the fresh folder keeps its own.
        EXPECT_EQ(fresh.read("settings.ini"), "[General]\r\nWhatLang=English\r\n");
        // After the restore, the year chooser must offer each year from 1956 to 2019 in order.
        Years *chooser = Years::choose();
        ASSERT_NE(chooser, nullptr);
        QStringList offered;
        for (int i = 0; i < chooser->List1->count(); ++i)
            offered.append(chooser->List1->item(i)->text());
        QStringList every;
        for (int year = 1956; year <= 2019; ++year)
            every.append(QString::number(year));
        EXPECT_EQ(offered, every);
        chooser->close();
    }

    // A backup made before contests were kept restores and leaves them alone.
    QTemporaryDir archives;
    const QString older = archives.filePath("older.zip");
    // This archive has no hosts.lvd, so the restore leaves the existing hosts.lvd as it was.
    ASSERT_TRUE(lvtest::writeZip(
        older, {{"countries.lvd", "Malta\r\nSpain\r\n"}, {"Malta/", {}}, {"Spain/songs.lv2", "older entries"}}));
    form = openOn(1);
    form->Text2->setText(older);
    dialogs->answers.push_back(MsgAnswer::Yes);
    pressOK(form);
    EXPECT_EQ(dialogs->lastMessage().text, "The data were restored.");
    EXPECT_EQ(folder.read("Spain/songs.lv2"), "older entries");
    EXPECT_EQ(folder.read("hosts.lvd"), hosts);
}

TEST_F(Backup, ThousandsOfFilesAreTakenOffTheWindowsThreadWithAFewUpdatesASecond)
{
    writeDatabase();
    lvtest::writeCountries({"Malta", "Spain"});
    for (int year = 0; year < 3000; ++year)
        folder.write(QString("Malta/%1.lvd").arg(1000 + year), "lyrics");
    BackupForm *form = openOn(0);
    form->BackupSettings[1]->setChecked(true);
    form->Text1->setText("Many");
    QElapsedTimer clock;
    clock.start();
    form->cmdOK->click();
    // The click must return within a second while the copying goes on in the job.
    const qint64 clickMs = clock.elapsed();
    ASSERT_TRUE(form->jobRunning()) << "the click returns while the work goes on";
    BackupJob *job = form->findChild<BackupJob *>();
    ASSERT_NE(job, nullptr);
    int updates = 0;
    QStringList shown;
    // Connected after the click, so updates are counted from then on; each shown path must lie
    // inside the program folder.
    QObject::connect(job, &BackupJob::copying, form, [&](const QString &path) {
        ++updates;
        shown.append(path);
    });
    QSignalSpy ended(form, &BackupForm::jobEnded);
    ASSERT_TRUE(ended.wait(60000));
    const qint64 totalMs = clock.elapsed();
    EXPECT_LT(clickMs, 1000);
    // The bound grows with the run time: a run of 4000 ms allows at most 2 + 80 = 82 updates,
    // against the 3000 lyrics files.
    EXPECT_LE(updates, 2 + totalMs / 50) << "at most about 20 updates a second, not one per file";
    for (const QString &path : shown)
        EXPECT_TRUE(path.startsWith(folder.path())) << path.toStdString();
    // Malta's folder and lyrics, Spain's folder and four files, the two lists.
    EXPECT_EQ(zipList(backupFile("Many")).entries.size(), 1 + 3000 + 1 + 4 + 2);
}
