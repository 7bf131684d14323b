// Larkfetch downloads a package from the local server into a temporary program
// folder; Done starts the real Larkmend executable of that folder, which a
// user drives with the keyboard through its wizard, and the entry ends up in
// the country's songs.lv2.
#include "database/EntryFiles.h"
#include "larkfetch/DownloadFiles.h"
#include "platform/DialogHost.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ForeignWindows.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/ZipFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(FetchAndInstall, DownloadedPackageIsInstalledByTheRealLarkmend)
{
    lvtest::TempProgramFolder pf;
    const QString built = QStringLiteral(LV_PROGRAM_FOLDER "/Larkmend");
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << "build Larkmend first";
    ASSERT_TRUE(QFile::copy(built, pf.file("Larkmend")));
    QFile::setPermissions(pf.file("Larkmend"), QFile::permissions(built));
    lvtest::writeCountries({"Belgium"});
    lvtest::writeSongs("Belgium", {{1, lvtest::song(1990, "Old Song")}});

    QTemporaryDir work;
    const QString archive = work.filePath("belgium2001.zip");
    ASSERT_TRUE(lvtest::writeZip(
        archive, {{"larkmend1.lvu", "\"1\",\"Belgium\",\"2001\",\"Fetched Song\",\"Artist\",\"Composer\",\"Lyricist\",\"12\",3\r\n"},
                  {"larkmend1/", {}}}));
    QFile a(archive);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    lvtest::LocalHttpServer server;
    server.serve("/p/belgium2001.zip", a.readAll());
    server.serve("/list.txt", "\"Belgium 2001\",\"" + server.url("/p/belgium2001.zip").toString().toLatin1()
                                  + "\",\"Update\",1\r\n");

    lv::ScopedScriptedDialogs larkfetchDialogs; // Larkfetch itself must show none
    lv::DownloadFiles w(server.url("/list.txt"));
    w.show();
    w.vbNext->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.AvailableDownloads->topLevelItemCount() == 1; }, 10000));
    QSignalSpy ended(&w, &lv::DownloadFiles::downloadsEnded);
    w.Command1->click();
    w.vbNext->click();
    ASSERT_TRUE(ended.count() == 1 || ended.wait(20000));
    ASSERT_TRUE(pf.exists("larkmend1.lvu"));
    EXPECT_TRUE(larkfetchDialogs->messages().empty());

    w.vbNext->click(); // Done: starts <program folder>/Larkmend
    // Only the windows of the Larkmend just started (other tests may show
    // windows of the same titles on the display).
    const QString larkmend = pf.file("Larkmend");
    ASSERT_TRUE(lvtest::pressKeyInWindow("Larkvale Add Wizard", lvtest::ForeignKey::Return, larkmend));
    ASSERT_TRUE(lvtest::pressKeyInWindow("Larkmend: Update Database", lvtest::ForeignKey::Return, larkmend));
    // No: Larkvale is not started.
    ASSERT_TRUE(lvtest::pressKeyInWindow("Updates Installed", lvtest::ForeignKey::Escape, larkmend));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !pf.exists("larkmend1.lvu"); }, 20000));
    QStringList titles;
    for (const auto &n : lv::readSongEntries("Belgium"))
        titles.append(QString::number(n.record.year()) + " " + n.record.title().trimmed());
    EXPECT_EQ(titles, QStringList({"1990 Old Song", "2001 Fetched Song"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lvtest::windowExists("Larkvale Add Wizard", larkmend); }, 10000));
}
