/*
 * Tests the country list: reading countries.lvd as lines and as names, inserting a name into a
 * line list in sorted place, writing that insert back to the file, and finding a name regardless
 * of case. The file functions read and write countries.lvd in the newest TempProgramFolder: a
 * second folder made in a test is the one they use from then on.
 */
#include "database/CountryList.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

TEST(CountryList, LinesKeepEmptyOnesAndNamesSkipThem)
{
    TempProgramFolder folder;
    // Lines split on CRLF, on a bare LF and at the end without a newline; the empty second line
    // stays among the lines but not among the names.
    folder.write(QStringLiteral("countries.lvd"), QByteArray("Austria\r\n\r\nBelgium\r\nCroatia\nDenmark"));
    EXPECT_EQ(readCountryLines(), (QStringList{"Austria", "", "Belgium", "Croatia", "Denmark"}));
    EXPECT_EQ(countryNames(), (QStringList{"Austria", "Belgium", "Croatia", "Denmark"}));
    bool missing = false;
    // This second folder has no countries.lvd: the read gives an empty list and sets missing.
    TempProgramFolder empty;
    EXPECT_TRUE(readCountryLines(&missing).isEmpty());
    EXPECT_TRUE(missing);
}

TEST(CountryList, InsertsBeforeTheFirstByteWiseGreaterLine)
{
    struct Case {
        QStringList lines;
        QString name;
        QStringList expected;
    };
    // The name goes before the first line that compares greater byte by byte. "Belgium" into
    // Austria, Greece: Austria is not greater, Greece is, so Belgium lands between them. A name
    // above every line goes last, and an empty list gets just the name.
    const Case cases[] = {
        {{"Austria", "Greece"}, "Belgium", {"Austria", "Belgium", "Greece"}},
        {{"Austria", "Greece"}, "Sweden", {"Austria", "Greece", "Sweden"}},
        {{"Greece"}, "Andorra", {"Andorra", "Greece"}},
        {{"Austria", "belgium"}, "Belgium", {"Austria", "Belgium", "belgium"}},       // upper case sorts first
        {{"Zambia", "\u00C5land"}, "Zimbabwe", {"Zambia", "Zimbabwe", "\u00C5land"}}, // 0xC5 above 'Z'
        {{"Austria", "", "Greece"}, "Cyprus", {"Austria", "", "Cyprus", "Greece"}},   // "" is not greater
        {{"Austria", "Greece"}, "Greece", {"Austria", "Greece"}},                     // exact line: kept once
        {{}, "Malta", {"Malta"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(withCountryInserted(c.lines, c.name), c.expected) << c.name.toStdString();
}

TEST(CountryList, InsertRewritesTheFileThroughTemp)
{
    TempProgramFolder folder;
    lvtest::writeCountries({"Austria", "Greece"});
    ASSERT_TRUE(insertCountry(QStringLiteral("Belgium")));
    // The rewritten file ends every line with CRLF, and the temp.lvd used for the rewrite is gone
    // afterwards.
    EXPECT_EQ(folder.read(QStringLiteral("countries.lvd")), QByteArray("Austria\r\nBelgium\r\nGreece\r\n"));
    EXPECT_FALSE(folder.exists(QStringLiteral("temp.lvd")));

    // A name holding ".." and a backslash is refused, the message quotes it, and the file stays as
    // it was.
    const FileResult refused = insertCountry(QStringLiteral("..\\Greece"));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("..\\Greece")));
    EXPECT_EQ(folder.read(QStringLiteral("countries.lvd")), QByteArray("Austria\r\nBelgium\r\nGreece\r\n"));

    TempProgramFolder fresh;
    // With no countries.lvd in the new folder, the insert creates a file holding only Malta.
    ASSERT_TRUE(insertCountry(QStringLiteral("Malta")));
    EXPECT_EQ(fresh.read(QStringLiteral("countries.lvd")), QByteArray("Malta\r\n"));
}

TEST(CountryList, PresenceWithoutRegardToCase)
{
    EXPECT_TRUE(containsCountryIgnoringCase({"Austria", "United Kingdom"}, QStringLiteral("united kingdom")));
    // The whole name must match; a prefix such as "United" does not.
    EXPECT_FALSE(containsCountryIgnoringCase({"Austria", "United Kingdom"}, QStringLiteral("United")));
}
