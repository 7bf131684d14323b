/*
 * Tests rewriteEntryFilesTogether, which replaces several entries files of one or more countries
 * in one call and keeps each old content as a backup. The Together fixture writes three files with
 * old content and prepares new content for them. Faults injected through ScopedReplaceFaults at
 * one step of one file then show which files are new and which old after a failure. They also show
 * that a reported failure names the file and leaves no temporaries, and that a plain retry
 * completes the job. A refused country name stops the call before any file changes.
 */
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

namespace {

// Three entries files rewritten together: Spain's finals and semi-finals and
// France's finals, each with its old content and its backup.
struct Together {
    TempProgramFolder folder;
    const QStringList paths{QStringLiteral("Spain/songs.lv2"), QStringLiteral("Spain/semisongs.lv2"),
                            QStringLiteral("France/songs.lv2")};
    QList<QByteArray> olds, news;
    // Each rewrite names a country, whether it is the finals file (true) or the semi-finals file
    // (false), and the new bytes, in the same order as paths.
    std::vector<EntryFileRewrite> files;
    Together()
    {
        lvtest::writeSongs(QStringLiteral("Spain"), {{1, lvtest::song(1990, QStringLiteral("Old Spain"))}});
        lvtest::writeSemiSongs(QStringLiteral("Spain"), {{1, lvtest::semiSong(2004, QStringLiteral("Old Semi"))}});
        lvtest::writeSongs(QStringLiteral("France"), {{1, lvtest::song(1991, QStringLiteral("Old France"))}});
        for (const QString &p : paths)
            olds << folder.read(p);
        files = {{QStringLiteral("Spain"), true, SongFile::toBytes({lvtest::song(1990, QStringLiteral("New Spain"))})},
                 {QStringLiteral("Spain"), false,
                  SemiSongFile::toBytes({lvtest::semiSong(2004, QStringLiteral("New Semi"))})},
                 {QStringLiteral("France"), true,
                  SongFile::toBytes({lvtest::song(1991, QStringLiteral("New France"))})}};
        // news mirrors the content of files, in the same order.
        for (const EntryFileRewrite &f : files)
            news << f.content;
    }
    QByteArray now(int i) const { return folder.read(paths[i]); }
    // Lists files whose names start with temp in both country folders; the tests check that none
    // remain.
    QStringList temps() const
    {
        QStringList out;
        for (const QString &c : {QStringLiteral("Spain"), QStringLiteral("France")})
            out << QDir(folder.file(c)).entryList({QStringLiteral("temp*")}, QDir::Files);
        return out;
    }
};

TEST(RewriteTogether, EveryFileTakesItsNewContentAndKeepsItsOldAsBackup)
{
    Together t;
    qsizetype failedAt = -1;
    ASSERT_TRUE(rewriteEntryFilesTogether(t.files, &failedAt));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.now(i), t.news[i]) << t.paths[i].toStdString();
    // The finals backup goes to backup.lvd and the semi-finals backup to semibackup.lvd in the
    // same country folder.
    EXPECT_EQ(t.folder.read(QStringLiteral("Spain/backup.lvd")), t.olds[0]);
    EXPECT_EQ(t.folder.read(QStringLiteral("Spain/semibackup.lvd")), t.olds[1]);
    EXPECT_EQ(t.folder.read(QStringLiteral("France/backup.lvd")), t.olds[2]);
    EXPECT_TRUE(t.temps().isEmpty()) << t.temps().join(QLatin1Char(' ')).toStdString();
    // failedAt is left untouched on success.
    EXPECT_EQ(failedAt, -1);
}

// A fault at one step of the middle file (Spain's semisongs.lv2).
struct FaultCase {
    ReplaceStep step;
    InjectedFault fault;
    bool firstIsNew;          // the file before it already took its new content
    bool middleIsNew = false; // a crash right after the swap: the new content stands
};

TEST(RewriteTogether, AFaultInOneFileLeavesEveryFileWholeAndTheRestUnchanged)
{
    // A fault while creating or writing the middle file's temp leaves the first file old, so no
    // file has been swapped before the middle temp is ready. At the swap or backup step, the first
    // file has already taken its new content. Only a crash at the backup move leaves the middle
    // file new.
    const FaultCase cases[] = {
        {ReplaceStep::CreateTemp, InjectedFault::Fail, false},
        {ReplaceStep::WriteTemp, InjectedFault::Fail, false},
        {ReplaceStep::SwapTarget, InjectedFault::Fail, true},
        {ReplaceStep::MoveBackup, InjectedFault::Fail, true},
        {ReplaceStep::CreateTemp, InjectedFault::Crash, false},
        {ReplaceStep::WriteTemp, InjectedFault::Crash, false},
        {ReplaceStep::SwapTarget, InjectedFault::Crash, true},
        {ReplaceStep::MoveBackup, InjectedFault::Crash, true, true},
    };
    for (const FaultCase &c : cases) {
        // The step goes in the tens and the fault in the units, so the failing case shows in the
        // trace.
        SCOPED_TRACE(int(c.step) * 10 + int(c.fault));
        Together t;
        qsizetype failedAt = -1;
        FileResult r = FileResult::success();
        {
            ScopedReplaceFaults faults([&](ReplaceStep s, const QString &target) {
                // Only the semi-finals file, the middle one, is hit; the other two pass every
                // step.
                return s == c.step && target == SemiSongsFileName ? c.fault : InjectedFault::None;
            });
            r = rewriteEntryFilesTogether(t.files, &failedAt);
        }
        EXPECT_FALSE(r);
        // failedAt is the index of the middle file in files.
        EXPECT_EQ(failedAt, 1);
        EXPECT_EQ(t.now(0), c.firstIsNew ? t.news[0] : t.olds[0]);
        EXPECT_EQ(t.now(1), c.middleIsNew ? t.news[1] : t.olds[1]);
        // The third file keeps its old content in every case.
        EXPECT_EQ(t.now(2), t.olds[2]);
        if (c.fault == InjectedFault::Fail) {
            EXPECT_TRUE(r.message.contains(SemiSongsFileName)) << r.message.toStdString();
            // Only a reported failure is required to name the file and clear temporaries; crash
            // cases skip these checks.
            EXPECT_TRUE(t.temps().isEmpty()) << t.temps().join(QLatin1Char(' ')).toStdString();
        }
        // A retry puts every file right.
        ASSERT_TRUE(rewriteEntryFilesTogether(t.files));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.now(i), t.news[i]);
    }
}

TEST(RewriteTogether, ARefusedCountryStopsBeforeAnyFileIsWritten)
{
    Together t;
    // The refused country is added last, at index 3, yet the three valid files before it stay
    // unchanged.
    t.files.push_back({QStringLiteral("../Spain"), true, t.news[0]});
    qsizetype failedAt = -1;
    EXPECT_FALSE(rewriteEntryFilesTogether(t.files, &failedAt));
    EXPECT_EQ(failedAt, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.now(i), t.olds[i]);
}

} // namespace

TEST(RewriteTogether, ManyCountriesAtOnceEachTakeTheirOwnNewContentAndBackup)
{
    TempProgramFolder folder;
    std::vector<EntryFileRewrite> files;
    QList<QByteArray> olds;
    // Country names contain a blank, and each country gets one finals file with its own year and
    // title.
    for (int i = 0; i < 20; ++i) {
        const QString country = QStringLiteral("Country %1").arg(i);
        lvtest::writeSongs(country, {{1, lvtest::song(1990, QStringLiteral("Old %1").arg(i))}});
        olds << folder.read(country + QStringLiteral("/songs.lv2"));
        files.push_back({country, true, SongFile::toBytes({lvtest::song(1990 + i, QStringLiteral("New %1").arg(i))})});
    }
    ASSERT_TRUE(rewriteEntryFilesTogether(files));
    for (int i = 0; i < 20; ++i) {
        const QString country = QStringLiteral("Country %1").arg(i);
        EXPECT_EQ(folder.read(country + QStringLiteral("/songs.lv2")), files[size_t(i)].content) << i;
        EXPECT_EQ(folder.read(country + QStringLiteral("/backup.lvd")), olds[i]) << i;
        // Only the backup and the new file remain in each folder.
        EXPECT_EQ(QDir(folder.file(country)).entryList(QDir::Files),
                  (QStringList{QStringLiteral("backup.lvd"), QStringLiteral("songs.lv2")}))
            << i;
    }
}
