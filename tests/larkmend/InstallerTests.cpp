/*
 * Tests of PackageInstaller, each run in a temporary program folder with scripted dialogs. A test
 * builds a database with the fixture writers, drops one or more numbered or legacy packages (a
 * larkmendN.lvu file plus a folder of carried files) and runs preparePackages then installAll, as
 * Start does. It then checks the exact bytes of the database files, the records read back and
 * every message shown, in order. Scripted answers are consumed in the order the installer asks its
 * questions, so each test's answer list must match that order. Some tests add injected replace
 * faults, a full small disk or another writer of the same country to check how the run stops and
 * what stays pending.
 */
#include "database/CountryList.h"
#include "database/CountryLock.h"
#include "database/EntryFiles.h"
#include "database/Hosts.h"
#include "database/RecordFile.h"
#include "database/SafeReplace.h"
#include "larkmend/PackageInstaller.h"
#include "platform/DialogHost.h"
#include "tests/larkmend/InstallerFixture.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/OtherWriter.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SmallDisk.h"

#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace lv;
using lvtest::entry;
using lvtest::media;

namespace {

// Each test gets its own empty program folder and dialog script. Tests that loop over cases create
// a fresh folder and script per case, so the questions and files of one case cannot leak into the
// next.
struct Installer : ::testing::Test {
    lvtest::TempProgramFolder folder;
    ScopedScriptedDialogs dialogs;

    // Writes the package file that preparePackages looks for under number n.
    void writePackage(int n, const QByteArray &lines) { folder.write(pendingPackageFileName(n), lines); }
    void writePackageFile(int n, const QString &name, const QByteArray &bytes)
    {
        // Files a package carries go in its folder, for example larkmend1/Malta.txt for lyrics or
        // larkmend1/7.mp3 for a media line naming 7.mp3.
        folder.write(pendingPackageFolderName(n) + QLatin1Char('/') + name, bytes);
    }
    // Runs the installer as Start does; returns the count of packages found.
    int install(PackageInstaller *out = nullptr)
    {
        // The count preparePackages returns is what installAll is asked to apply. Packages after a
        // gap in the numbering are not counted.
        PackageInstaller installer;
        const int count = installer.preparePackages();
        // The success flag of installAll is dropped here, so tests using this helper judge the run
        // only by the files and the messages.
        installer.installAll(count);
        // Hands the installer back when asked, so a caller can read refusedRecords or stopped
        // after the run.
        if (out)
            *out = installer;
        return count;
    }
    // Reads every final-entry record of the country back through the same reader the program uses.
    QList<SongRecord> songs(const QString &country) { return SongFile::readAll(songsPath(country)); }
    // Keeps the messages with this title in the order they were shown, so the tests can match them
    // by index against package lines.
    std::vector<MessageRequest> messagesTitled(const QString &title)
    {
        std::vector<MessageRequest> out;
        for (const MessageRequest &m : dialogs->messages())
            if (m.title == title)
                out.push_back(m);
        return out;
    }
};

// Malta's 2005 final entry with its first pictures filled.
SongRecord maltaSong(int filledPictureSlots)
{
    // Pictures fill slots 1 to n as oldN.jpg. For example, maltaSong(2) fills slots 1 and 2, so
    // the next picture goes to slot 3 and is named 2005c.
    SongRecord s = lvtest::song(2005, QStringLiteral("Angel"));
    for (int j = 1; j <= filledPictureSlots; ++j)
        s.setPictureFile(j, QStringLiteral("old%1.jpg").arg(j));
    return s;
}

// Malta with these 2005 entries and package 1 carrying one media file.
void writeMediaCase(const lvtest::TempProgramFolder &folder, const SongRecord &song, const SemiSongRecord &semi,
                    const QString &type, const QString &source, const QString &contest)
{
    // Replaces Malta's final and semi-final files with one 2005 record each. The only package line
    // is one media file, whose bytes "media bytes" are what the tests look for under the generated
    // name.
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, song}});
    lvtest::writeSemiSongs(QStringLiteral("Malta"), {{1, semi}});
    folder.write(pendingPackageFileName(1),
                 formatMediaFile(media(type, QStringLiteral("Malta"), 2005, source, contest)));
    folder.write(pendingPackageFolderName(1) + QLatin1Char('/') + source, "media bytes");
}

// Reads a little-endian signed 16-bit value at off. Bytes D5 07 give 0x07D5 = 2005. Each byte is
// widened as unsigned before the shift so a high byte such as 0xFF is not sign-extended.
int i16At(const QByteArray &b, int off)
{
    return static_cast<qint16>(static_cast<quint8>(b[off]) | (static_cast<quint8>(b[off + 1]) << 8));
}

} // namespace

// A final entry is a fixed record of 2485 bytes. An all-zero record in the file is a gap that the
// installer neither fills nor drops, so the new entry becomes record 3.
TEST_F(Installer, NewFinalEntryGoesAfterTheLastRecordAndKeepsTheGap)
{
    lvtest::writeSongs(QStringLiteral("Malta"),
                       {{1, lvtest::song(2004, QStringLiteral("On Again"))}, {2, SongRecord()}});
    const QByteArray before = folder.read(QStringLiteral("Malta/songs.lv2"));
    ASSERT_EQ(before.size(), 2 * 2485);
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"), 192, 2)));

    EXPECT_EQ(install(), 1);

    const QByteArray after = folder.read(QStringLiteral("Malta/songs.lv2"));
    ASSERT_EQ(after.size(), 3 * 2485);
    EXPECT_EQ(after.left(2485), before.left(2485));
    // The gap record is still 2485 zero bytes after the rewrite.
    EXPECT_EQ(after.mid(2485, 2485), QByteArray(2485, '\0'));
    const QByteArray r3 = after.mid(2 * 2485);
    // Record layout as checked here: year at 0, title at 2 and artist at 42 (40 bytes each,
    // space-padded), picture slot 0 at 162 (250 bytes), slots 1 to 5 at 412 (5 × 250 = 1250
    // bytes), points at 2482 as int16 and place at 2484. 2484 + 1 gives the record size 2485.
    EXPECT_EQ(i16At(r3, 0), 2005);
    EXPECT_EQ(r3.mid(2, 40), QByteArray("Angel").leftJustified(40, ' '));
    EXPECT_EQ(r3.mid(42, 40), QByteArray("Artist Angel").leftJustified(40, ' '));
    EXPECT_EQ(r3.mid(162, 250), QByteArray(250, '\0')) << "picture slot 0 is left as it was";
    EXPECT_EQ(r3.mid(412, 1250), QByteArray(1250, ' ')) << "picture slots 1 to 5 are blank";
    EXPECT_EQ(i16At(r3, 2482), 192);
    EXPECT_EQ(static_cast<quint8>(r3[2484]), 2);
    // The backup holds the file exactly as it was before this rewrite. Neither the temporary file
    // nor the applied package is left behind.
    EXPECT_EQ(folder.read(QStringLiteral("Malta/backup.lvd")), before);
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/temp.lvd")));
    EXPECT_FALSE(folder.exists(QStringLiteral("larkmend1.lvu")));
    EXPECT_TRUE(dialogs->messages().empty());
}

// Country names match without regard to case. "cyprus" on the second line lands in the Cyprus
// folder the first line created rather than in a second country or folder.
TEST_F(Installer, NewCountryIsInsertedInOrderWithItsFolderButNeverTwice)
{
    lvtest::writeCountries({QStringLiteral("Albania"), QStringLiteral("Greece")});
    folder.mkdir(QStringLiteral("Albania"));
    folder.mkdir(QStringLiteral("Greece"));
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Cyprus"), 2005, QStringLiteral("Ela Ela"))) +
                        formatSemiFinalEntry(entry(QStringLiteral("cyprus"), 2005, QStringLiteral("Ela Ela"))));

    install();

    // countries.lvd stays sorted with CRLF line ends, so Cyprus goes between Albania and Greece.
    EXPECT_EQ(folder.read(QStringLiteral("countries.lvd")), QByteArray("Albania\r\nCyprus\r\nGreece\r\n"));
    ASSERT_EQ(songs(QStringLiteral("Cyprus")).size(), 1);
    EXPECT_EQ(songs(QStringLiteral("Cyprus"))[0].title(), QStringLiteral("Ela Ela"));
    const auto semi = SemiSongFile::readAll(folder.file(QStringLiteral("Cyprus/semisongs.lv2")));
    ASSERT_EQ(semi.size(), 1) << "the semi-final entry of \"cyprus\" went into the existing Cyprus folder";
    EXPECT_FALSE(QDir(folder.path()).entryList(QDir::Dirs).contains(QStringLiteral("cyprus")));
}

// A new contest line goes between the years around it. Its logo 2005.jpg lands in LOGOS and its
// thumbnail 2005s.bmp lands in LOGOS-S as 2005.bmp. The package folder is removed afterwards.
TEST_F(Installer, ContestYearGoesInYearOrderAndItsLogoAndThumbnailCopied)
{
    lvtest::writeHosts({lvtest::host(2004), lvtest::host(2008)});
    // A real 97×80 bitmap, so the copied thumbnail can be checked by its image size rather than
    // just its bytes.
    QImage thumb(97, 80, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    thumb.save(folder.file(QStringLiteral("thumb.bmp")), "BMP");
    writePackage(1, formatContestDetails({2005, QStringLiteral("Kyiv"), QStringLiteral("19 May"),
                                          QStringLiteral("21 May"), QStringLiteral("Palace of Sports"),
                                          QStringLiteral("Masha, Pavlo"), QStringLiteral("Ruslana"), true}));
    writePackageFile(1, QStringLiteral("2005.jpg"), "jpeg bytes");
    writePackageFile(1, QStringLiteral("2005s.bmp"), folder.read(QStringLiteral("thumb.bmp")));

    install();

    EXPECT_EQ(folder.read(QStringLiteral("hosts.lvd")),
              formatHostLine(lvtest::host(2004)) +
                  "2005,\"Kyiv\",\"19 May\",\"21 May\",\"Palace of Sports\",\"Masha, Pavlo\",\"Ruslana\"\r\n" +
                  formatHostLine(lvtest::host(2008)));
    EXPECT_EQ(folder.read(QStringLiteral("LOGOS/2005.jpg")), QByteArray("jpeg bytes"));
    EXPECT_EQ(QImage(folder.file(QStringLiteral("LOGOS-S/2005.bmp"))).size(), QSize(97, 80));
    EXPECT_FALSE(folder.exists(QStringLiteral("larkmend1")));
}

// Answering No to an existing year leaves hosts.lvd byte for byte as it was. The question pairs CR
// characters as its line breaks.
TEST_F(Installer, ContestOfAnExistingYearAnsweredNoKeepsTheLine)
{
    lvtest::writeHosts({lvtest::host(2004), lvtest::host(2005)});
    const QByteArray before = folder.read(QStringLiteral("hosts.lvd"));
    writePackage(1, formatContestDetails({2005, QStringLiteral("Kyiv"), {}, {}, {}, {}, {}, false}));
    dialogs->answers = {MsgAnswer::No};

    install();

    EXPECT_EQ(folder.read(QStringLiteral("hosts.lvd")), before);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(
        dialogs->messages()[0].text,
        QStringLiteral("Do you want to overwrite\r\rESC 2005 in City 2005\r\rwith this one\r\rESC 2005 in Kyiv?"));
    EXPECT_EQ(dialogs->messages()[0].title, QStringLiteral("Overwrite?"));
}

// Two Yes answers: the first replaces the entry and the second replaces the lyrics. Texts, points
// and place come from the package, while picture, sound and video fields of the old record
// survive. The package's Malta.txt becomes Malta/2005.lvd.
TEST_F(Installer, ReplacedEntryTakesTheTextsButKeepsItsMedia)
{
    SongRecord old = lvtest::song(2005, QStringLiteral("Old Title"), QStringLiteral("Old Artist"), 50, 9);
    old.setPictureFile(1, QStringLiteral("2005a.jpg"));
    old.setSoundFile(QStringLiteral("2005.mp3"));
    old.setVideoDescription(QStringLiteral("Live"));
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, old}});
    lvtest::writeCountryFile(QStringLiteral("Malta"), QStringLiteral("2005.lvd"), "old lyrics\r\n");
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"), 192, 2)));
    writePackageFile(1, QStringLiteral("Malta.txt"), "new lyrics\r\n");
    dialogs->answers = {MsgAnswer::Yes, MsgAnswer::Yes};

    install();

    const auto after = songs(QStringLiteral("Malta"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].title(), QStringLiteral("Angel"));
    EXPECT_EQ(after[0].points(), 192);
    EXPECT_EQ(after[0].place(), 2);
    EXPECT_EQ(after[0].pictureFile(1), QStringLiteral("2005a.jpg"));
    EXPECT_EQ(after[0].soundFile(), QStringLiteral("2005.mp3"));
    EXPECT_EQ(after[0].videoDescription(), QStringLiteral("Live"));
    EXPECT_EQ(folder.read(QStringLiteral("Malta/2005.lvd")), QByteArray("new lyrics\r\n"));
    const auto asked = dialogs->messages();
    ASSERT_EQ(asked.size(), 2u);
    // The old fields are shown as stored, padded to 40 characters. The fixture song leaves
    // composer and lyricist blank, so both show as 40 spaces.
    EXPECT_EQ(asked[0].text, QStringLiteral("Do you want to overwrite Malta 2005 entry:\r\rSong Title: %1\rArtist: %2\r"
                                            "Composer: %3\rLyricist: %3\r\rwith this one:\r\rSong Title: Angel\r"
                                            "Artist: Artist Angel\rComposer: Composer\rLyricist: Lyricist?")
                                 .arg(QStringLiteral("Old Title").leftJustified(40),
                                      QStringLiteral("Old Artist").leftJustified(40), QString(40, QLatin1Char(' '))));
    EXPECT_EQ(asked[1].text, QStringLiteral("Do you want to replace the lyrics of Malta's entry in ESC 2005?"));
}

// With No for the entry, the songs file keeps its bytes. backup.lvd now equals those bytes instead
// of "older", which shows the file was still replaced. The lyrics question is asked independently
// and Yes installs them.
TEST_F(Installer, EntryAnsweredNoIsKeptButTheFileIsStillRewrittenAndTheLyricsAsked)
{
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2005, QStringLiteral("Old Title"))}});
    lvtest::writeCountryFile(QStringLiteral("Malta"), QStringLiteral("backup.lvd"), "older");
    lvtest::writeCountryFile(QStringLiteral("Malta"), QStringLiteral("2005.lvd"), "old lyrics\r\n");
    const QByteArray before = folder.read(QStringLiteral("Malta/songs.lv2"));
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    writePackageFile(1, QStringLiteral("Malta.txt"), "new lyrics\r\n");
    dialogs->answers = {MsgAnswer::No, MsgAnswer::Yes};

    install();

    EXPECT_EQ(folder.read(QStringLiteral("Malta/songs.lv2")), before);
    EXPECT_EQ(folder.read(QStringLiteral("Malta/backup.lvd")), before);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[1].text,
              QStringLiteral("Do you want to replace the lyrics of Malta's entry in ESC 2005?"));
    EXPECT_EQ(folder.read(QStringLiteral("Malta/2005.lvd")), QByteArray("new lyrics\r\n"));
}

// For every media kind, a No to the overwrite question leaves both entries files unchanged. The
// only files left in Malta are .lv2 and .lvd files, so no media was copied.
TEST_F(Installer, MediaOverwriteQuestionsAnsweredNoKeepTheEntryAndCopyNothing)
{
    struct Case {
        const char *name;
        QString type, contest, question;
    };
    // With all five final picture slots full, the question is about the last picture. A semi-final
    // entry has a single picture, sound and video field.
    const std::vector<Case> cases = {
        {"five pictures", "Picture", "Final", "Do you want to overwrite the last Picture of Malta 2005?"},
        {"a sound", "Music", "Final", "Do you want to overwrite the Sound File of Malta 2005?"},
        {"a video", "Video", "Final", "Do you want to overwrite the Video File of Malta 2005?"},
        {"a semi-final picture", "Picture", "Semi-final", "Do you want to overwrite the Picture File of Malta 2005?"},
        {"a semi-final sound", "Music", "Semi-final", "Do you want to overwrite the Sound File of Malta 2005?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::TempProgramFolder fresh;
        ScopedScriptedDialogs d;
        d->answers = {MsgAnswer::No};
        SongRecord s = maltaSong(5);
        s.setSoundFile(QStringLiteral("old.mp3"));
        s.setVideoFile(QStringLiteral("old.avi"));
        SemiSongRecord semi = lvtest::semiSong(2005, QStringLiteral("Angel"));
        semi.setPictureFile(QStringLiteral("old.jpg"));
        semi.setSoundFile(QStringLiteral("old.mp3"));
        // The source extension matches the media type of each case.
        const QString source = c.type == QLatin1String("Picture") ? QStringLiteral("7.jpg")
                               : c.type == QLatin1String("Music") ? QStringLiteral("7.mp3")
                                                                  : QStringLiteral("7.avi");
        writeMediaCase(fresh, s, semi, c.type, source, c.contest);
        const QByteArray songsBefore = fresh.read(QStringLiteral("Malta/songs.lv2"));
        const QByteArray semiBefore = fresh.read(QStringLiteral("Malta/semisongs.lv2"));

        install();

        ASSERT_EQ(d->messages().size(), 1u);
        EXPECT_EQ(d->messages()[0].text, c.question);
        EXPECT_EQ(d->messages()[0].title, QStringLiteral("Overwrite?"));
        EXPECT_EQ(fresh.read(QStringLiteral("Malta/songs.lv2")), songsBefore);
        EXPECT_EQ(fresh.read(QStringLiteral("Malta/semisongs.lv2")), semiBefore);
        const QStringList files = QDir(fresh.file(QStringLiteral("Malta"))).entryList(QDir::Files);
        for (const QString &f : files)
            EXPECT_TRUE(f.endsWith(QStringLiteral(".lv2")) || f.endsWith(QStringLiteral(".lvd"))) << f.toStdString();
    }
}

// A legacy-named package is applied before numbered package 2 and both count. Blank trailing lines
// in the package are accepted, and a title longer than 40 characters is cut to 40.
TEST_F(Installer, NumberedAndLegacyPackagesAreAppliedInOrder)
{
    const QString longTitle = QStringLiteral("A title that runs on past forty characters");
    folder.write(legacyPackageFileName(1),
                 formatFinalEntry(entry(QStringLiteral("Malta"), 2005, longTitle)) + "\r\n\r\n");
    writePackage(2, formatFinalEntry(entry(QStringLiteral("Malta"), 2006, QStringLiteral("I Do"))));

    EXPECT_EQ(install(), 2);

    const auto after = songs(QStringLiteral("Malta"));
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0].year(), 2005);
    EXPECT_EQ(after[0].title(), longTitle.left(40));
    EXPECT_EQ(after[1].year(), 2006);
    EXPECT_FALSE(folder.exists(legacyPackageFileName(1)));
    EXPECT_FALSE(folder.exists(pendingPackageFileName(1)));
    EXPECT_FALSE(folder.exists(pendingPackageFileName(2)));
    EXPECT_TRUE(dialogs->messages().empty());
}

// Generated names as these cases show: year, then the slot letter a to e for final pictures or
// "semi" for semi-final media, then the last four characters of the source name. So 17.jpg gives
// 2005a.jpg, 5.jpeg gives 2005ajpeg and 33.rm gives 20053.rm.
TEST_F(Installer, MediaFilesTakeTheirGeneratedNamesInTheRightSlots)
{
    struct Case {
        const char *name;
        QString type, source, contest;
        int filledPictureSlots;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"first empty picture slot", "Picture", "17.jpg", "Final", 0, "2005a.jpg"},
        {"four-letter extension without its dot", "Picture", "5.jpeg", "Final", 0, "2005ajpeg"},
        {"third slot after two filled ones", "Picture", "8.gif", "Final", 2, "2005c.gif"},
        {"all five filled, answered Yes: slot 5", "Picture", "9.png", "Final", 5, "2005e.png"},
        {"two-letter extension keeps the digit before the dot", "Music", "33.rm", "Final", 0, "20053.rm"},
        {"video with a four-letter extension", "Video", "12.mpeg", "Final", 0, "2005mpeg"},
        {"semi-final picture", "Picture", "4.jpg", "Semi-final", 0, "2005semi.jpg"},
        {"semi-final sound", "Music", "6.mp3", "Semi-final", 0, "2005semi.mp3"},
        {"semi-final video", "Video", "7.avi", "Semi-final", 0, "2005semi.avi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::TempProgramFolder fresh;
        ScopedScriptedDialogs d;
        d->answers = {MsgAnswer::Yes};
        writeMediaCase(fresh, maltaSong(c.filledPictureSlots), lvtest::semiSong(2005, QStringLiteral("Angel")), c.type,
                       c.source, c.contest);

        install();

        EXPECT_EQ(fresh.read(QStringLiteral("Malta/") + c.expected), QByteArray("media bytes"));
        const QString description = QStringLiteral("About ") + c.source;
        if (c.contest == QLatin1String("Final")) {
            const SongRecord r = songs(QStringLiteral("Malta"))[0];
            if (c.type == QLatin1String("Picture")) {
                // The slot letter sits at index 4 after the four year digits. For 2005c.gif, 'c' −
                // 'a' + 1 = 3.
                const int slot = c.expected.at(4).unicode() - 'a' + 1;
                EXPECT_EQ(r.pictureFile(slot), c.expected);
                EXPECT_EQ(r.pictureDescription(slot), description);
            } else if (c.type == QLatin1String("Music")) {
                EXPECT_EQ(r.soundFile(), c.expected);
                EXPECT_EQ(r.soundDescription(), description);
            } else {
                EXPECT_EQ(r.videoFile(), c.expected);
            }
        } else {
            const SemiSongRecord r = SemiSongFile::readAll(semiSongsPath(QStringLiteral("Malta")))[0];
            const QString stored = c.type == QLatin1String("Picture") ? r.pictureFile()
                                   : c.type == QLatin1String("Music") ? r.soundFile()
                                                                      : r.videoFile();
            EXPECT_EQ(stored, c.expected);
            // The semi-final backup is the one-record file as it was before the media was added.
            EXPECT_EQ(fresh.read(QStringLiteral("Malta/semibackup.lvd")).size(), 565);
        }
    }
}

// Three lines each fail differently: Norway has no final info, the type is empty, and Malta has no
// 1999 entry. Only the first and third produce messages. No media file is copied and the record is
// untouched.
TEST_F(Installer, MediaWithoutEntriesOrOfUnknownKindChangesNothing)
{
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2005, QStringLiteral("Angel"))}});
    const QByteArray before = folder.read(QStringLiteral("Malta/songs.lv2"));
    writePackage(1, formatMediaFile(media(QStringLiteral("Music"), QStringLiteral("Norway"), 2005, "1.mp3")) +
                        formatMediaFile(media(QString(), QStringLiteral("Malta"), 2005, "2.mp3")) +
                        formatMediaFile(media(QStringLiteral("Music"), QStringLiteral("Malta"), 1999, "3.mp3")));
    writePackageFile(1, QStringLiteral("1.mp3"), "x");
    writePackageFile(1, QStringLiteral("2.mp3"), "x");
    writePackageFile(1, QStringLiteral("3.mp3"), "x");

    install();

    EXPECT_EQ(folder.read(QStringLiteral("Malta/songs.lv2")), before);
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("No Country"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("You can't add a multimedia file for Norway because there is "
                                                        "no Final info for this country!")));
    EXPECT_EQ(shown[1].title, QStringLiteral("No Info"));
    EXPECT_EQ(shown[1].text,
              QStringLiteral("There is no information for ESC Final 1999 in this country. Press OK to continue"));
    EXPECT_EQ(QDir(folder.file(QStringLiteral("Malta"))).entryList(QDir::Files),
              QStringList({QStringLiteral("backup.lvd"), QStringLiteral("songs.lv2")}));
}

// Package 3 waits because package 2 is missing, so only one package is counted and Norway's folder
// is never created.
TEST_F(Installer, PackagesAfterAGapWait)
{
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    writePackage(3, formatFinalEntry(entry(QStringLiteral("Norway"), 2005, QStringLiteral("In My Dreams"))));

    EXPECT_EQ(install(), 1);

    EXPECT_FALSE(folder.exists(QStringLiteral("larkmend1.lvu")));
    EXPECT_TRUE(folder.exists(QStringLiteral("larkmend3.lvu")));
    EXPECT_EQ(songs(QStringLiteral("Malta")).size(), 1);
    EXPECT_FALSE(folder.exists(QStringLiteral("Norway")));
}

TEST_F(Installer, HostilePackageIsRefusedRecordByRecord)
{
    lvtest::writeCountries({QStringLiteral("Malta")});
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2005, QStringLiteral("Angel"))}});
    lvtest::writeHosts({lvtest::host(2005)});
    folder.mkdir(QStringLiteral("LOGOS"));
    QByteArray lines = formatFinalEntry(entry(QStringLiteral("../x"), 2005, QStringLiteral("Up"))); // line 1
    lines += formatSemiFinalEntry(entry(QStringLiteral("LOGOS"), 2005, QStringLiteral("Logo")));    // line 2
    lines += "\"1\",\"Malta\",\"..\\countries\",\"t\",\"a\",\"c\",\"l\",\"1\",1\r\n";               // line 3
    lines += formatMediaFile(media(QStringLiteral("Picture"), QStringLiteral("Malta"), 2005,
                                   QStringLiteral("../../etc/passwd"))); // line 4
    lines += formatMediaFile(media(QStringLiteral("Music"), QStringLiteral("Malta"), 2005,
                                   QStringLiteral("x.sh")));                                      // line 5
    lines += formatContestDetails({2005, QStringLiteral("..\\..\\x"), {}, {}, {}, {}, {}, true}); // line 6
    writePackage(1, lines);
    writePackageFile(1, QStringLiteral("x.sh"), "#!/bin/sh\nrm -rf /\n");
    QDir outside(folder.path());
    outside.cdUp();
    const auto outsideBefore = outside.entryList();
    auto before = lvtest::snapshot(folder.path());
    // five refusals, then the contest of line 6 asks about the existing 2005
    dialogs->answers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::No};

    PackageInstaller installer;
    installer.installAll(installer.preparePackages());

    // The package and its folder are consumed even though none of its records was installed.
    before.remove(QStringLiteral("larkmend1.lvu"));
    before.remove(QStringLiteral("larkmend1/"));
    before.remove(QStringLiteral("larkmend1/x.sh"));
    auto after = lvtest::snapshot(folder.path());
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_EQ(after, before);
    EXPECT_EQ(outside.entryList(), outsideBefore);
    EXPECT_EQ(installer.refusedRecords(), 5);
    const auto refused = messagesTitled(QStringLiteral("Record Refused"));
    ASSERT_EQ(refused.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(refused[static_cast<size_t>(i)].text.startsWith(
            QStringLiteral("Update package larkmend1.lvu, line %1:").arg(i + 1)))
            << refused[static_cast<size_t>(i)].text.toStdString();
    EXPECT_TRUE(refused[1].text.contains(QStringLiteral("\"LOGOS\"")));
    EXPECT_TRUE(refused[2].text.contains(QStringLiteral("\"..\\countries\" is not a valid year")));
    EXPECT_TRUE(refused[4].text.contains(QStringLiteral("\"x.sh\" is not a sound file")));
}

// Years run 2005 for the first three names and 2006 for the last three (2005 + i/3). Notes is a
// plain file and Linked is a link to a folder, so their lines are refused both times. Malta is new
// and takes both of its lines.
TEST_F(Installer, ACountryNamingAFileOrALinkIsRefusedForEveryRecordWhileANewCountryTakesThemAll)
{
    folder.write(QStringLiteral("Notes"), "my notes");
    folder.mkdir(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("Elsewhere")), folder.file(QStringLiteral("Linked"))));
    const QStringList names = {QStringLiteral("Notes"), QStringLiteral("Linked"), QStringLiteral("Malta"),
                               QStringLiteral("Notes"), QStringLiteral("Linked"), QStringLiteral("Malta")};
    QByteArray lines;
    for (int i = 0; i < names.size(); ++i)
        lines += formatFinalEntry(entry(names[i], 2005 + i / 3, QStringLiteral("Song %1").arg(i)));
    writePackage(1, lines);

    install();

    const auto refused = messagesTitled(QStringLiteral("Record Refused"));
    ASSERT_EQ(refused.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const int line = i < 2 ? i + 1 : i + 2;
        EXPECT_TRUE(
            refused[size_t(i)].text.startsWith(QStringLiteral("Update package larkmend1.lvu, line %1:").arg(line)))
            << refused[size_t(i)].text.toStdString();
        EXPECT_TRUE(refused[size_t(i)].text.contains(QStringLiteral("names a file of Larkvale's folder")))
            << refused[size_t(i)].text.toStdString();
    }
    EXPECT_EQ(folder.read(QStringLiteral("Notes")), QByteArray("my notes"));
    // Nothing was written through the link into the folder it points to.
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Elsewhere"))).isEmpty());
    const auto malta = songs(QStringLiteral("Malta"));
    ASSERT_EQ(malta.size(), 2);
    EXPECT_EQ(malta[0].title(), QStringLiteral("Song 2"));
    EXPECT_EQ(malta[1].title(), QStringLiteral("Song 5"));
}

// Every temp-file write fails, so the first replacement stops the run. The target keeps its bytes,
// the temporary file is removed and both packages stay pending. A single critical message names
// the package and its line.
TEST_F(Installer, FailedWriteStopsTheRunAndLeavesThePackagesPending)
{
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2004, QStringLiteral("On Again"))}});
    const QByteArray before = folder.read(QStringLiteral("Malta/songs.lv2"));
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    writePackage(2, formatFinalEntry(entry(QStringLiteral("Malta"), 2006, QStringLiteral("I Do"))));
    ScopedReplaceFaults diskFull(ReplaceStep::WriteTemp, InjectedFault::Fail);

    PackageInstaller installer;
    EXPECT_FALSE(installer.installAll(installer.preparePackages()));

    EXPECT_TRUE(installer.stopped());
    EXPECT_EQ(folder.read(QStringLiteral("Malta/songs.lv2")), before);
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/temp.lvd")));
    EXPECT_TRUE(folder.exists(pendingPackageFileName(1)));
    EXPECT_TRUE(folder.exists(pendingPackageFileName(2)));
    const auto failed = messagesTitled(QStringLiteral("Update Failed"));
    ASSERT_EQ(failed.size(), 1u) << "the run stops at the first failure";
    EXPECT_TRUE(failed[0].text.startsWith(QStringLiteral("Update package larkmend1.lvu, line 1:")));
    EXPECT_EQ(failed[0].icon, MsgIcon::Critical);
}

// Lyrics carried as a link are refused with their own message while the entry goes in. The linked
// file keeps its content.
TEST_F(Installer, LyricsThatAreALinkAreRefusedButTheEntryIsInstalled)
{
    folder.write(QStringLiteral("secret.txt"), "not lyrics");
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    folder.mkdir(pendingPackageFolderName(1));
    ASSERT_TRUE(
        QFile::link(folder.file(QStringLiteral("secret.txt")), folder.file(QStringLiteral("larkmend1/Malta.txt"))));

    PackageInstaller installer;
    installer.installAll(installer.preparePackages());

    ASSERT_EQ(songs(QStringLiteral("Malta")).size(), 1);
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/2005.lvd")));
    EXPECT_EQ(installer.refusedRecords(), 1);
    const auto refused = messagesTitled(QStringLiteral("Record Refused"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(
        refused[0].text.endsWith(QStringLiteral("The entry was installed, but its lyrics file was not installed.")))
        << refused[0].text.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("secret.txt")), QByteArray("not lyrics"));
}

// The limit is inclusive: 262144 bytes are taken and 262145 are refused. The package that held the
// refused lyrics is still removed after the run.
TEST_F(Installer, LyricsLargerThan256KBAreRefusedButTheEntryIsInstalled)
{
    // Two packages: lyrics of exactly 256 KB are taken, one byte more is refused.
    const QByteArray fits(256 * 1024, 'a'), tooLarge(256 * 1024 + 1, 'b');
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    writePackageFile(1, QStringLiteral("Malta.txt"), fits);
    writePackage(2, formatFinalEntry(entry(QStringLiteral("Cyprus"), 2005, QStringLiteral("Ela Ela"))));
    writePackageFile(2, QStringLiteral("Cyprus.txt"), tooLarge);

    PackageInstaller installer;
    installer.installAll(installer.preparePackages());

    EXPECT_EQ(folder.read(QStringLiteral("Malta/2005.lvd")), fits);
    ASSERT_EQ(songs(QStringLiteral("Cyprus")).size(), 1);
    EXPECT_FALSE(folder.exists(QStringLiteral("Cyprus/2005.lvd")));
    const auto refused = messagesTitled(QStringLiteral("Record Refused"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, QStringLiteral("Update package larkmend2.lvu, line 1:\r\r"
                                              "The lyrics \"Cyprus.txt\" are larger than 256 KB.\r\r"
                                              "The entry was installed, but its lyrics file was not installed."));
    EXPECT_FALSE(folder.exists(pendingPackageFileName(2)));
}

// The first run copies the picture and sound, then stops when Malta's file is written. The retry
// must recognise both as already in place: no second picture slot, no 2005b.jpg and no overwrite
// question.
TEST_F(Installer, PackageAppliedAgainAfterAStopInstallsEachMediaFileOnce)
{
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, maltaSong(0)}});
    const QByteArray picture = "picture bytes", sound = "sound bytes";
    writePackage(
        1, formatMediaFile(media(QStringLiteral("Picture"), QStringLiteral("Malta"), 2005, QStringLiteral("1.jpg"))) +
               formatMediaFile(media(QStringLiteral("Music"), QStringLiteral("Malta"), 2005, QStringLiteral("2.mp3"))) +
               formatFinalEntry(entry(QStringLiteral("Malta"), 2006, QStringLiteral("I Do"))));
    writePackageFile(1, QStringLiteral("1.jpg"), picture);
    writePackageFile(1, QStringLiteral("2.mp3"), sound);
    {
        // The disk fills up when Malta's entries are written, after the
        // picture and the sound were copied: the run stops.
        ScopedReplaceFaults diskFull(ReplaceStep::WriteTemp, InjectedFault::Fail);
        PackageInstaller stopped;
        EXPECT_FALSE(stopped.installAll(stopped.preparePackages()));
    }
    ASSERT_TRUE(folder.exists(pendingPackageFileName(1)));
    const size_t shownBefore = dialogs->messages().size();

    install();

    const QList<SongRecord> records = songs(QStringLiteral("Malta"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].pictureFile(1), QStringLiteral("2005a.jpg"));
    EXPECT_EQ(records[0].pictureFile(2), QString()) << "the picture is not added a second time";
    EXPECT_EQ(records[0].soundFile(), QStringLiteral("2005.mp3"));
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/2005b.jpg")));
    EXPECT_EQ(folder.read(QStringLiteral("Malta/2005a.jpg")), picture);
    EXPECT_EQ(records[1].title(), QStringLiteral("I Do"));
    for (size_t i = shownBefore; i < dialogs->messages().size(); ++i)
        EXPECT_NE(dialogs->messages()[i].title, QStringLiteral("Overwrite?"))
            << "no question about a file that is already there: " << dialogs->messages()[i].text.toStdString();
}

// Skipped where a small file system cannot be mounted. A 300 KB video onto the small Malta disk
// must fail with the system's own error text, leave neither the target nor its .part file behind
// and leave the record without a video.
TEST_F(Installer, MediaFileOntoAFullDiskIsReportedWithTheSystemsText)
{
    lvtest::SmallDisk small(folder.file(QStringLiteral("Malta")), 64);
    if (!small.available())
        GTEST_SKIP() << "no right to mount a small file system here";
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, maltaSong(0)}});
    writePackage(
        1, formatMediaFile(media(QStringLiteral("Video"), QStringLiteral("Malta"), 2005, QStringLiteral("big.avi"))));
    writePackageFile(1, QStringLiteral("big.avi"), QByteArray(300 * 1024, 'v'));

    install();

    const auto failed = messagesTitled(QStringLiteral("Update Failed"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed[0].text.contains(QStringLiteral("No space left on device"))) << failed[0].text.toStdString();
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/2005.avi")));
    EXPECT_FALSE(folder.exists(QStringLiteral("Malta/2005.avi.part")));
    EXPECT_EQ(songs(QStringLiteral("Malta"))[0].videoFile(), QString());
}

// Byte 4 falls inside the title field, which makes record 1 damaged. The picture for 2005 must go
// to the undamaged record 2, and record 1's bytes must stay exactly as written.
TEST_F(Installer, MediaFileLeavesADamagedRecordOfTheSameYearAsItWas)
{
    SongRecord damaged = lvtest::song(2005, QStringLiteral("Damaged"));
    damaged.data()[4] = 0x02; // a control character in the title
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, damaged}, {2, maltaSong(0)}});
    const QByteArray damagedBytes = folder.read(QStringLiteral("Malta/songs.lv2")).left(SongRecord::Size);
    writePackage(
        1, formatMediaFile(media(QStringLiteral("Picture"), QStringLiteral("Malta"), 2005, QStringLiteral("1.jpg"))));
    writePackageFile(1, QStringLiteral("1.jpg"), "picture bytes");

    install();

    EXPECT_EQ(folder.read(QStringLiteral("Malta/songs.lv2")).left(SongRecord::Size), damagedBytes);
    EXPECT_EQ(songs(QStringLiteral("Malta"))[1].pictureFile(1), QStringLiteral("2005a.jpg"));
}

// The other process holds Malta until letGo. The short wait limit makes the installer give up
// after about 400 ms, so at least 350 ms must pass. The change is refused and the package stays
// pending. Once the writer ends, a run with a long wait installs it.
TEST_F(Installer, AnotherWriterOfTheCountryIsWaitedForAndTheRunIsToldWhenItDoesNotFinish)
{
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2004, QStringLiteral("On Again"))}});
    const QByteArray before = folder.read(QStringLiteral("Malta/songs.lv2"));
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    {
        // Another program rewrites Malta meanwhile and does not finish.
        lvtest::OtherWriter other(countryFolder(QStringLiteral("Malta")), folder.file(QStringLiteral("release")));
        ASSERT_EQ(other.process.state(), QProcess::Running);
        const CountryLock::ScopedWait shortWait(400);
        PackageInstaller installer;
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(installer.installAll(installer.preparePackages()));
        EXPECT_GE(waited.elapsed(), 350) << "it waits for the other writer first";
        EXPECT_EQ(folder.read(QStringLiteral("Malta/songs.lv2")), before);
        EXPECT_TRUE(folder.exists(pendingPackageFileName(1)));
        const auto failed = messagesTitled(QStringLiteral("Update Failed"));
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_TRUE(failed[0].text.contains(QStringLiteral("being changed by another program")))
            << failed[0].text.toStdString();
        other.letGo();
        EXPECT_TRUE(other.process.waitForFinished(10000));
    }
    // With the other writer done, the package goes in.
    const CountryLock::ScopedWait longWait(20000);
    install();
    const auto after = songs(QStringLiteral("Malta"));
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[1].title(), QStringLiteral("Angel"));
    EXPECT_FALSE(folder.exists(pendingPackageFileName(1)));
}

// The overwrite question is answered while the installer holds Malta between reading and writing
// it. Another writer started from the dialog hook must be refused with a message rather than have
// its entry silently overwritten.
TEST_F(Installer, AWriterBetweenTheReadAndTheWriteOfAPackageIsToldInsteadOfLost)
{
    lvtest::writeSongs(QStringLiteral("Malta"), {{1, lvtest::song(2005, QStringLiteral("Old Title"))}});
    writePackage(1, formatFinalEntry(entry(QStringLiteral("Malta"), 2005, QStringLiteral("Angel"))));
    // While the installer asks whether to overwrite the entry, another
    // writer adds an entry to the same country.
    std::optional<FileResult> theirs;
    dialogs->answers = {MsgAnswer::Yes};
    dialogs->onMessage = [&](const MessageRequest &) {
        // The hook runs for every message. This guard starts the other writer only at the first
        // one.
        if (theirs)
            return;
        // The other writer waits at most 300 ms for the country and is joined before the answer
        // returns, so its result is known before the installer writes.
        const CountryLock::ScopedWait shortWait(300);
        std::thread other([&] {
            theirs = insertSongInYearOrder(QStringLiteral("Malta"), lvtest::song(2006, QStringLiteral("Theirs")));
        });
        other.join();
    };

    install();

    ASSERT_TRUE(theirs.has_value());
    EXPECT_FALSE(theirs->ok) << "the other writer is told, not overwritten afterwards";
    EXPECT_TRUE(theirs->message.contains(QStringLiteral("being changed by another program")))
        << theirs->message.toStdString();
    const auto after = songs(QStringLiteral("Malta"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].title(), QStringLiteral("Angel"));
}
