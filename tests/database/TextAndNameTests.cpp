/*
 * Checks the Windows-1252 conversion in both directions and its per-byte UTF-8 table, the rule for
 * plain country names, and English ordinal suffixes.
 */
#include "database/CountryName.h"
#include "database/Ordinal.h"
#include "database/Cp1252.h"

#include <gtest/gtest.h>

using namespace lv;

TEST(Cp1252, AllByteValuesRoundTrip)
{
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    // Every byte survives decoding and encoding, including bytes such as 0x81 that decode to the
    // code point of the same value.
    EXPECT_EQ(toCp1252(text), all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x81), QChar(0x0081));
    EXPECT_EQ(text.at(0xE9), QChar(0x00E9));
    // A letter with no Windows-1252 byte encodes as a question mark.
    EXPECT_EQ(toCp1252(QStringLiteral("\u0416")), QByteArray("?"));
}

TEST(Cp1252, Utf8TableGivesTheBytesOfTheDecodedText)
{
    for (int i = 0; i < 256; ++i) {
        const char byte = static_cast<char>(i);
        const Utf8OfByte &e = cp1252Utf8Table()[i];
        // Each table entry must equal the UTF-8 of that byte's decoded character. Its size varies:
        // 3 bytes for the Euro sign, 2 for é.
        EXPECT_EQ(QByteArray(e.bytes, e.size), fromCp1252(QByteArray(1, byte)).toUtf8()) << "byte " << i;
    }
    EXPECT_EQ(QByteArray(cp1252Utf8Table()[0x80].bytes, 3), QByteArray("\xE2\x82\xAC"));
    EXPECT_EQ(QByteArray(cp1252Utf8Table()[0xE9].bytes, 2), QByteArray("\xC3\xA9"));
}

TEST(CountryName, PlainNamesOnly)
{
    struct Case {
        QString name;
        bool plain;
    };
    // Non-ASCII letters and & pass. Empty or dot names, path separators, a drive colon, spaces at
    // either end and control characters, including 0x7F, are refused.
    const Case cases[] = {
        {"Spain", true},
        {"United Kingdom", true},
        {"Bosnia & Herzegovina", true},
        {"Côte", true},
        {"", false},
        {"..", false},
        {".", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:", false},
        {" Spain", false},
        {"Spain ", false},
        {"Spa\nin", false},
        {QString(QChar(0x7F)), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isPlainCountryName(c.name), c.plain) << c.name.toStdString();
    EXPECT_TRUE(refusedCountryNameMessage(QStringLiteral("a/b")).contains(QStringLiteral("\"a/b\"")));
}

TEST(Ordinal, EnglishSuffixes)
{
    // 11, 12 and 13 take "th" whatever their last digit, also inside 111 and 112; 0 gives "0th".
    const std::pair<int, const char *> cases[] = {
        {1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {10, "10th"}, {11, "11th"},
        {12, "12th"}, {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"}, {50, "50th"},
        {51, "51st"}, {101, "101st"}, {111, "111th"}, {112, "112th"}, {0, "0th"},
    };
    for (const auto &[n, text] : cases)
        EXPECT_EQ(englishOrdinal(n), QString::fromLatin1(text)) << n;
}
