/*
 * Tests the comma-separated reader and writer behind the hosts file, then the hosts file itself.
 * QuotedFieldReader hands out one field per call from a byte stream where line ends count only as
 * separators, so int16, int32 and text reads can be mixed in any order. QuotedFieldWriter builds
 * one line field by field. readHosts, parseHosts, formatHostLine and writeHosts sit on top of
 * them, seven fields per contest.
 */
#include "database/Hosts.h"
#include "database/QuotedFieldLine.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

TEST(QuotedFieldLine, FieldsRunAcrossLineEndsQuotedAndUnquoted)
{
    // Unquoted fields lose their surrounding blanks, and a quoted field keeps its comma. Line ends
    // separate fields, so the blank line between plain text and x yields no field.
    QuotedFieldReader in(QByteArray("  12 ,\"a, b\"  ,  plain text  \r\n\r\n\"x\"junk,-7\n\"last\""));
    EXPECT_EQ(in.int16(), 12);
    EXPECT_EQ(in.text(), QStringLiteral("a, b"));
    EXPECT_EQ(in.text(), QStringLiteral("plain text"));
    EXPECT_EQ(in.text(), QStringLiteral("x")); // the empty line is passed over, junk after the quote dropped
    EXPECT_EQ(in.int16(), -7);
    // atEnd turns true only once the last field has been taken, and reading past it gives an empty
    // text.
    EXPECT_FALSE(in.atEnd());
    EXPECT_EQ(in.text(), QStringLiteral("last"));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.text(), QString());
}

TEST(QuotedFieldLine, NumbersReadAsTheReaderSays)
{
    struct Case {
        const char *field;
        qint16 asInt16;
        qint32 asInt32;
    };
    // 32768 overflows int16 and reads as 0 there, but it fits int32. Trailing letters, a lone
    // sign, an empty field and a twenty-digit number read as 0 for both, while quotes and a plus
    // sign are accepted.
    const Case cases[] = {
        {"1999", 1999, 1999},
        {"-32768", -32768, -32768},
        {"32768", 0, 32768},
        {"\"2004\"", 2004, 2004},
        {"12abc", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"+5", 5, 5},
        {"99999999999999999999", 0, 0},
        {"-", 0, 0},
    };
    for (const Case &c : cases) {
        QuotedFieldReader a{QByteArray(c.field)};
        QuotedFieldReader b{QByteArray(c.field)};
        EXPECT_EQ(a.int16(), c.asInt16) << c.field;
        EXPECT_EQ(b.int32(), c.asInt32) << c.field;
    }
}

TEST(QuotedFieldLine, WriterQuotesTextsReplacesQuotesAndEndsWithCrLf)
{
    const QByteArray line = QuotedFieldWriter()
                                .number(-12)
                                .text(QStringLiteral("Say \"hi\""))
                                .text(QString())
                                .text(QStringLiteral("Zürich €"))
                                .line();
    // Numbers are written bare and texts quoted. A double quote inside a text becomes a single
    // quote, ü becomes byte FC, € becomes byte 80, and the line ends with CRLF.
    EXPECT_EQ(line, QByteArray("-12,\"Say 'hi'\",\"\",\"Z\xFCrich \x80\"\r\n"));
    QuotedFieldReader in(line);
    EXPECT_EQ(in.int16(), -12);
    EXPECT_EQ(in.text(), QStringLiteral("Say 'hi'"));
    EXPECT_EQ(in.text(), QString());
    EXPECT_EQ(in.text(), QStringLiteral("Zürich €"));
    EXPECT_TRUE(in.atEnd());
}

TEST(Hosts, ReadsEveryContestInFileOrderAndWritesThemBack)
{
    TempProgramFolder folder;
    lvtest::writeHosts({lvtest::host(2005), lvtest::host(1999), lvtest::host(2004)});
    bool missing = true;
    const QList<HostRecord> hosts = readHosts(&missing);
    EXPECT_FALSE(missing);
    // Contests come back in file order, not sorted by year.
    EXPECT_EQ(hosts, (QList<HostRecord>{lvtest::host(2005), lvtest::host(1999), lvtest::host(2004)}));
    EXPECT_EQ(
        formatHostLine(lvtest::host(1999)),
        QByteArray(
            "1999,\"City 1999\",\"Semi 1999\",\"Final 1999\",\"Venue 1999\",\"Presenters 1999\",\"Act 1999\"\r\n"));

    ASSERT_TRUE(writeHosts({lvtest::host(1956)}));
    // writeHosts puts exactly the formatted lines into hosts.lvd and leaves no Hosts2.lvd beside
    // it.
    EXPECT_EQ(folder.read(QStringLiteral("hosts.lvd")), formatHostLine(lvtest::host(1956)));
    EXPECT_FALSE(folder.exists(QStringLiteral("Hosts2.lvd")));
}

TEST(Hosts, ExtraFieldShiftsEveryLaterField)
{
    // Fields are read as one stream, seven per contest, with no regard to line ends. The first
    // line has eight fields and the second seven, fifteen in all. So the second contest starts at
    // extra, and the third gets only Act 2, as its Year.
    const QList<HostRecord> hosts =
        parseHosts("1999,\"Jerusalem\",\"\",\"29 May\",\"Hall\",\"Hosts\",\"Act\",\"extra\"\r\n"
                   "2000,\"Stockholm\",\"\",\"13 May\",\"Globe\",\"Two\",\"Act 2\"\r\n");
    ASSERT_EQ(hosts.size(), 3); // fifteen fields: two contests and the start of a third
    EXPECT_EQ(hosts[0].city, QStringLiteral("Jerusalem"));
    EXPECT_EQ(hosts[0].finalAct, QStringLiteral("Act"));
    EXPECT_EQ(hosts[1].year, 0); // "extra" read as the second Year
    EXPECT_EQ(hosts[1].city, QStringLiteral("2000"));
    EXPECT_EQ(hosts[1].semiFinalDate, QStringLiteral("Stockholm"));
    // The seventh field of the second contest, counting from extra, is Two.
    EXPECT_EQ(hosts[1].finalAct, QStringLiteral("Two"));
    EXPECT_EQ(hosts[2].year, 0); // "Act 2"
    EXPECT_EQ(hosts[2].city, QString());
}

TEST(Hosts, MissingFileHasNoContests)
{
    TempProgramFolder folder;
    bool missing = false;
    EXPECT_TRUE(readHosts(&missing).isEmpty());
    EXPECT_TRUE(missing);
}
