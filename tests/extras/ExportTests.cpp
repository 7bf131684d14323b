/*
 * Checks the text and HTML exports built from a small fixture database. The built bytes are
 * compared with golden files kept under the test data folder, and line-by-line checks cover the
 * text layout, qualifier doubling, zone spacing and the contest tables from exportPlaceRows.
 * ExportTest writes the fixture and builds requests with a fixed clock and locale so that the
 * output repeats exactly. ExportWindowTest adds a language file and drives the Export window
 * through clicks and keys; the fixture's dialogs and programs doubles answer the message boxes and
 * record every program start. ExportDemoTest points the program folder at the shipped demo
 * database and points it back at the fixture's folder in TearDown.
 */
#include "database/ProgramFolder.h"
#include "larkvale/extras/Export.h"
#include "larkvale/extras/ExportWriter.h"
#include "larkvale/shell/LV.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/Unwritable.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace lv;
using namespace lvtest;

namespace {

// The fixed time and locale make the created-by line identical on every run and machine, which the
// golden files depend on.
const QDateTime FixedClock(QDate(2026, 12, 17), QTime(9, 5, 7));
const QLocale FixedLocale(QLocale::English, QLocale::UnitedKingdom);

// Compares with the golden file; a missing or different one leaves what was
// made beside the kept pictures for a look.
void expectGolden(const QByteArray &made, const QString &name)
{
    QFile f(QStringLiteral(LV_TEST_DATA_DIR "/export/") + name);
    // A golden file that cannot be opened counts as empty, so the comparison fails unless nothing
    // was made either.
    const QByteArray golden = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    EXPECT_EQ(made, golden) << name.toStdString();
    // Only on a mismatch are the made bytes saved under an "export-golden-" name, so they can be
    // compared with the golden file by hand.
    if (made != golden) {
        QFile out(keptFile(QStringLiteral("export-golden-") + name));
        if (out.open(QIODevice::WriteOnly))
            out.write(made);
    }
}

class ExportTest : public ShellFixture {
protected:
    // A small database: a gap record, a 1955/1956 pair with "Refrain", a tie
    // at place 3, an entry without a place, texts with '&', '<', an
    // apostrophe and a non-ASCII letter, and a semi-final.
    void writeFixture()
    {
        // There are three countries and three hosts, which become the window's three country items
        // and three year items.
        writeCountries({QStringLiteral("France"), QStringLiteral("Germany"), QStringLiteral("Switzerland")});
        lvtest::writeHosts({host(1956), host(1994), host(2005)});
        // France has no record 2, which gives the gap. Its 2005 entry has place 99 and sits
        // outside the requested years.
        writeSongs(QStringLiteral("France"),
                   {{1, song(1956, QStringLiteral("Le temps perdu"), QStringLiteral("Mathé Altéry"))},
                    {3, song(1994, QStringLiteral("L'oiseau et l'enfant"), QStringLiteral("Marie Myriam"), 73, 3)},
                    {4, song(2005, QStringLiteral("Chacun pense à soi"), QStringLiteral("Ortal"), 11, 99)}});
        // Germany's 1994 entry ties France at 73 points and place 3. Its texts hold &, < and " for
        // the escaping checks.
        QMap<int, SongRecord> germany{
            {1, song(1955, QStringLiteral("Im Wartesaal zum großen Glück"))},
            {2, song(1956, QStringLiteral("So geht das jede Nacht"))},
            {3, song(1994, QStringLiteral("Rock & <Roll>"), QStringLiteral("\"Mekado\""), 73, 3)},
            {4, song(2005, QStringLiteral("Run & Hide"), QStringLiteral("Gracia"), 4, 24)}};
        // Setting the composer is what fills the fourth column of the 1955 row checked in the
        // layout test.
        germany[1].setComposer(QStringLiteral("Walter Andreas Schwarz"));
        writeSongs(QStringLiteral("Germany"), germany);
        writeSongs(QStringLiteral("Switzerland"),
                   {{1, song(1955, QStringLiteral("Das alte Karussell"), QStringLiteral("Lys Assia"))},
                    {2, song(1956, QStringLiteral("Refrain"), QStringLiteral("Lys Assia"))},
                    {3, song(1994, QStringLiteral("Sto pregando"), QStringLiteral("Duilio"), 15, 19)}});
        // This is the only semi-final record, for 2005 with 114 points and place 8. It is why the
        // semi-final year list holds just 2005.
        writeSemiSongs(QStringLiteral("Switzerland"),
                       {{1, semiSong(2005, QStringLiteral("Cool Vibes"), QStringLiteral("Vanilla Ninja"), 114, 8)}});
    }
    // Builds a finals request over all three countries and the years 1956 and 1994. The delimiter
    // and qualifier are passed through as given.
    ExportRequest request(bool byCountry, const QString &delimiter, const QString &qualifier)
    {
        ExportRequest r;
        r.byCountry = byCountry;
        r.countries = {QStringLiteral("France"), QStringLiteral("Germany"), QStringLiteral("Switzerland")};
        r.years = {QStringLiteral("1956"), QStringLiteral("1994")};
        r.title = QStringLiteral("Larkvale: Finals Entries");
        r.delimiter = delimiter;
        r.qualifier = qualifier;
        r.createdAt = FixedClock;
        r.locale = FixedLocale;
        return r;
    }
    // Latin-1 decoding maps each byte to one character. The comparisons with ß and ü below
    // therefore hold only if the text file stores each of those letters as one byte.
    static QStringList lines(const QByteArray &bytes)
    {
        QStringList out = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        // The file ends in CR LF, so splitting on it leaves one empty last element, which is
        // checked and then removed.
        EXPECT_EQ(out.last(), QString()) << "the file ends with CR LF";
        out.removeLast();
        return out;
    }
};

// Each case pairs a delimiter and qualifier with its golden file. "T" and "S" are delimiter codes
// for the layouts that the golden names call zones and columns.
TEST_F(ExportTest, TextFilesMatchTheirGoldenFiles)
{
    writeFixture();
    struct Case {
        bool byCountry;
        const char *delimiter, *qualifier, *golden;
    } cases[] = {
        {true, ";", "\"", "countries-semicolon-quote.txt"}, {true, "T", "", "countries-zones.txt"},
        {true, "S", "\"", "countries-columns-quote.txt"},   {false, ",", "'", "contests-comma-apostrophe.txt"},
        {false, "S", "", "contests-columns.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        const QByteArray bytes =
            buildTextExport(request(c.byCountry, QString::fromLatin1(c.delimiter), QString::fromLatin1(c.qualifier)));
        expectGolden(bytes, QString::fromLatin1(c.golden));
    }
}

TEST_F(ExportTest, TextLinesFollowTheLayoutRules)
{
    writeFixture();
    const QStringList semicolon = lines(buildTextExport(request(true, ";", "\"")));
    EXPECT_EQ(semicolon[0], QStringLiteral("Larkvale: Finals Entries"));
    EXPECT_EQ(semicolon[1], QString(24, QLatin1Char('-')));
    // The gap record of France is not written; the 1955 record keeps its year.
    EXPECT_TRUE(semicolon.contains(QStringLiteral("\"1994\";\"L'oiseau et l'enfant\";\"Marie Myriam\";\"\";\"\"")));
    EXPECT_TRUE(semicolon.contains(
        QStringLiteral("\"1955\";\"Im Wartesaal zum gro\u00DFen Gl\u00FCck\";\"\";\"Walter Andreas Schwarz\";\"\"")));
    // The quote inside a field is doubled, as in CSV.
    EXPECT_TRUE(semicolon.contains(QStringLiteral("\"1994\";\"Rock & <Roll>\";\"\"\"Mekado\"\"\";\"\";\"\"")));
    EXPECT_EQ(semicolon.last(), QStringLiteral("Created by Larkvale at 17/12/2026 09:05:07"));

    // The zone layout pads with spaces only; no tab character ever appears in the file.
    const QByteArray zones = buildTextExport(request(true, "T", ""));
    EXPECT_FALSE(zones.contains('\t'));
    const QStringList zoneLines = lines(zones);
    // The first record line sits two lines below the country name, after its rule.
    const QString first = zoneLines[zoneLines.indexOf(QStringLiteral("France")) + 2];
    // Zones are 14 columns wide here. The year takes zone 0 and the title starts at column 14.
    EXPECT_TRUE(first.startsWith(QStringLiteral("1956          Le temps perdu")));
    // A field that fills its zone to the end pushes the next one a whole zone
    // on, so two fields are always parted by a blank; an empty field takes a
    // zone of its own.
    EXPECT_EQ(first.indexOf(QStringLiteral("Math")), 42);
    const QString longTitle = zoneLines[zoneLines.indexOf(QStringLiteral("Germany")) + 2];
    // Worked example: the 29-character German title runs from column 14 to 43, so the empty artist
    // takes the zone at 56 and the composer starts at 70.
    EXPECT_EQ(longTitle.indexOf(QStringLiteral("Walter")), 70);

    // The apostrophe qualifier is doubled inside the field.
    const QStringList apostrophe = lines(buildTextExport(request(true, ",", "'")));
    EXPECT_TRUE(apostrophe.contains(QStringLiteral("'1994','L''oiseau et l''enfant','Marie Myriam','',''")));
}

TEST_F(ExportTest, ContestTablesPlaceTiesThe1956PairAndLeaveOutUnplacedEntries)
{
    writeFixture();
    const QStringList out = lines(buildTextExport(request(false, ";", "")));
    // Below the heading comes a rule as long as "Eurovision Song Contest 1956", which is 28
    // characters.
    const qsizetype y1956 = out.indexOf(QStringLiteral("Eurovision Song Contest 1956"));
    ASSERT_GE(y1956, 0);
    EXPECT_EQ(out[y1956 + 1], QString(28, QLatin1Char('-')));
    // "Refrain" is the winner; the other 1956 songs have no place.
    EXPECT_EQ(out[y1956 + 2], QStringLiteral("1;Switzerland;Refrain;Lys Assia;0"));
    EXPECT_EQ(out[y1956 + 3], QStringLiteral("-;Germany;Im Wartesaal zum gro\u00DFen Gl\u00FCck;;0"));
    EXPECT_EQ(out[y1956 + 4], QStringLiteral("-;Germany;So geht das jede Nacht;;0"));
    EXPECT_EQ(out[y1956 + 5], QStringLiteral("-;Switzerland;Das alte Karussell;Lys Assia;0"));
    EXPECT_EQ(out[y1956 + 6], QString()) << "France's 1956 record has no 1955 partner";
    const qsizetype y1994 = out.indexOf(QStringLiteral("Eurovision Song Contest 1994"));
    // Tied places share their label. The table ends with a blank line, and France's 2005 entry is
    // absent because 2005 was not requested.
    EXPECT_EQ(out.mid(y1994 + 2, 4), (QStringList{QStringLiteral("3;France;L'oiseau et l'enfant;Marie Myriam;73"),
                                                  QStringLiteral("3;Germany;Rock & <Roll>;\"Mekado\";73"),
                                                  QStringLiteral("19;Switzerland;Sto pregando;Duilio;15"), QString()}));
}

// Builds one country file per entry, all for 2003, then checks which entries the contest table
// keeps.
TEST_F(ExportTest, ContestTableHoldsEveryPlacedEntryUpToForty)
{
    QStringList countries;
    for (int i = 1; i <= 29; ++i) {
        // Two-digit zero padding gives "Country 01" to "Country 29".
        const QString c = QStringLiteral("Country %1").arg(i, 2, 10, QLatin1Char('0'));
        countries << c;
        // 27 placed entries, one without a place (0) and one beyond the table.
        const int place = i <= 27 ? i : (i == 28 ? 0 : 41);
        writeSongs(c, {{1, song(2003, QStringLiteral("Song %1").arg(i), {}, 100 - i, place)}});
    }
    writeCountries(countries);
    // The country list is passed in directly, so the table covers exactly these files.
    const std::vector<ExportPlaceRow> rows = exportPlaceRows(2003, true, countries);
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(rows[25].label, QStringLiteral("26"));
    EXPECT_EQ(rows[26].label, QStringLiteral("27"));
    EXPECT_EQ(rows[26].country, QStringLiteral("Country 27"));
}

TEST_F(ExportTest, A1955RecordThatEndsItsFileIsWrittenWithoutItsMissingPartner)
{
    // No writeCountries call is made here, because exportPlaceRows takes its countries from the
    // argument.
    writeSongs(QStringLiteral("Austria"),
               {{1, song(1994, QStringLiteral("Later"))}, {2, song(1955, QStringLiteral("Alone"))}});
    writeSongs(QStringLiteral("Belgium"),
               {{1, song(1955, QStringLiteral("Refrain"))}, {2, song(1956, QStringLiteral("Second"))}});
    const std::vector<ExportPlaceRow> rows =
        exportPlaceRows(1956, true, {QStringLiteral("Austria"), QStringLiteral("Belgium")});
    // The placed "Refrain" comes first, then the unplaced rows in the order of the given
    // countries. Austria's trailing 1955 record is kept even though nothing follows it.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label + rows[0].title, QStringLiteral("1Refrain"));
    EXPECT_EQ(rows[1].label + rows[1].country + rows[1].title, QStringLiteral("-AustriaAlone"));
    EXPECT_EQ(rows[2].label + rows[2].title, QStringLiteral("-Second"));
}

TEST_F(ExportTest, SemiFinalsExportFromTheSemiFinalFiles)
{
    writeFixture();
    ExportRequest r = request(false, ";", "");
    r.finals = false;
    r.years = {QStringLiteral("2005")};
    // The request keeps its finals title. Only the table itself comes from the semi-final files.
    const QStringList out = lines(buildTextExport(r));
    // Index 2 is the blank after the title and rule, then the heading, its 28-dash rule, and
    // Switzerland's single row.
    EXPECT_EQ(out.mid(2, 4),
              (QStringList{QString(), QStringLiteral("Eurovision Song Contest 2005"), QString(28, QLatin1Char('-')),
                           QStringLiteral("8;Switzerland;Cool Vibes;Vanilla Ninja;114")}));
}

TEST_F(ExportTest, HtmlPageAndStyleSheetMatchTheirGoldenFiles)
{
    writeFixture();
    ExportRequest countries = request(true, "T", "");
    // The title holds & and <, so the golden page also covers its escaping.
    countries.title = QStringLiteral("Songs & <Stars>");
    expectGolden(buildHtmlExport(countries), QStringLiteral("countries.htm"));
    expectGolden(buildHtmlExport(request(false, "T", "")), QStringLiteral("contests.htm"));
    expectGolden(styleSheet(), QStringLiteral("LarkvaleHTML.css"));
}

// The window, driven as a user would.
class ExportWindowTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // The window appends "?" to OverwriteFile, which is why the expected question reads
        // "Overwrite it?".
        writeLanguage("[Messages]\r\nNoDest=No destination\r\nOverwriteFile=Overwrite it\r\nFileDone=Done, open it\r\n"
                      "ProgramNotFound=No program\r\n[ExportTo]\r\nTitle=Export to\r\n");
        writeFixture();
    }
    // ExportAsText has to be set before showWindow, since the window reads it for its title and
    // default file. The main window is locked first, because closing the export window is expected
    // to unlock it.
    Export *open(bool text)
    {
        LV().ExportAsText = text;
        lockMainWindow();
        Export *w = Export::showWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // ASSERT_EQ inside a void helper returns only from the helper, so the calling test goes on
    // running after a failed match.
    static void select(QListWidget *list, const QString &text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items[0]->setSelected(true);
    }
    // Lists the titles of every message box that the dialogs double was asked to show, in order.
    QStringList messageTitles()
    {
        QStringList t;
        for (const MessageRequest &m : dialogs->messages())
            t << m.title;
        return t;
    }
};

TEST_F(ExportWindowTest, OpensWithItsDefaults)
{
    Export *w = open(true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export to TXT"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Larkvale: Finals Entries"));
    // The default destination is ExportMe with the format's extension, in the program folder.
    EXPECT_EQ(w->Text2->text(), folder.file(QStringLiteral("ExportMe.txt")));
    EXPECT_TRUE(w->ExportOptions[1]->isChecked());
    EXPECT_TRUE(w->Demiliter[2]->isChecked());
    EXPECT_TRUE(w->Qualifier[2]->isChecked());
    EXPECT_EQ(w->Combo1->count(), 3);
    EXPECT_EQ(w->Combo2->count(), 3);
    EXPECT_TRUE(w->Frame2->isVisible());
    // Semi-finals list only the years that had one, and their title.
    w->OptionsSemi[0]->click();
    EXPECT_EQ(w->Combo2->count(), 1);
    EXPECT_EQ(w->Combo2->item(0)->text(), QStringLiteral("2005"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Larkvale: SemiFinals Entries"));
    // Cancel unloads the window and unlocks the main window.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // This runs the window's pending deferred deletion, so it is really gone before loaded() is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Export::loaded(), nullptr);
    EXPECT_FALSE(mainWindowLocked());

    // So does Esc.
    Export *again = open(true);
    QTest::keyClick(again, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Export::loaded(), nullptr);
    EXPECT_FALSE(mainWindowLocked());

    Export *html = open(false);
    EXPECT_EQ(html->windowTitle(), QStringLiteral("Export to HTML"));
    EXPECT_EQ(html->Text2->text(), folder.file(QStringLiteral("ExportMe.htm")));
    // The HTML variant hides both Frame2 and Frame3.
    EXPECT_FALSE(html->Frame2->isVisible());
    EXPECT_FALSE(html->Frame3->isVisible());
}

TEST_F(ExportWindowTest, DestinationIsCheckedAndTheExtensionAddedBeforeTheOverwriteQuestion)
{
    Export *w = open(true);
    select(w->Combo1, QStringLiteral("France"));
    // The three rejected destinations are an empty path, a folder that does not exist, and a
    // relative name. Each gives exactly one error message.
    for (const QString &bad : {QString(), folder.file(QStringLiteral("nowhere/out.txt")), QStringLiteral("out.txt")}) {
        // The double's record of shown dialogs is cleared so that each case counts only its own
        // messages.
        dialogs->shown.clear();
        w->Text2->setText(bad);
        QTest::mouseClick(w->OKButton, Qt::LeftButton);
        ASSERT_EQ(dialogs->messages().size(), 1u) << bad.toStdString();
        EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("No destination"));
        EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Error"));
    }
    // An existing file named without the extension: the question is about
    // the file that will be written, and No writes nothing.
    folder.write(QStringLiteral("out.txt"), "keep");
    dialogs->shown.clear();
    // Answers are queued in the order the dialogs appear. Here the only answer is No to the
    // overwrite question.
    dialogs->answers = {MsgAnswer::No};
    w->Text2->setText(folder.file(QStringLiteral("out")));
    QTest::mouseClick(w->OKButton, Qt::LeftButton);
    // The extension is added to the field before the question is asked, so the question concerns
    // out.txt.
    EXPECT_EQ(w->Text2->text(), folder.file(QStringLiteral("out.txt")));
    EXPECT_EQ(messageTitles(), QStringList{QStringLiteral("Overwrite")});
    EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("Overwrite it?"));
    EXPECT_EQ(folder.read(QStringLiteral("out.txt")), QByteArray("keep"));
    ASSERT_NE(Export::loaded(), nullptr);
    // Yes writes it; Done's Yes opens it in the text editor; the window closes.
    dialogs->shown.clear();
    // The first Yes confirms the overwrite and the second accepts Done's offer to open the file.
    dialogs->answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    QTest::mouseClick(w->OKButton, Qt::LeftButton);
    EXPECT_EQ(messageTitles(), (QStringList{QStringLiteral("Overwrite"), QStringLiteral("Done")}));
    EXPECT_TRUE(folder.read(QStringLiteral("out.txt")).startsWith("Larkvale: Finals Entries\r\n"));
    // The programs double records the start request instead of running an editor.
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, QStringLiteral("editor"));
    EXPECT_EQ(programs->calls[0].program, folder.file(QStringLiteral("out.txt")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Export::loaded(), nullptr);
    EXPECT_FALSE(mainWindowLocked());
}

TEST_F(ExportWindowTest, NothingSelectedDoesNothing)
{
    Export *w = open(true);
    QTest::mouseClick(w->OKButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs->messages().empty());
    // With no country or year selected, OK neither asks anything nor writes the default file.
    EXPECT_FALSE(folder.exists(QStringLiteral("ExportMe.txt")));
    EXPECT_NE(Export::loaded(), nullptr);
}

TEST_F(ExportWindowTest, AFileThatCannotBeWrittenIsReportedWithoutDone)
{
    folder.mkdir(QStringLiteral("locked"));
    // The guard keeps the folder unwritable for the rest of this test.
    const UnwritableGuard locked(folder.file(QStringLiteral("locked")));
    Export *w = open(false);
    select(w->Combo1, QStringLiteral("Germany"));
    w->Text2->setText(folder.file(QStringLiteral("locked/page.htm")));
    QTest::mouseClick(w->OKButton, Qt::LeftButton);
    EXPECT_EQ(messageTitles(), QStringList{QStringLiteral("Error")});
    EXPECT_TRUE(dialogs->lastMessage().text.startsWith(QStringLiteral("The export could not be written:")));
    EXPECT_FALSE(folder.exists(QStringLiteral("locked/page.htm")));
    // A failed write leaves the window open, so the user can try again.
    EXPECT_NE(Export::loaded(), nullptr) << "the window stays for another try";
}

TEST_F(ExportWindowTest, HtmlPageGetsTheStyleSheetBesideItOnlyWhenItHasNone)
{
    // The program folder starts with an outdated sheet, web/keep holds the user's own sheet, and
    // web/new has none.
    folder.write(QStringLiteral("LarkvaleHTML.css"), "old sheet of the program folder");
    folder.write(QStringLiteral("web/keep/LarkvaleHTML.css"), "user's own sheet");
    folder.mkdir(QStringLiteral("web/new"));
    for (const QString &page : {QStringLiteral("web/new/page.htm"), QStringLiteral("web/keep/page.html")}) {
        Export *w = open(false);
        ASSERT_EQ(w->Combo2->item(1)->text(), QStringLiteral("1994"));
        // Clicking the 1994 item in the year list switches the export to contest tables.
        QTest::mouseClick(w->Combo2->viewport(), Qt::LeftButton, {},
                          w->Combo2->visualItemRect(w->Combo2->item(1)).center());
        EXPECT_TRUE(w->ExportOptions[3]->isChecked()) << "a click on the contests chooses them";
        w->Text2->setText(folder.file(page));
        dialogs->answers = {MsgAnswer::Yes};
        // The page is opened after the Yes to Done, but no program is found, so an extra "No
        // program" message follows.
        programs->openResult = OpenNoProgram;
        QTest::mouseClick(w->OKButton, Qt::LeftButton);
        EXPECT_EQ(messageTitles().last(), QStringLiteral("Larkvale"));
        EXPECT_EQ(dialogs->lastMessage().text, QStringLiteral("No program"));
        EXPECT_TRUE(folder.read(page).contains("Eurovision Song Contest 1994</span>"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Both exports refresh the program folder's sheet. Only web/new gets a copy beside the page.
    EXPECT_EQ(folder.read(QStringLiteral("LarkvaleHTML.css")), styleSheet());
    EXPECT_EQ(folder.read(QStringLiteral("web/new/LarkvaleHTML.css")), styleSheet());
    EXPECT_EQ(folder.read(QStringLiteral("web/keep/LarkvaleHTML.css")), QByteArray("user's own sheet"));
}

} // namespace

namespace {
// The window on the demo database, as a user sees it; the picture is kept in
// the build folder for a look.
class ExportDemoTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The program folder is switched only after the fixture's own SetUp, so this test reads
        // the shipped demo database.
        ProgramFolder::set(QStringLiteral(LV_PROGRAM_FOLDER));
        LV().LanguageName = QStringLiteral("English");
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        // After the fixture's teardown, the program folder is pointed back at the fixture's
        // temporary folder.
        ProgramFolder::set(folder.path());
    }
    // The export file is written here, outside the demo program folder.
    QTemporaryDir out;
};

TEST_F(ExportDemoTest, ExportsTheDemoFinalOf2005AsText)
{
    LV().ExportAsText = true;
    lockMainWindow();
    Export *w = Export::showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export to TXT"));
    EXPECT_EQ(w->Combo1->item(0)->text(), QStringLiteral("Albania"));
    const auto y2005 = w->Combo2->findItems(QStringLiteral("2005"), Qt::MatchExactly);
    ASSERT_EQ(y2005.size(), 1);
    // A click on the 2005 item selects contest tables for that year.
    QTest::mouseClick(w->Combo2->viewport(), Qt::LeftButton, {}, w->Combo2->visualItemRect(y2005[0]).center());
    w->Demiliter[4]->click();
    w->Qualifier[0]->click();
    EXPECT_TRUE(w->grab().save(keptFile(QStringLiteral("export-text.png"))));

    // The name has no extension, so the window writes final2005.txt. The queued No turns down
    // opening the file after Done.
    w->Text2->setText(out.filePath(QStringLiteral("final2005")));
    dialogs->answers = {MsgAnswer::No};
    QTest::mouseClick(w->OKButton, Qt::LeftButton);
    QFile file(out.filePath(QStringLiteral("final2005.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Title, rule, blank, heading, rule, the 24 finalists, blank, created-by line.
    ASSERT_EQ(lines.size(), 32);
    EXPECT_TRUE(lines[5].startsWith("\"1\"  \"Greece\" ")) << lines[5].constData();
    EXPECT_TRUE(lines[28].startsWith("\"24\" ")) << lines[28].constData();
    EXPECT_EQ(dialogs->lastMessage().title, QStringLiteral("Done"));
}
} // namespace
