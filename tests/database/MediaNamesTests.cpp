/*
 * Tests how media names stored in the database become files under the program folder. It covers
 * flag and logo lookup that ignores letter case, and resolving a stored sound or picture name for
 * a country under the two MediaNameTest rules. It also covers the names generated for new pictures
 * and media from a year and a source name, and the fallback picture for a year and slot. Each test
 * first writes its files into a TempProgramFolder.
 */
#include "database/MediaNames.h"
#include "database/ProgramFolder.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

TEST(MediaNames, FlagsAndLogosAreFoundWithoutRegardToCase)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("FLAGS/S/Spain.gif"), "GIF");
    folder.write(QStringLiteral("FLAGS/L/Spain.BMP"), "BMP");
    folder.write(QStringLiteral("logos/1999.gif"), "GIF");
    folder.write(QStringLiteral("LOGOS/1999.bmp"), "BMP");
    folder.write(QStringLiteral("LOGOS-S/2000.bmp"), "BMP");
    // ProgramFolder::file accepts backslashes and any letter case and returns the path in the case
    // found on disk.
    EXPECT_EQ(ProgramFolder::file(QStringLiteral("flags\\s\\spain.GIF")),
              folder.file(QStringLiteral("FLAGS/S/Spain.gif")));
    EXPECT_EQ(smallFlagFile(QStringLiteral("Spain")), folder.file(QStringLiteral("FLAGS/S/Spain.gif")));
    // Small flags come from FLAGS/S and large ones from FLAGS/L, with the extension matched in any
    // case.
    EXPECT_EQ(largeFlagFile(QStringLiteral("Spain")), folder.file(QStringLiteral("FLAGS/L/Spain.BMP")));
    EXPECT_EQ(smallFlagFile(QStringLiteral("France")), QString());
    // logos/ and LOGOS/ are two folders here; one of them is found, with its gif before a bmp elsewhere
    EXPECT_FALSE(logoFile(1999).isEmpty());
    EXPECT_EQ(smallLogoFile(2000), folder.file(QStringLiteral("LOGOS-S/2000.bmp")));
    // The small logo is looked up in LOGOS-S alone, so the 1999 logos in the large folders do not
    // count.
    EXPECT_EQ(smallLogoFile(1999), QString());
}

TEST(MediaNames, BackslashAndDriveTests)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("Spain/Pics/1999a.jpg"), "x");
    folder.write(QStringLiteral("Spain/1999.MP3"), "x");
    folder.write(QStringLiteral("Other/song.mp3"), "x");
    struct Case {
        const char *stored;
        MediaNameTest test;
        QString expected; // relative to the program folder, or as it stands when it starts with '!'
    };
    // Under Drive, a relative stored name is resolved inside the country folder. Under Backslash,
    // only a plain name is resolved there; a name with a folder part is taken from the program
    // folder. That name is matched to the file's case where a file exists and keeps its stored
    // case where none does. A drive-letter path is returned as stored, an empty name gives an
    // empty result, and a leading double backslash is dropped so the rest lands in the country
    // folder.
    const Case cases[] = {
        {"1999.mp3", MediaNameTest::Backslash, "Spain/1999.MP3"},
        {"1999.mp3", MediaNameTest::Drive, "Spain/1999.MP3"},
        {"pics\\1999A.jpg", MediaNameTest::Drive, "Spain/Pics/1999a.jpg"},
        {"pics\\1999A.jpg", MediaNameTest::Backslash, "pics/1999A.jpg"}, // taken from the program folder
        {"other\\SONG.mp3", MediaNameTest::Backslash, "Other/song.mp3"},
        {"C:\\Music\\a.mp3", MediaNameTest::Drive, "!C:\\Music\\a.mp3"},
        {"C:\\Music\\a.mp3", MediaNameTest::Backslash, "!C:\\Music\\a.mp3"},
        {"\\\\server\\a.mp3", MediaNameTest::Drive, "Spain/server/a.mp3"},
        {"", MediaNameTest::Drive, "!"},
    };
    for (const Case &c : cases) {
        // Expected values starting with '!' are compared as they stand; the others are made
        // absolute under the test folder.
        const QString want = c.expected.startsWith(QLatin1Char('!')) ? c.expected.mid(1) : folder.file(c.expected);
        EXPECT_EQ(resolveMediaName(QStringLiteral("Spain"), QString::fromLatin1(c.stored), c.test), want) << c.stored;
    }
    const QString full = folder.file(QStringLiteral("Other/song.mp3"));
    EXPECT_TRUE(isFullMediaPath(full));
    EXPECT_EQ(resolveMediaName(QStringLiteral("Spain"), full, MediaNameTest::Drive), full);
    // Everything after the folder prefix is upper-cased, to check that a full path in the wrong
    // case is matched back to the file's real case.
    EXPECT_EQ(resolveMediaName(QStringLiteral("Spain"), full.toUpper().replace(folder.path().toUpper(), folder.path()),
                               MediaNameTest::Backslash),
              full);
    // A country of .. is refused and gives an empty name.
    EXPECT_EQ(resolveMediaName(QStringLiteral(".."), QStringLiteral("a.mp3"), MediaNameTest::Drive), QString());
}

TEST(MediaNames, GeneratedNames)
{
    struct Case {
        const char *source;
        const char *ext;
    };
    // ext4 keeps the last four characters of the file name, or all of a shorter one. For example,
    // /x/ab gives ab rather than x/ab, and clip.rm gives p.rm.
    const Case cases[] = {{"C:\\pics\\photo.jpg", ".jpg"},
                          {"/home/u/photo.jpeg", "jpeg"},
                          {"clip.rm", "p.rm"},
                          {"a.b", "a.b"},
                          {"/x/ab", "ab"}};
    for (const Case &c : cases)
        EXPECT_EQ(ext4(QString::fromLatin1(c.source)), QString::fromLatin1(c.ext)) << c.source;
    // A picture name is the year, then a letter for the slot (1 is a, 5 is e), then ext4 of the
    // source, so photo.jpeg in slot 1 gives 1999a followed by jpeg.
    EXPECT_EQ(generatedPictureName(1999, 1, QStringLiteral("/x/photo.jpeg")), QStringLiteral("1999ajpeg"));
    EXPECT_EQ(generatedPictureName(1955, 5, QStringLiteral("p.gif")), QStringLiteral("1955e.gif"));
    EXPECT_EQ(generatedMediaName(2001, QStringLiteral("song.mp3")), QStringLiteral("2001.mp3"));
    // A semi-final media name puts semi between the year and ext4. Here video.rm gives o.rm, hence
    // 2005semio.rm.
    EXPECT_EQ(generatedSemiMediaName(2005, QStringLiteral("video.rm")), QStringLiteral("2005semio.rm"));
}

TEST(MediaNames, FallbackPictureKeepsTheStoredYear)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("Spain/1955b.JPG"), "x");
    // The stored picture for 1955, slot 2 is 1955b with an extension in any case; another year or
    // slot finds nothing.
    EXPECT_EQ(fallbackPicture(QStringLiteral("Spain"), 1955, 2), folder.file(QStringLiteral("Spain/1955b.JPG")));
    EXPECT_EQ(fallbackPicture(QStringLiteral("Spain"), 1956, 2), QString());
    EXPECT_EQ(fallbackPicture(QStringLiteral("Spain"), 1955, 1), QString());
}
