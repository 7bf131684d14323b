/*
 * Drives the Larkmend creator windows (the contest and semi-final tables, the country picker, the
 * details dialog and the wizard) only through clicks on named child widgets. The base fixture
 * supplies a program folder, scripted dialog answers and a record of the messages shown. Answers a
 * click will ask for are queued in dialogs before that click. Modal dialogs are handled by a
 * zero-delay timer queued before the click that opens them. Package creation is awaited on
 * packageFinished, and the tests then read the package lines inside the zip, the work files under
 * Larkmends, and the result of installing the archive into a second program folder.
 */
#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/Hosts.h"
#include "database/Lyrics.h"
#include "larkmend/CreatorFiles.h"
#include "larkmend/LMAddContest.h"
#include "larkmend/LMAddSemi.h"
#include "larkmend/LMOptions.h"
#include "larkmend/LMSuccess.h"
#include "larkmend/PackageInstaller.h"
#include "platform/Zip.h"
#include "tests/larkmend/LarkmendWindowFixture.h"
#include "tests/support/FixtureDb.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace lv;

namespace {

// Helpers over LarkmendWindows that reach each control by its object name, so renaming a widget
// breaks these tests.
struct Creators : lvtest::LarkmendWindows {
    // Uses EXPECT_NE rather than ASSERT_NE, because gtest's ASSERT macros only compile in
    // functions that return void.
    template <class W>
    W *openTable(const QString &year)
    {
        W *w = W::open(year);
        EXPECT_NE(w, nullptr);
        w->show();
        return w;
    }
    // processEvents after the click lets work queued by the click run before the caller reads any
    // state.
    static void click(QWidget *w, const QString &name)
    {
        QTest::mouseClick(child<QWidget>(w, name), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Chooses the row's country in LMSelectCountry: from the list, or typed
    // when it is not in the list.
    void chooseCountry(CreatorTable *t, int row, const QString &name)
    {
        // ViewCountry_N opens the country picker for row N, and the table exposes it through
        // selectCountryWindow.
        click(t, QStringLiteral("ViewCountry_%1").arg(row));
        LMSelectCountry *s = t->selectCountryWindow();
        ASSERT_NE(s, nullptr);
        auto *combo = child<QComboBox>(s, "Combo1");
        const int at = combo->findText(name);
        // findText gives -1 when the name is absent, and index 0 is handled the same way: the
        // combo stays on its first entry and the name is typed into Text1. For example, "Andorra"
        // gives -1, so the combo is set to 0 and Text1 is set to "Andorra".
        combo->setCurrentIndex(at > 0 ? at : 0);
        if (at <= 0)
            child<QLineEdit>(s, "Text1")->setText(name);
        // Command1 confirms. On success the picker closes and selectCountryWindow becomes null; on
        // refusal it stays open with a message.
        click(s, "Command1");
    }
    // Opens the row's details window, types the texts and lyrics and presses
    // OK (Cancel as well when OK left it open); returns the window's controls' states.
    void writeDetails(CreatorTable *t, int row, const QStringList &texts, const QString &lyrics = {},
                      bool *lyricsEnabled = nullptr, bool keepPicture = false)
    {
        // The timer is queued before the click because the details window is modal. The click does
        // not return while the dialog runs, and the timer fires inside the dialog's event loop,
        // where activeModalWidget is the dialog. This is also why the referenced locals are still
        // alive when the lambda runs.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<LMWriteDetails *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            // entryText is numbered from 1: texts[0] goes to field 1, texts[1] to field 2, and so
            // on.
            for (int i = 0; i < texts.size(); ++i)
                d->entryText(i + 1)->setText(texts[i]);
            auto *box = child<QPlainTextEdit>(d, "EntryText_5");
            // The enabled state is read before typing. The semi-final table disables this box, as
            // LyricsWaitOnlyForTheTableTheyWereTypedIn checks.
            if (lyricsEnabled)
                *lyricsEnabled = box->isEnabled();
            box->setPlainText(lyrics);
            if (keepPicture)
                LarkmendWindows::keepPicture(d, "LMWriteDetails");
            QTest::mouseClick(child<QPushButton>(d, "Command1"), Qt::LeftButton);
            // When OK refuses the input, for instance a double quote, the dialog stays visible.
            // Cancel then closes it so the outer click can return.
            if (d->isVisible())
                QTest::mouseClick(child<QPushButton>(d, "Command2"), Qt::LeftButton);
        });
        click(t, QStringLiteral("WhatSong_%1").arg(row));
    }
    void typePoints(CreatorTable *t, int row, const QString &points)
    {
        // The points prompt that the ViewPoints click opens takes this queued text as its answer.
        dialogs->texts.push_back(points);
        click(t, QStringLiteral("ViewPoints_%1").arg(row));
    }
    // Fills rows with countries "Country 01".. and descending points.
    void fillRows(CreatorTable *t, int count)
    {
        for (int i = 0; i < count; ++i) {
            // The padding gives "Country 01" for i = 0. Points of 400 - 10*i fall strictly (row 0
            // gets 400, row 22 gets 180, row 39 gets 10), so there are no ties and each row's
            // place is its index plus one.
            t->setCountry(i, QStringLiteral("Country %1").arg(i + 1, 2, 10, QLatin1Char('0')));
            t->setSong(i, QStringLiteral("Song %1").arg(i + 1), QStringLiteral("Artist %1").arg(i + 1),
                       QStringLiteral("Composer"), QStringLiteral("Lyricist"));
            typePoints(t, i, QString::number(400 - 10 * i));
        }
    }
    // Presses Create File and waits until the completion has acted.
    bool createPackage(LMAddContest *c)
    {
        // The spy exists before the click, so a signal emitted during the click is already counted
        // by count(). wait() covers a later finish, up to 20 s. The signal's first argument is the
        // success flag.
        QSignalSpy done(c, &LMAddContest::packageFinished);
        click(c, "Command2");
        return done.count() > 0 || done.wait(20000) ? done.first().first().toBool() : false;
    }
    // The lines of a package file inside an archive, extracted into a scratch folder.
    static QList<QByteArray> archivedLines(const QString &archive, const QString &packageFile)
    {
        // The scratch folder is removed when this function returns, so the lines are read into
        // memory first.
        QTemporaryDir scratch;
        const ZipResult r = zipExtractAll(archive, scratch.path());
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        QFile f(scratch.filePath(packageFile));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Package lines end in \r\n, so splitting on \n keeps the \r on each line and leaves an
        // empty last element, which is dropped.
        QList<QByteArray> lines = f.readAll().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static QStringList archiveNames(const QString &archive)
    {
        // Sorted so the comparison ignores the order of entries inside the zip. Folder entries
        // keep their trailing slash.
        QStringList names;
        for (const ZipEntry &e : zipList(archive).entries)
            names << e.name;
        names.sort();
        return names;
    }
};

} // namespace

TEST_F(Creators, ContestOf23RowsBecomesAnArchiveThatInstallsElsewhere)
{
    QImage logo(200, 160, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const QString logoFile = folder.file("logos-in/kiev.jpg");
    QDir().mkpath(folder.file("logos-in"));
    ASSERT_TRUE(logo.save(logoFile, "JPG"));
    LMAddContest *c = openTable<LMAddContest>("2005");
    // Filling only 23 rows leaves the rest of the table empty, which triggers the question
    // answered Yes below.
    fillRows(c, 23);
    writeDetails(c, 0, {"Song 1", "Artist 1", "Composer", "Lyricist"}, "La la\nLa");
    // Six answers for the details that the Label2 click asks for. They appear in this order in the
    // package's first line.
    dialogs->texts.insert(dialogs->texts.end(),
                          {"Kiev", "19 May", "21 May", "Palace of Sports", "Two hosts", "Dancers"});
    click(c, "Label2");
    // The file dialog opened by Image1 takes this queued path.
    dialogs->files.push_back(logoFile);
    click(c, "Image1");
    keepPicture(c, "LMAddContest");
    // Cleared so that messages() holds only what package creation shows.
    dialogs->shown.clear();
    dialogs->answers = {MsgAnswer::Yes};

    ASSERT_TRUE(createPackage(c));

    ASSERT_GE(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("You didn't fill some fields in the end of the table! Are you sure "
                                                 "there are only 23 participations on this contest?"));
    EXPECT_EQ(messages().size(), 1u);
    const QString archive = folder.file("LMPackages/larkmend1.zip");
    // Only row 0 was given lyrics, so only Country 01 has a lyrics file. The logo is archived as
    // 2005.jpg and 2005s.bmp.
    EXPECT_EQ(archiveNames(archive), QStringList({"larkmend1.lvu", "larkmend1/", "larkmend1/2005.jpg",
                                                  "larkmend1/2005s.bmp", "larkmend1/Country 01.txt"}));
    const QList<QByteArray> lines = archivedLines(archive, "larkmend1.lvu");
    // 24 lines: one contest line with the leading field "2", then one "1" line for each of the 23
    // rows, ending with the unquoted place.
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines[0], QByteArray("\"2\",\"2005\",\"Kiev\",\"19 May\",\"21 May\",\"Palace of Sports\",\"Two hosts\","
                                   "\"Dancers\",\"Yes\"\r"));
    EXPECT_EQ(lines[1], QByteArray("\"1\",\"Country 01\",\"2005\",\"Song 1\",\"Artist 1\",\"Composer\",\"Lyricist\","
                                   "\"400\",1\r"));
    // The 23rd row has 400 - 10*22 = 180 points and place 23.
    EXPECT_TRUE(lines[23].endsWith("\"180\",23\r"));
    // The work files of this package are gone; its emptied folder stays.
    EXPECT_FALSE(folder.exists("Larkmends/larkmend1.lvu"));
    EXPECT_TRUE(QDir(folder.file("Larkmends/larkmend1")).isEmpty());
    EXPECT_FALSE(folder.exists("Larkmends/temp"));

    auto *success = openWindow<LMSuccess>();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(child<QLabel>(success, "Label2")->text(),
              QStringLiteral("A file was created with information about ESC 2005 in Kiev.\nThis file is located at:"));
    EXPECT_EQ(child<QLabel>(success, "Label3")->text(), QDir::toNativeSeparators(archive));
    // After a successful package the table stays disabled.
    EXPECT_FALSE(c->isEnabled());
    keepPicture(success, "LMSuccess");

    // The archive unzipped into another program folder and installed there.
    lvtest::TempProgramFolder other;
    // From here on the checks read other's files and database, not folder.
    ASSERT_TRUE(zipExtractAll(archive, other.path()).ok);
    PackageInstaller installer;
    ASSERT_TRUE(installer.installAll(installer.preparePackages()));
    EXPECT_EQ(countryNames().size(), 23);
    const auto first = readSongEntries("Country 01");
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].record.title(), QStringLiteral("Song 1"));
    EXPECT_EQ(first[0].record.points(), 400);
    EXPECT_EQ(first[0].record.place(), 1);
    EXPECT_EQ(readSongEntries("Country 23")[0].record.place(), 23);
    // Lyrics typed as "La la\nLa" are installed with CRLF line ends and a final CRLF.
    EXPECT_EQ(other.read("Country 01/2005.lvd"), QByteArray("La la\r\nLa\r\n"));
    ASSERT_EQ(readHosts().size(), 1);
    EXPECT_EQ(readHosts()[0].city, QStringLiteral("Kiev"));
    EXPECT_EQ(QImage(other.file("LOGOS-S/2005.bmp")).size(), QSize(97, 80));
    EXPECT_TRUE(other.exists("LOGOS/2005.jpg"));
}

TEST_F(Creators, PointsAreWholeNumbersAndPlacesFollowAllRows)
{
    LMAddContest *c = openTable<LMAddContest>("2004");
    typePoints(c, 0, "12");
    typePoints(c, 1, "15");
    // Points may not rise from one row to the next. 15 after 12 is refused and the cell stays
    // empty.
    EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("Points are higher than previous ones!"));
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Error"));
    EXPECT_EQ(c->points(1), QString());
    typePoints(c, 1, "12a");
    EXPECT_TRUE(dialogs->lastMessage().text.contains(QStringLiteral("whole number")));
    EXPECT_EQ(c->points(1), QString());

    typePoints(c, 1, "12");
    typePoints(c, 2, "8");
    // Tied rows share a place and the next place is skipped: 12, 12, 8 gives 1, 1, 3.
    EXPECT_EQ(QStringList({c->placeLabel(0), c->placeLabel(1), c->placeLabel(2)}), QStringList({"1)", "1)", "3)"}));
    typePoints(c, 1, "10"); // the tie corrected
    EXPECT_EQ(QStringList({c->placeLabel(0), c->placeLabel(1), c->placeLabel(2)}), QStringList({"1)", "2)", "3)"}));
    // An equal value is accepted, and all places are worked out again: 10, 10, 8 gives 1, 1, 3.
    typePoints(c, 0, "10"); // an earlier row lowered later
    EXPECT_EQ(QStringList({c->placeLabel(0), c->placeLabel(1), c->placeLabel(2)}), QStringList({"1)", "1)", "3)"}));

    // The package carries the places of all rows as they stand.
    for (int i = 0; i < 3; ++i) {
        c->setCountry(i, QStringLiteral("C%1").arg(i));
        c->setSong(i, "T", "A", "C", "L");
    }
    // Yes answers the question about the empty rows at the end of the table.
    dialogs->answers = {MsgAnswer::Yes};
    ASSERT_TRUE(createPackage(c));
    const QList<QByteArray> lines = archivedLines(folder.file("LMPackages/larkmend1.zip"), "larkmend1.lvu");
    // The contest line followed by the three rows.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].endsWith("\"10\",1\r"));
    EXPECT_TRUE(lines[2].endsWith("\"10\",1\r"));
    EXPECT_TRUE(lines[3].endsWith("\"8\",3\r"));
}

TEST_F(Creators, ContestYearsAreWholeYearsOfTheirRound)
{
    struct Case {
        QString year;
        bool contest, semi;
    };
    // Each case states whether the contest table and the semi-final table accept the year.
    const std::vector<Case> cases = {{"2005", true, true},    {"1956", true, false},     {"1955", false, false},
                                     {"..\\x", false, false}, {"2005abc", false, false}, {"2003", true, false},
                                     {"99999", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year.toStdString());
        dialogs->shown.clear();
        std::unique_ptr<LMAddContest> contest(LMAddContest::open(c.year));
        std::unique_ptr<LMAddSemi> semi(LMAddSemi::open(c.year));
        EXPECT_EQ(contest != nullptr, c.contest);
        EXPECT_EQ(semi != nullptr, c.semi);
        // Each refused round shows exactly one message, and an accepted one shows none.
        EXPECT_EQ(messages().size(), size_t(!c.contest) + size_t(!c.semi));
        for (const MessageRequest &m : messages())
            EXPECT_TRUE(m.text.startsWith(QLatin1Char('"') + c.year + QStringLiteral("\" is not a valid year")));
    }
    // Opening tables, accepted or not, creates no Larkmends folder.
    EXPECT_FALSE(folder.exists("Larkmends"));
}

TEST_F(Creators, WaitingSemiFinalLinesRideInTheNextPackageOnceEach)
{
    lvtest::writeCountries({"Malta", "Greece"});
    auto semiTable = [&](const QString &year, const QString &title) {
        LMAddSemi *s = openTable<LMAddSemi>(year);
        s->setCountry(0, "Malta");
        s->setSong(0, title, "Chiara", "", "");
        typePoints(s, 0, "120");
        dialogs->answers = {MsgAnswer::Yes};
        // A semi-final writes its lines, with leading field "4", straight into
        // Larkmends/larkmend1.lvu rather than into an archive.
        click(s, "Command2");
        EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("Semi-final update file has been created!"));
        EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Operation Done"));
        s->close();
    };
    semiTable("2005", "First try");
    semiTable("2006", "Vertigo");
    semiTable("2005", "Angel"); // the same year again replaces its own lines
    // The earlier 2005 line was removed and the new one was appended after 2006.
    EXPECT_EQ(folder.read("Larkmends/larkmend1.lvu"),
              QByteArray("\"4\",\"Malta\",\"2006\",\"Vertigo\",\"Chiara\",\"\",\"\",\"120\",1\r\n"
                         "\"4\",\"Malta\",\"2005\",\"Angel\",\"Chiara\",\"\",\"\",\"120\",1\r\n"));

    LMAddContest *c = openTable<LMAddContest>("2006");
    c->setCountry(0, "Greece");
    c->setSong(0, "Everything", "Anna Vissi", "C", "L");
    typePoints(c, 0, "128");
    dialogs->answers = {MsgAnswer::Yes};
    ASSERT_TRUE(createPackage(c));
    // The contest package carries the waiting semi-final lines after its own rows.
    const QList<QByteArray> lines = archivedLines(folder.file("LMPackages/larkmend1.zip"), "larkmend1.lvu");
    // The contest line, Greece, then each waiting semi-final line once.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("\"2\",\"2006\""));
    EXPECT_TRUE(lines[1].startsWith("\"1\",\"Greece\""));
    EXPECT_TRUE(lines[2].startsWith("\"4\",\"Malta\",\"2006\",\"Vertigo\""));
    EXPECT_TRUE(lines[3].startsWith("\"4\",\"Malta\",\"2005\",\"Angel\""));
}

TEST_F(Creators, FailedArchiveShowsTheErrorKeepsTheWorkFilesAndARetryDoublesNothing)
{
    // A plain file named LMPackages blocks the output folder, so making the archive fails.
    folder.write("LMPackages", "a file where the folder should be");
    LMAddContest *c = openTable<LMAddContest>("2005");
    c->setCountry(0, "Malta");
    writeDetails(c, 0, {"Angel", "Chiara", "C", "L"}, "Words");
    typePoints(c, 0, "192");
    dialogs->shown.clear();
    dialogs->answers = {MsgAnswer::Yes};
    // A local spy is used instead of createPackage because the window is checked while the package
    // is still being made.
    QSignalSpy done(c, &LMAddContest::packageFinished);
    QTest::mouseClick(child<QWidget>(c, "Command2"), Qt::LeftButton);
    // While the archive is made, the window takes no input and cannot close.
    EXPECT_FALSE(c->isEnabled());
    // Both closing the window and pressing Escape are ignored while it is busy.
    c->close();
    QTest::keyClick(c, Qt::Key_Escape);
    EXPECT_TRUE(c->isVisible());
    ASSERT_TRUE(done.count() > 0 || done.wait(20000));
    EXPECT_FALSE(done.first().first().toBool());

    const MessageRequest error = dialogs->lastMessage();
    // The message parts are separated by "\r\r".
    EXPECT_TRUE(error.text.startsWith(QStringLiteral("An error occurs while creating the package!\r\r")));
    EXPECT_TRUE(error.text.endsWith(
        QStringLiteral("The required files for this package are located at ''Larkvale\\Larkmends'' folder.")));
    EXPECT_EQ(error.icon, MsgIcon::Critical);
    EXPECT_EQ(openWindow<LMSuccess>(), nullptr);
    EXPECT_TRUE(c->isEnabled());
    // The work files stay in place for a retry.
    EXPECT_TRUE(folder.exists("Larkmends/larkmend1.lvu"));
    EXPECT_EQ(folder.read("Larkmends/larkmend1/Malta.txt"), QByteArray("Words\r\n"));

    // The folder made right, the same table tried again.
    QFile::remove(folder.file("LMPackages"));
    dialogs->answers = {MsgAnswer::Yes};
    ASSERT_TRUE(createPackage(c));
    const QString archive = folder.file("LMPackages/larkmend1.zip");
    // The contest line plus Malta. Nothing was added twice by the failed first attempt.
    EXPECT_EQ(archivedLines(archive, "larkmend1.lvu").size(), 2);
    EXPECT_TRUE(archiveNames(archive).contains("larkmend1/Malta.txt"));
}

TEST_F(Creators, LyricsWaitOnlyForTheTableTheyWereTypedIn)
{
    // A lyrics file left in temp by another table is deleted when a new table opens.
    folder.write("Larkmends/temp/Malta.txt", "from a table that was cancelled\r\n");
    LMAddContest *c = openTable<LMAddContest>("2005");
    EXPECT_FALSE(folder.exists("Larkmends/temp/Malta.txt"));

    c->setCountry(0, "Malta");
    bool lyricsEnabled = false;
    writeDetails(c, 0, {"Angel", "Chiara", "C", "L"}, "Words", &lyricsEnabled, true);
    EXPECT_TRUE(lyricsEnabled);
    // Lyrics wait in temp under the row's country until a package is made.
    EXPECT_EQ(folder.read("Larkmends/temp/Malta.txt"), QByteArray("Words\r\n"));
    writeDetails(c, 0, {"Angel", "Chiara", "C", "L"}, QString());
    EXPECT_FALSE(folder.exists("Larkmends/temp/Malta.txt")) << "emptying the lyrics removes the file";

    // A double quote cannot travel in a package line; a semi-final needs only title and artist.
    dialogs->shown.clear();
    // The quoted title is refused and writeDetails cancels, so row 0 keeps "Angel".
    writeDetails(c, 0, {"Say \"Yes\"", "Chiara", "C", "L"});
    EXPECT_EQ(dialogs->lastMessage().text, doubleQuoteMessage());
    EXPECT_EQ(c->title(0), QStringLiteral("Angel"));
    LMAddSemi *s = openTable<LMAddSemi>("2005");
    s->setCountry(0, "Malta");
    writeDetails(s, 0, {"Angel", "Chiara", "", ""}, QString(), &lyricsEnabled);
    // The semi-final disables the lyrics box and accepts an empty composer and lyricist.
    EXPECT_FALSE(lyricsEnabled);
    EXPECT_EQ(s->title(0), QStringLiteral("Angel"));
    EXPECT_EQ(s->composer(0), QString());
}

TEST_F(Creators, SelectCountryChecksTheTableAndFillsTheOtherRoundsSong)
{
    lvtest::writeCountries({"Greece", "Malta"});
    // Malta has a 2005 semi-final song and Greece a 2005 final song. Each table fills its row from
    // the other round's song of the same year.
    lvtest::writeSemiSongs("Malta", {{1, lvtest::semiSong(2005, "Angel", "Chiara")}});
    lvtest::writeSongs("Greece", {{1, lvtest::song(2005, "My Number One", "Helena Paparizou")}});
    QImage flag(27, 18, QImage::Format_RGB32);
    flag.fill(Qt::red);
    QDir().mkpath(folder.file("FLAGS/S"));
    ASSERT_TRUE(flag.save(folder.file("FLAGS/S/Malta.jpg"), "JPG"));
    LMAddContest *c = openTable<LMAddContest>("2005");
    chooseCountry(c, 0, "Malta");
    EXPECT_EQ(c->country(0), QStringLiteral("Malta"));
    // The flag under FLAGS/S is shown at its own 27x18 size.
    EXPECT_EQ(child<QLabel>(c, "ViewFlag_0")->pixmap().size(), QSize(27, 18));
    EXPECT_EQ(c->title(0), QStringLiteral("Angel"));
    EXPECT_EQ(c->artist(0), QStringLiteral("Chiara"));
    EXPECT_EQ(c->selectCountryWindow(), nullptr);

    struct Case {
        int row;
        QString name;
        QString message;
    };
    const std::vector<Case> cases = {
        {0, "Malta", "This country already exists on the table!"},
        {4, "Malta", "This country already exists on the table!"},
        {4, "greece", "This country already exists! Please select it from the list."},
        {4, "A/B", refusedCountryNameMessage("A/B")},
        {4, "Say \"Hi\"", doubleQuoteMessage()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        chooseCountry(c, k.row, k.name);
        EXPECT_EQ(dialogs->lastMessage().text, k.message);
        ASSERT_NE(c->selectCountryWindow(), nullptr) << "the window stays open";
        keepPicture(c->selectCountryWindow(), "LMSelectCountry");
    }
    // No refused choice changed row 4.
    EXPECT_EQ(c->country(4), QString());
    chooseCountry(c, 4, "Andorra");
    EXPECT_EQ(c->country(4), QStringLiteral("Andorra"));

    // The semi-final takes the song of the final; the window closes with its table.
    LMAddSemi *s = openTable<LMAddSemi>("2005");
    // The semi-final table has 40 rows, so row 31 exists.
    chooseCountry(s, 31, "Greece");
    EXPECT_EQ(s->title(31), QStringLiteral("My Number One"));
    click(s, "ViewCountry_2");
    QPointer<LMSelectCountry> open = s->selectCountryWindow();
    ASSERT_TRUE(open);
    s->close();
    QApplication::processEvents();
    // Posted deferred deletes are flushed, so a picker deleted with its table is already gone and
    // the QPointer is null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!open || !open->isVisible());
}

TEST_F(Creators, SemiFinalTableHasFortyRowsOnTwoPages)
{
    LMAddSemi *s = openTable<LMAddSemi>("2005");
    auto *page1 = child<QGroupBox>(s, "FrameContest1");
    auto *page2 = child<QGroupBox>(s, "FrameContest2");
    EXPECT_TRUE(page1->isVisible());
    EXPECT_FALSE(page2->isVisible());
    // Command4 is disabled while page one shows; Command5 shows page two.
    EXPECT_FALSE(child<QPushButton>(s, "Command4")->isEnabled());
    click(s, "Command5");
    EXPECT_FALSE(page1->isVisible());
    EXPECT_TRUE(page2->isVisible());
    EXPECT_EQ(child<QLabel>(s, "ViewNumber_39")->text(), QStringLiteral("40)"));
    fillRows(s, 40);
    keepPicture(s, "LMAddSemi");
    dialogs->shown.clear();
    click(s, "Command2");
    // The one message is the completion notice. A full table raises no question about empty rows.
    EXPECT_EQ(messages().size(), 1u) << "a full table asks nothing";
    const QByteArray bytes = folder.read("Larkmends/larkmend1.lvu");
    // No contest line: 40 row lines, the last with 10 points and place 40.
    EXPECT_EQ(bytes.count("\r\n"), 40);
    EXPECT_TRUE(bytes.endsWith("\"4\",\"Country 40\",\"2005\",\"Song 40\",\"Artist 40\",\"Composer\",\"Lyricist\","
                               "\"10\",40\r\n"));
}

TEST_F(Creators, WizardHandsTheYearToTheCreatorAndComesBackWhenItCloses)
{
    auto *options = new LMOptions;
    options->show();
    // With WizardChoice 3, Command1 asks for a year and opens an LMAddContest for it.
    Mendmain().WizardChoice = 3;
    dialogs->texts = {"..\\x"};
    click(options, "Command1");
    // A refused year opens no table and keeps the wizard shown.
    EXPECT_EQ(openWindow<LMAddContest>(), nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(dialogs->lastMessage().text.contains(QStringLiteral("is not a valid year")));

    dialogs->texts = {"2005"};
    click(options, "Command1");
    LMAddContest *c = openWindow<LMAddContest>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(child<QLabel>(c, "Label1")->text(), QStringLiteral("2005"));
    // The wizard is hidden while the table is open. Command1 on the table shows the wizard again.
    EXPECT_FALSE(options->isVisible());
    click(c, "Command1");
    EXPECT_TRUE(options->isVisible());
}

TEST_F(Creators, ContestDetailsRefuseADoubleQuoteAndAskAgain)
{
    LMAddContest *c = openTable<LMAddContest>("2005");
    // Each refused answer is followed by its retry, so eight texts fill six details.
    dialogs->texts = {"Ki\"ev", "Kiev", "19 May", "21 May", "Palace \"Sports\"", "Palace of Sports", "Hosts", "Act"};
    click(c, "Label2");
    EXPECT_EQ(c->city(), QStringLiteral("Kiev"));
    QStringList details;
    auto *info = child<QListWidget>(c, "ContestInfo");
    for (int i = 0; i < info->count(); ++i)
        details << info->item(i)->text();
    // The city is held apart from ContestInfo, which lists only the other five details.
    EXPECT_EQ(details, QStringList({"19 May", "21 May", "Palace of Sports", "Hosts", "Act"}));
    int refusals = 0;
    for (const MessageRequest &m : messages())
        refusals += m.text == doubleQuoteMessage();
    EXPECT_EQ(refusals, 2);
    // The second question proposes the text without its quotes.
    EXPECT_EQ(dialogs->shown[2].initial, QStringLiteral("Kiev"));
}
