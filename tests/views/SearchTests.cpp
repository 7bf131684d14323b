// The database search: the rules of a field's match, the scan over every
// country's file, and the window that lists the hits and opens them.
#include "database/ProgramFolder.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/SearchForm.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

using namespace lv;

namespace {

// Brings a text to exactly 40 characters, filling with spaces or cutting the rest (leftJustified
// with truncate), the width the fieldMatches cases below are checked at; "My Love" gets 33
// trailing spaces.
QString padded(const QString &s)
{
    return s.leftJustified(40, QLatin1Char(' '), true);
}

// Each row gives a field, the searched text, whole words, match case and the expected answer.
// "Lovely Love" with whole words fails because only the first "Love", at position 0 and followed
// by "l", is tried; without whole words the same row matches. An empty field never matches.
TEST(SearchMatch, FirstOccurrenceWholeWordsAndCase)
{
    struct Case {
        const char *field;
        const char *text;
        bool whole, caseSensitive, expected;
    };
    // 36 x's, a space and "End" make exactly 40 characters, so "End" touches the end of the text
    // and that end must count as a word boundary.
    const QString edge = QStringLiteral("x").repeated(36) + QStringLiteral(" End"); // ends at the 40th character
    // 34 x's, a space, "Endx" and "y" also make 40 characters: "Endx" fills characters 36 to 39
    // and the letter "y" follows it, so it is no whole word.
    const QString nearEdge = QStringLiteral("x").repeated(34) + QStringLiteral(" Endx") + QStringLiteral("y");
    const Case cases[] = {
        {"My Love", "Love", true, false, true},      {"Love Me", "Love", true, false, true},
        {"Lovely Love", "Love", true, false, false}, // only the first occurrence is tried
        {"Love, love", "Love", true, false, false},  // a comma is no word boundary
        {"Lovely Love", "Love", false, false, true}, {"LOVE me", "love", false, false, true},
        {"LOVE me", "love", false, true, false},     {"Only love", "love", false, true, true},
        {"Only love", "Love", true, true, false},    {"", "Love", false, false, false},
    };
    // Each field is padded first, so trailing spaces, not the end of the text, follow a short
    // field's last word.
    for (const Case &c : cases)
        EXPECT_EQ(fieldMatches(padded(QString::fromLatin1(c.field)), QString::fromLatin1(c.text), c.whole,
                               c.caseSensitive),
                  c.expected)
            << c.field << " / " << c.text;
    // edge is already 40 characters long and is passed unpadded.
    EXPECT_TRUE(fieldMatches(edge, QStringLiteral("End"), true, true));
    // the match ends at the 39th character and the 40th is a letter
    EXPECT_FALSE(fieldMatches(nearEdge.left(40), QStringLiteral("Endx"), true, true));
    // Confirms that left(40) cut nothing, so the "y" really lies inside the field.
    EXPECT_EQ(nearEdge.left(40).size(), 40);
}

// The scan compares the records' bytes for a text of plain ASCII and the
// decoded text otherwise: both give what fieldMatches gives.
TEST(SearchScan, RecordBytesGiveTheSameAnswersAsTheText)
{
    lvtest::TempProgramFolder folder;
    lvtest::writeCountries({"Aland"});
    struct Case {
        QString title, text;
        bool whole, caseSensitive;
    };
    const QString edge = QStringLiteral("x").repeated(36) + QStringLiteral(" End");
    // The cases repeat the fieldMatches rules (first occurrence, comma, case) and add the
    // 40-character edge, accented letters in another case, a text of punctuation alone and digits.
    const Case cases[] = {
        {"My Love", "Love", true, false},
        {"Lovely Love", "Love", true, false},
        {"Love, love", "Love", true, false},
        {"LOVE me", "love", false, false},
        {"LOVE me", "love", false, true},
        {"Only love", "Love", true, true},
        {edge, "End", true, true},
        {edge, "end", true, false},
        {edge.left(39) + "d", "End", true, true},
        {QStringLiteral("\u00C9t\u00E9 d'amour"), QStringLiteral("\u00E9T\u00C9"), false, false},
        {QStringLiteral("\u00C9t\u00E9 d'amour"), QStringLiteral("\u00E9T\u00C9"), false, true},
        {"A? B", "?", true, true},
        {"my love", "LOVE", false, false},
        {"my love", "Love", false, true},
        {"loved in 1961", "1961", true, false},
    };
    for (const Case &c : cases) {
        // Aland's record 1 takes the case's title before each search, so that one entry is the
        // only one that can be hit.
        lvtest::writeSongs("Aland", {{1, lvtest::song(2000, c.title)}});
        SearchOptions o;
        o.text = c.text;
        o.wholeWords = c.whole;
        o.caseSensitive = c.caseSensitive;
        // Only the first field, the title, is searched, so the answer depends on the title alone.
        o.fields = {true, false, false, false};
        // The reference answer is fieldMatches on the padded title: the scan must give one hit
        // when it is true and none when it is false.
        const bool expected = fieldMatches(padded(c.title), c.text, c.whole, c.caseSensitive);
        EXPECT_EQ(searchEntries(o, {"Aland"}).size(), expected ? 1u : 0u) << c.title.toStdString();
    }
}

TEST(SearchScan, ReadsEveryCountryInOrderOneHitPerEntry)
{
    lvtest::TempProgramFolder folder;
    // "../Out" has no entries file and Cerin only a semi-final file, so of the four names only
    // Aland and Brava are read for finals.
    lvtest::writeCountries({"Aland", "Brava", "Cerin", "../Out"});
    // Record 1 matches "love" in both title and artist yet gives a single hit; record 4 matches
    // nowhere; there is no record 2.
    lvtest::writeSongs("Aland", {{1, lvtest::song(1990, "Love Me", "Love Band")},
                                 {3, lvtest::song(1955, "First love")},
                                 {4, lvtest::song(1992, "Other")}});
    lvtest::writeSongs("Brava", {{1, lvtest::song(2001, "My Love")}});
    lvtest::writeSemiSongs("Cerin", {{1, lvtest::semiSong(2005, "Semi love")}});
    int steps = 0;
    SearchOptions o;
    o.text = QStringLiteral("love");
    const auto hits = searchEntries(o, {"Aland", "Brava", "Cerin", "../Out"}, [&] { ++steps; });
    EXPECT_EQ(steps, 2); // countries whose file exists
    // The default options find "love" in "Love Me" and "My Love", so they ignore case; the three
    // hits are Aland's records 1 and 3, then Brava's record 1, in the order of the country list.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].country, "Aland");
    EXPECT_EQ(hits[0].year, 1990);
    EXPECT_EQ(hits[0].artist, "Love Band");
    EXPECT_EQ(hits[1].year, 1955); // the first 1956 song keeps its stored year
    EXPECT_EQ(hits[2].title, "My Love");

    o.fields = {false, true, false, false}; // the artist only
    // Only "Love Band" holds "love" in the artist field, so one hit is left.
    EXPECT_EQ(searchEntries(o, {"Aland", "Brava"}).size(), 1u);
    o.fields = {true, true, true, true};
    o.semiFinals = true;
    // With semiFinals set the semi-final files are read: Aland has none, so Cerin's "Semi love" is
    // the only hit.
    const auto semis = searchEntries(o, {"Aland", "Cerin"});
    ASSERT_EQ(semis.size(), 1u);
    EXPECT_EQ(semis[0].country, "Cerin");
}

// Opens the search window over its language texts and swaps the country card and the semi-final
// window for factories that only log what would open, so the tests compare log lines instead of
// real windows.
class SearchWindow : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        writeLanguage(
            "[SearchEngine]\r\nTitle=Search the database\r\nAllFields=All fields\r\nSearch=Search\r\n"
            "Whole=Whole words\r\nSensitive=Match case\r\n[Common]\r\nSongTitle=Title\r\nArtist=Artist\r\n"
            "Composer=Composer\r\nLyricist=Lyricist\r\nCancel=Cancel\r\n[New230]\r\nContestFrameName=Contest\r\n"
            "SemiFinal=Semi-final\r\nFinal=Final\r\n");
        WindowRegistry::setCountryCardFactory([this](bool &) {
            // Logs the current country, CountryAction as a number and the entry number, e.g. "card
            // Land1 0 2".
            opened << QStringLiteral("card %1 %2 %3")
                          .arg(LV().CurrentCountry)
                          .arg(int(LV().CountryAction))
                          .arg(LV().CurrentEntryNo);
            return new QWidget;
        });
        WindowRegistry::setSemiFinalWindowFactory([this](bool &has) {
            // has is set true so the registry treats the semi-final as found; the log holds
            // country and year.
            has = true;
            opened << QStringLiteral("semi %1 %2").arg(LV().CurrentCountry, LV().CurrentYear);
            return new QWidget;
        });
        ASSERT_TRUE(SearchForm::showSearch());
        form = SearchForm::current();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void search(const QString &text)
    {
        form->Text2->setText(text);
        form->vbSearch3->click();
    }
    // Each row reads as country/year/title from the first three columns, e.g. "Land0/1957/Song 1".
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < form->List1->topLevelItemCount(); ++i)
            out << form->List1->topLevelItem(i)->text(0) + "/" + form->List1->topLevelItem(i)->text(1) + "/" +
                       form->List1->topLevelItem(i)->text(2);
        return out;
    }
    // Selects the row and presses Enter, the key that opens a hit.
    void openRow(int r)
    {
        form->List1->setCurrentItem(form->List1->topLevelItem(r));
        QTest::keyClick(form->List1, Qt::Key_Return);
    }
    SearchForm *form = nullptr;
    QStringList opened;
};

TEST_F(SearchWindow, TextsAndTheFieldTicks)
{
    // The title joins "Larkvale: " and the language file's Title; the final option and every field
    // box start ticked.
    EXPECT_EQ(form->windowTitle(), "Larkvale: Search the database");
    EXPECT_TRUE(form->OptionsSemi[1]->isChecked());
    for (QCheckBox *b : form->SearchFields)
        EXPECT_TRUE(b->isChecked());
    // Unticking one field unticks All fields but leaves the others; ticking All fields ticks that
    // field again.
    form->SearchFields[2]->click();
    EXPECT_FALSE(form->SearchFieldsAll->isChecked());
    EXPECT_TRUE(form->SearchFields[0]->isChecked());
    form->SearchFieldsAll->click();
    EXPECT_TRUE(form->SearchFields[2]->isChecked());
    // A second showSearch succeeds and brings back the same window.
    EXPECT_EQ(SearchForm::showSearch(), true);
    EXPECT_EQ(SearchForm::current(), form) << "one search window";
}

TEST_F(SearchWindow, ListsAtMost200HitsAndOpensAFinalHitAtItsRecord)
{
    QStringList names;
    for (int c = 0; c < 3; ++c) {
        const QString name = QStringLiteral("Land%1").arg(c);
        names << name;
        QMap<int, SongRecord> records;
        // Three countries of 67 entries each, years 1957 to 2023, make 201 hits for "song"; the
        // list stops at 200.
        for (int n = 1; n <= 67; ++n)
            records[n] = lvtest::song(1956 + n, QStringLiteral("Song %1").arg(n));
        lvtest::writeSongs(name, records);
    }
    lvtest::writeCountries(names); // 201 entries
    search("song");
    EXPECT_EQ(form->List1->topLevelItemCount(), 200);
    EXPECT_EQ(form->StatusBar1->currentMessage(), "Total Results :200");
    EXPECT_EQ(rows().first(), "Land0/1957/Song 1");
    // The 201st hit, Land2's Song 67, is left out, so the last row is Song 66 of 1956 + 66 = 2022.
    EXPECT_EQ(rows().last(), "Land2/2022/Song 66");

    // Rows 0 to 66 are Land0's; row 67 is Land1's record 1 and row 68 its record 2, logged as
    // entry 2.
    openRow(68); // Land1, 1958
    ASSERT_EQ(opened, QStringList{"card Land1 0 2"});
    // Enter in the text box no longer searches
    form->Text2->setText("nothing");
    QTest::keyClick(form->Text2, Qt::Key_Return);
    EXPECT_EQ(form->List1->topLevelItemCount(), 200);

    // The record is gone from the file: nothing opens.
    lvtest::writeSongs("Land1", {{1, lvtest::song(1990, "Other")}});
    // Land1 now holds only record 1, so row 68 names a record that is gone and opened keeps its
    // one line.
    openRow(68);
    EXPECT_EQ(opened.size(), 1);

    // Another option empties the list.
    form->OptionsSemi[0]->click();
    // Choosing the semi-final option clears the hits found for finals.
    EXPECT_EQ(form->List1->topLevelItemCount(), 0);
}

TEST_F(SearchWindow, ASemiFinalHitOpensTheSemiFinalWindowOfItsYear)
{
    lvtest::writeCountries({"Aland"});
    lvtest::writeSemiSongs("Aland", {{2, lvtest::semiSong(2006, "Love Song")}});
    // "Love Song" of 2006 exists both as semi-final record 2 and as final record 1; with the
    // semi-final option only the semi-final file is searched, giving one row.
    lvtest::writeSongs("Aland", {{1, lvtest::song(2006, "Love Song")}});
    form->OptionsSemi[0]->click();
    form->ListWholeWords->click();
    search("Love");
    ASSERT_EQ(rows(), QStringList{"Aland/2006/Love Song"});
    const QPoint at = form->List1->visualItemRect(form->List1->topLevelItem(0)).center();
    // A click selects the row and a double click at the same point opens it; the factory logs the
    // semi-final window of the hit's year.
    QTest::mouseClick(form->List1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form->List1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, QStringList{"semi Aland 2006"});
}

} // namespace

// The search over the demo database, kept for a look (build/search.png).
TEST(SearchDemo, DemoDatabaseHits)
{
    const QString previous = ProgramFolder::path();
    // The demo database is read from its own folder; the earlier folder and a reset LV are
    // restored at the end so later tests start as before.
    ProgramFolder::set(QStringLiteral(LV_PROGRAM_FOLDER));
    resetLV();
    LV().LanguageName = QStringLiteral("English");
    ASSERT_TRUE(SearchForm::showSearch());
    SearchForm *form = SearchForm::current();
    form->resize(760, 480);
    form->Text2->setText(QStringLiteral("an"));
    form->vbSearch3->click();
    // Pending events are handled so the window is laid out before its picture is taken.
    QApplication::processEvents();
    EXPECT_GT(form->List1->topLevelItemCount(), 3);
    EXPECT_TRUE(form->StatusBar1->currentMessage().startsWith("Total Results :"));
    form->grab().save(QStringLiteral(LV_BUILD_FOLDER "/search.png"));
    delete form;
    resetLV();
    ProgramFolder::set(previous);
}
