/*
 * Tests lyrics files stored per country and year as .lvd files. It covers where they live, how raw
 * bytes decode into display text, editor lines and joined lines, and how text is written back with
 * CRLF line ends. It also covers how missing files, missing folders, refused country names and
 * oversized files are reported. Each test runs in a fresh TempProgramFolder so that lyricsPath
 * resolves under it.
 */
#include "database/Lyrics.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

TEST(Lyrics, MarkIsDroppedFromTheStartOfAnyLineForDisplay)
{
    TempProgramFolder folder;
    // The two-byte mark FF FE appears at the start of the first and third lines and in the middle
    // of the second. Byte E4 decodes to ä.
    lvtest::writeLyricsBytes(QStringLiteral("Spain"), 1955,
                             QByteArray("\xFF\xFE"
                                        "First\r\nSecond \xFF\xFE\r\n\xFF\xFE"
                                        "Third\r\n\r\nL\xE4st\r\n"));
    const QString path = lyricsPath(QStringLiteral("Spain"), 1955);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Spain/1955.lvd")));
    // Only the marks at a line start are dropped. The CRLF after the last line is not part of the
    // text, but the blank line between Third and Läst stays.
    EXPECT_EQ(readLyricsText(path), QStringLiteral("First\r\nSecond \u00FF\u00FE\r\nThird\r\n\r\nL\u00E4st"));
    // The editor reads the lines as they are.
    EXPECT_EQ(readLyricsLines(path), (QStringList{QStringLiteral("\u00FF\u00FE"
                                                                 "First"),
                                                  QStringLiteral("Second \u00FF\u00FE"),
                                                  QStringLiteral("\u00FF\u00FE"
                                                                 "Third"),
                                                  QString(), QStringLiteral("L\u00E4st")}));
}

TEST(Lyrics, FixtureWithMarkReadsWithoutIt)
{
    TempProgramFolder folder;
    lvtest::writeLyricsWithMark(QStringLiteral("Spain"), 1999, {QStringLiteral("One"), QStringLiteral("Two")});
    EXPECT_EQ(readLyricsText(lyricsPath(QStringLiteral("Spain"), 1999)), QStringLiteral("One\r\nTwo"));
}

TEST(Lyrics, WriterEndsWithCrLfAndReadsBackTheSameText)
{
    TempProgramFolder folder;
    folder.mkdir(QStringLiteral("Spain"));
    const QString path = lyricsPath(QStringLiteral("Spain"), 2001);
    // The lone LF after Line one becomes CRLF, € is stored as byte 80 and a final CRLF is added.
    // Reading drops that last CRLF again, so the text comes back with CRLF between every pair of
    // lines.
    ASSERT_TRUE(writeLyrics(path, QStringLiteral("Line one\nLine \u20AC\r\nLast")));
    EXPECT_EQ(folder.read(QStringLiteral("Spain/2001.lvd")), QByteArray("Line one\r\nLine \x80\r\nLast\r\n"));
    EXPECT_EQ(readLyricsText(path), QStringLiteral("Line one\r\nLine \u20AC\r\nLast"));
}

TEST(Lyrics, MissingFileAndMissingFolder)
{
    TempProgramFolder folder;
    bool missing = false;
    EXPECT_EQ(readLyricsText(lyricsPath(QStringLiteral("Spain"), 1999), &missing), QString());
    EXPECT_TRUE(missing);
    const FileResult r = writeLyrics(lyricsPath(QStringLiteral("Spain"), 1999), QStringLiteral("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    // A country name holding a slash gives an empty path.
    EXPECT_TRUE(lyricsPath(QStringLiteral("a/b"), 1999).isEmpty());
}

TEST(Lyrics, TheEditorsJoinedLinesAreTheLinesJoined)
{
    TempProgramFolder folder;
    // The cases cover no bytes, no final line end, lone LF and lone CR as line ends, and blank
    // lines only. They also cover a CR before CRLF, the mark with high bytes, and a trailing lone
    // CR.
    const QByteArray files[] = {
        "",
        "one",
        "one\r\n",
        "one\r\ntwo",
        "one\ntwo\rthree\r\n",
        "\r\n",
        "\r\n\r\n",
        "one\n\n",
        "one\r\r\n",
        "\xFF\xFE"
        "First\r\nL\xE4st \x80\r\n",
        "end with a lone CR\r",
    };
    const QString path = lyricsPath(QStringLiteral("Spain"), 2001);
    for (const QByteArray &bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        lvtest::writeLyricsBytes(QStringLiteral("Spain"), 2001, bytes);
        bool missing = true;
        // readLyricsLinesJoined must agree with readLyricsLines joined by LF for each file, and
        // must report the file as present.
        EXPECT_EQ(readLyricsLinesJoined(path, &missing), readLyricsLines(path).join(QLatin1Char('\n')));
        EXPECT_FALSE(missing);
    }
    // The same bound: a file larger than it is cut.
    lvtest::writeLyricsBytes(QStringLiteral("Spain"), 2001, QByteArray(LyricsReadLimit + 10, 'a'));
    bool cut = false;
    EXPECT_EQ(readLyricsLinesJoined(path, nullptr, &cut).size(), LyricsReadLimit);
    EXPECT_TRUE(cut);
    bool missing = false;
    EXPECT_EQ(readLyricsLinesJoined(lyricsPath(QStringLiteral("Spain"), 2002), &missing), QString());
    EXPECT_TRUE(missing);
}
