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
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/ZipFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QPushButton>
#include <gtest/gtest.h>

// Builds a program folder holding a copy of the built Larkmend and a one-country database, and
// serves a zip package and a one-line list from a local HTTP server. It then drives Larkfetch's
// DownloadFiles window inside this process through listing, download and Done. The Larkmend that
// Done starts is a separate process, reached only through its windows.
TEST(FetchAndInstall, DownloadedPackageIsInstalledByTheRealLarkmend)
{
    lvtest::TempProgramFolder pf;
    // LV_PROGRAM_FOLDER is a string-literal macro joined with "/Larkmend" at compile time; the
    // test stops at once when that build is missing.
    const QString built = QStringLiteral(LV_PROGRAM_FOLDER "/Larkmend");
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << "build Larkmend first";
    ASSERT_TRUE(QFile::copy(built, pf.file("Larkmend")));
    QFile::setPermissions(pf.file("Larkmend"), QFile::permissions(built));
    lvtest::writeCountries({"Belgium"});
    // The 1990 entry is already there, so the final check can show that the fetched 2001 entry is
    // added after it rather than replacing it.
    lvtest::writeSongs("Belgium", {{1, lvtest::song(1990, "Old Song")}});

    QTemporaryDir work;
    const QString archive = work.filePath("belgium2001.zip");
    // The package holds one CRLF-ended line in larkmend1.lvu, for Belgium in 2001 titled "Fetched
    // Song", and an empty larkmend1/ folder entry.
    ASSERT_TRUE(lvtest::writeZip(
        archive, {{"larkmend1.lvu",
                   "\"1\",\"Belgium\",\"2001\",\"Fetched Song\",\"Artist\",\"Composer\",\"Lyricist\",\"12\",3\r\n"},
                  {"larkmend1/", {}}}));
    QFile a(archive);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    lvtest::LocalHttpServer server;
    server.serve("/p/belgium2001.zip", a.readAll());
    // The list line gives the URL the server has just taken for the package, so Larkfetch's
    // download comes back to this server.
    server.serve("/list.txt", "\"Belgium 2001\",\"" + server.url("/p/belgium2001.zip").toString().toLatin1() +
                                  "\",\"Update\",1\r\n");

    lv::ScopedScriptedDialogs larkfetchDialogs; // Larkfetch itself must show none
    lv::DownloadFiles w(server.url("/list.txt"));
    w.show();
    w.vbNext->click();
    // The first Next fetches the list; the listing arrives asynchronously, so the test polls for
    // up to 10 s for the one row the list has.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.AvailableDownloads->topLevelItemCount() == 1; }, 10000));
    // The spy exists before the clicks that start the download; the check below accepts a signal
    // that has already arrived as well as one that comes within 20 s.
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
    // Passing the copy's path makes each press reach only that program's windows. Return accepts
    // the wizard, Return starts the update, and Escape answers No to the closing question.
    ASSERT_TRUE(lvtest::pressKeyInWindow("Larkvale Add Wizard", lvtest::ForeignKey::Return, larkmend));
    ASSERT_TRUE(lvtest::pressKeyInWindow("Larkmend: Update Database", lvtest::ForeignKey::Return, larkmend));
    // No: Larkvale is not started.
    ASSERT_TRUE(lvtest::pressKeyInWindow("Updates Installed", lvtest::ForeignKey::Escape, larkmend));

    // Larkmend removes larkmend1.lvu once the package is installed, so its absence marks the end
    // of the installation before the songs are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pf.exists("larkmend1.lvu"); }, 20000));
    QStringList titles;
    for (const auto &n : lv::readSongEntries("Belgium"))
        titles.append(QString::number(n.record.year()) + " " + n.record.title().trimmed());
    EXPECT_EQ(titles, QStringList({"1990 Old Song", "2001 Fetched Song"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lvtest::windowExists("Larkvale Add Wizard", larkmend); }, 10000));
}

namespace {
// Returns an empty array when the file cannot be opened, so a missing archive is served as an
// empty body instead of stopping here.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Short-circuits: it gives false when the build is not executable, when the copy fails
// (QFile::copy does not overwrite an existing file), or when the permissions cannot be set.
bool copyProgram(const QString &name, const lvtest::TempProgramFolder &pf)
{
    const QString built = QStringLiteral(LV_PROGRAM_FOLDER "/") + name;
    return QFileInfo(built).isExecutable() && QFile::copy(built, pf.file(name)) &&
           QFile::setPermissions(pf.file(name), QFile::permissions(built));
}
} // namespace

// The real Larkfetch, pointed by settings.ini at a package server on
// 127.0.0.1, downloads two packages as a user chooses them with the keyboard;
// the real Larkmend it starts installs both.
TEST(FetchAndInstall, RealLarkfetchReachesTheServerOfItsSettingsAndLarkmendInstallsBothPackages)
{
    lvtest::TempProgramFolder pf;
    ASSERT_TRUE(copyProgram("Larkfetch", pf)) << "build Larkfetch first";
    ASSERT_TRUE(copyProgram("Larkmend", pf)) << "build Larkmend first";
    lvtest::writeCountries({"Belgium"});
    lvtest::writeSongs("Belgium", {{1, lvtest::song(1990, "Old Song")}});

    QTemporaryDir work;
    lvtest::LocalHttpServer server;
    // Each package gives its archive name, the one line of its larkmend1.lvu, and the lyrics
    // stored as larkmend1/<Country>.txt, which are expected back as <Country>/<year>.lvd.
    const struct {
        const char *file, *line, *lyrics;
    } packages[] = {
        {"belgium2001.zip",
         "\"1\",\"Belgium\",\"2001\",\"Fetched Song\",\"Artist\",\"Composer\",\"Lyricist\",\"12\",3\r\n",
         "Belgian words\r\n"},
        {"cyprus2002.zip", "\"1\",\"Cyprus\",\"2002\",\"Second Song\",\"Singer\",\"Writer\",\"Poet\",\"85\",6\r\n",
         "Cypriot words\r\n"},
    };
    QByteArray list;
    for (const auto &p : packages) {
        // The country is the part of the file name before the first '2', where both years start:
        // "cyprus2002.zip" gives "cyprus", and the next line makes that "Cyprus".
        const QString country = QString::fromLatin1(p.file).section(QLatin1Char('2'), 0, 0);
        const QString name = country.left(1).toUpper() + country.mid(1);
        // Both archives carry their entry as larkmend1.lvu; the later wait for larkmend2.lvu
        // expects Larkfetch to store the second one under the next number.
        ASSERT_TRUE(lvtest::writeZip(work.filePath(p.file), {{"larkmend1.lvu", p.line},
                                                             {"larkmend1/", {}},
                                                             {"larkmend1/" + name + ".txt", p.lyrics}}));
        server.serve(QStringLiteral("/packages/") + p.file, fileBytes(work.filePath(p.file)));
        list += "\"" + name.toLatin1() + "\",\"" +
                server.url(QStringLiteral("/packages/") + p.file).toString().toLatin1() + "\",\"Update\",1\r\n";
    }
    // The settings give Larkfetch only a scheme, host and port, so this path is the one the
    // program itself asks for when it fetches its list.
    server.serve("/de3/larkvale/updates230.txt", list);
    // WhatLang=English selects the English texts whose window titles the key presses search for;
    // PackageServer points at this server's port on 127.0.0.1.
    pf.write("settings.ini", "[General]\r\nWhatLang=English\r\n[Larkfetch]\r\nPackageServer=http://127.0.0.1:" +
                                 QByteArray::number(server.port()) + "\r\n");

    QProcess larkfetch;
    larkfetch.setWorkingDirectory(work.path()); // nothing is found through the current folder
    larkfetch.start(pf.file("Larkfetch"), {});
    ASSERT_TRUE(larkfetch.waitForStarted());
    const QString fetchPath = pf.file("Larkfetch");
    const QString wizard = "Larkfetch: Download Updates & Multimedia Packages";
    ASSERT_TRUE(lvtest::pressKeyInWindow(wizard, lvtest::ForeignKey::Return, fetchPath)); // Next: the list
    // Larkfetch keeps the downloaded list as updates.lvd, whose bytes must equal the list that was
    // served.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pf.exists("updates.lvd"); }, 20000));
    EXPECT_EQ(pf.read("updates.lvd"), list);
    ASSERT_TRUE(lvtest::pressKeyInWindow(wizard, lvtest::ForeignKey::SelectAll, fetchPath));
    ASSERT_TRUE(lvtest::pressKeyInWindow(wizard, lvtest::ForeignKey::Return, fetchPath)); // Next: download both
    ASSERT_TRUE(QTest::qWaitFor([&] { return pf.exists("larkmend2.lvu"); }, 30000));
    EXPECT_TRUE(pf.exists("Downloaded Stuff/belgium2001.zip"));
    EXPECT_TRUE(pf.exists("Downloaded Stuff/cyprus2002.zip"));
    ASSERT_TRUE(lvtest::pressKeyInWindow(wizard, lvtest::ForeignKey::Return, fetchPath)); // Done: starts Larkmend
    ASSERT_TRUE(larkfetch.waitForFinished(20000));
    EXPECT_EQ(larkfetch.exitCode(), 0);

    const QString larkmend = pf.file("Larkmend");
    ASSERT_TRUE(lvtest::pressKeyInWindow("Larkvale Add Wizard", lvtest::ForeignKey::Return, larkmend));
    ASSERT_TRUE(lvtest::pressKeyInWindow("Larkmend: Update Database", lvtest::ForeignKey::Return, larkmend));
    ASSERT_TRUE(lvtest::pressKeyInWindow("Updates Installed", lvtest::ForeignKey::Escape, larkmend)); // No Larkvale
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pf.exists("larkmend1.lvu") && !pf.exists("larkmend2.lvu"); }, 20000));

    auto titles = [](const QString &country) {
        QStringList out;
        for (const auto &n : lv::readSongEntries(country))
            out.append(QString::number(n.record.year()) + " " + n.record.title().trimmed());
        return out;
    };
    EXPECT_EQ(titles("Belgium"), QStringList({"1990 Old Song", "2001 Fetched Song"}));
    // Cyprus was not in the database; the installation creates its songs and appends it to
    // countries.lvd after Belgium.
    EXPECT_EQ(titles("Cyprus"), QStringList({"2002 Second Song"}));
    EXPECT_EQ(pf.read("Belgium/2001.lvd"), "Belgian words\r\n");
    EXPECT_EQ(pf.read("Cyprus/2002.lvd"), "Cypriot words\r\n");
    EXPECT_EQ(pf.read("countries.lvd"), "Belgium\r\nCyprus\r\n");
    EXPECT_FALSE(pf.exists("larkmend1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lvtest::windowExists("Larkvale Add Wizard", larkmend); }, 10000));
}
