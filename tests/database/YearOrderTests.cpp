/*
 * Tests placing a new song record among a country's records by year. withEntryInYearOrder is
 * tested on lists in which a year of 0 stands for an empty record, and insertSongInYearOrder on
 * the songs file itself. The list cases fix how gaps move and show that a 1955 entry followed by
 * 1956 stays together as a pair. The file case checks record sizes, the backup, and that no temp
 * file is left.
 */
#include "database/EntryFiles.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;

namespace {

// The years of the records in record order; a gap shows as 0.
QList<int> yearsOf(const QList<SongRecord> &records)
{
    QList<int> out;
    for (const SongRecord &r : records)
        out << r.year();
    return out;
}

// A year of 0 becomes a default record, which the file holds as zero bytes. Any other year gets a
// song titled after it.
QList<SongRecord> recordsOf(const QList<int> &years)
{
    QList<SongRecord> out;
    for (int y : years)
        out << (y == 0 ? SongRecord() : lvtest::song(y, QStringLiteral("Song %1").arg(y)));
    return out;
}

} // namespace

TEST(YearOrder, NewEntryGoesBeforeTheFirstLaterYearAndNeverSplitsA1956Pair)
{
    struct Case {
        const char *what;
        QList<int> before;
        int year;
        QList<int> after;
    };
    // Traced: in {2004, 0, 2006}, adding 2005 puts it before 2006, the first later year, so the
    // gap stays ahead of it. Adding 1990 puts it first, and the gap moves up with the rest. A
    // trailing gap is used up when the new entry lands before it, so {2004, 0} plus 1990 stays two
    // records long.
    const std::vector<Case> cases = {
        {"older than all", {2004, 2005}, 1957, {1957, 2004, 2005}},
        {"newer than all", {2004, 2005}, 2006, {2004, 2005, 2006}},
        {"in the middle", {1957, 2005}, 2004, {1957, 2004, 2005}},
        {"gaps keep their place before it", {2004, 0, 2006}, 2005, {2004, 0, 2005, 2006}},
        {"gaps after it move up", {2004, 0, 2006}, 1990, {1990, 2004, 0, 2006}},
        {"trailing gaps are kept before an entry at the end", {2004, 0}, 2005, {2004, 0, 2005}},
        {"a trailing gap ends the file after an insertion", {2004, 0}, 1990, {1990, 2004}},
        {"after a 1956 pair", {1955, 1956, 2004}, 1957, {1955, 1956, 1957, 2004}},
        {"before a 1956 pair", {1955, 1956}, 1950, {1950, 1955, 1956}},
        {"a pair stored out of order stays whole", {2004, 1955, 1956}, 1957, {1957, 2004, 1955, 1956}},
        {"a 1955 whose partner is later is not split", {1955, 2004}, 1957, {1955, 2004, 1957}},
        {"a lone 1955 at the end keeps no partner", {1955}, 2004, {1955, 0, 2004}},
        {"a 1956 entry becomes the partner of a lone 1955", {1955, 2004}, 1956, {1955, 1956, 2004}},
        {"a first 1956 song goes before the second", {1956, 2004}, 1955, {1955, 1956, 2004}},
        {"an empty file", {}, 2004, {2004}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<SongRecord> out =
            withEntryInYearOrder(recordsOf(c.before), lvtest::song(c.year, QStringLiteral("New")));
        EXPECT_EQ(yearsOf(out), c.after);
        for (const SongRecord &r : out)
            if (r.isEmpty()) {
                EXPECT_EQ(r, SongRecord()) << "a gap is written as zero bytes";
            }
    }
}

TEST(YearOrder, InsertedSongMovesTheOthersUpAndKeepsTheOldFileAsBackup)
{
    lvtest::TempProgramFolder folder;
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2004, QStringLiteral("On Again"))},
                                                 {2, lvtest::song(2005, QStringLiteral("Angel"))}});
    const QByteArray old = folder.read(QStringLiteral("Malta/songs.lv2"));

    ASSERT_TRUE(insertSongInYearOrder(QStringLiteral("Malta"), lvtest::song(1991, QStringLiteral("Could It Be"))));

    const QByteArray now = folder.read(QStringLiteral("Malta/songs.lv2"));
    // Three records of 2485 bytes each: the new 1991 song first, then the two old records byte for
    // byte.
    ASSERT_EQ(now.size(), 3 * 2485);
    EXPECT_EQ(now.left(2485), SongFile::toBytes({lvtest::song(1991, QStringLiteral("Could It Be"))}));
    EXPECT_EQ(now.mid(2485), old) << "the old records follow, each one number up";
    // The whole previous file becomes the backup.
    EXPECT_EQ(folder.read(QStringLiteral("Malta/backup.lvd")), old);
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/temp.lvd")));

    // A country without songs.lv2 gets a file of exactly one record, and an
    // existing backup stays as it was.
    lvtest::writeCountryFile(QStringLiteral("Cyprus"), QStringLiteral("backup.lvd"), "older backup");
    ASSERT_TRUE(insertSongInYearOrder(QStringLiteral("Cyprus"), lvtest::song(1981, QStringLiteral("Monika"))));
    EXPECT_EQ(folder.read(QStringLiteral("Cyprus/songs.lv2")).size(), 2485);
    EXPECT_EQ(folder.read(QStringLiteral("Cyprus/backup.lvd")), QByteArray("older backup"));
}
