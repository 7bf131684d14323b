/*
 * Tests the INI reader and writer, and the optical-disc check. ReadIniString and WriteIniString
 * take a section, a key and a file name found in the program folder or in a given folder, all
 * matched without regard to case. kSample mixes CRLF and LF lines, quotes, a comment and a
 * Windows-1252 byte, so one file covers the read rules. isOnOpticalDisc is given text in the
 * /proc/self/mountinfo format, or reads the real table when given only a path.
 */
#include "platform/DriveTest.h"
#include "platform/Ini.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lv;

namespace {
// The byte \xE9 is é in Windows-1252; "[ appearance ]" has blanks inside its brackets and is
// followed by LF-only lines.
const QByteArray kSample = "; settings of a user\r\n"
                           "[General]\r\n"
                           "Showpics = 1 \r\n"
                           "WhatLang=\"English\"\r\n"
                           "Quoted='single'\r\n"
                           "Mixed=\"open'\r\n"
                           ";Commented=yes\r\n"
                           "Accent=caf\xE9\r\n"
                           "\r\n"
                           "  [ appearance ]\n"
                           "LyricsFont=Arial\n"
                           "WallFile=\n"
                           "[Internal]\r\n"
                           "ExecViewer=1\r\n";
}

TEST(Ini, ReadsValuesWithoutRegardToCase)
{
    lvtest::TempProgramFolder pf;
    pf.write("settings.ini", kSample);
    struct Case {
        const char *section, *key;
        QString expected;
    } cases[] = {
        {"General", "ShowPics", "1"},       // case of key, blanks around the value
        {"GENERAL", "whatlang", "English"}, // one pair of quotes removed
        {"General", "Quoted", "single"},
        {"General", "Mixed", "\"open'"},                  // quotes that do not match stay
        {"General", "Commented", ""},                     // a comment line is no key
        {"General", "Accent", QString::fromUtf8("café")}, // Windows-1252
        {"Appearance", "LyricsFont", "Arial"},            // section name with blanks, LF line ends
        {"Appearance", "WallFile", ""},
        {"Appearance", "ExecViewer", ""}, // key of another section
        {"Internal", "ExecViewer", "1"},
        {"Missing", "ExecViewer", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadIniString(c.section, c.key, "settings.ini"), c.expected) << c.section << "/" << c.key;
    // A file that does not exist reads as empty.
    EXPECT_EQ(ReadIniString("General", "ShowPics", "nothere.ini"), "");
}

TEST(Ini, LongValueGivesItsFirst254Characters)
{
    lvtest::TempProgramFolder pf;
    const QByteArray value(300, 'x');
    pf.write("a.ini", "[S]\r\nK=" + value + "\r\n");
    // The size counts a place for a terminator, so 255 gives 254 characters and 10 gives 9.
    EXPECT_EQ(ReadIniString("S", "K", "a.ini", 255), QString(254, 'x'));
    EXPECT_EQ(ReadIniString("S", "K", "a.ini", 10), QString(9, 'x'));
}

TEST(Ini, FolderRuleAndBackslashNamesResolveWithoutRegardToCase)
{
    lvtest::TempProgramFolder pf;
    pf.write("lang/english.INI", "[Messages]\r\nRunCD=On a CD\r\n");
    pf.write("other/x.ini", "[A]\r\nB=c\r\n");
    // An empty folder means the program folder; "LANG\\English.ini" finds lang/english.INI despite
    // the backslash and the case.
    EXPECT_EQ(ReadIniString("Messages", "RunCD", "LANG\\English.ini", 255, ""), "On a CD");
    // A given folder may itself end in a backslash and differ in case.
    EXPECT_EQ(ReadIniString("A", "B", "X.ini", 255, pf.path() + "/OTHER\\"), "c");
}

TEST(Ini, WriteChangesOnlyTheKeyLine)
{
    lvtest::TempProgramFolder pf;
    pf.write("settings.ini", kSample);
    EXPECT_TRUE(WriteIniString("general", "SHOWPICS", "0", "settings.ini"));
    QByteArray expected = kSample;
    // Only that line changes: the blanks around the value go, the key keeps the file's spelling,
    // and every other byte stays.
    expected.replace("Showpics = 1 \r\n", "Showpics=0\r\n"); // the key keeps the file's spelling
    EXPECT_EQ(pf.read("settings.ini"), expected);
}

TEST(Ini, WriteAddsKeysAndSectionsAndKeepsOtherBytes)
{
    lvtest::TempProgramFolder pf;
    pf.write("s.ini", "[A]\nx=1\n\n[B]\ny=2"); // LF line ends, no break at the end
    EXPECT_TRUE(WriteIniString("A", "New", "v", "s.ini"));
    EXPECT_TRUE(WriteIniString("B", "z", "3", "s.ini"));
    EXPECT_TRUE(WriteIniString("C", "w", QString::fromUtf8("é\r\n[Evil]"), "s.ini"));
    // New lines end in CRLF even in an LF file. New goes after A's last key and before the blank
    // line; B lacked a final break, so one is added before z. The value is cut at its line break,
    // so no [Evil] section appears, and é is written as the single byte \xE9.
    EXPECT_EQ(pf.read("s.ini"), QByteArray("[A]\nx=1\nNew=v\r\n\n[B]\ny=2\r\nz=3\r\n[C]\r\nw=\xE9\r\n"));

    EXPECT_TRUE(WriteIniString("General", "WhatLang", "English", "fresh.ini"));
    // A missing file is created with the section and key.
    EXPECT_EQ(pf.read("fresh.ini"), QByteArray("[General]\r\nWhatLang=English\r\n"));

    // A last line that ends in a CR without its LF is completed, so the new
    // key does not join it.
    for (const char *section : {"Internal", "Other"}) {
        // Run for the existing section and for a new one, so both ways of adding a key meet the
        // bare CR.
        pf.write("cr.ini", "[Internal]\r\nExecPlayer=1\r");
        EXPECT_TRUE(WriteIniString(section, "ExecViewer", "1", "cr.ini"));
        EXPECT_EQ(ReadIniString(section, "ExecViewer", "cr.ini"), "1") << section;
        EXPECT_EQ(ReadIniString("Internal", "ExecPlayer", "cr.ini"), "1") << section;
        EXPECT_TRUE(pf.read("cr.ini").startsWith("[Internal]\r\nExecPlayer=1\r\n")) << section;
    }
}

TEST(Ini, FailedWriteReportsAndCreatesNothing)
{
    lvtest::TempProgramFolder pf;
    // The folder does not exist: the write fails and no folder is made.
    EXPECT_FALSE(WriteIniString("A", "B", "c", "missing\\s.ini"));
    EXPECT_FALSE(pf.exists("missing"));
}

TEST(DriveTest, LongestMountPointDecides)
{
    // Field five is the mount point and the type follows the " - " separator; \040 stands for a
    // blank.
    const QByteArray info = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "40 22 11:0 / /media/cdrom ro,relatime shared:5 - iso9660 /dev/sr0 ro\n"
                            "41 22 11:1 / /media/my\\040disc ro - udf /dev/sr1 ro\n"
                            "42 40 0:5 / /media/cdrom/tmp rw master:2 - tmpfs tmpfs rw\n";
    EXPECT_TRUE(isOnOpticalDisc("/media/cdrom/Larkvale", info));
    EXPECT_TRUE(isOnOpticalDisc("/media/my disc/Larkvale", info));
    // /media/cdrom/tmp is its own tmpfs mount, and the longest matching mount point decides, so
    // this path is not on the disc.
    EXPECT_FALSE(isOnOpticalDisc("/media/cdrom/tmp/Larkvale", info));
    // A mount point matches only whole path parts, so /media/cdromx is not under /media/cdrom.
    EXPECT_FALSE(isOnOpticalDisc("/media/cdromx/Larkvale", info));
    EXPECT_FALSE(isOnOpticalDisc("/home/user/Larkvale", info));
    lvtest::TempProgramFolder pf;
    EXPECT_FALSE(isOnOpticalDisc(pf.path())); // a temporary folder is never on a disc
}
