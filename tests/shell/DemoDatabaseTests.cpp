// The program folder that the build assembles: its demo database, language
// file and settings.
#include "database/Cp1252.h"
#include "database/RecordFile.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "platform/Ini.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

using namespace lv;

namespace {
// Reads a file of the assembled program folder. A missing file gives empty bytes, which the checks
// that follow then fail on.
QByteArray shipped(const QString &relative)
{
    QFile f(QStringLiteral(LV_PROGRAM_FOLDER "/") + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parses a country's songs.lv2 into song records.
QList<SongRecord> songs(const QString &country)
{
    return RecordFile<SongRecord>::fromBytes(shipped(country + QStringLiteral("/songs.lv2")));
}

// Splits on line feeds, drops the empty piece after a final newline, and strips the carriage
// return that each line must end with. For example, "Spain\r\nFrance\r\n" gives Spain and France.
QList<QByteArray> lines(const QByteArray &b)
{
    QList<QByteArray> out = b.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray &l : out) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return out;
}
}

TEST(DemoDatabase, CountriesAreListedInByteOrder)
{
    const QList<QByteArray> countries = lines(shipped("countries.lvd"));
    ASSERT_GE(countries.size(), 40);
    // QByteArray compares bytes, so this is plain byte order: "Serbia & Montenegro" comes before
    // "Switzerland", and upper case comes before lower case.
    EXPECT_TRUE(std::is_sorted(countries.begin(), countries.end()));
    for (const char *c : {"Switzerland", "United Kingdom", "North Macedonia", "Serbia & Montenegro", "Ukraine"})
        EXPECT_TRUE(countries.contains(c)) << c;
}

TEST(DemoDatabase, HostsHoldTheFourContests)
{
    const QList<QByteArray> hosts = lines(shipped("hosts.lvd"));
    ASSERT_EQ(hosts.size(), 4);
    // The 1956 line is checked in full, quotes and empty fields included; the other lines are
    // checked only by their opening fields.
    EXPECT_EQ(hosts[0], "1956,\"Lugano\",\"\",\"24 May 1956\",\"Teatro Kursaal\",\"Lohengrin Filipello\",\"\"");
    EXPECT_TRUE(hosts[1].startsWith("1957,\"Frankfurt am Main\""));
    EXPECT_TRUE(hosts[2].startsWith("2004,\"Istanbul\",\"12 May 2004\",\"15 May 2004\""));
    EXPECT_TRUE(hosts[3].startsWith("2005,\"Kyiv\""));
}

TEST(DemoDatabase, The1956SongsAreStoredAsPairs)
{
    const QList<SongRecord> swiss = songs("Switzerland");
    ASSERT_GE(swiss.size(), 3);
    // Sung first, "Das alte Karussell" is the 1955 record; the winner
    // "Refrain" follows as the 1956 record, each with its own credits.
    EXPECT_EQ(swiss[0].year(), 1955);
    EXPECT_EQ(swiss[0].title(), "Das alte Karussell");
    EXPECT_EQ(swiss[0].artist(), "Lys Assia");
    EXPECT_EQ(swiss[0].place(), 99); // not placed
    EXPECT_EQ(swiss[0].composer(), "Georg Benz Stahl");
    EXPECT_EQ(swiss[0].lyricist(), "Georg Benz Stahl");
    // One file holds a country's records of several years, in rising year order as the loop below
    // checks.
    EXPECT_EQ(swiss[1].year(), 1956);
    EXPECT_EQ(swiss[1].title(), "Refrain");
    EXPECT_EQ(swiss[1].place(), 1);
    EXPECT_EQ(swiss[1].composer(), QString::fromUtf8("Géo Voumard"));
    EXPECT_EQ(swiss[1].lyricist(), QString::fromUtf8("Émile Gardaz"));
    EXPECT_EQ(swiss[2].year(), 1957);
    EXPECT_EQ(swiss[2].title(), QString::fromUtf8("L'enfant Que J'étais"));
    // Years must rise strictly, so two records of the same year would fail.
    for (int i = 1; i < swiss.size(); ++i)
        EXPECT_LT(swiss[i - 1].year(), swiss[i].year());
}

TEST(DemoDatabase, EntriesKeepPlacesPointsAndLetters)
{
    const QList<SongRecord> uk = songs("United Kingdom");
    ASSERT_EQ(uk.size(), 3);
    EXPECT_EQ(uk[0].year(), 1957);
    EXPECT_EQ(uk[0].title(), "All");
    EXPECT_EQ(uk[0].place(), 7);
    EXPECT_EQ(uk[0].points(), 6);

    const QList<SongRecord> moldova = songs("Moldova");
    ASSERT_EQ(moldova.size(), 1);
    EXPECT_EQ(moldova[0].artist(), QString::fromUtf8("Zdob si Zdub")); // s-cedilla has no Windows-1252 byte
    EXPECT_EQ(moldova[0].composer(), QString::fromUtf8("Mihai Gîncu"));

    const QByteArray semi = shipped("Ukraine/semisongs.lv2");
    // The file must be exactly one record long. value(0) gives a default record if parsing found
    // none, and the checks that follow would then fail.
    ASSERT_EQ(semi.size(), SemiSongRecord::Size);
    const SemiSongRecord r = RecordFile<SemiSongRecord>::fromBytes(semi).value(0);
    EXPECT_EQ(r.year(), 2004);
    EXPECT_EQ(r.title(), "Wild Dances");
    EXPECT_EQ(r.place(), 2);
    // 256 does not fit in one byte, so this shows that the points field keeps values above 255.
    EXPECT_EQ(r.points(), 256);
}

TEST(DemoDatabase, FlagsAndLogosArePictures)
{
    const QImage large(QStringLiteral(LV_PROGRAM_FOLDER "/FLAGS/L/Switzerland.gif"));
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(large.pixelColor(5, 5), QColor(206, 17, 38));                                // red ground
    EXPECT_EQ(large.pixelColor(large.width() / 2, large.height() / 2), QColor(Qt::white)); // the cross
    // The small flags and the small logos have fixed pixel sizes.
    EXPECT_EQ(QImage(QStringLiteral(LV_PROGRAM_FOLDER "/FLAGS/S/Switzerland.gif")).size(), QSize(27, 18));
    EXPECT_EQ(QImage(QStringLiteral(LV_PROGRAM_FOLDER "/LOGOS-S/2005.jpg")).size(), QSize(97, 80));
    EXPECT_FALSE(QImage(QStringLiteral(LV_PROGRAM_FOLDER "/LOGOS/1956.jpg")).isNull());
    // The flag that the English language file names.
    const QString flag = IniFile(shipped("LANG/English.ini")).value("General", "Flag");
    // The Flag value is a country name without an extension, and the small flag of that name must
    // load.
    EXPECT_FALSE(QImage(QStringLiteral(LV_PROGRAM_FOLDER "/FLAGS/S/") + flag + ".gif").isNull());
}

TEST(DemoDatabase, FirstStartSettingsNameTheEnglishLanguage)
{
    const IniFile settings(shipped("settings.ini"));
    EXPECT_EQ(settings.value("General", "WhatLang"), "English");
    EXPECT_FALSE(shipped("LANG/English.ini").isEmpty());
}

namespace {
// Runs the demo builder on a source folder into a program folder; its exit
// code and what it wrote on its error channel.
std::pair<int, QString> buildDemo(const QString &sources, const QString &target)
{
    QProcess tool;
    tool.start(QStringLiteral(LV_MAKE_DEMO_DB), {sources, target});
    // The builder gets 120 seconds. A hang is reported as exit code -1 with the text "did not
    // end".
    if (!tool.waitForFinished(120000))
        return {-1, QStringLiteral("did not end")};
    // A crash also counts as -1, so only a normal exit returns the tool's own exit code. Standard
    // error is decoded in the local encoding.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

bool hasControlCharacter(const QString &text)
{
    // Other_Control covers the C0 range, DEL and the C1 range U+0080 to U+009F, so a tab counts
    // too.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}
} // namespace

TEST(DemoDatabase, TheSourcesGiveRecordsWithoutStrayCharacters)
{
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    const auto [code, errors] = buildDemo(QStringLiteral(LV_SOURCE_DIR "/resources/demo"), target.path());
    ASSERT_EQ(code, 0) << errors.toStdString();
    // records counts each of the four texts of every record read, not the records themselves.
    int records = 0;
    // Each subfolder of the target is a country. Either record file may be absent, and a missing
    // one adds nothing.
    for (const QString &country : QDir(target.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = target.path() + QLatin1Char('/') + country;
        QFile finals(folder + QStringLiteral("/songs.lv2")), semis(folder + QStringLiteral("/semisongs.lv2"));
        QStringList texts;
        if (finals.open(QIODevice::ReadOnly))
            for (const SongRecord &r : RecordFile<SongRecord>::fromBytes(finals.readAll()))
                texts << r.title() << r.artist() << r.composer() << r.lyricist();
        if (semis.open(QIODevice::ReadOnly))
            for (const SemiSongRecord &r : RecordFile<SemiSongRecord>::fromBytes(semis.readAll()))
                texts << r.title() << r.artist() << r.composer() << r.lyricist();
        for (const QString &t : texts) {
            ++records;
            EXPECT_FALSE(hasControlCharacter(t)) << country.toStdString() << ": " << t.toStdString();
            // The sources hold one question mark, in a title ("Love?").
            if (t.contains(QLatin1Char('?'))) {
                EXPECT_EQ(t, "Love?") << country.toStdString();
            }
        }
    }
    EXPECT_GT(records, 100);

    QFile serbia(target.path() + QStringLiteral("/Serbia & Montenegro/songs.lv2"));
    ASSERT_TRUE(serbia.open(QIODevice::ReadOnly));
    // value(0) is the first record of the file, which must be the 2004 entry.
    const SongRecord entry = RecordFile<SongRecord>::fromBytes(serbia.readAll()).value(0);
    EXPECT_EQ(entry.year(), 2004);
    EXPECT_EQ(entry.artist(), QString::fromUtf8("Željko Joksimovic")); // c-acute has no Windows-1252 byte
}

TEST(DemoDatabase, ASourceWithAControlCharacterIsRefusedAndNothingIsBuilt)
{
    const struct {
        QByteArray inserted;
        const char *named;
    } cases[] = {{"\xc2\x8e", "U+008E"}, {"\x01", "U+0001"}, {"\t", "U+0009"}, {"\x7f", "U+007F"}};
    // Each case puts one control character at the start of a field on the third line of a copy of
    // 2004.lvu; "\xc2\x8e" is the UTF-8 form of U+008E.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named);
        QTemporaryDir sources, target;
        ASSERT_TRUE(sources.isValid() && target.isValid());
        QFile original(QStringLiteral(LV_SOURCE_DIR "/resources/demo/2004.lvu"));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = original.readAll().split('\n');
        ASSERT_GT(lines.size(), 3);
        lines[2].replace("\"2004\",\"", "\"2004\",\"" + c.inserted); // on line 3
        QFile copy(sources.filePath(QStringLiteral("2004.lvu")));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(lines.join('\n'));
        copy.close();

        const auto [code, errors] = buildDemo(sources.path(), target.path());
        EXPECT_NE(code, 0);
        EXPECT_TRUE(errors.contains(QStringLiteral("2004.lvu:3: control character %1").arg(QLatin1String(c.named))))
            << errors.toStdString();
        // The target must stay empty, so a refused source leaves no partial build behind.
        EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}
