// The editor's rules for the numbers the user types, the records a save and
// a delete write, and the names a copied file may take.
#include "larkvale/editor/EntryEdit.h"
#include "tests/support/FixtureDb.h"

#include <gtest/gtest.h>

using namespace lv;

// parseRoundedNumber trims spaces, rounds halves to even, then checks [min, max]. So 2.5 gives 2,
// 3.5 gives 4 and -2.5 gives -2. -0.4 rounds to 0 and fits, but 32767.5 rounds to 32768, above
// max, so nothing is returned.
TEST(EntryEdit, PointsAndPlaceRoundHalvesToEvenAndMustFitTheirField)
{
    struct Case {
        const char *text;
        int min, max;
        std::optional<int> expected;
    } cases[] = {
        {"2.5", -32768, 32767, 2},
        {"3.5", -32768, 32767, 4},
        {"12.5", -32768, 32767, 12},
        {"-2.5", -32768, 32767, -2},
        {"2.6", -32768, 32767, 3},
        {" 7 ", 0, 255, 7},
        {"255", 0, 255, 255},
        {"256", 0, 255, {}},
        {"-1", 0, 255, {}},
        {"-0.4", 0, 255, 0},
        {"", 0, 255, {}},
        {"abc", -32768, 32767, {}},
        {"1a", 0, 255, {}},
        {"inf", -32768, 32767, {}},
        {"nan", -32768, 32767, {}},
        {"32767.5", -32768, 32767, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseRoundedNumber(QLatin1String(c.text), c.min, c.max), c.expected) << c.text;
}

// Leading spaces and zeros are accepted. Empty text, letters, fractions, exponents and doubled
// signs give no year.
TEST(EntryEdit, TheYearIsAWholeNumber)
{
    EXPECT_EQ(parseEditorYear(QStringLiteral("1975")), 1975);
    EXPECT_EQ(parseEditorYear(QStringLiteral(" 975")), 975);
    EXPECT_EQ(parseEditorYear(QStringLiteral("0975")), 975);
    for (const char *bad : {"", "  ", "19a5", "1975.5", "1e3", "--5", "\xd9\xa1\xd9\xa2"})
        EXPECT_FALSE(parseEditorYear(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(EntryEdit, SaveKeepsGapsInPlaceAndDeleteMovesLaterRecordsDown)
{
    // This record has Year 0 but still holds text, so the save and delete below must treat it as
    // empty.
    SongRecord gap; // a record emptied by hand: Year 0 but text left in it
    gap.setTitle(QStringLiteral("left over"));
    const QList<SongRecord> records = {lvtest::song(1990, "A"), gap, lvtest::song(1992, "B"), lvtest::song(1993, "C"),
                                       SongRecord()};
    // Record 3, counted from 1, is replaced. The record with Year 0 is written as an empty
    // SongRecord, and the trailing empty record is dropped, so 5 records become 4.
    const QList<SongRecord> saved = recordsAfterSave(records, 3, lvtest::song(1992, "B2"));
    ASSERT_EQ(saved.size(), 4); // the gap at the end is dropped
    EXPECT_EQ(saved[1], SongRecord());
    EXPECT_EQ(saved[2].title(), "B2");
    EXPECT_EQ(saved[3], records[3]);

    // Deleting record 1 moves every later record down one place. The gap becomes an empty record
    // at index 0 and the trailing empty one is dropped: 5 - 1 - 1 = 3.
    const QList<SongRecord> deleted = recordsAfterDelete(records, 1);
    ASSERT_EQ(deleted.size(), 3);
    EXPECT_EQ(deleted[0], SongRecord());
    EXPECT_EQ(deleted[1].year(), 1992);
    EXPECT_EQ(deleted[2].year(), 1993);
    // Deleting the only entry, with just an empty record after it, leaves no records at all.
    EXPECT_TRUE(recordsAfterDelete({lvtest::song(1990, "A"), SongRecord()}, 1).isEmpty());
}

TEST(EntryEdit, TheShownRecordIsPreferredAmongRecordsOfOneYear)
{
    const QList<SongRecord> records = {lvtest::song(1990, "A"), lvtest::song(1991, "B"), lvtest::song(1990, "A again")};
    // The shown record 3 has 1990, so it wins. With shown record 2, which holds 1991, the first
    // 1990 record, number 1, is returned. With no match, or with the Year 0 of an empty record,
    // the result is 0.
    EXPECT_EQ(findEntryRecord(records, 1990, 3), 3);
    EXPECT_EQ(findEntryRecord(records, 1990, 2), 1);
    EXPECT_EQ(findEntryRecord(records, 1999, 1), 0);
    EXPECT_EQ(findEntryRecord({SongRecord()}, 0, 1), 0);
}

TEST(EntryEdit, ARenamedCopyKeepsTheSourcesExtensionAndIsOnePlainName)
{
    // A new name without an extension takes the source's extension, and a name that already has
    // one keeps it, case included.
    EXPECT_EQ(renamedCopyName(QStringLiteral("song2"), QStringLiteral("song.mp3")), "song2.mp3");
    EXPECT_EQ(renamedCopyName(QStringLiteral("song2.MP3"), QStringLiteral("song.mp3")), "song2.MP3");
    EXPECT_EQ(renamedCopyName(QStringLiteral("pic"), QStringLiteral("photo.jpeg")), "picjpeg");
    // Both backslash and slash paths give the part after the last separator.
    EXPECT_EQ(mediaFileNamePart(QStringLiteral("C:\\music\\song.mp3")), "song.mp3");
    EXPECT_EQ(mediaFileNamePart(QStringLiteral("/home/u/song.mp3")), "song.mp3");
    EXPECT_TRUE(isAcceptableCopyName(QStringLiteral("song2.mp3")));
    // Names with separators, "..", a colon, a leading space, or that are empty are refused, along
    // with the last case.
    for (const char *bad : {"a/b.mp3", "a\\b.mp3", "..", "..mp3", "x..y.mp3", "c:x.mp3", " x.mp3", "",
                            "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f.mp3"})
        EXPECT_FALSE(isAcceptableCopyName(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(isAcceptableCopyName(QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac.mp3"))); // é and € have bytes
}
