/*
 * Drives the update download wizard against a local HTTP server, with message boxes answered from
 * a script and program starts recorded instead of run. The tests check which rows of the served
 * list are offered, how chosen archives are checked, unpacked and numbered as packages in the
 * temporary program folder, which archives, rows and lists are refused and with what message, and
 * what Back, Exit and Done leave behind. Each Fetch test serves a list, then calls open, toList
 * and usually download in that order, since each step waits on the page the one before reaches.
 * Redirecting list servers run as a parameterized suite, one case per table entry.
 */
#include "larkfetch/DownloadFiles.h"
#include "database/SafeReplace.h"
#include "packages/PackageFormat.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "tests/support/FileFlags.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/ZipFixture.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

using namespace lv;
using lvtest::ZipFixtureEntry;

namespace {

// Writes the entries as a zip in a temporary folder and returns its bytes; the folder is removed
// when the function returns, after the read. A failed write is marked as a test failure, and an
// unreadable file yields an empty array.
QByteArray zipBytes(const QList<ZipFixtureEntry> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    EXPECT_TRUE(lvtest::writeZip(path, entries));
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A package archive: larkmend1.lvu with one entry line naming `tag`, and its
// folder with a lyrics file.
QByteArray packageArchive(const QString &tag)
{
    // The entry line names package 1 and the tag. The window renumbers packages on download, so a
    // second archive's larkmend1.lvu and folder arrive as larkmend2, as the first test shows.
    return zipBytes(
        {{"larkmend1.lvu", "\"1\",\"" + tag.toLatin1() + "\",\"2001\",\"t\",\"a\",\"c\",\"l\",\"12\",3\r\n"},
         {"larkmend1/", {}},
         {"larkmend1/" + tag + ".txt", "lyrics of " + tag.toLatin1()}});
}

// One CSV row of the update list: quoted description, quoted address, the word Update and the size
// in KB, ended by CR LF.
QByteArray listLine(const QString &description, const QString &url, int kb)
{
    return "\"" + description.toLatin1() + "\",\"" + url.toLatin1() + "\",\"Update\"," + QByteArray::number(kb) +
           "\r\n";
}

// Each test gets a temporary program folder, its own local server, scripted message boxes and
// recorded program starts; w is rebuilt by open.
class Fetch : public ::testing::Test {
protected:
    lvtest::TempProgramFolder pf;
    lvtest::LocalHttpServer server;
    ScopedScriptedDialogs dialogs;
    ScopedRecordingPrograms programs;
    std::unique_ptr<DownloadFiles> w;
    QStringList label4Shown; // every text Label4 painted

    // Full address of a path on the local server.
    QString url(const QString &path) { return server.url(path).toString(); }

    // Serves the list at the path that open() asks for.
    void serveList(const QByteArray &list) { server.serve("/de3/larkvale/updates230.txt", list); }

    // timeoutMs goes to setRequestTimeout; the stalled-server test passes 1500 so that its wait
    // ends early.
    void open(int timeoutMs = 5000)
    {
        w = std::make_unique<DownloadFiles>(server.url("/de3/larkvale/updates230.txt"));
        w->setRequestTimeout(timeoutMs);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Hooked up after the window is shown, so texts painted before this point are not
        // recorded.
        w->Label4->installEventFilter(&recorder);
        recorder.target = w->Label4;
        recorder.texts = &label4Shown;
    }

    // Next from the welcome page; waits for the list or the return to page 1.
    void toList()
    {
        w->vbNext->click();
        // A refused list returns the wizard to page 1, so waiting for the list alone would time
        // out in those tests.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->AvailableDownloads->isVisible() || w->currentStage() == 1; }));
    }

    // Addresses of the offered rows, read from column 1, top to bottom.
    QStringList offered() const
    {
        QStringList urls;
        for (int i = 0; i < w->AvailableDownloads->topLevelItemCount(); ++i)
            urls.append(w->AvailableDownloads->topLevelItem(i)->text(1));
        return urls;
    }

    // Select All (or nothing) and Next; waits for the end of the download stage.
    void download(bool all = true)
    {
        // The spy is made before the clicks so that an ending signalled during them still counts;
        // count() == 1 covers that case before waiting up to 30 s.
        QSignalSpy ended(w.get(), &DownloadFiles::downloadsEnded);
        if (all)
            w->Command1->click();
        w->vbNext->click();
        ASSERT_TRUE(ended.count() == 1 || ended.wait(30000));
    }

    // Event filter that notes Label4's text on each paint, skipping a repeat of the last text; it
    // returns false so the label still paints.
    struct Recorder : QObject {
        QObject *target = nullptr;
        QStringList *texts = nullptr;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (o == target && e->type() == QEvent::Paint) {
                const QString t = static_cast<QLabel *>(o)->text();
                if (texts->isEmpty() || texts->last() != t)
                    texts->append(t);
            }
            return false;
        }
    } recorder;
};

} // namespace

// A row whose file name is already in Downloaded Stuff is not offered; the rest download in list
// order, each package renumbered after the last.
TEST_F(Fetch, OffersRowsNotYetDownloadedAndNumbersThePackagesInDownloadOrder)
{
    const QByteArray b = packageArchive("Belgium"), c = packageArchive("Cyprus");
    server.serve("/p/b.zip", b);
    // Long enough that the progress text shows only its last 40 characters after an ellipsis.
    const QString longPath = "/packages/of/the/year/2001/c.zip"; // the address is longer than 40 characters
    server.serve(longPath, c);
    const QByteArray list = listLine("Austria 2001", url("/p/a.zip"), 40) +
                            listLine("Belgium 2001", url("/p/b.zip"), 2) + listLine("Cyprus 2001", url(longPath), 2);
    serveList(list);
    // Austria's row is skipped because a.zip already sits in Downloaded Stuff, whatever its
    // content; its address is never served.
    pf.write("Downloaded Stuff/a.zip", "filed earlier");

    open();
    toList();
    EXPECT_EQ(offered(), QStringList({url("/p/b.zip"), url(longPath)}));
    // The list is stored byte for byte as served.
    EXPECT_EQ(pf.read("updates.lvd"), list);
    EXPECT_EQ(w->Label2->text(), "Connection to server successfull!\nNew Updates/Packages");

    download();
    EXPECT_TRUE(label4Shown.contains("Now Downloading (1/2)...\n\n" + url("/p/b.zip")))
        << label4Shown.join('|').toStdString();
    // The counter reads (position/count) of the chosen rows; the long address is cut to ... plus
    // its last 40 characters.
    EXPECT_TRUE(label4Shown.contains("Now Downloading (2/2)...\n\n..." + url(longPath).right(40)));
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(w->Label3->text(), "Downloaded 2 updates");
    EXPECT_EQ(w->Label4->text(), "Downloading procedure completed succesfully!");
    EXPECT_EQ(w->vbNext->text(), "Done");
    EXPECT_TRUE(w->vbNext->isEnabled());
    // Both archives carried a larkmend1 package; the second lands as larkmend2 with its folder,
    // and each archive is kept under its own name.
    EXPECT_TRUE(pf.read("larkmend1.lvu").contains("Belgium"));
    EXPECT_EQ(pf.read("larkmend1/Belgium.txt"), "lyrics of Belgium");
    EXPECT_TRUE(pf.read("larkmend2.lvu").contains("Cyprus"));
    EXPECT_EQ(pf.read("Downloaded Stuff/b.zip"), b);
    EXPECT_EQ(pf.read("Downloaded Stuff/c.zip"), c);
    // The whole tree, with nothing else in it and no temporary files.
    EXPECT_EQ(lvtest::fileTree(pf.path()),
              QStringList({"Downloaded Stuff", "Downloaded Stuff/a.zip", "Downloaded Stuff/b.zip",
                           "Downloaded Stuff/c.zip", "larkmend1", "larkmend1.lvu", "larkmend1/Belgium.txt", "larkmend2",
                           "larkmend2.lvu", "larkmend2/Cyprus.txt", "updates.lvd"}));

    // Done starts Larkmend with no word and ends without erasing anything.
    w->vbNext->click();
    // Done starts the sibling program with no arguments and closes the window; the packages and
    // archives remain for it.
    ASSERT_EQ(programs->calls.size(), 1u);
    EXPECT_EQ(programs->calls[0].kind, "start");
    EXPECT_EQ(programs->calls[0].program, siblingProgramPath("Larkmend"));
    EXPECT_TRUE(programs->calls[0].arguments.isEmpty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(pf.exists("larkmend2.lvu"));
    EXPECT_TRUE(pf.exists("Downloaded Stuff/c.zip"));
}

// Numbers 1 and 2 are taken by waiting packages, so the new one becomes 3; the waiting files are
// untouched.
TEST_F(Fetch, NewPackagesFollowThoseAlreadyPending)
{
    pf.write("larkmend1.lvu", "waiting one");
    pf.write("larkmend1/x.txt", "its file");
    pf.write("larkmend2.lvu", "waiting two");
    server.serve("/b.zip", packageArchive("Belgium"));
    serveList(listLine("Belgium", url("/b.zip"), 2));
    open();
    toList();
    download();
    EXPECT_EQ(pf.read("larkmend1.lvu"), "waiting one");
    EXPECT_EQ(pf.read("larkmend1/x.txt"), "its file");
    EXPECT_EQ(pf.read("larkmend2.lvu"), "waiting two");
    EXPECT_TRUE(pf.read("larkmend3.lvu").contains("Belgium"));
    EXPECT_EQ(pf.read("larkmend3/Belgium.txt"), "lyrics of Belgium");
}

// One good archive among three failures: no answer, a 404, and a body far larger than its listed
// size. Each failure gets its own message, and only the good archive is kept.
TEST_F(Fetch, FailedTransfersAreReportedAndTheAcceptedArchivesKept)
{
    server.serve("/ok.zip", packageArchive("Belgium"));
    server.stall("/silent.zip");
    server.serve("/gone.zip", "no", 404);
    // 3 MB, against a listed size of 1 KB.
    server.serve("/huge.zip", QByteArray(3 << 20, 'x'));
    serveList(listLine("ok", url("/ok.zip"), 2) + listLine("silent", url("/silent.zip"), 2) +
              listLine("gone", url("/gone.zip"), 2) + listLine("huge", url("/huge.zip"), 1));
    // A 1500 ms request timeout; the message for it speaks of 2 seconds.
    open(1500);
    toList();
    QElapsedTimer clock;
    clock.start();
    download();
    // The stalled transfer is given up within the timeout, not after the 30 s that download()
    // would wait.
    EXPECT_LT(clock.elapsed(), 15000);

    const auto shown = dialogs->messages();
    // Three messages for three failures, in list order; the good archive produces none.
    ASSERT_EQ(shown.size(), 3u);
    // the reason in the title, and in plain words in the message itself
    EXPECT_EQ(shown[0].text, "Error occurs when trying to download file " + url("/silent.zip") +
                                 "! Larkfetch will continue to the next file\r\rThe server did not answer within 2 "
                                 "seconds.");
    EXPECT_EQ(shown[0].title, "The server did not answer within 2 seconds");
    EXPECT_EQ(shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(shown[1].text.startsWith("File " + url("/gone.zip") +
                                         " can not be found! Larkfetch will continue to the next file\r\r"))
        << shown[1].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains("404")) << shown[1].text.toStdString();
    EXPECT_TRUE(shown[2].text.startsWith("Error occurs when trying to download file " + url("/huge.zip")));
    EXPECT_EQ(w->Label3->text(), "Downloaded 1 updates");
    EXPECT_TRUE(pf.read("larkmend1.lvu").contains("Belgium"));
    // The failed transfers leave nothing behind, not even a partial archive in Downloaded Stuff.
    EXPECT_EQ(lvtest::fileTree(pf.path()), QStringList({"Downloaded Stuff", "Downloaded Stuff/ok.zip", "larkmend1",
                                                        "larkmend1.lvu", "larkmend1/Belgium.txt", "updates.lvd"}));
}

// Each archive breaks one rule about what may be unpacked and is refused with its own reason,
// while a small valid package after them still goes through.
TEST_F(Fetch, HostileOrBrokenArchivesAreRefusedAndASmallPackageIsTaken)
{
    QTemporaryDir outside;
    // Climbs out of the program folder into the folder beside it; the check at the end shows
    // nothing arrived there.
    const QString escape = "../" + QFileInfo(outside.path()).fileName() + "/evil";
    // A one-line package entry shared by the cases, so only the bad member differs between them.
    const QByteArray lvu = "\"4\",\"Spain\",\"2005\",\"t\",\"a\",\"c\",\"l\",\"1\",2\r\n";
    QByteArray corrupt = packageArchive("Belgium");
    {
        QTemporaryDir d;
        QFile f(d.filePath("c.zip"));
        f.open(QIODevice::WriteOnly);
        f.write(corrupt);
        f.close();
        // Damages the data of the first entry in the file on disk; the bytes are read back
        // afterwards.
        ASSERT_TRUE(lvtest::corruptFirstEntryData(d.filePath("c.zip")));
        f.open(QIODevice::ReadOnly);
        corrupt = f.readAll();
    }
    // The name also serves as the served path /<name>.zip and as the list description.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *title; // the reason the message gives as its title
    } bad[] = {
        {"dotdot", zipBytes({{"larkmend1.lvu", lvu}, {escape, "x"}}), "leads out of its folder"},
        {"absolute", zipBytes({{"larkmend1.lvu", lvu}, {outside.filePath("abs"), "x"}}), "has an absolute path"},
        {"link", zipBytes({{"larkmend1.lvu", lvu}, {"larkmend1/pic.jpg", "/etc/passwd", 0120777}}), "is a link"},
        {"program",
         zipBytes({{"larkmend1.lvu", lvu},
                   {"Larkmend", "\x7f"
                                "ELF"}}),
         "\"Larkmend\" is not part of"},
        {"settings", zipBytes({{"larkmend1.lvu", lvu}, {"settings.ini", "[General]\r\nWhatLang=Evil\r\n"}}),
         "\"settings.ini\" is not part of"},
        {"language", zipBytes({{"larkmend1.lvu", lvu}, {"LANG/English.ini", "x"}}), "is not part of"},
        {"executable", zipBytes({{"larkmend1.lvu", lvu}, {"larkmend1/run.sh", "#!/bin/sh", 0100755}}), "is a program"},
        {"nopackage", zipBytes({{"larkmend1/a.txt", "x"}}), "It holds no update package larkmend1.lvu"},
        {"corrupt", corrupt, "is damaged"},
        {"bomb", zipBytes({{"larkmend1.lvu", lvu}, {"larkmend1/big.txt", QByteArray(8 << 20, ' ')}}),
         "would unpack to more than"},
        {"notzip", QByteArray(30000, 'z'), "It is not a valid zip archive"},
        // names that repeat or hide a control byte
        {"twice", lvtest::rawZipBytes({{"larkmend1.lvu", lvu}, {"larkmend1/", ""}, {"larkmend1.lvu", lvu}}),
         "appears twice"},
        {"casetwins", lvtest::rawZipBytes({{"larkmend1.lvu", lvu}, {"larkmend1/a.txt", "1"}, {"LARKMEND1/A.TXT", "2"}}),
         "appears twice"},
        {"controlbyte", lvtest::rawZipBytes({{"larkmend1.lvu", lvu}, {"larkmend1/a\x01.txt", "1"}}),
         "holds a control character"},
    };
    QByteArray list;
    for (const auto &b : bad) {
        server.serve(QString("/%1.zip").arg(b.name), b.bytes);
        list += listLine(b.name, url(QString("/%1.zip").arg(b.name)), 2);
    }
    // A valid package of about 2 kB.
    QByteArray lines;
    // Repeats the entry line until the package holds at least 2000 bytes.
    while (lines.size() < 2000)
        lines += lvu;
    const QByteArray small = zipBytes({{"larkmend1.lvu", lines}});
    server.serve("/small.zip", small);
    list += listLine("small", url("/small.zip"), 2);
    serveList(list);
    // An existing settings file, so the settings case can be seen to leave it as it was.
    pf.write("settings.ini", "[General]\r\nWhatLang=English\r\n");

    open();
    toList();
    download();
    const auto shown = dialogs->messages();
    // One message per refused archive, in list order, so shown[i] pairs with bad[i].
    ASSERT_EQ(shown.size(), std::size(bad));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(shown[i].text.startsWith("File " + url(QString("/%1.zip").arg(bad[i].name)) +
                                             " can not be downloaded! Larkfetch will continue to the next file\r\r"))
            << shown[i].text.toStdString();
        // the reason in the title and in the message's own words
        EXPECT_TRUE(shown[i].title.contains(bad[i].title)) << bad[i].name << ": " << shown[i].title.toStdString();
        // The body is searched for the title without its first character, so a capital letter at
        // the start of a sentence there still matches.
        EXPECT_TRUE(shown[i].text.contains(QString(bad[i].title).mid(1)))
            << bad[i].name << ": " << shown[i].text.toStdString();
        EXPECT_EQ(shown[i].icon, MsgIcon::Critical);
    }
    EXPECT_EQ(w->Label3->text(), "Downloaded 1 updates");
    // The small package takes number 1, since no refused archive used up a number.
    EXPECT_EQ(pf.read("larkmend1.lvu"), lines);
    EXPECT_EQ(pf.read("settings.ini"), "[General]\r\nWhatLang=English\r\n");
    // Refused archives leave neither their files nor their copies in Downloaded Stuff; the small
    // package has no folder of its own.
    EXPECT_EQ(lvtest::fileTree(pf.path()), QStringList({"Downloaded Stuff", "Downloaded Stuff/small.zip",
                                                        "larkmend1.lvu", "settings.ini", "updates.lvd"}));
    // Nothing escaped into the folder beside the program folder.
    EXPECT_EQ(lvtest::fileTree(outside.path()), QStringList());
}

// Back after a download, once confirmed, erases what this run added and offers its rows again;
// what was waiting before the run stays.
TEST_F(Fetch, BackAfterTwoArchivesErasesThemAndOffersTheRowsAgain)
{
    pf.write("larkmend1.lvu", "waiting before the run");
    server.serve("/b.zip", packageArchive("Belgium"));
    server.serve("/c.zip", packageArchive("Cyprus"));
    serveList(listLine("b", url("/b.zip"), 2) + listLine("c", url("/c.zip"), 2));
    open();
    toList();
    download();
    ASSERT_TRUE(pf.exists("larkmend3.lvu"));

    // No to the cancel question keeps stage 3 and every downloaded file.
    dialogs->answers.push_back(MsgAnswer::No);
    w->vbPrevious->click();
    EXPECT_EQ(dialogs->lastMessage().text, "Are you sure you want to cancel downloading?");
    EXPECT_EQ(dialogs->lastMessage().title, "Cancel Downloading");
    EXPECT_EQ(w->currentStage(), 3);
    EXPECT_TRUE(pf.exists("larkmend3.lvu"));

    dialogs->answers.push_back(MsgAnswer::Yes);
    w->vbPrevious->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->AvailableDownloads->isVisible(); }));
    EXPECT_EQ(offered(), QStringList({url("/b.zip"), url("/c.zip")}));
    // Both renumbered packages (2 and 3), their folders and the saved archives are gone; the empty
    // Downloaded Stuff folder stays.
    EXPECT_EQ(lvtest::fileTree(pf.path()), QStringList({"Downloaded Stuff", "larkmend1.lvu", "updates.lvd"}));
    EXPECT_EQ(pf.read("larkmend1.lvu"), "waiting before the run");
}

// Next with no row selected ends the download stage at once.
TEST_F(Fetch, NothingChosenSaysSoAndDoneStaysDisabled)
{
    serveList(listLine("b", url("/b.zip"), 2) + listLine("c", url("/c.zip"), 2));
    open();
    toList();
    download(false);
    EXPECT_EQ(w->Label3->text(), "Downloaded 0 updates");
    EXPECT_EQ(w->Label5->text(), "No updates downloaded!");
    EXPECT_FALSE(w->Label4->text().contains("succes"));
    EXPECT_FALSE(w->vbNext->isEnabled());
    EXPECT_TRUE(w->vbPrevious->isEnabled());
    // No request was made for a row that was not selected.
    EXPECT_EQ(server.hits("/b.zip"), 0);

    dialogs->answers.push_back(MsgAnswer::No);
    // Exit still asks the question about packages not yet installed; No keeps the window open.
    w->vbExit->click();
    EXPECT_EQ(dialogs->lastMessage().text,
              "Downloaded Packages are not downloaded and installed yet! Are you sure you want to exit?");
    EXPECT_EQ(dialogs->lastMessage().title, "Exit?");
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Question);
    EXPECT_TRUE(w->isVisible());
}

// A list that the server answers with 404 is reported, with the status in the message, and the
// wizard goes back to its first page.
TEST_F(Fetch, ListThatCannotBeFetchedLeadsBackToTheWelcomePage)
{
    server.serve("/de3/larkvale/updates230.txt", "gone", 404);
    open();
    toList();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->lastMessage().text.startsWith(
        "There was a error downloading the list of available updates. Make sure that you are connected to the "
        "Internet and URL is valid and try again!\r\r"));
    EXPECT_TRUE(dialogs->lastMessage().text.contains("404")) << dialogs->lastMessage().text.toStdString();
    // The title begins with a space.
    EXPECT_EQ(dialogs->lastMessage().title, " Error");
    EXPECT_EQ(w->currentStage(), 1);
    EXPECT_TRUE(w->vbStage[0]->isVisible());
    EXPECT_EQ(w->vbNext->text(), "Next");
    EXPECT_FALSE(w->vbPrevious->isEnabled());
    // Nothing is saved from the failed answer.
    EXPECT_FALSE(pf.exists("updates.lvd"));

    // On the first page Exit asks the plain question, and Yes closes the window.
    dialogs->answers.push_back(MsgAnswer::Yes);
    w->vbExit->click();
    EXPECT_EQ(dialogs->lastMessage().text, "Are you sure you want to exit?");
    EXPECT_EQ(dialogs->lastMessage().title, "Exit?");
    EXPECT_FALSE(w->isVisible());
}

// If saving the new list fails, the stored list keeps its previous bytes and no side file is left.
TEST_F(Fetch, AListThatCannotBeSavedKeepsThePreviousListWhole)
{
    const QByteArray previous = listLine("earlier", url("/e.zip"), 2);
    pf.write("updates.lvd", previous);
    serveList(listLine("b", url("/b.zip"), 2));
    open();
    {
        // While this guard lives, writing the temporary file of a replace fails.
        lv::ScopedReplaceFaults full(lv::ReplaceStep::WriteTemp, lv::InjectedFault::Fail);
        toList();
    }
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->lastMessage().text.toStdString(),
              ("There was a error downloading the list of available updates. Make sure that you are connected to the "
               "Internet and URL is valid and try again!\r\rThe list could not be saved as " +
               pf.file("updates.lvd") + ".")
                  .toStdString());
    EXPECT_EQ(w->currentStage(), 1);
    EXPECT_EQ(pf.read("updates.lvd"), previous);
    // Hidden files are listed too, so a leftover temporary file whose name starts with updates
    // would show.
    EXPECT_EQ(QDir(pf.path()).entryList({"updates*"}, QDir::Files | QDir::Hidden), QStringList({"updates.lvd"}));
}

// The amount and speed shown while the second archive arrives are counted from that archive's own
// start, not carried over from the first.
TEST_F(Fetch, ProgressTextMeasuresEachArchiveOnItsOwn)
{
    // Incompressible filler, so the archives are as large on the wire.
    QByteArray noise(300 * 1024, Qt::Uninitialized);
    QRandomGenerator gen(7);
    // fillRange counts quint32 words, hence size / 4: 307200 bytes fill 76800 words. The fixed
    // seed makes the bytes the same on every run.
    gen.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    const QByteArray lvu = "\"4\",\"Spain\",\"2005\",\"t\",\"a\",\"c\",\"l\",\"1\",2\r\n";
    const QByteArray a = zipBytes({{"larkmend1.lvu", lvu}, {"larkmend1/a.bin", noise}});
    // The second archive holds only 40 KB of the same filler.
    const QByteArray b = zipBytes({{"larkmend1.lvu", lvu}, {"larkmend1/b.bin", noise.left(40 * 1024)}});
    // Each arrives in two parts with a pause between, so the one-second
    // refresh shows the first part.
    server.servePaused("/a.zip", a, 200 * 1024, 1500);
    server.servePaused("/b.zip", b, 10 * 1024, 2500);
    // Both rows are listed at 2000 KB, the total that appears in the progress text.
    serveList(listLine("a", url("/a.zip"), 2000) + listLine("b", url("/b.zip"), 2000));
    open();
    toList();
    QSignalSpy ended(w.get(), &DownloadFiles::downloadsEnded);
    w->Command1->click();
    w->vbNext->click();

    // The first refresh of the second archive counts only its own bytes and time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Label6->text().startsWith("Downloaded 10.00 KB"); }, 10000))
        << w->Label6->text().toStdString();
    const QString shown = w->Label6->text();
    EXPECT_TRUE(shown.startsWith("Downloaded 10.00 KB out of 2,000.00 KB\nSpeed: ")) << shown.toStdString();
    ASSERT_TRUE(shown.endsWith(" KB/s"));
    // Takes the number after Speed: and drops the five characters of " KB/s".
    const double speed = shown.section("Speed: ", 1).chopped(5).toDouble();
    EXPECT_GT(speed, 0.0) << shown.toStdString();
    // If the first archive's bytes were counted in, the speed would be well over 11.
    EXPECT_LE(speed, 11.0) << shown.toStdString(); // 10 KB in about a second
    // The bar shows 10 for the 10 KB received.
    EXPECT_EQ(w->DownProgress->value(), 10);

    ASSERT_TRUE(ended.count() == 1 || ended.wait(20000));
    EXPECT_EQ(w->Label3->text(), "Downloaded 2 updates");
    // The progress text is hidden once the downloads end.
    EXPECT_FALSE(w->Label6->isVisible());
}

// Makes a file impossible to delete (immutable, which binds root too, else a
// read-only folder) for the life of the guard.
struct UndeletableFile {
    // path stays fixed so that the destructor undoes exactly what the constructor did.
    QString path;
    bool immutable = false;
    // Tries the immutable flag first; if that fails, it removes write permission from the file's
    // folder, which stops removal by an ordinary user but not by root.
    explicit UndeletableFile(const QString &p) : path(p), immutable(lvtest::setImmutable(p, true))
    {
        if (!immutable)
            QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::ExeOwner);
    }
    ~UndeletableFile()
    {
        // Undoes whichever of the two measures was used.
        if (immutable)
            lvtest::setImmutable(path, false);
        else
            QFile::setPermissions(QFileInfo(path).absolutePath(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// Back erases the run's files; a file that cannot be removed ends the attempt quickly, and its
// folder is named in a warning.
TEST_F(Fetch, EraseGivesUpOnAFileThatStaysAndNamesIt)
{
    server.serve("/b.zip", packageArchive("Belgium"));
    serveList(listLine("b", url("/b.zip"), 2));
    open();
    toList();
    download();
    ASSERT_TRUE(pf.exists("larkmend1/Belgium.txt"));

    QElapsedTimer clock;
    {
        UndeletableFile stuck(pf.file("larkmend1/Belgium.txt"));
        // The probe removal shows whether the guard holds here; where it does not, the test is
        // skipped.
        if (QFile::remove(pf.file("larkmend1/Belgium.txt")))
            GTEST_SKIP() << "this file system lets any file be deleted";
        dialogs->answers.push_back(MsgAnswer::Yes);
        clock.start();
        // Back with Yes to the cancel question, timed to show that the erase does not keep
        // retrying.
        w->vbPrevious->click();
        EXPECT_LT(clock.elapsed(), 5000);
    }
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    // The folder holding the stuck file is named after a CR, in native separators.
    EXPECT_EQ(shown[1].text, "Larkfetch could not remove these files of the cancelled download:\r" +
                                 QDir::toNativeSeparators(pf.file("larkmend1")));
    EXPECT_EQ(shown[1].icon, MsgIcon::Exclamation);
    // Everything else of the run is gone.
    EXPECT_EQ(lvtest::fileTree(pf.path()),
              QStringList({"Downloaded Stuff", "larkmend1", "larkmend1/Belgium.txt", "updates.lvd"}));
}

// Help opens a credits window that is not modal; the wizard stays disabled until that window
// closes.
TEST_F(Fetch, CreditsDisableTheWizardUntilTheyClose)
{
    open();
    EXPECT_TRUE(w->Label1->text().startsWith("Welcome to Larkfetch v1.0.1, Larkvale's Download Updates Program!\n\n"));
    w->vbHelp->click();
    QWidget *credits = nullptr; // not modal: the wizard is disabled instead
    // Found by object name among the visible top-level windows.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == "LFCredits" && top->isVisible())
            credits = top;
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->windowTitle(), "Larkfetch: Credits");
    EXPECT_EQ(credits->findChild<QLabel *>("Label1")->text(), "Larkfetch v1.0.1");
    EXPECT_FALSE(w->isEnabled());
    credits->findChild<QPushButton *>("Command1")->click();
    // Closing the credits re-enables the wizard within 2 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->isEnabled(); }, 2000));
}

// Numbering follows the installer's count: a folder without its package file does not hold a
// number, but a legacy LM2.lvu does.
TEST_F(Fetch, NewPackagesAreNumberedAsTheInstallerCountsThem)
{
    // A package folder left without its file does not hold number 1; a
    // legacy package LM2.lvu holds number 2.
    pf.write("larkmend1/stale.txt", "left over");
    pf.write("LM2.lvu", "legacy package");
    server.serve("/b.zip", packageArchive("Belgium"));
    server.serve("/c.zip", packageArchive("Cyprus"));
    serveList(listLine("b", url("/b.zip"), 2) + listLine("c", url("/c.zip"), 2));
    open();
    toList();
    download();
    EXPECT_TRUE(pf.read("larkmend1.lvu").contains("Belgium"));
    // The stale file is gone from larkmend1, which now holds only the new package's file.
    EXPECT_EQ(lvtest::fileTree(pf.file("larkmend1")), QStringList({"Belgium.txt"}));
    // the legacy package keeps its number, under the name the installer gives it
    EXPECT_EQ(pf.read("larkmend2.lvu"), "legacy package");
    EXPECT_TRUE(pf.read("larkmend3.lvu").contains("Cyprus"));
    // the installer applies all three, from number 1
    const PendingPackages run = preparePendingPackages(pf.path());
    EXPECT_EQ(run.first, 1);
    EXPECT_EQ(run.count, 3);
}

// Rows with unusable addresses or sizes are left out and listed in a single warning, each with its
// reason.
TEST_F(Fetch, RefusedRowsAreNamedInOneMessage)
{
    server.serve("/ok.zip", packageArchive("Belgium"));
    // url("/") plus 260 letters and .zip, which is over 255 characters.
    QByteArray longUrl = url("/").toLatin1() + QByteArray(260, 'a') + ".zip";
    serveList(listLine("plain", "http://example.org/a.zip", 2) + listLine("folder", url("/packages/"), 2) +
              listLine("other port", "http://127.0.0.1:1/x.zip", 2) +
              listLine("private", "https://192.168.1.20/x.zip", 2) + listLine("ok", url("/ok.zip"), 2) +
              listLine("long", QString::fromLatin1(longUrl), 2) + listLine("empty", "", 2) +
              listLine("size", url("/s.zip"), 0));
    open();
    toList();
    // Only the row on the list's own server and port, with a plain file name, is offered.
    EXPECT_EQ(offered(), QStringList({url("/ok.zip")}));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const auto &m = dialogs->lastMessage();
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    // Six rows are named; the row with an empty address is neither offered nor mentioned.
    EXPECT_EQ(m.text.toStdString(),
              ("These 6 rows of the list of available updates are not offered:\r\r"
               "plain (http://example.org/a.zip): Plain http is not used for \"example.org\"; the address must use "
               "https\r"
               "folder (" +
               url("/packages/") +
               "): the address does not end in a plain file name\r"
               "other port (http://127.0.0.1:1/x.zip): the address names a local or private address other than the "
               "list's own server and port\r"
               "private (https://192.168.1.20/x.zip): the address names a local or private address other than the "
               "list's own server and port\r"
               "long (..." +
               QString::fromLatin1(longUrl).right(40) +
               "): the address is longer than 255 characters\r"
               "size (" +
               url("/s.zip") + "): its size is not a whole number above 0")
                  .toStdString());
    // One row remains, so Next is enabled.
    EXPECT_TRUE(w->vbNext->isEnabled());
    // Kept in the build folder for a look.
    w->grab().save(QFileInfo(QStringLiteral(LV_PROGRAM_FOLDER)).absolutePath() + "/larkfetch-list.png");
}

// A list with more than 255 rows, a line over 4 KB, or a size over 1 MB is refused as a whole
// rather than trimmed.
TEST_F(Fetch, AListPastItsLimitsIsRefusedWhole)
{
    // The two lists share their first 255 lines; rows256 has one more.
    QByteArray rows255, rows256;
    for (int i = 0; i < 256; ++i) {
        const QByteArray line = listLine(QString("row %1").arg(i), url(QString("/p%1.zip").arg(i)), 2);
        if (i < 255)
            rows255 += line;
        rows256 += line;
    }
    const struct {
        const char *what;
        QByteArray list; // served whole, unless endless
        bool endless;
        const char *reason; // "" when the list is taken
    } cases[] = {
        {"255 rows", rows255, false, ""},
        {"256 rows", rows256, false, "it holds more than 255 rows"},
        {"long line", listLine(QString(5000, 'd'), url("/a.zip"), 2), false, "a line of it is longer than 4 KB"},
        {"over 1 MB", QByteArray((1 << 20) + 1, '\n'), false, "it is larger than 1 MB"},
        {"endless", QByteArray(64 * 1024, ' '), true, "it is larger than 1 MB"},
    };
    for (const auto &c : cases) {
        // The endless case keeps sending, so only a size cap can stop the read.
        if (c.endless)
            server.trickle("/de3/larkvale/updates230.txt", c.list, 0);
        else
            serveList(c.list);
        // Each case starts with no stored list and no earlier messages.
        QFile::remove(pf.file("updates.lvd"));
        dialogs->shown.clear();
        // A new window per case; the previous one is destroyed when w is replaced.
        open();
        toList();
        if (QByteArray(c.reason).isEmpty()) {
            // All 255 rows are offered, since no archive is in Downloaded Stuff.
            EXPECT_EQ(w->AvailableDownloads->topLevelItemCount(), 255) << c.what;
            EXPECT_TRUE(dialogs->messages().empty()) << c.what;
            EXPECT_EQ(pf.read("updates.lvd"), c.list) << c.what;
            continue;
        }
        ASSERT_EQ(dialogs->messages().size(), 1u) << c.what;
        EXPECT_EQ(dialogs->lastMessage().text, "The list of available updates " + url("/de3/larkvale/updates230.txt") +
                                                   " was refused: " + c.reason +
                                                   ". Larkfetch takes a list of at most 255 rows, 1 MB and 4 KB a "
                                                   "line.")
            << c.what;
        EXPECT_EQ(dialogs->lastMessage().title, " Error") << c.what;
        EXPECT_EQ(w->currentStage(), 1) << c.what;
        // A refused list is not stored.
        EXPECT_FALSE(pf.exists("updates.lvd")) << c.what;
    }
}

// The list's address is built from the PackageServer setting with the fixed list path appended; a
// missing or blank setting gives the default server.
TEST(PackageServer, SettingsNameTheServerOfTheList)
{
    lvtest::TempProgramFolder pf;
    EXPECT_EQ(packageListAddress().toString(), "https://larkvale.org/de3/larkvale/updates230.txt");
    const struct {
        const char *setting;
        const char *address;
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/de3/larkvale/updates230.txt"},
        {"https://mirror.example.org/lark/", "https://mirror.example.org/lark/de3/larkvale/updates230.txt"},
        {"  ", "https://larkvale.org/de3/larkvale/updates230.txt"},
    };
    // A trailing slash on the setting does not double the slash, and a setting of only spaces
    // counts as blank.
    for (const auto &c : cases) {
        pf.write("settings.ini",
                 QByteArray("[General]\r\nWhatLang=English\r\n[Larkfetch]\r\nPackageServer=") + c.setting + "\r\n");
        EXPECT_EQ(packageListAddress().toString().toStdString(), c.address) << c.setting;
    }
    // The settings of a first start name today's server.
    QFile shipped(LV_SOURCE_DIR "/resources/settings.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    pf.write("settings.ini", shipped.readAll());
    EXPECT_EQ(packageListAddress().toString(), "https://larkvale.org/de3/larkvale/updates230.txt");
}

// Hostile list servers (one server per case): each refusal names its reason
// in the message body, and nothing of the refused answer is kept.
struct HostileListCase {
    // Case name, used in the test output and in the test name.
    const char *name;
    // redirects of the list's server, path -> path ("/list" is the list's
    // path, "other:" leads to the other server's list, "localhost:" to this
    // server under another name)
    QList<QPair<const char *, const char *>> redirects;
    // the last sentence of the message: %1 is this server, %2 the other one,
    // %3 this server's port
    const char *reason;
};
// Seven cases. In the loop cases, the address named is the first one revisited; the chain case
// makes 11 redirects, one over the limit of 10 that its reason names.
const HostileListCase hostileLists[] = {
    {"RedirectToAnotherPort",
     {{"/list", "other:/list.txt"}},
     "The server sent the transfer to a local or private address other than its own server and port (%2/list.txt)."},
    {"RedirectToTheSameMachineUnderAnotherName",
     {{"/list", "localhost:/list.txt"}},
     "The server sent the transfer to a local or private address other than its own server and port "
     "(http://localhost:%3/list.txt)."},
    {"SelfLoop", {{"/list", "/list"}}, "The server redirects in a loop: %1/list leads back to itself."},
    {"TwoStepLoop",
     {{"/list", "/a"}, {"/a", "/list"}},
     "The server redirects in a loop: %1/list leads back to itself."},
    {"LoopAfterOneRedirect",
     {{"/list", "/c"}, {"/c", "/d"}, {"/d", "/c"}},
     "The server redirects in a loop: %1/c leads back to itself."},
    {"LoopAfterThreeRedirects",
     {{"/list", "/r1"}, {"/r1", "/r2"}, {"/r2", "/c"}, {"/c", "/d"}, {"/d", "/e"}, {"/e", "/c"}},
     "The server redirects in a loop: %1/c leads back to itself."},
    {"ChainLongerThanTheLimit",
     {{"/list", "/n1"},
      {"/n1", "/n2"},
      {"/n2", "/n3"},
      {"/n3", "/n4"},
      {"/n4", "/n5"},
      {"/n5", "/n6"},
      {"/n6", "/n7"},
      {"/n7", "/n8"},
      {"/n8", "/n9"},
      {"/n9", "/n10"},
      {"/n10", "/n11"}},
     "The server redirects more than 10 times in a row."},
};

// A case is shown by its name in the test's output.
void PrintTo(const HostileListCase &c, std::ostream *os)
{
    *os << c.name;
}

// Fetch's fixture, taking one case of hostileLists as its parameter.
struct HostileList : Fetch, ::testing::WithParamInterface<HostileListCase> {};

TEST_P(HostileList, IsRefusedWithItsReason)
{
    // A second local server on another port, holding a list whose row points back at itself.
    lvtest::LocalHttpServer other; // another port of this machine
    other.serve("/list.txt", listLine("elsewhere", other.url("/p.zip").toString(), 2));
    const QString listPath = "/de3/larkvale/updates230.txt";
    // Maps the table's /list to the real list path; other paths stay as they are.
    const auto path = [&](const QString &p) { return p == "/list" ? listPath : p; };
    for (const auto &[from, to] : GetParam().redirects) {
        QString target = QString::fromLatin1(to);
        if (target.startsWith("other:"))
            target = other.url(target.mid(6)).toString();
        else if (target.startsWith("localhost:"))
            target = QString("http://localhost:%1").arg(server.port()) + target.mid(10);
        else
            target = url(path(target));
        // Every from-path answers with a redirect to its rewritten target.
        server.redirect(path(from), target);
    }
    open();
    toList();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    // %1/list is replaced before %1, so the list's own address goes in whole, full path included.
    EXPECT_EQ(dialogs->lastMessage().text.toStdString(),
              ("There was a error downloading the list of available updates. Make sure that you are connected to the "
               "Internet and URL is valid and try again!\r\r" +
               QString::fromLatin1(GetParam().reason)
                   .replace("%1/list", url(listPath))
                   .replace("%1", QString("http://127.0.0.1:%1").arg(server.port()))
                   .replace("%2", QString("http://127.0.0.1:%1").arg(other.port()))
                   .replace("%3", QString::number(server.port())))
                  .toStdString());
    EXPECT_EQ(w->currentStage(), 1);
    EXPECT_FALSE(pf.exists("updates.lvd"));
    // The redirect out is refused without any request reaching the other server.
    EXPECT_EQ(other.hits("/list.txt"), 0);
}
// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Fetch, HostileList, ::testing::ValuesIn(hostileLists),
                         [](const ::testing::TestParamInfo<HostileListCase> &i) { return std::string(i.param.name); });

// A row larger than the drive's free space is refused; descriptions are
// shown without their control characters.
TEST_F(Fetch, OversizedRowsAreRefusedAndDescriptionsShownWithoutControlCharacters)
{
    // 2147483647 KB is taken here to exceed the drive's free space; the second description carries
    // an escape character and a bell.
    serveList(listLine("Too big", url("/big.zip"), 2147483647) + listLine("Malta\x1b[31m 2005\x07", url("/m.zip"), 2));
    open();
    toList();
    EXPECT_EQ(offered(), QStringList({url("/m.zip")}));
    // Each control character is shown as a space.
    EXPECT_EQ(w->AvailableDownloads->topLevelItem(0)->text(0), "Malta [31m 2005 ");
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const QString text = dialogs->lastMessage().text;
    // The message gives the listed size in KB.
    EXPECT_TRUE(text.contains("Too big (" + url("/big.zip") +
                              "): it is larger (2147483647 KB) than the free space on "
                              "the drive of Larkvale's folder"))
        << text.toStdString();
}
