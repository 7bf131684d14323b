// The installer applied again after a stop, packages numbered elsewhere, one
// rewrite of a country's entries per package, and texts that would read as
// damaged.
#include "database/EntryFiles.h"
#include "database/Hosts.h"
#include "database/SafeReplace.h"
#include "larkmend/PackageInstaller.h"
#include "platform/DialogHost.h"
#include "tests/larkmend/InstallerFixture.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace lv;
using lvtest::entry;
using lvtest::media;

namespace {

struct Repeat : ::testing::Test {
    lvtest::TempProgramFolder folder;
    ScopedScriptedDialogs dialogs;

    // Runs the installer as Start does; false when the run stopped.
    bool install()
    {
        PackageInstaller installer;
        return installer.installAll(installer.preparePackages());
    }
    std::vector<MessageRequest> messagesTitled(const QString &title, size_t from = 0)
    {
        std::vector<MessageRequest> out;
        for (size_t i = from; i < dialogs->messages().size(); ++i)
            if (dialogs->messages()[i].title == title)
                out.push_back(dialogs->messages()[i]);
        return out;
    }
    // A database and package 1 of entries, lyrics, a contest and media for
    // three countries, all of them new to the database but Malta's 2005
    // entry (asked about, answered Yes).
    void writeHistory()
    {
        lvtest::writeCountries({QStringLiteral("Malta")});
        lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2004, QStringLiteral("On Again"))},
                                                     {2, lvtest::song(2005, QStringLiteral("Old Angel"))}});
        lvtest::writeHosts({lvtest::host(2004)});
        QByteArray lines = formatContestDetails({2005, QStringLiteral("Kyiv"), {}, {}, {}, {}, {}, false});
        lines += formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"), 192, 2));
        lines += formatFinalEntry(entry(QStringLiteral("Malta"), 2006, QStringLiteral("I Do"), 1, 17));
        lines += formatFinalEntry(entry(QStringLiteral("Norway"), 2005, QStringLiteral("In My Dreams"), 125, 9));
        lines += formatSemiFinalEntry(entry(QStringLiteral("Norway"), 2005, QStringLiteral("In My Dreams"), 164, 3));
        lines += formatFinalEntry(entry(QStringLiteral("Greece"), 2005, QStringLiteral("My Number One"), 230, 1));
        lines +=
            formatMediaFile(media(QStringLiteral("Picture"), QStringLiteral("Greece"), 2005, QStringLiteral("1.jpg")));
        lines +=
            formatMediaFile(media(QStringLiteral("Music"), QStringLiteral("Norway"), 2005, QStringLiteral("2.mp3")));
        lines += formatMediaFile(media(QStringLiteral("Video"), QStringLiteral("Norway"), 2005, QStringLiteral("3.avi"),
                                       QStringLiteral("Semi-final")));
        folder.write(pendingPackageFileName(1), lines);
        folder.write(QStringLiteral("larkmend1/Greece.txt"), "Lyrics of Greece");
        folder.write(QStringLiteral("larkmend1/1.jpg"), "picture");
        folder.write(QStringLiteral("larkmend1/2.mp3"), "sound");
        folder.write(QStringLiteral("larkmend1/3.avi"), "video");
    }
    // What the user's database holds (the package and the backups aside).
    QMap<QString, QByteArray> database()
    {
        auto all = lvtest::snapshot(folder.path());
        for (const QString &key : all.keys())
            if (key.startsWith(QStringLiteral("larkmend1")) || key.endsWith(QStringLiteral("backup.lvd")))
                all.remove(key);
        return all;
    }
};

} // namespace

TEST_F(Repeat, PackageAppliedAgainAsksNothingForRecordsAlreadyThere)
{
    writeHistory();
    dialogs->answers = {MsgAnswer::Yes}; // Malta 2005 is replaced
    ASSERT_TRUE(install());
    ASSERT_EQ(messagesTitled(QStringLiteral("Overwrite?")).size(), 1u);
    const auto installed = database();
    ASSERT_EQ(readSongEntries(QStringLiteral("Malta"))[1].record.title(), QStringLiteral("Angel"));

    // The same package arrives again (a stop before it was deleted, or a
    // second copy from a friend).
    const size_t shown = dialogs->messages().size();
    writeHistory();
    folder.write(QStringLiteral("Malta/songs.lv2"), installed.value(QStringLiteral("Malta/songs.lv2")));
    folder.write(QStringLiteral("hosts.lvd"), installed.value(QStringLiteral("hosts.lvd")));
    folder.write(QStringLiteral("countries.lvd"), installed.value(QStringLiteral("countries.lvd")));
    ASSERT_TRUE(install());

    for (size_t i = shown; i < dialogs->messages().size(); ++i)
        ADD_FAILURE() << "asked: " << dialogs->messages()[i].title.toStdString() << ": "
                      << dialogs->messages()[i].text.toStdString();
    EXPECT_EQ(database(), installed);
    const SongRecord greece = readSongEntries(QStringLiteral("Greece"))[0].record;
    EXPECT_EQ(greece.pictureFile(1), QStringLiteral("2005a.jpg"));
    EXPECT_EQ(greece.pictureFile(2), QString());
}

// A crash at any step of any file replacement of the run leaves every file
// whole; the retry installs the rest, asks nothing for what is already there
// and ends with the database a run without a stop gives.
TEST_F(Repeat, RetryAfterACrashAnywhereEndsAsARunWithoutAStop)
{
    writeHistory();
    int replacements = 0;
    {
        ScopedReplaceFaults count([&replacements](ReplaceStep s, const QString &) {
            replacements += s == ReplaceStep::CreateTemp;
            return InjectedFault::None;
        });
        dialogs->answers = {MsgAnswer::Yes};
        ASSERT_TRUE(install());
    }
    const auto clean = database();
    // hosts.lvd, countries.lvd twice (Norway, Greece) and the entries files
    // of Malta, Norway (final and semi-final) and Greece once each
    EXPECT_EQ(replacements, 7);

    const ReplaceStep steps[] = {ReplaceStep::CreateTemp, ReplaceStep::WriteTemp, ReplaceStep::SwapTarget,
                                 ReplaceStep::MoveBackup, ReplaceStep::RenameTemp};
    for (int k = 1; k <= replacements; ++k) {
        for (ReplaceStep step : steps) {
            lvtest::TempProgramFolder fresh;
            dialogs->shown.clear();
            writeHistory();
            bool crashed = false;
            {
                int n = 0;
                ScopedReplaceFaults crash([&](ReplaceStep s, const QString &) {
                    n += s == ReplaceStep::CreateTemp;
                    crashed = crashed || (n == k && s == step);
                    return n == k && s == step ? InjectedFault::Crash : InjectedFault::None;
                });
                dialogs->answers = {MsgAnswer::Yes, MsgAnswer::Ok};
                const bool done = install();
                if (!crashed)
                    continue; // this replacement has no such step
                EXPECT_FALSE(done) << k << " " << int(step);
            }
            ASSERT_TRUE(fresh.exists(pendingPackageFileName(1)));
            for (const QString &file : {QStringLiteral("Malta/songs.lv2"), QStringLiteral("hosts.lvd")})
                EXPECT_TRUE(fresh.exists(file)) << file.toStdString() << " after a crash at " << k;
            const size_t shown = dialogs->messages().size();
            // Malta 2005 is asked about again only while the first run had
            // not yet written it.
            const bool maltaWritten =
                readSongEntries(QStringLiteral("Malta"))[1].record.title() == QStringLiteral("Angel");
            dialogs->answers = {MsgAnswer::Yes};
            EXPECT_TRUE(install()) << k << " " << int(step);
            const auto asked = messagesTitled(QStringLiteral("Overwrite?"), shown);
            EXPECT_EQ(asked.size(), maltaWritten ? 0u : 1u) << k << " " << int(step);
            EXPECT_EQ(dialogs->messages().size() - shown, asked.size()) << k << " " << int(step);
            // every file of the database as a run without a stop leaves it
            // (a temporary file the crash left behind aside)
            const auto now = lvtest::snapshot(fresh.path());
            for (auto it = clean.begin(); it != clean.end(); ++it)
                EXPECT_EQ(now.value(it.key(), "<missing>"), it.value())
                    << it.key().toStdString() << ": crash at replacement " << k << ", step " << int(step);
        }
    }
}

TEST_F(Repeat, EachEntriesFileIsRewrittenOncePerPackageAndItsBackupHoldsItsStateBefore)
{
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2004, QStringLiteral("On Again"))}});
    lvtest::writeCountries({QStringLiteral("Malta")});
    const QByteArray before = folder.read(QStringLiteral("Malta/songs.lv2"));
    QByteArray lines;
    for (int year : {2005, 2006, 2007, 2008})
        lines += formatFinalEntry(entry(QStringLiteral("Malta"), year, QStringLiteral("Song %1").arg(year)));
    lines += formatMediaFile(media(QStringLiteral("Picture"), QStringLiteral("Malta"), 2006, QStringLiteral("1.gif")));
    folder.write(pendingPackageFileName(1), lines);
    folder.write(QStringLiteral("larkmend1/1.gif"), "GIF89a");
    QStringList written;
    ScopedReplaceFaults count([&written](ReplaceStep s, const QString &name) {
        if (s == ReplaceStep::WriteTemp)
            written << name;
        return InjectedFault::None;
    });

    ASSERT_TRUE(install());

    EXPECT_EQ(written, QStringList({QStringLiteral("songs.lv2")}));
    EXPECT_EQ(folder.read(QStringLiteral("Malta/backup.lvd")), before);
    QList<int> years;
    for (const auto &e : readSongEntries(QStringLiteral("Malta")))
        years << e.record.year();
    EXPECT_EQ(years, QList<int>({2004, 2005, 2006, 2007, 2008}));
    EXPECT_EQ(readSongEntries(QStringLiteral("Malta"))[2].record.pictureFile(1), QStringLiteral("2006a.gif"));
}

// Two pictures with the same bytes for one entry are two pictures, each
// with its description; a picture already in its slot is not added again.
TEST_F(Repeat, SameBytesAreSkippedOnlyWhereTheSameSlotNamesThem)
{
    SongRecord malta = lvtest::song(2005, QStringLiteral("Angel"));
    malta.setPictureFile(1, QStringLiteral("mine.jpg"));
    malta.setPictureDescription(1, QStringLiteral("My own"));
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, malta}});
    folder.write(QStringLiteral("Malta/mine.jpg"), "same picture");
    PackageMedia first = media(QStringLiteral("Picture"), QStringLiteral("Malta"), 2005, QStringLiteral("1.jpg"));
    first.description = QStringLiteral("On stage");
    PackageMedia second = media(QStringLiteral("Picture"), QStringLiteral("Malta"), 2005, QStringLiteral("2.jpg"));
    second.description = QStringLiteral("Backstage");
    folder.write(pendingPackageFileName(1), formatMediaFile(first) + formatMediaFile(second));
    folder.write(QStringLiteral("larkmend1/1.jpg"), "same picture");
    folder.write(QStringLiteral("larkmend1/2.jpg"), "same picture");
    const QByteArray package = folder.read(pendingPackageFileName(1));

    ASSERT_TRUE(install());
    // and the same package once more
    folder.write(pendingPackageFileName(1), package);
    folder.write(QStringLiteral("larkmend1/1.jpg"), "same picture");
    folder.write(QStringLiteral("larkmend1/2.jpg"), "same picture");
    ASSERT_TRUE(install());

    const SongRecord r = readSongEntries(QStringLiteral("Malta"))[0].record;
    const QStringList pictures = {r.pictureFile(1), r.pictureFile(2), r.pictureFile(3), r.pictureFile(4)};
    EXPECT_EQ(pictures, QStringList({"mine.jpg", "2005b.jpg", "2005c.jpg", ""}));
    EXPECT_EQ(r.pictureDescription(2), QStringLiteral("On stage"));
    EXPECT_EQ(r.pictureDescription(3), QStringLiteral("Backstage"));
    EXPECT_EQ(folder.read(QStringLiteral("Malta/2005c.jpg")), QByteArray("same picture"));
    EXPECT_TRUE(dialogs->messages().empty());
}

// A package made in one program folder under number 2 (its creator had
// made package 1 before) installs in another folder that has no package 1.
TEST_F(Repeat, PackageNumberedElsewhereInstallsWherePackageOneIsMissing)
{
    lvtest::writeCountries({QStringLiteral("Malta")});
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2005, QStringLiteral("Angel"))}});
    folder.write(pendingPackageFileName(2), formatMediaFile(media(QStringLiteral("Music"), QStringLiteral("Malta"),
                                                                  2005, QStringLiteral("7.mp3"))));
    folder.write(QStringLiteral("larkmend2/7.mp3"), "sound");
    folder.write(pendingPackageFileName(3),
                 formatFinalEntry(entry(QStringLiteral("Malta"), 2006, QStringLiteral("I Do"))));
    folder.write(pendingPackageFileName(5),
                 formatFinalEntry(entry(QStringLiteral("Malta"), 2008, QStringLiteral("Vodka"))));

    ASSERT_TRUE(install());

    const auto entries = readSongEntries(QStringLiteral("Malta"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].record.soundFile(), QStringLiteral("2005.mp3"));
    EXPECT_EQ(entries[1].record.title(), QStringLiteral("I Do"));
    EXPECT_FALSE(folder.exists(pendingPackageFileName(2)));
    EXPECT_FALSE(folder.exists(QStringLiteral("larkmend2")));
    EXPECT_FALSE(folder.exists(pendingPackageFileName(3)));
    EXPECT_TRUE(folder.exists(pendingPackageFileName(5))) << "a package after a gap waits";
}

TEST_F(Repeat, ContestsGoInYearOrderWhateverTheOrderTheyArrive)
{
    lvtest::writeHosts({lvtest::host(2004), lvtest::host(1958), lvtest::host(2008)});
    int n = 0;
    for (int year : {2005, 1956, 2019, 1957})
        folder.write(pendingPackageFileName(++n),
                     formatContestDetails({year, QStringLiteral("City %1").arg(year), {}, {}, {}, {}, {}, false}));
    ASSERT_TRUE(install());

    QList<int> years;
    for (const HostRecord &h : readHosts())
        years << h.year;
    // the new ones at their place; the file's own order of the rest is kept
    EXPECT_EQ(years, QList<int>({1956, 1957, 2004, 1958, 2005, 2008, 2019}));
    QList<int> ordered;
    for (const HostRecord &h : readHostsInYearOrder())
        ordered << h.year;
    EXPECT_EQ(ordered, QList<int>({1956, 1957, 1958, 2004, 2005, 2008, 2019}));
}

// A text that Larkvale's readers would judge damaged is refused with the
// package's line and the field; the other records are installed.
TEST_F(Repeat, TextsThatWouldReadAsDamagedAreRefusedByField)
{
    lvtest::writeCountries({QStringLiteral("Malta")});
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2005, QStringLiteral("Angel"))}});
    lvtest::writeHosts({lvtest::host(2004)});
    struct Case {
        QByteArray line;
        QString field;
    };
    PackageEntry title = entry(QStringLiteral("Malta"), 2006, QStringLiteral("I\x02 Do"));
    PackageEntry lyricist = entry(QStringLiteral("Malta"), 2007, QStringLiteral("Vertigo"));
    lyricist.lyricist = QStringLiteral("Name\x1b");
    PackageEntry semiArtist = entry(QStringLiteral("Malta"), 2008, QStringLiteral("Vodka"));
    semiArtist.artist = QStringLiteral("Morena\x7f\x01");
    PackageMedia description = media(QStringLiteral("Music"), QStringLiteral("Malta"), 2005, QStringLiteral("7.mp3"));
    description.description = QStringLiteral("Live\x07");
    const std::vector<Case> cases = {
        {formatFinalEntry(title), QStringLiteral("Title")},
        {formatFinalEntry(lyricist), QStringLiteral("Lyricist")},
        {formatSemiFinalEntry(semiArtist), QStringLiteral("Artist")},
        {formatMediaFile(description), QStringLiteral("Description")},
        {formatContestDetails({2009,
                               QStringLiteral("Mos\x1f"
                                              "cow"),
                               {},
                               {},
                               {},
                               {},
                               {},
                               false}),
         QStringLiteral("City")},
        {formatContestDetails({2010, QStringLiteral("Oslo"), {}, {}, QStringLiteral("Tele\x03nor"), {}, {}, false}),
         QStringLiteral("Venue")},
    };
    QByteArray lines;
    for (const Case &c : cases)
        lines += c.line;
    // fine: tab, CR and LF are allowed; a control character beyond the 40
    // characters kept never reaches the file
    PackageEntry fine = entry(QStringLiteral("Malta"), 2011, QStringLiteral("One\tLife ") + QString(40, 'x') + "\x01");
    lines += formatFinalEntry(fine);
    folder.write(pendingPackageFileName(1), lines);
    folder.write(QStringLiteral("larkmend1/7.mp3"), "sound");
    const QByteArray hostsBefore = folder.read(QStringLiteral("hosts.lvd"));

    ASSERT_TRUE(install());

    const auto refused = messagesTitled(QStringLiteral("Record Refused"));
    ASSERT_EQ(refused.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(refused[i].text.startsWith(QStringLiteral("Update package larkmend1.lvu, line %1:").arg(i + 1)))
            << refused[i].text.toStdString();
        EXPECT_TRUE(
            refused[i].text.contains(QStringLiteral("%1: the text holds a control character").arg(cases[i].field)))
            << refused[i].text.toStdString();
    }
    const auto entries = readSongEntries(QStringLiteral("Malta"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].record.soundFile(), QString());
    EXPECT_EQ(entries[1].record.year(), 2011);
    EXPECT_FALSE(isDamagedRecord(entries[1].record));
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/semisongs.lv2")));
    EXPECT_EQ(folder.read(QStringLiteral("hosts.lvd")), hostsBefore);
}
