// Two writers of one country, in two processes: the second waits for the
// first, or is told when the first does not finish in time; a lock left by a
// process that was killed is taken over.
#include "database/CountryLock.h"
#include "database/EntryFiles.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/OtherWriter.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <thread>

using namespace lv;

namespace {
const QString Spain = QStringLiteral("Spain");

QStringList filesOfSpain()
{
    return QDir(countryFolder(Spain)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

using lvtest::OtherWriter;
} // namespace

TEST(CountryLock, ASecondWriterInAnotherProcessIsToldOrWaits)
{
    lvtest::TempProgramFolder folder;
    lvtest::writeCountryWithGap(Spain);
    const QByteArray before = folder.read(QStringLiteral("Spain/songs.lv2"));
    const QList<SongRecord> fresh = {lvtest::song(1990, QStringLiteral("Mine"))};

    OtherWriter other(countryFolder(Spain), folder.file(QStringLiteral("release")));
    ASSERT_EQ(other.process.state(), QProcess::Running);

    // Told: the other writer does not finish within the wait.
    {
        const CountryLock::ScopedWait shortWait(300);
        const FileResult r = rewriteSongs(Spain, fresh);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QStringLiteral("being changed by another program"))) << r.message.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("Spain/songs.lv2")), before);
        EXPECT_FALSE(folder.exists(QStringLiteral("Spain/backup.lvd")));
    }
    // Waits: the other writer finishes meanwhile, then the rewrite goes on.
    other.letGo();
    {
        const CountryLock::ScopedWait longWait(20000);
        const FileResult r = rewriteSongs(Spain, fresh);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }
    EXPECT_TRUE(other.process.waitForFinished(10000));
    EXPECT_EQ(other.process.exitCode(), 0);
    EXPECT_EQ(readSongEntries(Spain)[0].record.title(), QStringLiteral("Mine"));
    EXPECT_EQ(folder.read(QStringLiteral("Spain/backup.lvd")), before);
    EXPECT_EQ(filesOfSpain(), (QStringList{QStringLiteral("backup.lvd"), QStringLiteral("songs.lv2")}))
        << "the lock goes with its writer";
    // ... and another thread takes it without waiting.
    const CountryLock::ScopedWait noWait(0);
    bool takenAfter = false;
    std::thread([&] { takenAfter = CountryLock(countryFolder(Spain)).isHeld(); }).join();
    EXPECT_TRUE(takenAfter) << "the lock goes with its writer";
}

TEST(CountryLock, ALockLeftByAKilledWriterIsTakenOver)
{
    lvtest::TempProgramFolder folder;
    lvtest::writeCountryWithGap(Spain);
    const QStringList before = filesOfSpain();
    {
        OtherWriter other(countryFolder(Spain), folder.file(QStringLiteral("release")));
        ASSERT_EQ(other.process.state(), QProcess::Running);
        other.process.kill();
        other.process.waitForFinished(5000);
    }
    EXPECT_EQ(filesOfSpain(), before) << "the killed writer leaves no file behind";
    const CountryLock::ScopedWait shortWait(2000);
    const FileResult r = rewriteSongs(Spain, {lvtest::song(1990, QStringLiteral("After"))});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(readSongEntries(Spain)[0].record.title(), QStringLiteral("After"));
}
