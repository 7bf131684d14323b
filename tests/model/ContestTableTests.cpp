// The table of a contest year: placement by place with ties, rows that are
// left out or hidden, and the 1956 pairs.
#include "larkvale/model/ContestTable.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace lv;

namespace {

// Builds one song record for the given year, title, place and points. The year and points are
// stored as qint16 and the place as quint8, so the tests keep places such as 99 or 27 within that
// byte.
SongRecord song(int year, const QString &title, int place, int points = 0)
{
    SongRecord r;
    // writers fill every text field with blanks
    r.setArtist({});
    // An empty video file set here is what RowTakesPointsAndTrimmedMediaNames expects to read back
    // as empty.
    r.setSoundFile({});
    r.setVideoFile({});
    r.setYear(static_cast<qint16>(year));
    r.setTitle(title);
    r.setPlace(static_cast<quint8>(place));
    // Points default to 0. Only RowTakesPointsAndTrimmedMediaNames passes a value, 230, and checks
    // that the row carries it.
    r.setPoints(static_cast<qint16>(points));
    return r;
}

// A country whose records are numbered 1, 2, ... in the order given.
ScannedCountry country(const QString &name, std::initializer_list<SongRecord> records)
{
    // Record numbers start at 1 because of the pre-increment, so the third record given gets 3.
    // RowsKeepTheirOwnRecordAndStoredYear relies on this numbering.
    ScannedCountry c{name, {}};
    int n = 0;
    for (const SongRecord &r : records)
        c.records.push_back({++n, r});
    return c;
}

// One text per row as the user sees it: label, country and title; a hidden
// label shows as "_".
QStringList rowsOf(const ContestTable &t)
{
    QStringList out;
    for (const ContestRow &r : t.rows) {
        // The Closed style is the one the expectations spell as "3)" for a placed row and "-)" for
        // a 1956 pair row. A row whose label is not shown renders as "_" whatever it holds.
        QString s = r.labelShown ? placeLabel(r, PlaceStyle::Closed) : QStringLiteral("_");
        // A free row adds nothing after its label, so an expected string such as "2)" stands for
        // an empty slot that still shows its number.
        if (!r.isFree())
            s += QLatin1Char(' ') + r.country + QLatin1Char('/') + r.title;
        out << s;
    }
    return out;
}

// The design labels "k)" for rows from..to (1-based, inclusive).
QStringList plainLabels(int from, int to)
{
    QStringList out;
    // plainLabels(6, 10) gives "6)" through "10)". When from is greater than to, as in
    // plainLabels(27, 26), the list is empty.
    for (int k = from; k <= to; ++k)
        out << QString::number(k) + QLatin1Char(')');
    return out;
}

QStringList hidden(int count)
{
    // Gives count copies of "_", one for each row whose label is hidden.
    return QStringList(count, QStringLiteral("_"));
}

struct PlacementCase {
    const char *name;
    int year;
    std::vector<ScannedCountry> countries;
    // Each expected list must match the rendered table row for row, free and hidden rows included.
    QStringList expected; // all 25 rows
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, RowsAsShown)
{
    const PlacementCase &c = GetParam();
    // The whole rendered list is compared at once, so an extra, missing or reordered row fails the
    // case.
    EXPECT_EQ(rowsOf(buildContestTable(c.year, c.countries)), c.expected);
}

// Each name becomes the test's name through the lambda in INSTANTIATE_TEST_SUITE_P, so names must
// be unique and use only letters, digits and underscores.
std::vector<PlacementCase> placementCases()
{
    std::vector<PlacementCase> cases;
    // Trace: Dorna's place 1 takes row 1 and row 2 stays free. The two place-3 songs take rows 3
    // and 4, both labelled "3)". Cerin's place 4 is pushed to row 5 but keeps "4)". Rows 6 to 10
    // keep plain labels and the last 15 are hidden, giving 5 + 5 + 15 = 25.
    cases.push_back({"TiesShareTheLabelAndPushLaterPlacesDown",
                     2005,
                     {country("Aland", {song(2005, "A3", 3)}), country("Brava", {song(2005, "B3", 3)}),
                      country("Cerin", {song(2005, "C4", 4)}), country("Dorna", {song(2005, "D1", 1)})},
                     QStringList{"1) Dorna/D1", "2)", "3) Aland/A3", "3) Brava/B3", "4) Cerin/C4"} +
                         plainLabels(6, 10) + hidden(15)});
    // Trace: Aland takes row 3 and Cerin's place 4 finds row 4 still free. Brava's tie at 3 comes
    // after row 4 is taken, so it lands in row 5 labelled "3)".
    cases.push_back(
        {"PlaceMetBeforeTheSecondTieKeepsItsRow",
         2005,
         {country("Aland", {song(2005, "A3", 3)}), country("Cerin", {song(2005, "C4", 4)}),
          country("Brava", {song(2005, "B3", 3)})},
         QStringList{"1)", "2)", "3) Aland/A3", "4) Cerin/C4", "3) Brava/B3"} + plainLabels(6, 10) + hidden(15)});
    // Place 99 and place 0 give no row, so only Dorna appears, in row 2. That gives 2 rows, 8
    // plain labels and 15 hidden, 25 in all.
    cases.push_back({"UnplacedAndZeroAreLeftOut",
                     2005,
                     {country("Aland", {song(2005, "A99", 99)}), country("Brava", {song(2005, "B0", 0)}),
                      country("Dorna", {song(2005, "D2", 2)})},
                     QStringList{"1)", "2) Dorna/D2"} + plainLabels(3, 10) + hidden(15)});
    // A final of 26 or 27 placed entries: the table grows to hold them, and
    // every free row keeps its label since the last row is taken.
    cases.push_back({"PlacesBeyondTwentyFiveGrowTheTable",
                     2005,
                     {country("Aland", {song(2005, "A1", 1)}), country("Cerin", {song(2005, "C27", 27)})},
                     QStringList{"1) Aland/A1"} + plainLabels(2, 26) + QStringList{"27) Cerin/C27"}});
    // Only records of 2005 are placed. The place-1 songs of 2004, 2006 and 1955 give no row, so
    // Aland's A2 is the only entry.
    cases.push_back(
        {"OtherYearsAndFirst1956SongsAreIgnored",
         2005,
         {country("Aland", {song(2004, "Old", 1), song(1955, "First", 1), song(2005, "A2", 2), song(2006, "New", 1)})},
         QStringList{"1)", "2) Aland/A2"} + plainLabels(3, 10) + hidden(15)});
    // A table of 1955 lists nothing, neither the 1955 record nor the 1956 one. This shows the
    // empty shape: 10 labelled free rows, then 15 hidden.
    cases.push_back({"FirstSongsOf1956AreNoTableOf1955",
                     1955,
                     {country("Aland", {song(1955, "First", 1), song(1956, "Second", 2)})},
                     plainLabels(1, 10) + hidden(15)});
    {
        // Places 1 to 8, 11 and 12: the free 9th and 10th rows keep their
        // label, everything after the 12th is hidden.
        std::vector<ScannedCountry> cs;
        QStringList expected;
        // Each place p gets a country named C<p> and a title T<p>. Places 9 and 10 are skipped on
        // purpose.
        for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12}) {
            const QString name = QStringLiteral("C%1").arg(p);
            cs.push_back(country(name, {song(2005, QStringLiteral("T%1").arg(p), p)}));
        }
        for (int p = 1; p <= 12; ++p)
            expected << (p == 9 || p == 10 ? QStringLiteral("%1)").arg(p) : QStringLiteral("%1) C%1/T%1").arg(p));
        // Twelve shown rows plus 13 hidden ones make 25.
        cases.push_back({"TwelveRowsHideTheRest", 2005, cs, expected + hidden(13)});
    }
    // With row 25 taken, none of the 25 rows is hidden, and rows 2 to 24 keep their plain labels.
    cases.push_back({"LastRowTakenKeepsEveryLabel",
                     2005,
                     {country("Aland", {song(2005, "A1", 1)}), country("Zeta", {song(2005, "Z25", 25)})},
                     QStringList{"1) Aland/A1"} + plainLabels(2, 24) + QStringList{"25) Zeta/Z25"}});
    // Trace: Aland takes row 25, and Brava's tie is pushed to row 26 labelled "25)". Cerin's 26
    // then moves to row 27, so the table grows to 27 rows.
    cases.push_back({"TieInTheLastRowAddsARow",
                     2005,
                     {country("Aland", {song(2005, "A25", 25)}), country("Brava", {song(2005, "B25", 25)}),
                      country("Cerin", {song(2005, "C26", 26)})},
                     plainLabels(1, 24) + QStringList{"25) Aland/A25", "25) Brava/B25", "26) Cerin/C26"}});
    // In 1956 each country's 1955 record followed by its 1956 record forms a pair, and places of 0
    // do not drop them. The trimmed title "Refrain" moves Brava's second song to the top row
    // labelled "1)". Every other pair record follows in scan order labelled "-)". That gives 6
    // rows + 4 plain + 15 hidden = 25.
    cases.push_back({"Pairs1956RefrainFirstWhereverItStands",
                     1956,
                     {country("Aland", {song(1955, "A-first", 0), song(1956, "A-second", 0)}),
                      country("Brava", {song(1955, "B-first", 0), song(1956, "  Refrain ", 0)}),
                      country("Cerin", {song(1955, "C-first", 0), song(1956, "C-second", 0)})},
                     QStringList{"1) Brava/Refrain", "-) Aland/A-first", "-) Aland/A-second", "-) Brava/B-first",
                                 "-) Cerin/C-first", "-) Cerin/C-second"} +
                         plainLabels(7, 10) + hidden(15)});
    // The refrain may also be the first song of a pair. It still leads, and its partner A-second
    // follows directly in scan order.
    cases.push_back({"Pairs1956RefrainMetFirst",
                     1956,
                     {country("Aland", {song(1955, "Refrain", 0), song(1956, "A-second", 0)}),
                      country("Brava", {song(1955, "B-first", 0), song(1956, "B-second", 0)})},
                     QStringList{"1) Aland/Refrain", "-) Aland/A-second", "-) Brava/B-first", "-) Brava/B-second"} +
                         plainLabels(5, 10) + hidden(15)});
    // A 1956 record without a 1955 record just before it is not listed, so Aland's Alone and
    // Brava's Stray are left out. A first song is still listed when the next record is empty or
    // missing, as for Brava and Cerin. Only four rows result.
    cases.push_back({"Year1956AloneAndEmptyOrMissingSecondsAreNotListed",
                     1956,
                     {country("Aland", {song(1956, "Alone", 1), song(2005, "Later", 1)}),
                      // a first song followed by an empty record
                      country("Brava", {song(1955, "B-first", 0), SongRecord(), song(1956, "Stray", 0)}),
                      // a first song that is the last record of its file
                      country("Cerin", {song(2004, "Before", 1), song(1955, "C-first", 0)}),
                      country("Dorna", {song(1955, "Refrain", 0), song(1956, "D-second", 0)})},
                     QStringList{"1) Dorna/Refrain", "-) Brava/B-first", "-) Cerin/C-first", "-) Dorna/D-second"} +
                         plainLabels(5, 10) + hidden(15)});
    return cases;
}

// The test names come out as, for example,
// ContestTable/Placement.RowsAsShown/TiesShareTheLabelAndPushLaterPlacesDown.
INSTANTIATE_TEST_SUITE_P(ContestTable, Placement, ::testing::ValuesIn(placementCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ContestTable, RowsKeepTheirOwnRecordAndStoredYear)
{
    // Record 1 (1990) is skipped, so the pair is records 2 and 3 of Aland's file.
    const ContestTable t = buildContestTable(
        1956, {country("Aland", {song(1990, "Other", 1), song(1955, "First", 0), song(1956, "Second", 0)})});
    // The pair sits at indexes 1 and 2. Each row keeps the country's own record number and the
    // year stored in the record (1955 for the first song), not the table's year.
    ASSERT_EQ(t.rows[1].title, "First");
    EXPECT_EQ(t.rows[1].recordNo, 2);
    EXPECT_EQ(t.rows[1].storedYear, 1955);
    ASSERT_EQ(t.rows[2].title, "Second");
    EXPECT_EQ(t.rows[2].recordNo, 3);
    EXPECT_EQ(t.rows[2].storedYear, 1956);
}

TEST(ContestTable, PairsBeyondTwentyFiveRowsGrowTheTableAndRefrainStillLeads)
{
    std::vector<ScannedCountry> cs;
    // arg(i, 2, 10, '0') pads to two digits, Land00 to Land13. Land13, the last country, is the
    // one that sings the refrain.
    for (int i = 0; i < 14; ++i)
        cs.push_back(country(QStringLiteral("Land%1").arg(i, 2, 10, QLatin1Char('0')),
                             {song(1955, "First", 0), song(1956, i == 13 ? "Refrain" : "Second", 0)}));
    const ContestTable t = buildContestTable(1956, cs);
    // The 14 pairs give 28 records, more than 25, so the table grows to exactly 28 rows.
    ASSERT_EQ(t.rows.size(), 28u);
    EXPECT_EQ(rowsOf(t).first(), "1) Land13/Refrain");
    // After the refrain row, every row is a pair row labelled "-)". The index is streamed so a
    // failure names the row.
    for (size_t r = 1; r < t.rows.size(); ++r)
        EXPECT_EQ(placeLabel(t.rows[r], PlaceStyle::Closed), "-)") << r;
    // Land13's first song stays at the end in scan order even though its second song moved to the
    // top.
    EXPECT_EQ(rowsOf(t).last(), "-) Land13/First");
}

TEST(ContestTable, GrowthStopsAtTheLastPossibleRow)
{
    // A damaged file: thousands of entries tied at place 1.
    std::vector<ScannedCountry> cs{country("Aland", {})};
    // All 3000 records share place 1, and each tie pushes the next one down a row.
    for (int i = 0; i < 3000; ++i)
        cs[0].records.push_back({i + 1, song(2005, "Same", 1)});
    const ContestTable t = buildContestTable(2005, cs);
    // Growth stops at MaxTableRows rows however many ties there are.
    ASSERT_EQ(t.rows.size(), size_t(MaxTableRows));
    // Entries are taken in record order, so the last row holds record number MaxTableRows and
    // later records are dropped. Its label is still "1)" because it is a tie.
    EXPECT_EQ(t.rows.back().recordNo, MaxTableRows);
    EXPECT_EQ(placeLabel(t.rows.back(), PlaceStyle::Closed), "1)");
}

// The semi-final and the export place with the same rules into 40 rows with
// bare labels; the semi-final then drops its free rows.
PlacedEntry placed(int place, const QString &country, int recordNo = 1)
{
    PlacedEntry e;
    e.place = place;
    e.row.country = country;
    e.row.recordNo = recordNo;
    // The title is derived from the country, for example "Aland-song". The record number defaults
    // to 1, which semiRows shows as "/1".
    e.row.title = country + QStringLiteral("-song");
    return e;
}

QStringList semiRows(const ContestTable &t)
{
    QStringList out;
    for (const ContestRow &r : t.rows)
        out << placeLabel(r, PlaceStyle::Bare) + QLatin1Char(' ') + r.country + QLatin1Char('/') +
                   QString::number(r.recordNo);
    return out;
}

TEST(SemiFinalTable, PlacesTiesAndLimits)
{
    struct Case {
        const char *name;
        std::vector<PlacedEntry> entries;
        QStringList expected;
    };
    // Trace: places 1, 2 and 4 give three rows with no free row for place 3. Ties at 5 take two
    // rows and place 6 keeps its label "6". Of the two entries at 40, Dorna takes row 40 and Elsa
    // would need row 41, so she is dropped along with 41, 99 and 0.
    const Case cases[] = {
        {"GapsAreRemoved",
         {placed(4, "Dorna", 7), placed(1, "Aland", 2), placed(2, "Brava", 3)},
         {"1 Aland/2", "2 Brava/3", "4 Dorna/7"}},
        {"TiesShareTheNumberAndPushLaterPlacesDown",
         {placed(5, "Aland"), placed(5, "Brava"), placed(6, "Cerin")},
         {"5 Aland/1", "5 Brava/1", "6 Cerin/1"}},
        {"ZeroUnplacedAndBeyondFortyAreLeftOut",
         {placed(0, "Aland"), placed(99, "Brava"), placed(41, "Cerin"), placed(40, "Dorna"), placed(40, "Elsa")},
         {"40 Dorna/1"}},
        {"EmptyYear", {}, {}},
    };
    for (const Case &c : cases) {
        const ContestTable t = buildSemiFinalTable(2005, c.entries);
        EXPECT_EQ(semiRows(t), c.expected) << c.name;
        // hasEntries must agree with whether any row came out, so the empty year reports none.
        EXPECT_EQ(t.hasEntries(), !c.expected.isEmpty()) << c.name;
    }
}

TEST(SemiFinalTable, ExportShapeKeepsFortyRowsWithBareLabels)
{
    // Unlike buildSemiFinalTable, placeByPlace with SemiFinalTableShape keeps all 40 rows, free
    // ones included.
    const ContestTable t = placeByPlace({placed(3, "Aland"), placed(3, "Brava")}, SemiFinalTableShape);
    ASSERT_EQ(t.rows.size(), 40u);
    // Indexes 1 to 4 cover rows 2 to 5. Brava's tie takes row 4 labelled "3", and the next free
    // row still shows "5".
    EXPECT_EQ(semiRows(t).mid(1, 4), (QStringList{"2 /0", "3 Aland/1", "3 Brava/1", "5 /0"}));
    EXPECT_EQ(placeLabel(t.rows[39], PlaceStyle::Bare), "40");
}

QByteArray semiFileOf(std::initializer_list<SemiSongRecord> records)
{
    QByteArray out;
    for (const SemiSongRecord &r : records)
        out.append(reinterpret_cast<const char *>(r.data()), SemiSongRecord::Size);
    return out;
}

SemiSongRecord semi(int year, const QString &title, int place)
{
    SemiSongRecord r;
    r.setYear(static_cast<qint16>(year));
    r.setTitle(title);
    // The artist is padded with spaces so the scan's trimming can be checked, " Artist " becoming
    // "Artist".
    r.setArtist(QStringLiteral(" Artist "));
    r.setPlace(static_cast<quint8>(place));
    // Points are ten times the place, so A2 at place 2 carries 20.
    r.setPoints(static_cast<qint16>(place * 10));
    return r;
}

TEST(SemiFinalTable, ScanReadsEachFileAndKeepsTheRecordNumbers)
{
    lvtest::TempProgramFolder folder;
    folder.write("Aland/semisongs.lv2",
                 semiFileOf({semi(2004, "Old", 1), SemiSongRecord(), semi(2005, "A2", 2), semi(2005, "Out", 99)}));
    // names found without regard to case; a part record at the end is
    // damage: never shown, and the file is told as damaged
    folder.write("BRAVA/SemiSongs.LV2", semiFileOf({semi(2005, "B1", 1)}) + QByteArray(100, '\0'));
    int steps = 0;
    QStringList damaged;
    const auto entries = scanSemiSongFiles(
        2005, {"Aland", "Brava", "Cerin", "../x"}, [&] { ++steps; }, &damaged);
    // Each of the four names counts one step whether or not a file is found. Each placed entry of
    // the year, B1 and A2, counts one more. Out with place 99 counts none.
    EXPECT_EQ(steps, 4 + 2);
    EXPECT_EQ(damaged, QStringList{"Brava"});
    const ContestTable t = buildSemiFinalTable(2005, entries);
    ASSERT_EQ(semiRows(t), (QStringList{"1 Brava/1", "2 Aland/3"}));
    EXPECT_EQ(t.rows[1].title, "A2");
    EXPECT_EQ(t.rows[1].artist, "Artist");
    EXPECT_EQ(t.rows[1].points, 20);
}

TEST(ContestTable, RowTakesPointsAndTrimmedMediaNames)
{
    // The sound file name has spaces on both sides to show that the row stores it trimmed.
    SongRecord r = song(2005, "Song", 1, 230);
    r.setSoundFile("  2005.mp3 ");
    const ContestTable t = buildContestTable(2005, {country("Aland", {r})});
    EXPECT_EQ(t.rows[0].points, 230);
    EXPECT_EQ(t.rows[0].soundFile, "2005.mp3");
    EXPECT_TRUE(t.rows[0].videoFile.isEmpty());
    // The same record in a 2006 table gives no entries, since its stored year is 2005.
    EXPECT_FALSE(buildContestTable(2006, {country("Aland", {r})}).hasEntries());
}

QByteArray fileOf(std::initializer_list<SongRecord> records)
{
    QByteArray out;
    for (const SongRecord &r : records)
        out.append(reinterpret_cast<const char *>(r.data()), SongRecord::Size);
    return out;
}

TEST(ContestTable, ScanReadsEachSongFileAndCountsProgress)
{
    lvtest::TempProgramFolder folder;
    // Only A1 is placed: Old is another year and Twice has place 99.
    folder.write("Aland/songs.lv2", fileOf({song(2004, "Old", 2), song(2005, "A1", 1), song(2005, "Twice", 99)}));
    // stored name case differs from the folder on disk
    folder.write("BRAVA/Songs.LV2", fileOf({song(2005, "B2", 2)}) + QByteArray(100, '\x07'));
    const QStringList countries{"Aland", "Brava", "Cerin", ""};
    int steps = 0;
    const auto scanned = scanSongFiles(2005, countries, [&] { ++steps; });
    // one step per country line, one per entry of the year that has a place
    EXPECT_EQ(steps, 4 + 2);
    // Brava's file ends in a cut record: damaged, its whole record still shown
    ASSERT_EQ(scanned.size(), 2u);
    EXPECT_FALSE(scanned[0].damaged);
    EXPECT_TRUE(scanned[1].damaged);
    // Row 3 stays free and shows its label "3)".
    EXPECT_EQ(rowsOf(buildContestTable(2005, scanned)).mid(0, 3), (QStringList{"1) Aland/A1", "2) Brava/B2", "3)"}));
}

TEST(ContestTable, ScanOf1956KeepsTheRecordAfterAFirstSong)
{
    lvtest::TempProgramFolder folder;
    folder.write("Aland/songs.lv2", fileOf({song(1955, "A-first", 0), song(1956, "Refrain", 0)}));
    // the first song ends the file: a trailing part record is no second song
    folder.write("Brava/songs.lv2", fileOf({song(1956, "Stray", 0), song(1955, "B-first", 0)}) + QByteArray(40, 'x'));
    const auto t = buildContestTable(1956, scanSongFiles(1956, {"Aland", "Brava"}));
    // Trace: the refrain takes row 1, A-first row 2 and B-first row 3. The fourth row is free and
    // shows "4)".
    EXPECT_EQ(rowsOf(t).mid(0, 4), (QStringList{"1) Aland/Refrain", "-) Aland/A-first", "-) Brava/B-first", "4)"}));
    // B-first keeps its record number in Brava's file, 2.
    EXPECT_EQ(t.rows[2].recordNo, 2);
}

} // namespace

// Years with two semi-finals: both listed together by place, each place's
// entries in the order the scan met them; a year with one semi-final keeps
// the scan's placement of ties.
TEST(SemiFinalTable, TwoSemiFinalsAreListedTogetherByPlace)
{
    struct Case {
        const char *name;
        int year;
        // Entries are given in the order a scan over the country list would meet them.
        std::vector<PlacedEntry> entries; // in scan (country list) order
        QStringList expected;
    };
    const Case cases[] = {
        {"TwoSemiFinalsInterleave",
         2011,
         {placed(3, "Aland"), placed(1, "Brava"), placed(2, "Cerin"), placed(2, "Dorna"), placed(1, "Elsa"),
          placed(3, "Fria")},
         {"1 Brava/1", "1 Elsa/1", "2 Cerin/1", "2 Dorna/1", "3 Aland/1", "3 Fria/1"}},
        {"UnevenSemiFinalsEndWithTheLargerOnesLastPlace",
         2008,
         {placed(19, "Aland"), placed(1, "Brava"), placed(18, "Cerin"), placed(18, "Dorna"), placed(1, "Elsa")},
         {"1 Brava/1", "1 Elsa/1", "18 Cerin/1", "18 Dorna/1", "19 Aland/1"}},
        {"OneSemiFinalKeepsTheScansTies",
         2005,
         {placed(6, "Aland"), placed(5, "Brava"), placed(5, "Cerin")},
         {"5 Brava/1", "6 Aland/1", "5 Cerin/1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(semiRows(buildSemiFinalTable(c.year, c.entries)), c.expected) << c.name;

    // Two full semi-finals of 20 fill all forty rows, the last two with 20.
    std::vector<PlacedEntry> full;
    // The A entries go in from 20 down to 1 and all come before the B entries. After sorting, each
    // place shows its A entry first, then its B entry, filling rows 1 to 40.
    for (int p = 20; p >= 1; --p)
        full.push_back(placed(p, QStringLiteral("A%1").arg(p)));
    for (int p = 1; p <= 20; ++p)
        full.push_back(placed(p, QStringLiteral("B%1").arg(p)));
    const QStringList rows = semiRows(buildSemiFinalTable(2012, full));
    ASSERT_EQ(rows.size(), 40);
    EXPECT_EQ(rows.mid(0, 4), (QStringList{"1 A1/1", "1 B1/1", "2 A2/1", "2 B2/1"}));
    EXPECT_EQ(rows.mid(38), (QStringList{"20 A20/1", "20 B20/1"}));
}
