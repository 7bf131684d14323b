/*
 * Tests the fixed-size record files of a country folder: songs.lv2 with 2485-byte final records,
 * semisongs.lv2 with 565-byte semi-final records and songs.lvd with 1045-byte older records.
 * Records are numbered from 1 by position. SongFile and its siblings read, count, convert and
 * write single records, while readSongEntries and entries list only the records that hold
 * something, each with its number. The tests fix the byte layout and how gaps, short last records
 * and writes past the end are treated. They also check that reading a record and writing it back
 * leaves every byte as it was.
 */
#include "database/EntryFiles.h"
#include "database/RecordFile.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

TEST(RecordFile, GapRecordIsPassedOverAndNumbersAreKept)
{
    TempProgramFolder folder;
    // The fixture leaves record 2 as a gap between records 1 and 3.
    lvtest::writeCountryWithGap(QStringLiteral("Spain"));

    bool missing = true;
    const auto entries = readSongEntries(QStringLiteral("Spain"), &missing);
    EXPECT_FALSE(missing);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].number, 1);
    EXPECT_EQ(entries[0].record.title(), QStringLiteral("Song 1990"));
    EXPECT_EQ(entries[1].number, 3);
    EXPECT_EQ(entries[1].record.year(), 1992);
    // count still includes the gap, so it gives the number of record slots, not of entries.
    EXPECT_EQ(SongFile::count(songsPath(QStringLiteral("Spain"))), 3);
}

TEST(RecordFile, MissingFileHasNoRecordsAndSaysSo)
{
    TempProgramFolder folder;
    folder.mkdir(QStringLiteral("Spain"));
    bool missing = false;
    EXPECT_TRUE(readSongEntries(QStringLiteral("Spain"), &missing).isEmpty());
    EXPECT_TRUE(missing);
    // With no file, reading record 1 gives an empty record instead of failing.
    EXPECT_TRUE(SongFile::read(songsPath(QStringLiteral("Spain")), 1).isEmpty());
}

TEST(RecordFile, WrittenRecordHasTheStoredLayout)
{
    TempProgramFolder folder;
    folder.mkdir(QStringLiteral("Spain"));
    // Points of -300 and place 200 probe the sign of the two-byte points field and the unsigned
    // one-byte place field.
    SongRecord r = lvtest::song(1999, QStringLiteral("Title"), QStringLiteral("Artist"), -300, 200);
    r.setLyricist(QString(41, QLatin1Char('L')));
    r.setComposer(QString(40, QLatin1Char('C')));
    ASSERT_TRUE(SongFile::write(songsPath(QStringLiteral("Spain")), 1, r));

    const QByteArray b = folder.read(QStringLiteral("Spain/songs.lv2"));
    ASSERT_EQ(b.size(), 2485);
    // Year is stored little-endian at offset 0: 1999 is 0x07CF, so the low byte CF comes first.
    EXPECT_EQ(b.mid(0, 2), QByteArray("\xCF\x07", 2));    // 1999
    // Points take the two bytes before place. -300 as a 16-bit two's complement is FED4, stored as
    // D4 FE.
    EXPECT_EQ(b.mid(2482, 2), QByteArray("\xD4\xFE", 2)); // -300
    EXPECT_EQ(static_cast<unsigned char>(b[2484]), 200);
    // Texts are padded with blanks to their 40-byte width, so Title takes 5 bytes followed by 35
    // blanks.
    EXPECT_EQ(b.mid(2, 40), QByteArray("Title") + QByteArray(35, ' '));
    EXPECT_EQ(b.mid(82, 40), QByteArray(40, 'C'));  // exactly 40: no blank
    EXPECT_EQ(b.mid(122, 40), QByteArray(40, 'L')); // 41: the first 40
    EXPECT_EQ(b.mid(162, 2), QByteArray(2, '\0'));  // picture slot 0 left as it was

    const SongRecord back = SongFile::read(songsPath(QStringLiteral("Spain")), 1);
    EXPECT_EQ(back.points(), -300);
    EXPECT_EQ(back.place(), 200);
    // The 41st L was cut when writing, so 40 come back.
    EXPECT_EQ(back.lyricist(), QString(40, QLatin1Char('L')));
}

TEST(RecordFile, WrittenSemiFinalRecordHasTheStoredLayout)
{
    TempProgramFolder folder;
    folder.mkdir(QStringLiteral("Spain"));
    // Every text field gets its own letter, so a field that moved or changed
    // width shows up as the wrong letter or a wrong blank at its offset.
    struct Field {
        // This is the setter of the field under test, called through a member pointer so that one
        // table drives both writing and checking.
        void (SemiSongRecord::*set)(const QString &);
        // The byte offset of the field in the 565-byte record, and its width.
        int offset, width;
        char letter;
    };
    const Field fields[] = {
        {&SemiSongRecord::setTitle, 2, 40, 'T'},          {&SemiSongRecord::setArtist, 42, 40, 'A'},
        {&SemiSongRecord::setComposer, 82, 40, 'C'},      {&SemiSongRecord::setLyricist, 122, 40, 'L'},
        {&SemiSongRecord::setPictureFile, 162, 200, 'P'}, {&SemiSongRecord::setPictureDescription, 362, 40, 'p'},
        {&SemiSongRecord::setSoundFile, 402, 40, 'S'},    {&SemiSongRecord::setSoundDescription, 442, 40, 's'},
        {&SemiSongRecord::setVideoFile, 482, 40, 'V'},    {&SemiSongRecord::setVideoDescription, 522, 40, 'v'},
    };
    SemiSongRecord r;
    r.setYear(2005);
    for (const Field &f : fields)
        (r.*f.set)(QString(f.width - 1, QLatin1Char(f.letter))); // one blank of padding each
    r.setPoints(-300);
    r.setPlace(200);
    ASSERT_TRUE(SemiSongFile::write(semiSongsPath(QStringLiteral("Spain")), 1, r));

    const QByteArray b = folder.read(QStringLiteral("Spain/semisongs.lv2"));
    // Two bytes of Year, ten text fields ending at 562, two bytes of points and one byte of place
    // make 565.
    ASSERT_EQ(b.size(), 565);
    EXPECT_EQ(b.mid(0, 2), QByteArray("\xD5\x07", 2)); // 2005
    for (const Field &f : fields) {
        SCOPED_TRACE(f.letter);
        EXPECT_EQ(b.mid(f.offset, f.width), QByteArray(f.width - 1, f.letter) + ' ');
    }
    EXPECT_EQ(b.mid(562, 2), QByteArray("\xD4\xFE", 2)); // -300
    EXPECT_EQ(static_cast<unsigned char>(b[564]), 200);

    const SemiSongRecord back = SemiSongFile::read(semiSongsPath(QStringLiteral("Spain")), 1);
    EXPECT_EQ(back.year(), 2005);
    // Reading trims the padding blank, leaving 39 letters.
    EXPECT_EQ(back.videoDescription(), QString(39, QLatin1Char('v')));
    EXPECT_EQ(back.points(), -300);
    EXPECT_EQ(back.place(), 200);
}

TEST(RecordFile, WritingBeyondTheEndFillsTheGapWithZeros)
{
    TempProgramFolder folder;
    lvtest::writeSongs(QStringLiteral("Spain"),
                       {{1, lvtest::song(1990, QStringLiteral("A"))}, {2, lvtest::song(1991, QStringLiteral("B"))}});
    const QByteArray before = folder.read(QStringLiteral("Spain/songs.lv2"));
    // Writing record 5 into a two-record file must grow it to five records.
    ASSERT_TRUE(SongFile::write(songsPath(QStringLiteral("Spain")), 5, lvtest::song(1995, QStringLiteral("E"))));

    const QByteArray b = folder.read(QStringLiteral("Spain/songs.lv2"));
    ASSERT_EQ(b.size(), 5 * 2485);
    EXPECT_EQ(b.left(2 * 2485), before);
    // Records 3 and 4 become zero bytes.
    EXPECT_EQ(b.mid(2 * 2485, 2 * 2485), QByteArray(2 * 2485, '\0'));
    const auto entries = readSongEntries(QStringLiteral("Spain"));
    // The all-zero records are not entries, so only records 1, 2 and 5 are listed.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].number, 5);
    EXPECT_EQ(entries[2].record.title(), QStringLiteral("E"));
}

TEST(RecordFile, WritingInPlaceChangesOnlyThatRecord)
{
    TempProgramFolder folder;
    lvtest::writeCountryWithGap(QStringLiteral("Spain"));
    const QByteArray before = folder.read(QStringLiteral("Spain/songs.lv2"));
    // Record 2 is the gap. Writing it must leave the bytes of records 1 and 3 alone and turn the
    // gap into an entry.
    ASSERT_TRUE(SongFile::write(songsPath(QStringLiteral("Spain")), 2, lvtest::song(1991, QStringLiteral("New"))));
    const QByteArray after = folder.read(QStringLiteral("Spain/songs.lv2"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(2485), before.left(2485));
    EXPECT_EQ(after.mid(2 * 2485), before.mid(2 * 2485));
    EXPECT_EQ(readSongEntries(QStringLiteral("Spain")).size(), 3);
}

namespace {
// Passes every text field of a record through its accessor and setter.
SongRecord throughAccessors(const SongRecord &r)
{
    SongRecord copy = r;
    copy.setTitle(r.title());
    copy.setArtist(r.artist());
    copy.setComposer(r.composer());
    copy.setLyricist(r.lyricist());
    // There are six picture slots, each with a file and a description.
    for (int s = 0; s < 6; ++s) {
        copy.setPictureFile(s, r.pictureFile(s));
        copy.setPictureDescription(s, r.pictureDescription(s));
    }
    copy.setSoundFile(r.soundFile());
    copy.setSoundDescription(r.soundDescription());
    copy.setVideoFile(r.videoFile());
    copy.setVideoDescription(r.videoDescription());
    return copy;
}
} // namespace

TEST(RecordFile, RecordReadAndWrittenBackIsByteIdenticalForEveryByteValue)
{
    TempProgramFolder folder;
    folder.mkdir(QStringLiteral("Spain"));
    const QString path = songsPath(QStringLiteral("Spain"));
    QList<QByteArray> fixtures;
    // Bytes 0 and 1 hold CF 07, Year 1999. Every other byte, points and place included, holds v,
    // so a text conversion that is not one-to-one for some byte value would change the file.
    for (int v = 0; v < 256; ++v) { // every text field made of one byte value
        QByteArray raw(2485, static_cast<char>(v));
        raw[0] = '\xCF';
        raw[1] = '\x07';
        fixtures << raw;
    }
    // Year, points and place stay zero, and byte i of the text area holds i mod 256.
    QByteArray mixed(2485, '\0'); // all values side by side, blanks inside the texts
    for (int i = 2; i < 2482; ++i)
        mixed[i] = static_cast<char>(i % 256);
    // These twenty offsets are where each text field starts. Title, artist, composer and lyricist
    // take 40 bytes each, then come six picture files of 250 and six picture descriptions of 40.
    // Then come sound file 250, sound description 40, video file 250 and video description 40, the
    // last ending at 2482.
    for (int start :
         {2, 42, 82, 122, 162, 412, 662, 912, 1162, 1412, 1662, 1702, 1742, 1782, 1822, 1862, 1902, 2152, 2192, 2442})
        if (mixed[start] == ' ')
            mixed[start] = 'x'; // a leading blank is trimmed by design
    fixtures << mixed;

    for (const QByteArray &raw : fixtures) {
        folder.write(QStringLiteral("Spain/songs.lv2"), raw);
        const SongRecord r = SongFile::read(path, 1);
        ASSERT_TRUE(SongFile::write(path, 1, throughAccessors(r)));
        // The file must match the fixture byte for byte after a read and a write through every
        // accessor.
        ASSERT_EQ(folder.read(QStringLiteral("Spain/songs.lv2")), raw)
            << "byte " << int(static_cast<unsigned char>(raw[2]));
    }
}

TEST(RecordFile, ShortLastRecordReadsAsItsBytesPaddedWithZeros)
{
    struct Case {
        const char *what;
        qsizetype size;
        int records; // the short last record counts
        int entries; // a cut last record is damage: never an entry
        int damaged;
    };
    // For example, 3485 bytes are one full record and 1000 bytes of a second. readAll and count
    // see two records, entries lists only the first, and damaged reports one.
    const Case cases[] = {
        {"empty file", 0, 0, 0, 0},
        {"shorter than one record", 100, 1, 0, 1},
        {"one record and a short one", 2485 + 1000, 2, 1, 1},
        {"two records and one byte", 2 * 2485 + 1, 3, 2, 1},
    };
    for (const Case &c : cases) {
        TempProgramFolder folder;
        QByteArray b(c.size, '\0');
        // Each record start gets Year 1999 and title T, as far as the file reaches.
        for (qsizetype i = 0; i < c.size; i += 2485) {
            b[i] = '\xCF'; // Year 1999 (or 207 where only its first byte is there)
            if (i + 1 < c.size)
                b[i + 1] = '\x07';
            if (i + 2 < c.size)
                b[i + 2] = 'T'; // a title of one letter
        }
        folder.write(QStringLiteral("Spain/songs.lv2"), b);
        const QString path = songsPath(QStringLiteral("Spain"));
        const QList<SongRecord> all = SongFile::readAll(path);
        ASSERT_EQ(all.size(), c.records) << c.what;
        EXPECT_EQ(SongFile::count(path), c.records) << c.what;
        int damaged = -1;
        EXPECT_EQ(SongFile::entries(path, nullptr, &damaged).size(), c.entries) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
        // toBytes pads the short record with zeros to a full 2485 bytes. For 3485 bytes it returns
        // 4970, the last 1485 of them zero.
        EXPECT_EQ(SongFile::toBytes(all).left(c.size), b) << c.what;
        EXPECT_EQ(SongFile::toBytes(all).mid(c.size), QByteArray(c.records * 2485 - c.size, '\0')) << c.what;
        if (c.records > 0) {
            // Reading the short record alone, from the file or through fromBytes, gives the same
            // record as readAll.
            EXPECT_TRUE(SongFile::read(path, c.records) == all.last()) << c.what;
            EXPECT_TRUE(SongFile::fromBytes(b).last() == all.last()) << c.what;
        }
        // Reading past the last record, even a short one, gives an empty record.
        EXPECT_TRUE(SongFile::read(path, c.records + 1).isEmpty()) << c.what;
        // Writing after a short record completes it with zeros and keeps its bytes.
        ASSERT_TRUE(SongFile::write(path, c.records + 2, lvtest::song(2000, QStringLiteral("X")))) << c.what;
        const QByteArray after = folder.read(QStringLiteral("Spain/songs.lv2"));
        // For 3485 bytes, writing record 4 makes 9940 bytes: record 2 is completed with zeros, and
        // record 3 is all zeros and still reads as empty.
        ASSERT_EQ(after.size(), (c.records + 2) * 2485) << c.what;
        EXPECT_EQ(after.left(c.records * 2485), SongFile::toBytes(all)) << c.what;
        EXPECT_TRUE(SongFile::read(path, c.records + 1).isEmpty()) << c.what;
    }
}

TEST(RecordFile, SemiAndLegacyRecordsUseTheirOwnSizes)
{
    TempProgramFolder folder;
    lvtest::writeSemiSongs(QStringLiteral("Spain"), {{2, lvtest::semiSong(2005, QStringLiteral("Semi"), {}, 50, 10)}});
    // Writing semi record 2 into a new file makes two 565-byte records, the first left as zeros.
    EXPECT_EQ(folder.read(QStringLiteral("Spain/semisongs.lv2")).size(), 2 * 565);
    const auto semi = readSemiSongEntries(QStringLiteral("Spain"));
    ASSERT_EQ(semi.size(), 1);
    EXPECT_EQ(semi[0].number, 2);
    EXPECT_EQ(semi[0].record.place(), 10);

    LegacySongRecord old;
    old.setYear(1980);
    old.setTitle(QStringLiteral("Old"));
    ASSERT_TRUE(LegacySongFile::write(legacySongsPath(QStringLiteral("Spain")), 3, old));
    // Older records are 1045 bytes each, so record 3 ends the file at 3135 bytes.
    EXPECT_EQ(folder.read(QStringLiteral("Spain/songs.lvd")).size(), 3 * 1045);
    EXPECT_EQ(LegacySongFile::entries(legacySongsPath(QStringLiteral("Spain")))[0].number, 3);
}
