// Walking a record file in blocks: every record in order across the blocks,
// a record cut short at the end of the file, stopping early, a missing file.
#include "database/RecordStream.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;

namespace {

QByteArray semiRecords(int count)
{
    QList<SemiSongRecord> records;
    for (int i = 1; i <= count; ++i) {
        SemiSongRecord r;
        r.setYear(qint16(1900 + i));
        r.setPoints(qint16(i));
        records << r;
    }
    return SemiSongFile::toBytes(records);
}

TEST(RecordStream, WalksEveryRecordInOrderAcrossBlocks)
{
    lvtest::TempProgramFolder folder;
    // 150 records span three blocks; the last one is cut short after its
    // Year and part of its texts.
    QByteArray bytes = semiRecords(150);
    bytes.chop(SemiSongRecord::Size - 10);
    folder.write("s.lv2", bytes);
    QList<int> years, numbers;
    int lastPoints = -1;
    EXPECT_TRUE(forEachRecord<SemiSongRecord>(folder.file("s.lv2"), [&](const SemiSongRecord &r, int n) {
        years << r.year();
        numbers << n;
        lastPoints = r.points();
        return true;
    }));
    ASSERT_EQ(years.size(), 150);
    EXPECT_EQ(years.first(), 1901);
    EXPECT_EQ(years[63], 1964);
    EXPECT_EQ(years[64], 1965);
    EXPECT_EQ(years.last(), 2050);
    EXPECT_EQ(numbers.last(), 150);
    EXPECT_EQ(lastPoints, 0); // the cut record's missing bytes read as zeros

    // Stopping early.
    int seen = 0;
    forEachRecord<SemiSongRecord>(folder.file("s.lv2"), [&](const SemiSongRecord &, int n) {
        ++seen;
        return n < 70;
    });
    EXPECT_EQ(seen, 70);

    // A missing file, an empty path and an empty file.
    EXPECT_FALSE(
        forEachRecord<SemiSongRecord>(folder.file("none.lv2"), [](const SemiSongRecord &, int) { return true; }));
    EXPECT_FALSE(forEachRecord<SemiSongRecord>(QString(), [](const SemiSongRecord &, int) { return true; }));
    folder.write("empty.lv2", QByteArray());
    seen = 0;
    EXPECT_TRUE(forEachRecord<SemiSongRecord>(folder.file("empty.lv2"), [&](const SemiSongRecord &, int) {
        ++seen;
        return true;
    }));
    EXPECT_EQ(seen, 0);
}

} // namespace
