#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "database/Hosts.h"
#include "database/Lyrics.h"
#include "tests/support/TempProgramFolder.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

namespace {
QByteArray garbage(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(size, '\0');
    for (char &c : b)
        c = static_cast<char>(gen.bounded(256));
    return b;
}
}

// Every reader over files that are empty, cut short or full of binary garbage:
// no crash, and what can be read is read.
TEST(BadFiles, ReadersSurviveEveryKindOfBadFile)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        int damaged; // records with an impossible Year, a short last one included
        int hosts;   // contests read (-1: whatever it holds)
        int lines;   // lines of a text file (-1: whatever it holds)
    };
    const Case cases[] = {
        {"empty", QByteArray(), 0, 0, 0},
        {"one blank", QByteArray(" "), 1, 0, 1},
        {"stray quote", QByteArray("1999,\"Jerusalem,\"\",\"29 May\r\n2000,\"Stockholm\"\r\n"), 1, 1, 2},
        {"garbage", garbage(5000, 1), 3, -1, -1},
        {"NUL bytes", QByteArray(3000, '\0'), 1, 1, 1}, // a whole empty record and a cut one
        {"CRs only", QByteArray(4000, '\r'), 2, 0, 4000},
    };
    for (const Case &c : cases) {
        TempProgramFolder folder;
        for (const char *name :
             {"Spain/songs.lv2", "Spain/semisongs.lv2", "Spain/1999.lvd", "countries.lvd", "hosts.lvd"})
            folder.write(QString::fromLatin1(name), c.bytes);
        // None of these bytes is an entry: damaged records are counted, never shown.
        int damaged = -1;
        EXPECT_EQ(readSongEntries(QStringLiteral("Spain"), nullptr, &damaged).size(), 0) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
        EXPECT_LE(readSemiSongEntries(QStringLiteral("Spain")).size(), (c.bytes.size() + 564) / 565) << c.what;
        const QList<HostRecord> hosts = readHosts();
        if (c.hosts >= 0) {
            EXPECT_EQ(hosts.size(), c.hosts) << c.what;
        }
        const QStringList lines = readCountryLines();
        const QStringList lyricsLines = readLyricsLines(lyricsPath(QStringLiteral("Spain"), 1999));
        const QString lyrics = readLyricsText(lyricsPath(QStringLiteral("Spain"), 1999));
        if (c.lines >= 0) {
            EXPECT_EQ(lines.size(), c.lines) << c.what;
            EXPECT_EQ(lyricsLines.size(), c.lines) << c.what;
        }
        EXPECT_EQ(countryNames().size(), nonEmptyLines(lines).size()) << c.what;
        EXPECT_LE(lyrics.size(), c.bytes.size() + lines.size()) << c.what;
    }
}
