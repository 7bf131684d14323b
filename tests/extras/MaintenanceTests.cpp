// Data maintenance: the conversion of version-1 song files and the recovery
// of a country's previous entries, as the files and the messages show them.
#include "database/CountryLock.h"
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"
#include "larkvale/extras/DataRecovery.h"
#include "larkvale/extras/Maintenance.h"
#include "larkvale/extras/RegisterExtras.h"
#include "larkvale/views/Countries.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/OtherWriter.h"
#include "tests/support/ShellFixture.h"

#include <QDir>
#include <QElapsedTimer>

using namespace lv;

namespace {

// Builds a version-1 record for the given year with every text field filled, so a conversion that
// drops or shifts any field shows up in the checks. The year, points and place are narrowed to
// 16-bit and 8-bit fields, so callers must keep points within qint16 and place within 0 to 255.
LegacySongRecord legacy(int year, const QString &title, int points, int place)
{
    LegacySongRecord r;
    r.setYear(static_cast<qint16>(year));
    r.setTitle(title);
    r.setArtist(QStringLiteral("Artist"));
    r.setComposer(QStringLiteral("Composer"));
    r.setLyricist(QStringLiteral("Lyricist"));
    // All six picture slots are cleared first, so only slots 1 and 5 hold values and the others
    // show that empty slots stay empty after conversion.
    for (int slot = 0; slot < 6; ++slot) {
        r.setPictureFile(slot, QString());
        r.setPictureDescription(slot, QString());
    }
    r.setPictureFile(1, QStringLiteral("p").repeated(70)); // a name of the field's full 70 characters
    r.setPictureDescription(1, QStringLiteral("On stage"));
    // Slot 5 and the sound and video names follow the year, so 1990 gives "1990e.jpg", "1990.mp3"
    // and "C:\Videos\1990.avi", and records of different years can be told apart.
    r.setPictureFile(5, QStringLiteral("%1e.jpg").arg(year));
    r.setSoundFile(QStringLiteral("%1.mp3").arg(year));
    r.setSoundDescription(QStringLiteral("Studio"));
    r.setVideoFile(QStringLiteral("C:\\Videos\\%1.avi").arg(year));
    r.setVideoDescription(QStringLiteral("Live"));
    r.setPoints(static_cast<qint16>(points));
    r.setPlace(static_cast<quint8>(place));
    return r;
}

QByteArray bytesOf(const QList<LegacySongRecord> &records)
{
    return LegacySongFile::toBytes(records);
}

TEST(Conversion, RecordsKeepTheirNumbersAndEveryField)
{
    // Three records with an empty one in the middle. The output keeps the empty record in place,
    // so the third entry stays record 3. The 7455 bytes are 3 × 2485, one version-2 record of 2485
    // bytes for each input record.
    const QByteArray out =
        convertLegacySongs(bytesOf({legacy(1990, "First", 120, 3), LegacySongRecord(), legacy(1992, "Third", -2, 99)}));
    ASSERT_EQ(out.size(), 7455);
    // Record 2 covers bytes 2485 up to 4970, and the default-constructed input record gives
    // nothing but zeros there.
    EXPECT_EQ(out.mid(2485, 2485), QByteArray(2485, '\0')) << "the empty record 2 stays all zero";
    const QList<SongRecord> records = SongFile::fromBytes(out);
    const SongRecord &r = records[0];
    EXPECT_EQ(r.year(), 1990);
    EXPECT_EQ(r.title(), "First");
    EXPECT_EQ(r.lyricist(), "Lyricist");
    EXPECT_EQ(r.pictureFile(1), QStringLiteral("p").repeated(70));
    // The version-2 picture area starts at byte 162 and each slot takes 250 bytes. Slot 1
    // therefore starts at 412, its 70-character name ends at 482, and the 180 bytes after it, up
    // to 662, are spaces rather than zeros.
    EXPECT_EQ(out.mid(162 + 250 + 70, 180), QByteArray(180, ' ')) << "the 70 bytes followed by blanks";
    EXPECT_EQ(r.pictureDescription(1), "On stage");
    EXPECT_EQ(r.pictureFile(5), "1990e.jpg");
    // Slot 0, bytes 162 to 411, stays all zero even though the other slots are padded with blanks.
    EXPECT_EQ(out.mid(162, 250), QByteArray(250, '\0')) << "slot 0 is reserved";
    EXPECT_EQ(r.soundFile(), "1990.mp3");
    EXPECT_EQ(r.soundDescription(), "Studio");
    EXPECT_EQ(r.videoFile(), "C:\\Videos\\1990.avi");
    EXPECT_EQ(r.videoDescription(), "Live");
    EXPECT_EQ(r.points(), 120);
    EXPECT_EQ(r.place(), 3);
    // The third record keeps a negative point count and a place of 99, so signed points and the
    // full place byte survive conversion.
    EXPECT_EQ(records[2].points(), -2);
    EXPECT_EQ(records[2].place(), 99);

    // A file cut inside its last record keeps that entry; empty records at
    // the end are not written.
    const QByteArray cut = bytesOf({legacy(1990, "First", 1, 1), legacy(1991, "Cut", 7, 2)}).left(1045 + 200);
    // The cut keeps the first record whole and 200 bytes of the second, which is enough to hold
    // its title. The converter still yields that partial record as a second entry instead of
    // dropping it.
    const QList<SongRecord> kept = SongFile::fromBytes(convertLegacySongs(cut));
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[1].title(), "Cut");
    // A trailing empty record is not written, so two input records give a single 2485-byte output
    // record.
    EXPECT_EQ(convertLegacySongs(bytesOf({legacy(1990, "A", 1, 1), LegacySongRecord()})).size(), 2485);
}

// Registers the extra commands and writes the language texts that the maintenance messages are
// looked up from. The expected strings in the tests below, such as "Convert the files?" or
// "Restored.", come from these keys.
class Maintenance : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerExtras();
        writeLanguage("[Messages]\r\nUpdateMe=Converting now.\r\nUpdateMe2=Convert the files?\r\n"
                      "UpdateDone=Converted.\r\nRestoreFile=Restore this country?\r\n"
                      "RestoreDatabase=Restore all countries?\r\nRestoreDone=Restored.\r\n"
                      "NoBackupFile=No backup.\r\nNoData=No data.\r\n[Common]\r\nWait2=Please wait\r\n");
    }
    // Lists only the plain files of one country's folder, sorted by name, so a test can compare
    // exactly which files a run left behind.
    QStringList files(const QString &country) const
    {
        return QDir(folder.file(country)).entryList(QDir::Files, QDir::Name);
    }
    // Turns each shown message into "title: text", so a whole sequence of dialogs can be compared
    // in one assertion.
    QStringList shownTexts()
    {
        QStringList out;
        for (const MessageRequest &m : dialogs->messages())
            out << m.title + ": " + m.text;
        return out;
    }
};

TEST_F(Maintenance, ConversionConvertsOnlyCountriesWithoutNewFiles)
{
    // Aland has only version-1 files. Brava already has a songs.lv2, and its bytes are saved to
    // prove it is not overwritten.
    lvtest::writeCountries({"Aland", "Brava", "Cerin"});
    const QByteArray v1 = bytesOf({legacy(1990, "Old", 1, 1), LegacySongRecord(), legacy(1992, "Older", 2, 2)});
    lvtest::writeCountryFile("Aland", "songs.lvd", v1);
    lvtest::writeCountryFile("Aland", "backup.lvd", "version-1 backup");
    lvtest::writeCountryFile("Brava", "songs.lvd", v1);
    lvtest::writeCountryWithGap("Brava");
    const QByteArray bravaSongs = folder.read("Brava/songs.lv2");

    // No answer is queued, yet the run goes past the question, as the three messages show.
    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::UpdateDataFiles));
    EXPECT_EQ(shownTexts(),
              (QStringList{"Update: Convert the files?", "Update: Converting now.", "Update: Converted."}));
    // After conversion Aland holds songs.lv2 alone. Both its songs.lvd and the version-1
    // backup.lvd are gone, and songs.lv2 matches what convertLegacySongs gives for the same bytes.
    EXPECT_EQ(files("Aland"), QStringList{"songs.lv2"});
    EXPECT_EQ(folder.read("Aland/songs.lv2"), convertLegacySongs(v1));
    // Brava is skipped because it already has new files. Its songs.lv2 keeps its bytes, and its
    // songs.lvd stays beside it.
    EXPECT_EQ(files("Brava"), (QStringList{"songs.lv2", "songs.lvd"}));
    EXPECT_EQ(folder.read("Brava/songs.lv2"), bravaSongs);
    // The progress box shown while converting is closed once the run ends.
    EXPECT_EQ(ProgressBox::current(), nullptr);

    // answered No: nothing runs
    lvtest::writeCountryFile("Cerin", "songs.lvd", v1);
    dialogs->shown.clear();
    // The queued No answers the confirmation, so the command returns false, only the question is
    // shown and Cerin keeps its version-1 file.
    dialogs->answers.push_back(MsgAnswer::No);
    EXPECT_FALSE(WindowRegistry::runCommand(RegistryCommand::UpdateDataFiles));
    EXPECT_EQ(shownTexts(), QStringList{"Update: Convert the files?"});
    EXPECT_EQ(files("Cerin"), QStringList{"songs.lvd"});
}

TEST_F(Maintenance, AFailedWriteKeepsTheVersionOneFileAndNamesTheCountry)
{
    lvtest::writeCountries({"Aland", "Brava"});
    const QByteArray v1 = bytesOf({legacy(1990, "Old", 1, 1)});
    lvtest::writeCountryFile("Aland", "songs.lvd", v1);
    lvtest::writeCountryFile("Aland", "backup.lvd", "version-1 backup");
    lvtest::writeCountryFile("Brava", "songs.lvd", v1);
    {
        // Every write of a temporary file fails, so neither country can be converted.
        ScopedReplaceFaults full([](ReplaceStep step, const QString &) {
            return step == ReplaceStep::WriteTemp ? InjectedFault::Fail : InjectedFault::None;
        });
        // Called directly with no parent window, and expected to report failure.
        EXPECT_FALSE(UpdateDataFiles(nullptr));
    }
    // A failed write leaves both of Aland's version-1 files in place and unchanged, so no entries
    // are lost.
    EXPECT_EQ(files("Aland"), (QStringList{"backup.lvd", "songs.lvd"}));
    EXPECT_EQ(folder.read("Aland/songs.lvd"), v1);
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 2);
    // The second message names each country that failed, here Aland and Brava. It is shown with a
    // critical icon, and no success text follows it.
    EXPECT_TRUE(shown[1].contains("Aland")) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains("Brava"));
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_FALSE(shown.join('\n').contains("Converted."));

    // The next try converts.
    dialogs->shown.clear();
    // The injected fault ended with its scope, so this second run converts and leaves songs.lv2
    // alone.
    EXPECT_TRUE(UpdateDataFiles(nullptr));
    EXPECT_EQ(files("Aland"), QStringList{"songs.lv2"});
}

TEST_F(Maintenance, RecoveryOfAllCountriesRestoresEachBackupAndReportsFailures)
{
    // The empty name in the list is an unused slot, and the run still goes on to the countries
    // after it.
    lvtest::writeCountries({"Aland", "", "Brava", "Cerin", "Dorna"});
    lvtest::writeCountryFile("Aland", "songs.lv2", "new A");
    lvtest::writeCountryFile("Aland", "backup.lvd", "old A");
    // Brava has no backup, so there is nothing to restore, and it is not listed as a failure.
    lvtest::writeCountryFile("Brava", "songs.lv2", "only B");
    lvtest::writeCountryFile("Cerin", "backup.lvd", "old C"); // a rewrite failed half-way
    lvtest::writeCountryFile("Dorna", "backup.lvd", "old D");
    folder.mkdir("Dorna/songs.lv2/blocked"); // a rename over it fails

    dialogs->answers.push_back(MsgAnswer::No);
    // No to the confirmation returns false, leaves no progress box and does not touch Aland.
    EXPECT_FALSE(WindowRegistry::runCommand(RegistryCommand::RecoverAllCountries));
    EXPECT_EQ(ProgressBox::current(), nullptr);
    EXPECT_EQ(folder.read("Aland/songs.lv2"), "new A");
    EXPECT_TRUE(folder.exists("Aland/backup.lvd"));

    dialogs->shown.clear();
    // With no answer queued the run proceeds. It returns false because Dorna fails, while the
    // other countries are still restored.
    EXPECT_FALSE(WindowRegistry::runCommand(RegistryCommand::RecoverAllCountries));
    // A restore moves backup.lvd over songs.lv2, so the backup no longer exists afterwards.
    EXPECT_EQ(folder.read("Aland/songs.lv2"), "old A");
    EXPECT_FALSE(folder.exists("Aland/backup.lvd"));
    EXPECT_EQ(folder.read("Brava/songs.lv2"), "only B");
    EXPECT_EQ(folder.read("Cerin/songs.lv2"), "old C");
    // Dorna's backup survives the failed rename, so the restore can be tried again later.
    EXPECT_EQ(folder.read("Dorna/backup.lvd"), "old D");
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Comfirm Data Recovery: Restore all countries?");
    // The closing message lists only the countries that failed, Dorna here, and none of those
    // restored.
    EXPECT_TRUE(shown[1].startsWith("Not Done: ")) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains("Dorna"));
    EXPECT_FALSE(shown[1].contains("Aland"));
    EXPECT_EQ(ProgressBox::current(), nullptr);
}

TEST_F(Maintenance, RecoveryOfOneCountryFromTheChooser)
{
    lvtest::writeCountries({"Aland", "Brava", "Cerin"});
    lvtest::writeCountryFile("Aland", "songs.lv2", "new A");
    lvtest::writeCountryFile("Aland", "backup.lvd", "old A");
    lvtest::writeCountryFile("Brava", "songs.lv2", "only B");
    lvtest::writeCountryFile("Cerin", "backup.lvd", "old C"); // its only entry was deleted
    // With this action, clicking a country in the chooser restores that country instead of opening
    // it.
    LV().CountryAction = lv::CountryAction::DataRecovery;
    // Opens the chooser and clicks button k, which matches index k of the country list written
    // above (0 Aland, 1 Brava, 2 Cerin).
    auto pick = [](int k) {
        Countries *c = Countries::choose(false);
        c->Buttons[size_t(k)]->click();
    };

    dialogs->answers.push_back(MsgAnswer::No);
    // The queued No declines, so Aland keeps its current file.
    pick(0);
    EXPECT_EQ(folder.read("Aland/songs.lv2"), "new A");

    // Brava has no backup.lvd, so the result is "Not Done" with the NoBackupFile text.
    pick(1);
    EXPECT_EQ(dialogs->lastMessage().title, "Not Done");
    EXPECT_EQ(dialogs->lastMessage().text, "No backup.");

    // No answer is queued this time, so the restore of Aland goes ahead and reports "Done".
    pick(0);
    EXPECT_EQ(dialogs->lastMessage().title, "Done");
    EXPECT_EQ(folder.read("Aland/songs.lv2"), "old A");
    EXPECT_FALSE(folder.exists("Aland/backup.lvd"));

    dialogs->shown.clear();
    // Cerin has only a backup. The question is asked, then "Restored." is shown, and the backup
    // becomes songs.lv2.
    pick(2);
    EXPECT_EQ(shownTexts(), (QStringList{"Comfirm Data Recovery: Restore this country?", "Done: Restored."}));
    EXPECT_EQ(folder.read("Cerin/songs.lv2"), "old C");
}

TEST_F(Maintenance, RecoveryNamesTheLyricsThatTheUndoneDeleteRemoved)
{
    lvtest::writeCountries({"Aland"});
    // Four records whose years drive the cases. Each case gives the records of the current file,
    // those of the backup, and the years that have a lyrics file named <year>.lvd.
    const SongRecord y1990 = lvtest::song(1990, "Kept"), y1991 = lvtest::song(1991, "Deleted"),
                     y1992 = lvtest::song(1992, "Also deleted"), y1993 = lvtest::song(1993, "Never had lyrics");
    struct Case {
        QList<SongRecord> now, previous;
        QStringList lyricsNow; // years with a lyrics file
        QString message;
    };
    // After "Restored." the note names each year that is in the backup but not in the current file
    // and has no lyrics file. The years are joined with ", ", and the wording is singular for one
    // entry and plural for several. A year that is in both files is never named, even without
    // lyrics, as the last case shows.
    const Case cases[] = {
        // The delete of 1991 took its lyrics file with it.
        {{y1990},
         {y1990, y1991},
         {"1990"},
         "Restored.\r\rThe lyrics of 1991 were removed with the deleted entry and could not be restored."},
        // Two entries back, both without their lyrics.
        {{y1990},
         {y1990, y1991, y1992},
         {"1990"},
         "Restored.\r\rThe lyrics of 1991, 1992 were removed with the deleted entries and could not be restored."},
        // An entry brought back whose lyrics file is there: nothing to say.
        {{y1990}, {y1990, y1991}, {"1990", "1991"}, "Restored."},
        // An entry that stays (no delete undone) never had lyrics: nothing to say.
        {{y1990, y1993}, {y1990, y1993}, {"1990"}, "Restored."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Each case starts from an empty country folder, so files from the previous case cannot
        // change the message.
        QDir(folder.file("Aland")).removeRecursively();
        lvtest::writeCountryFile("Aland", "songs.lv2", SongFile::toBytes(c.now));
        lvtest::writeCountryFile("Aland", "backup.lvd", SongFile::toBytes(c.previous));
        for (const QString &year : c.lyricsNow)
            lvtest::writeCountryFile("Aland", year + ".lvd", "words\r\n");
        LV().CurrentCountry = "Aland";
        dialogs->shown.clear();
        // The answers are replaced rather than appended, so exactly one Yes serves this run.
        dialogs->answers = {MsgAnswer::Yes};
        ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::RecoverCountry));
        EXPECT_EQ(dialogs->lastMessage().title, "Done");
        EXPECT_EQ(dialogs->lastMessage().text, c.message);
        // The restored songs.lv2 equals the backup byte for byte.
        EXPECT_EQ(folder.read("Aland/songs.lv2"), SongFile::toBytes(c.previous));
    }
}

} // namespace

TEST_F(Maintenance, AVersionOneRecordThatWouldBeDamagedIsNotConvertedAndIsNamed)
{
    // Each case puts one byte below the printable range at an offset inside the second version-1
    // record, and names the field that offset lies in.
    struct Case {
        int offset; // in the version-1 record
        unsigned char byte;
        QString field;
    };
    const Case cases[] = {{50, 0x07, QStringLiteral("Artist")},
                          {232 + 3, 0x1B, QStringLiteral("Picture 1")},
                          {900, 0x01, QStringLiteral("Sound description")}};
    for (const Case &c : cases) {
        // Brava's folder is rebuilt on each pass, so it starts with only a version-1 file that
        // converts cleanly.
        lvtest::writeCountries({"Aland", "Brava"});
        QDir(folder.file("Brava")).removeRecursively();
        LegacySongRecord bad = legacy(1991, "Bad", 2, 2);
        // data() exposes the record's raw bytes, so the byte lands exactly at c.offset.
        bad.data()[c.offset] = c.byte;
        const QByteArray v1 = bytesOf({legacy(1990, "Good", 1, 1), bad});
        lvtest::writeCountryFile("Aland", "songs.lvd", v1);
        lvtest::writeCountryFile("Brava", "songs.lvd", bytesOf({legacy(1990, "Fine", 1, 1)}));
        dialogs->shown.clear();
        dialogs->answers.push_back(MsgAnswer::Yes);
        // The command returns false even though Brava converts, because one of Aland's records was
        // refused.
        EXPECT_FALSE(WindowRegistry::runCommand(RegistryCommand::UpdateDataFiles));
        const QString last = dialogs->lastMessage().text;
        // The message gives the country, the record number, the year and the field, e.g. "Aland:
        // record 2 (Year 1991): Artist:".
        EXPECT_TRUE(last.contains(QStringLiteral("Aland: record 2 (Year 1991): ") + c.field + QLatin1Char(':')))
            << last.toStdString();
        EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
        // One refused record keeps the whole country unconverted. Even the good first record is
        // not written, and the version-1 file stays byte for byte.
        EXPECT_EQ(files("Aland"), QStringList{"songs.lvd"}) << c.field.toStdString();
        EXPECT_EQ(folder.read("Aland/songs.lvd"), v1);
        EXPECT_EQ(files("Brava"), QStringList{"songs.lv2"}) << "the other countries are converted";
    }
}

TEST_F(Maintenance, AStopAtAnyStepOfTheConversionLeavesNoPartFileAndTheNextRunConverts)
{
    const QByteArray v1 = bytesOf({legacy(1990, "Old", 1, 1), LegacySongRecord(), legacy(1992, "Older", 2, 2)});
    // Each pass stops the replacement at a different step: creating, writing or renaming the
    // temporary file.
    for (ReplaceStep step : {ReplaceStep::CreateTemp, ReplaceStep::WriteTemp, ReplaceStep::RenameTemp}) {
        lvtest::writeCountries({"Aland"});
        QDir(folder.file("Aland")).removeRecursively();
        lvtest::writeCountryFile("Aland", "songs.lvd", v1);
        {
            ScopedReplaceFaults crash(step, InjectedFault::Crash);
            dialogs->answers.push_back(MsgAnswer::Yes);
            // The result is not checked. Only the files left behind matter here.
            WindowRegistry::runCommand(RegistryCommand::UpdateDataFiles);
        }
        // Stopped before the new file took its name: the version-1 file alone
        // holds the entries, and no entries file stands half-written.
        EXPECT_EQ(folder.read("Aland/songs.lvd"), v1) << int(step);
        EXPECT_FALSE(folder.exists("Aland/songs.lv2")) << int(step);

        // The fault's scope has ended, so this run meets no injected stop and converts the same
        // bytes in full.
        dialogs->answers.push_back(MsgAnswer::Yes);
        EXPECT_TRUE(WindowRegistry::runCommand(RegistryCommand::UpdateDataFiles)) << int(step);
        EXPECT_EQ(files("Aland"), QStringList{"songs.lv2"}) << int(step);
        EXPECT_EQ(folder.read("Aland/songs.lv2"), convertLegacySongs(v1)) << int(step);
    }
}

TEST_F(Maintenance, RecoveryWaitsForAnotherWriterOfTheCountryAndIsToldWhenItDoesNotFinish)
{
    for (const RegistryCommand command : {RegistryCommand::RecoverCountry, RegistryCommand::RecoverAllCountries}) {
        SCOPED_TRACE(int(command));
        lvtest::writeCountries({"Aland"});
        lvtest::writeCountryFile("Aland", "songs.lv2", "new A");
        lvtest::writeCountryFile("Aland", "backup.lvd", "old A");
        QFile::remove(folder.file("release"));
        LV().CurrentCountry = QStringLiteral("Aland");
        {
            // Another program rewrites Aland meanwhile and does not finish.
            lvtest::OtherWriter other(folder.file("Aland"), folder.file("release"));
            // The other writer's process must already be running, or the recovery below would find
            // no one to wait for.
            ASSERT_EQ(other.process.state(), QProcess::Running);
            // The lock wait is 400 ms inside this block. The elapsed time is checked against 350
            // ms to leave room for timer coarseness.
            const CountryLock::ScopedWait shortWait(400);
            dialogs->shown.clear();
            dialogs->answers = {MsgAnswer::Yes};
            QElapsedTimer waited;
            waited.start();
            EXPECT_FALSE(WindowRegistry::runCommand(command));
            EXPECT_GE(waited.elapsed(), 350) << "it waits for the other writer first";
            // Both files are unchanged, so the recovery gave up before touching anything.
            EXPECT_EQ(folder.read("Aland/songs.lv2"), "new A");
            EXPECT_EQ(folder.read("Aland/backup.lvd"), "old A");
            const MessageRequest told = dialogs->lastMessage();
            EXPECT_EQ(told.title, "Not Done");
            EXPECT_TRUE(told.text.contains("Aland")) << told.text.toStdString();
            EXPECT_TRUE(told.text.contains("being changed by another program")) << told.text.toStdString();
            // letGo lets the other writer finish, and the process is given up to 10 seconds to
            // exit.
            other.letGo();
            EXPECT_TRUE(other.process.waitForFinished(10000));
        }
        // With the other writer done, the same recovery goes through.
        const CountryLock::ScopedWait longWait(20000);
        dialogs->answers = {MsgAnswer::Yes};
        EXPECT_TRUE(WindowRegistry::runCommand(command));
        EXPECT_EQ(dialogs->lastMessage().title, "Done");
        EXPECT_EQ(folder.read("Aland/songs.lv2"), "old A");
        EXPECT_FALSE(folder.exists("Aland/backup.lvd"));
    }
}
