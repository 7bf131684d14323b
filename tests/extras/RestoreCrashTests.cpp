// A restore stopped at any of its steps, by a crash or a failure: every file
// of the database is either as it was or as the backup holds it, and the next
// start finishes the restore or removes what it had begun.
#include "larkvale/extras/BackupRestore.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/ZipFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace lv;

namespace {

// The database before the restore and what the backup brings: files that
// change, files that are new, and a new folder.
const QList<std::pair<QString, QByteArray>> OldFiles = {
    {"countries.lvd", "Malta\r\nSpain\r\n"},
    {"hosts.lvd", "1961,\"Cannes\"\r\n"},
    {"Spain/songs.lv2", "old entries of Spain"},
    {"Spain/1961.lvd", "old lyrics"},
    {"settings.ini", "[General]\r\nWhatLang=English\r\n"},
};
const QList<std::pair<QString, QByteArray>> NewFiles = {
    {"countries.lvd", "Cyprus\r\nMalta\r\nSpain\r\n"},
    {"hosts.lvd", "1961,\"Cannes\"\r\n1962,\"Luxembourg\"\r\n"},
    {"Spain/songs.lv2", "entries of Spain from the backup"},
    {"Spain/1961.lvd", "lyrics from the backup"},
    {"Malta/songs.lv2", "entries of Malta from the backup"},
    {"Cyprus/songs.lv2", "entries of Cyprus from the backup"},
    {"FLAGS/S/Cyprus.gif", "GIF89a"},
};

class RestoreCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        QList<lvtest::ZipFixtureEntry> entries;
        for (const auto &[name, bytes] : NewFiles)
            entries.append({name, bytes});
        archive = archives.filePath("backup.zip");
        ASSERT_TRUE(lvtest::writeZip(archive, entries));
    }

    void writeOldDatabase()
    {
        waitForRestoreCleanup(); // the last restore's replaced files go first
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        for (const auto &[name, bytes] : OldFiles)
            folder.write(name, bytes);
        folder.mkdir("Malta");
    }

    // "old", "new" or "torn" for the whole database.
    QString state()
    {
        bool allOld = true, allNew = true;
        QStringList names;
        for (const auto &[name, bytes] : OldFiles + NewFiles)
            if (!names.contains(name))
                names.append(name);
        for (const QString &name : names) {
            QByteArray oldBytes, newBytes;
            bool inOld = false, inNew = false;
            for (const auto &[n, b] : OldFiles)
                if (n == name) {
                    oldBytes = b;
                    inOld = true;
                }
            for (const auto &[n, b] : NewFiles)
                if (n == name) {
                    newBytes = b;
                    inNew = true;
                }
            const bool exists = folder.exists(name);
            const QByteArray now = exists ? folder.read(name) : QByteArray();
            const bool isOld = inOld ? exists && now == oldBytes : !exists;
            // A file the backup does not hold stays as it was.
            const bool isNew = inNew ? exists && now == newBytes : isOld;
            if (!isOld && !isNew)
                return "torn: " + name;
            allOld = allOld && isOld;
            allNew = allNew && isNew;
        }
        return allOld ? "old" : allNew ? "new" : "mixed";
    }

    // Runs a whole restore as the window does.
    bool restore(QString *error)
    {
        RestoreSource source;
        *error = prepareRestore(archive, &source);
        if (!error->isEmpty())
            return false;
        const ZipResult r = applyRestore(source);
        *error = r.message;
        return r.ok;
    }

    QTemporaryDir archives;
    QString archive;
    lvtest::TempProgramFolder folder;
};

} // namespace

TEST_F(RestoreCrash, StoppedAtEveryStepEachFileIsOldOrNewAndTheNextStartRecovers)
{
    // The steps of a whole restore, each file's move among them.
    writeOldDatabase();
    QList<std::pair<RestoreStep, QString>> steps;
    {
        ScopedRestoreFaults record([&](RestoreStep step, const QString &relative) {
            steps.append({step, relative});
            return InjectedFault::None;
        });
        QString error;
        ASSERT_TRUE(restore(&error)) << error.toStdString();
    }
    ASSERT_EQ(state(), "new");
    int moves = 0;
    for (const auto &s : steps)
        moves += s.first == RestoreStep::MoveFile;
    EXPECT_GE(moves, 4) << "each file or new folder moves on its own";

    for (const InjectedFault fault : {InjectedFault::Crash, InjectedFault::Fail}) {
        for (qsizetype k = 0; k < steps.size(); ++k) {
            const auto [step, relative] = steps.at(k);
            const std::string what = (fault == InjectedFault::Crash ? "crash at step " : "failure at step ") +
                                     std::to_string(k) + " " + relative.toStdString();
            writeOldDatabase();
            bool stoppedBeforeMark = true;
            {
                qsizetype seen = 0;
                ScopedRestoreFaults faults([&](RestoreStep s, const QString &) {
                    if (s == RestoreStep::MoveFile || s == RestoreStep::RemoveStaging)
                        stoppedBeforeMark = false;
                    return seen++ == k ? fault : InjectedFault::None;
                });
                QString error;
                EXPECT_FALSE(restore(&error) && fault == InjectedFault::Fail && step != RestoreStep::RemoveStaging)
                    << what;
                if (fault == InjectedFault::Fail && step != RestoreStep::RemoveStaging) {
                    EXPECT_FALSE(error.isEmpty()) << what;
                }
            }
            const QString afterStop = state();
            EXPECT_FALSE(afterStop.startsWith("torn")) << what << ": " << afterStop.toStdString();
            if (stoppedBeforeMark) {
                EXPECT_EQ(afterStop, "old") << what;
            }

            // The next start.
            const RestoreRecovery recovered = recoverInterruptedRestore();
            EXPECT_NE(recovered, RestoreRecovery::Failed) << what;
            EXPECT_EQ(state(), stoppedBeforeMark ? "old" : "new") << what;
            EXPECT_FALSE(QFileInfo::exists(restoreStagingPath())) << what;
            waitForRestoreCleanup();
            EXPECT_EQ(lvtest::fileTree(folder.path()).filter(QRegularExpression("(^|/)\\.")), QStringList()) << what;
        }
    }
}

// A finished restore's folder (the files it replaced) that an ended process
// left behind is removed at the next start; this process's own stays to its
// removal.
TEST_F(RestoreCrash, TheNextStartRemovesWhatAnEndedProcessLeftOfAFinishedRestore)
{
    writeOldDatabase();
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const QString theirs = QStringLiteral(".lvrestore-done-%1-3").arg(ended);
    const QString mine = QStringLiteral(".lvrestore-done-%1-99").arg(::getpid());
    for (const QString &name : {theirs, mine})
        folder.write(name + "/replaced/1", "old lyrics");

    EXPECT_EQ(recoverInterruptedRestore(), RestoreRecovery::Nothing);
    EXPECT_FALSE(folder.exists(theirs));
    EXPECT_EQ(folder.read(mine + "/replaced/1"), "old lyrics");
    EXPECT_EQ(state(), "old");
    QDir(folder.file(mine)).removeRecursively();
}
