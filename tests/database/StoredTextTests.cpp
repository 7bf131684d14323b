// What a stored text may hold, and the one table of record fields.
#include "database/Lyrics.h"
#include "database/RecordFile.h"
#include "database/Records.h"
#include "database/StoredText.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lv;

TEST(StoredText, RefusesLettersWithoutAWindows1252ByteAndControlCharactersNamingThem)
{
    struct Case {
        QString text;
        bool controlsAllowed;
        TextFault::Kind kind;
        QString character;
        qsizetype position;
    };
    // Each case checks only the first fault. The Euro sign, curly quotes and tab are all
    // Windows-1252 text, so the first case has none. Positions count UTF-16 units: after "Smile "
    // the emoji starts at 6, and its character is the whole surrogate pair. CR LF passes even when
    // controls are refused.
    const Case cases[] = {
        {QStringLiteral("Caf\u00E9 \u20AC 100? \u201Cyes\u201D\ttab"), false, TextFault::None, QString(), -1},
        {QStringLiteral("Ode to \u03A9mega"), false, TextFault::NoWindows1252Byte, QStringLiteral("\u03A9"), 7},
        {QStringLiteral("Smile \U0001F600!"), false, TextFault::NoWindows1252Byte, QStringLiteral("\U0001F600"), 6},
        {QStringLiteral("Bell\u0007"), false, TextFault::ControlCharacter, QStringLiteral("\u0007"), 4},
        {QStringLiteral("Bell\u0007"), true, TextFault::None, QString(), -1},
        {QStringLiteral("Line\r\nnext"), false, TextFault::None, QString(), -1},
    };
    for (const Case &c : cases) {
        const TextFault f = firstTextFault(c.text, c.controlsAllowed);
        EXPECT_EQ(f.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(f.character, c.character) << c.text.toStdString();
        EXPECT_EQ(f.position, c.position) << c.text.toStdString();
    }
    // An acceptable text gives an empty refusal. Otherwise the message starts with the field name,
    // then the character and its code point.
    EXPECT_EQ(storedTextRefusal(QStringLiteral("Title"), QStringLiteral("Caf\u00E9")), QString());
    const QString letter = storedTextRefusal(QStringLiteral("Title"), QStringLiteral("\u03A9"));
    EXPECT_TRUE(letter.startsWith(QStringLiteral("Title: the letter \"\u03A9\" (U+03A9)"))) << letter.toStdString();
    const QString control = storedTextRefusal(QStringLiteral("Artist"), QStringLiteral("a\u001Bb"));
    EXPECT_TRUE(control.startsWith(QStringLiteral("Artist: the text holds a control character (U+001B)")))
        << control.toStdString();
}

TEST(RecordFields, EachFieldLiesWhereTheFileFormatPutsIt)
{
    // Offsets and widths as the entries files hold them.
    struct Case {
        Field field;
        int slot;
        int song, semi, legacy; // offsets
    };
    // Worked from the table: song picture slots are 250 bytes wide, with slot 1 at 412, so slot 5
    // is at 412 + 4 × 250 = 1412 and slot 0 would be 162. Legacy slots are 70 wide, giving 232 + 4
    // × 70 = 512. Semi records are set only at slot 0, so their picture fields have a single
    // offset.
    const Case cases[] = {
        {Field::Title, 0, 2, 2, 2},
        {Field::Lyricist, 0, 122, 122, 122},
        {Field::PictureFile, 1, 412, 162, 232},
        {Field::PictureFile, 5, 1412, 162, 512},
        {Field::PictureDescription, 5, 1862, 362, 782},
        {Field::SoundFile, 0, 1902, 402, 822},
        {Field::SoundDescription, 0, 2152, 442, 892},
        {Field::VideoFile, 0, 2192, 482, 932},
        {Field::VideoDescription, 0, 2442, 522, 1002},
    };
    for (const Case &c : cases) {
        SongRecord song;
        // Only the picture fields use the slot; every other field is written at slot 0.
        song.setText(c.field, c.field == Field::PictureFile || c.field == Field::PictureDescription ? c.slot : 0,
                     QStringLiteral("X"));
        const int semiSlot = 0;
        SemiSongRecord semi;
        semi.setText(c.field, semiSlot, QStringLiteral("X"));
        LegacySongRecord legacy;
        legacy.setText(c.field, c.field == Field::PictureFile || c.field == Field::PictureDescription ? c.slot : 0,
                       QStringLiteral("X"));
        EXPECT_EQ(song.data()[c.song], 'X') << int(c.field);
        // The byte after a one-letter text is a space, so written text is padded with blanks.
        EXPECT_EQ(song.data()[c.song + 1], ' ') << int(c.field);
        EXPECT_EQ(semi.data()[c.semi], 'X') << int(c.field);
        EXPECT_EQ(legacy.data()[c.legacy], 'X') << int(c.field);
    }
    SongRecord r;
    r.setYear(1975);
    r.setPoints(-3);
    r.setPlace(99);
    // Year is two little-endian bytes at the start: 1975 is 0x07B7, stored as B7 07.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(r.data()), 2), QByteArray("\xB7\x07", 2));
    // Points and Place fill the last three bytes from 2482. Points -3 is the two's-complement
    // 16-bit value FD FF, and Place 99 is the single byte 63.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(r.data()) + 2482, 3), QByteArray("\xFD\xFF\x63", 3));
    // A field that was never written reads back as zero bytes; Title is 40 bytes wide.
    EXPECT_EQ(r.raw(Field::Title), QByteArray(40, '\0'));
    r.setRaw(Field::SoundFile, 0, QByteArray("a.mp3"));
    // setRaw pads to the field width with spaces: five bytes plus 245 fill the 250-byte sound-file
    // field. soundFile() returns the text without the padding.
    EXPECT_EQ(r.raw(Field::SoundFile), QByteArray("a.mp3") + QByteArray(245, ' '));
    EXPECT_EQ(r.soundFile(), QStringLiteral("a.mp3"));
}

TEST(RecordFields, TheDamageRuleNamesTheFieldReadersWouldRefuse)
{
    struct Case {
        int offset; // in a final entry
        QString name;
    };
    // The offsets sit at field edges. 121 is the last byte of Composer, 662 is the start of
    // picture slot 2 (162 + 2 × 250), 1702 is the start of picture description 1, and 2481 is the
    // last byte of Video description.
    const Case cases[] = {{2, QStringLiteral("Title")},         {121, QStringLiteral("Composer")},
                          {662, QStringLiteral("Picture 2")},   {1702, QStringLiteral("Picture description 1")},
                          {2200, QStringLiteral("Video file")}, {2481, QStringLiteral("Video description")}};
    for (const Case &c : cases) {
        SongRecord r;
        r.setYear(1990);
        // 0x07 is a control character, planted in a record whose year is set.
        r.data()[c.offset] = 0x07;
        EXPECT_EQ(damagedFieldOf(r).name(), c.name) << c.offset;
        EXPECT_TRUE(isDamagedRecord(r));
    }
    SongRecord reserved; // slot 0 of the pictures is not judged
    reserved.setYear(1990);
    // 170 lies inside picture slot 0 (bytes 162 to 411), so a control byte there is not judged.
    reserved.data()[170] = 0x07;
    EXPECT_FALSE(isDamagedRecord(reserved));
    // Tab, CR, LF and unwritten bytes are stored text; small numbers in
    // Year, Points and Place are not text at all.
    SongRecord sound;
    sound.setYear(1990);
    sound.setTitle(QStringLiteral("A\tB\r\nC"));
    sound.setPoints(7);
    sound.setPlace(3);
    EXPECT_FALSE(isDamagedRecord(sound));
    SongRecord year;
    // A year of 3000 also makes the record damaged, and the fault is reported under Year.
    year.setYear(3000);
    EXPECT_EQ(damagedFieldOf(year).name(), QStringLiteral("Year"));
    SemiSongRecord semi;
    semi.setYear(2005);
    // 450 lies in the semi Sound description, which starts at 442. 0x1F is the highest control
    // byte.
    semi.data()[450] = 0x1F;
    EXPECT_EQ(damagedFieldOf(semi).name(), QStringLiteral("Sound description"));
}

namespace {
// Whether a byte at the offset of a record is judged by the damage rule: it
// lies in a text field, outside the reserved slot 0 of a field of several.
template <class R>
bool judgedOffset(int offset)
{
    // A field of several slots is judged from firstSlot() up to the end of its last slot,
    // f.at(slotCount). Fields that are not text are never judged.
    for (const FieldLayout &f : R::Fields)
        if (f.kind == FieldKind::Text && offset >= f.at(f.firstSlot()) && offset < f.at(f.slotCount))
            return true;
    return false;
}

// One byte of each kind at every offset of a record whose text fields are
// blank or never written (zero bytes): the record is damaged exactly when a
// control character lies in a judged field.
template <class R>
void expectEveryOffsetJudged()
{
    // Blank text and zero bytes must both count as undamaged before any byte is planted.
    for (const char filler : {' ', '\0'}) {
        R base;
        base.setYear(1990);
        for (const FieldLayout &f : R::Fields)
            if (f.kind == FieldKind::Text)
                std::memset(base.data() + f.offset, filler, size_t(f.width * f.slotCount));
        ASSERT_FALSE(isDamagedRecord(base));
        // Offsets start after the two Year bytes and stop before the last three bytes (Points and
        // Place), which hold numbers, not text.
        for (int offset = 2; offset < R::Size - 3; ++offset) {
            // The bytes mix control characters with the allowed zero, tab, LF and CR, a space, and
            // values from 0x7F up, which this rule does not count as controls.
            for (const unsigned char byte : {0x01, 0x07, 0x1F, 0x00, 0x09, 0x0A, 0x0D, 0x20, 0x7F, 0x80, 0x9D}) {
                R r = base;
                r.data()[offset] = byte;
                const bool control = byte < 0x20 && byte != 0 && byte != '\t' && byte != '\n' && byte != '\r';
                const bool expected = control && judgedOffset<R>(offset);
                ASSERT_EQ(isDamagedRecord(r), expected) << "offset " << offset << " byte " << int(byte);
                // damagedFieldOf must agree with isDamagedRecord at every offset, so the bool
                // conversion of its result is checked too.
                ASSERT_EQ(bool(damagedFieldOf(r)), expected) << "offset " << offset << " byte " << int(byte);
            }
        }
    }
}
} // namespace

TEST(RecordFields, EveryByteOfEveryJudgedFieldIsJudgedAndNoOther)
{
    expectEveryOffsetJudged<SongRecord>();
    expectEveryOffsetJudged<SemiSongRecord>();
}

TEST(LyricsBound, ALargeFileIsReadOnlyUpToTheLimitAndSaidToBeCut)
{
    lvtest::TempProgramFolder folder;
    lvtest::writeCountryWithGap(QStringLiteral("Spain"));
    // The file is built from 13-byte lines until it runs 5000 bytes past the limit.
    QByteArray big;
    while (big.size() < LyricsReadLimit + 5000)
        big += "la la la la\r\n";
    lvtest::writeLyricsBytes(QStringLiteral("Spain"), 1990, big);
    // Both flags start at the opposite of the expected value, so the checks show the reader set
    // them.
    bool missing = true, cut = false;
    const QString text = readLyricsText(lyricsPath(QStringLiteral("Spain"), 1990), &missing, &cut);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(cut);
    EXPECT_LE(text.size(), LyricsReadLimit);
    // The text ends within 100 characters below the limit and must not end on the CR of a line
    // break split by the cut.
    EXPECT_GT(text.size(), LyricsReadLimit - 100);
    EXPECT_FALSE(text.endsWith(QLatin1Char('\r')));
    // The line count is the whole 13-byte lines inside the limit plus one more.
    EXPECT_EQ(readLyricsLines(lyricsPath(QStringLiteral("Spain"), 1990), &missing, &cut).size(),
              LyricsReadLimit / 13 + 1);

    // A file of exactly the limit is whole.
    lvtest::writeLyricsBytes(QStringLiteral("Spain"), 1991, QByteArray(LyricsReadLimit, 'a'));
    // A file of exactly LyricsReadLimit bytes is read in full and not flagged as cut.
    EXPECT_EQ(readLyricsText(lyricsPath(QStringLiteral("Spain"), 1991), &missing, &cut).size(), LyricsReadLimit);
    EXPECT_FALSE(cut);

    // A pipe or a folder under a lyrics file's name is no lyrics file (and
    // reading it never waits).
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("Spain/1992.lvd"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Spain/1993.lvd"))));
    for (int year : {1992, 1993}) {
        // Both the FIFO and the directory read as empty text and are reported missing.
        EXPECT_EQ(readLyricsText(lyricsPath(QStringLiteral("Spain"), year), &missing, &cut), QString());
        EXPECT_TRUE(missing) << year;
    }
}

TEST(LyricsBound, LongLinesAreBrokenForDisplayAndShortOnesKept)
{
    struct Case {
        QString text;
        int maxLine;
        QString shown;
    };
    // Breaks fall at spaces when a word fits. "one two" is 7 characters, and adding " three" would
    // make 13, more than 9. A word longer than maxLine is cut every maxLine characters, and empty
    // lines are kept.
    const Case cases[] = {
        {QStringLiteral("short\nlines"), 10, QStringLiteral("short\nlines")},
        {QStringLiteral("one two three four"), 9, QStringLiteral("one two\nthree\nfour")},
        {QStringLiteral("abcdefghij"), 4, QStringLiteral("abcd\nefgh\nij")},
        {QStringLiteral("\n\nx\n"), 4, QStringLiteral("\n\nx\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lyricsForDisplay(c.text, c.maxLine), c.shown) << c.text.toStdString();
}
