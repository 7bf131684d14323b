/*
 * Tests rewriting a country's songs.lv2 through a temporary file, on both replacement paths: the
 * swap path, and the link path that is taken when SwapTarget reports Unsupported.
 * ScopedReplaceFaults makes a chosen step crash or fail, and each test then checks what is on
 * disk. The entries file must be wholly old or wholly new, the previous file must become
 * backup.lvd, and no temp*.lvd may remain once a rewrite finishes or the next one runs.
 * RewriteFixture builds a Spain folder with known songs and backup bytes and snapshots both before
 * any rewrite.
 */
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

namespace {
const QString Spain = QStringLiteral("Spain");

// Fresh state for one rewrite: a Spain folder whose backup holds a single 1980 song. The songs and
// backup bytes are captured before anything is rewritten so that later checks can compare against
// them. Build one per loop iteration, because each rewrite changes these files.
struct RewriteFixture {
    TempProgramFolder folder;
    QByteArray oldSongs, oldBackup, newSongs;
    // The folder member is constructed before this body runs, so the program folder exists when
    // the country files are written and read back.
    RewriteFixture()
    {
        lvtest::writeCountryWithGap(Spain);
        lvtest::writeCountryFile(Spain, BackupFileName,
                                 SongFile::toBytes({lvtest::song(1980, QStringLiteral("Older"))}));
        oldSongs = folder.read(QStringLiteral("Spain/songs.lv2"));
        oldBackup = folder.read(QStringLiteral("Spain/backup.lvd"));
    }
    // The records every rewrite writes. Each call gives equal records, so SongFile::toBytes of the
    // result is the expected new file.
    QList<SongRecord> newRecords() const
    {
        return {lvtest::song(1990, QStringLiteral("Song 1990")), lvtest::song(1991, QStringLiteral("New 1991")),
                lvtest::song(1992, QStringLiteral("Song 1992"))};
    }
    QByteArray songs() const { return folder.read(QStringLiteral("Spain/songs.lv2")); }
    QByteArray backup() const { return folder.read(QStringLiteral("Spain/backup.lvd")); }
    // The temporary files in the country folder (each rewrite names its own).
    QStringList temps() const { return QDir(folder.file(Spain)).entryList({QStringLiteral("temp*.lvd")}, QDir::Files); }
    bool tempExists() const { return !temps().isEmpty(); }
    // True when any temporary file holds exactly these bytes. It is used to find the old entries
    // when a crash has left them only in a temp.
    bool aTempHolds(const QByteArray &bytes) const
    {
        for (const QString &name : temps())
            if (folder.read(QStringLiteral("Spain/") + name) == bytes)
                return true;
        return false;
    }
};

// The steps where faults are injected on the swap path. LinkSteps lists the steps of the path used
// when SwapTarget answers Unsupported.
const ReplaceStep SwapSteps[] = {ReplaceStep::CreateTemp, ReplaceStep::WriteTemp, ReplaceStep::SwapTarget,
                                 ReplaceStep::MoveBackup};
const ReplaceStep LinkSteps[] = {ReplaceStep::CreateTemp, ReplaceStep::WriteTemp, ReplaceStep::RemoveBackup,
                                 ReplaceStep::LinkBackup, ReplaceStep::RenameTemp};

// Runs a rewrite with a fault at one step; `linking` makes swapping unsupported.
FileResult rewriteWithFault(const RewriteFixture &f, ReplaceStep step, InjectedFault fault, bool linking)
{
    // The callback is asked at every step, and only the chosen step gets the fault. In linking
    // mode SwapTarget answers Unsupported so that the rewrite takes the link path. LinkSteps holds
    // no SwapTarget, so the two answers never meet.
    ScopedReplaceFaults faults([=](ReplaceStep s, const QString &) {
        if (s == step)
            return fault;
        return linking && s == ReplaceStep::SwapTarget ? InjectedFault::Unsupported : InjectedFault::None;
    });
    return rewriteSongs(Spain, f.newRecords());
}
} // namespace

TEST(Rewrite, EndsWithNewFilePreviousAsBackupAndNoTemp)
{
    for (bool linking : {false, true}) {
        RewriteFixture f;
        // A leftover temp file the size of one record must not block the rewrite. The later
        // no-temp check also proves it was removed.
        lvtest::writeCountryFile(Spain, EntryTempFileName, QByteArray(2485, '\x01')); // left over
        // Only SwapTarget is steered here. With linking it reports Unsupported; otherwise no fault
        // is injected, so each path runs to completion.
        ScopedReplaceFaults faults(ReplaceStep::SwapTarget, linking ? InjectedFault::Unsupported : InjectedFault::None);
        const FileResult r = rewriteSongs(Spain, f.newRecords());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(f.songs(), SongFile::toBytes(f.newRecords())) << linking;
        EXPECT_EQ(f.backup(), f.oldSongs) << linking;
        EXPECT_FALSE(f.tempExists()) << linking;
    }
}

TEST(Rewrite, CrashAtAnyStepLeavesOldOrNewEntries)
{
    for (bool linking : {false, true}) {
        // Each path is faulted only at its own steps.
        for (ReplaceStep step : linking ? QList<ReplaceStep>(std::begin(LinkSteps), std::end(LinkSteps))
                                        : QList<ReplaceStep>(std::begin(SwapSteps), std::end(SwapSteps))) {
            RewriteFixture f;
            const FileResult r = rewriteWithFault(f, step, InjectedFault::Crash, linking);
            EXPECT_FALSE(r.ok);
            const QByteArray now = f.songs();
            // Whichever step crashed, songs.lv2 is never a mix: it equals the old file or the new
            // one byte for byte.
            EXPECT_TRUE(now == f.oldSongs || now == SongFile::toBytes(f.newRecords()))
                << "step " << int(step) << " linking " << linking << " size " << now.size();
            // What a crash leaves is recoverable: the old entries survive somewhere.
            EXPECT_TRUE(now == f.oldSongs || f.backup() == f.oldSongs || f.aTempHolds(f.oldSongs));
            // The next rewrite tidies what the stopped one left and ends as usual.
            ASSERT_TRUE(rewriteSongs(Spain, f.newRecords()));
            // This rewrite runs without faults, so it must clear every temp the crashed one left,
            // whatever that temp is named.
            EXPECT_EQ(f.songs(), SongFile::toBytes(f.newRecords()));
            EXPECT_EQ(f.temps(), QStringList()) << "step " << int(step) << " linking " << linking;
        }
    }
}

TEST(Rewrite, FailedStepIsReportedAndLeavesTheFilesAsTheyWere)
{
    for (bool linking : {false, true}) {
        for (ReplaceStep step : linking ? QList<ReplaceStep>(std::begin(LinkSteps), std::end(LinkSteps))
                                        : QList<ReplaceStep>(std::begin(SwapSteps), std::end(SwapSteps))) {
            RewriteFixture f;
            const FileResult r = rewriteWithFault(f, step, InjectedFault::Fail, linking);
            // A failure, unlike a crash, gives the rewrite a chance to undo its work. The error
            // names the file, the old entries stay in place and no temp is left.
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.message.contains(QStringLiteral("songs.lv2"))) << r.message.toStdString();
            EXPECT_EQ(f.songs(), f.oldSongs) << "step " << int(step) << " linking " << linking;
            EXPECT_FALSE(f.tempExists()) << "step " << int(step) << " linking " << linking;
            // Without swapping, a failure after the old backup was removed loses only that.
            const bool backupGone = linking && (step == ReplaceStep::LinkBackup || step == ReplaceStep::RenameTemp);
            // When RemoveBackup itself fails, the old backup still exists, so that case is checked
            // the same way as the swap steps.
            if (!backupGone) {
                EXPECT_EQ(f.backup(), f.oldBackup) << "step " << int(step);
            }
        }
    }
}

TEST(Rewrite, ExistingNamesAreFoundWithoutRegardToCase)
{
    TempProgramFolder folder;
    // The folder and both files are stored under spellings that differ from Spain, songs.lv2 and
    // backup.lvd only by case.
    lvtest::writeCountryFile(QStringLiteral("SPAIN"), QStringLiteral("Songs.LV2"),
                             SongFile::toBytes({lvtest::song(1990, QStringLiteral("Old"))}));
    lvtest::writeCountryFile(QStringLiteral("SPAIN"), QStringLiteral("BACKUP.lvd"), QByteArray(2485, '\0'));
    ASSERT_TRUE(rewriteSongs(Spain, {lvtest::song(1990, QStringLiteral("New"))}));
    // Exactly the two existing names remain, sorted by name. The rewrite reused them instead of
    // adding lower-case files, and it left no temp.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("SPAIN"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("BACKUP.lvd"), QStringLiteral("Songs.LV2")}));
    EXPECT_EQ(readSongEntries(Spain)[0].record.title(), QStringLiteral("New"));
    // The old one-record file has replaced the zero-filled backup.
    EXPECT_EQ(SongFile::readAll(backupPath(Spain))[0].title(), QStringLiteral("Old"));
}

TEST(Rewrite, NewFileKeepsAnExistingBackupAndSemiFilesUseTheirBackup)
{
    TempProgramFolder folder;
    lvtest::writeCountryFile(Spain, BackupFileName, QByteArray("keep"));
    // With no songs.lv2 there is no previous file to move, so the existing backup keeps its bytes.
    ASSERT_TRUE(rewriteSongs(Spain, {lvtest::song(1990, QStringLiteral("First"))}));
    EXPECT_EQ(folder.read(QStringLiteral("Spain/backup.lvd")), QByteArray("keep"));

    lvtest::writeSemiSongs(Spain, {{1, lvtest::semiSong(2004, QStringLiteral("Old semi"))}});
    const QByteArray oldSemi = folder.read(QStringLiteral("Spain/semisongs.lv2"));
    // Semi entries get their own backup, semibackup.lvd. The last check shows that rewriting them
    // leaves backup.lvd alone.
    ASSERT_TRUE(rewriteSemiSongs(Spain, {lvtest::semiSong(2004, QStringLiteral("New semi"))}));
    EXPECT_EQ(folder.read(QStringLiteral("Spain/semibackup.lvd")), oldSemi);
    EXPECT_EQ(readSemiSongEntries(Spain)[0].record.title(), QStringLiteral("New semi"));
    EXPECT_EQ(folder.read(QStringLiteral("Spain/backup.lvd")), QByteArray("keep"));
}

TEST(Rewrite, RefusesBadCountryNamesAndMissingFolders)
{
    TempProgramFolder folder;
    // The name check refuses a parent-directory path before anything is written, so nothing
    // appears outside the program folder.
    const FileResult bad = rewriteSongs(QStringLiteral("../Spain"), {lvtest::song(1990, QStringLiteral("X"))});
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.message.contains(QStringLiteral("not a valid country name")));
    EXPECT_FALSE(folder.exists(QStringLiteral("../Spain")));
    // A valid name whose folder does not exist fails, and the folder is not created.
    const FileResult none = rewriteSongs(Spain, {lvtest::song(1990, QStringLiteral("X"))});
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(folder.exists(QStringLiteral("Spain")));
}

TEST(Rewrite, KeepsThePermissionsAndLeavesAReadOnlyFileAlone)
{
    TempProgramFolder folder;
    lvtest::writeCountryWithGap(Spain);
    const QString songs = folder.file(QStringLiteral("Spain/songs.lv2"));
    const auto privateFile = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(songs, privateFile));
    ASSERT_TRUE(rewriteSongs(Spain, {lvtest::song(1990, QStringLiteral("New"))}));
    // The mask keeps Qt's owner, group and other flags and drops the current-user flags, so the
    // comparison concerns the file's own mode.
    EXPECT_EQ(QFile::permissions(songs) & 0x7077, privateFile) << "a private file stays private";

    const QByteArray before = folder.read(QStringLiteral("Spain/songs.lv2"));
    const QByteArray backup = folder.read(QStringLiteral("Spain/backup.lvd"));
    // The file is now read-only for everyone. The rewrite must refuse, name both the file and the
    // reason, and change neither songs.lv2 nor the backup.
    ASSERT_TRUE(QFile::setPermissions(songs, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const FileResult r = rewriteSongs(Spain, {lvtest::song(1990, QStringLiteral("Newer"))});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("read-only"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("songs.lv2"))) << r.message.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Spain/songs.lv2")), before);
    EXPECT_EQ(folder.read(QStringLiteral("Spain/backup.lvd")), backup);
    EXPECT_FALSE(folder.exists(QStringLiteral("Spain/temp.lvd")));
}
