/*
 * Tests how package lines are written and read, how pending packages and archives are named and
 * counted, and how a package file is replaced. Each line starts with a kind number, and fields are
 * quoted apart from the final entry's place. Reading is driven by the kind field, so a line with a
 * wrong field count moves where later records start. Preparing pending packages renames old
 * LM-numbered packages to larkmend numbers before the run is counted. Injected faults check that a
 * failed write leaves the old file whole.
 */
#include "packages/PackageFormat.h"
#include "database/PathResolver.h"
#include "database/SafeReplace.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace lv;

TEST(PackageFormat, WritesEachKindAsQuotedFieldsWithBarePlace)
{
    PackageEntry e{QStringLiteral("Greece"),        2005,
                   QStringLiteral("My Number One"), QStringLiteral("Helena"),
                   QStringLiteral("Christos"),      QStringLiteral("Natalia"),
                   QStringLiteral("230"),           1};
    EXPECT_EQ(
        formatFinalEntry(e),
        QByteArray("\"1\",\"Greece\",\"2005\",\"My Number One\",\"Helena\",\"Christos\",\"Natalia\",\"230\",1\r\n"));
    // A semi-final entry uses the same fields with kind "4".
    EXPECT_TRUE(formatSemiFinalEntry(e).startsWith("\"4\",\"Greece\""));
    PackageContest c{2005,
                     QStringLiteral("Kyiv"),
                     QStringLiteral("19 May"),
                     QStringLiteral("21 May"),
                     QStringLiteral("Palace"),
                     QStringLiteral("Two \"hosts\""),
                     QStringLiteral("Act"),
                     true};
    EXPECT_EQ(
        formatContestDetails(c),
        QByteArray("\"2\",\"2005\",\"Kyiv\",\"19 May\",\"21 May\",\"Palace\",\"Two 'hosts'\",\"Act\",\"Yes\"\r\n"));
    PackageMedia m{QStringLiteral("Music"),
                   QStringLiteral("Malta"),
                   2005,
                   QStringLiteral("17.mp3"),
                   QString::fromUtf8("Caf\u00e9 live"),
                   QStringLiteral("Final")};
    EXPECT_EQ(formatMediaFile(m),
              QByteArray("\"3\",\"Music\",\"Malta\",\"2005\",\"17.mp3\",\"Caf\xe9 live\",\"Final\"\r\n"));
}

TEST(PackageFormat, ReadsWhatItWrites)
{
    PackageEntry e{QStringLiteral("Malta"), 2005,
                   QStringLiteral("Angel"), QStringLiteral("Chiara"),
                   QStringLiteral("C"),     QStringLiteral("L"),
                   QStringLiteral("192"),   2};
    PackageMedia m{QStringLiteral("Picture"), QStringLiteral("Malta"),    2005,
                   QStringLiteral("5.jpeg"),  QStringLiteral("On stage"), QStringLiteral("Semi-final")};
    // The two empty CR LF lines at the end give no records and are not counted in nonEmptyLines.
    const PackageContents p = parsePackage(formatFinalEntry(e) + formatMediaFile(m) + "\r\n\r\n");
    ASSERT_EQ(p.records.size(), 2u);
    EXPECT_EQ(p.nonEmptyLines, 2);
    const PackageRecord &a = p.records[0];
    EXPECT_EQ(a.kind(), PackageKind::FinalEntry);
    EXPECT_EQ(a.country(), QStringLiteral("Malta"));
    // Fields read back as text, so the year is "2005" and the place is "2".
    EXPECT_EQ(a.year(), QStringLiteral("2005"));
    EXPECT_EQ(a.title(), QStringLiteral("Angel"));
    EXPECT_EQ(a.points(), QStringLiteral("192"));
    EXPECT_EQ(a.place(), QStringLiteral("2"));
    const PackageRecord &b = p.records[1];
    EXPECT_EQ(b.kind(), PackageKind::MediaFile);
    EXPECT_EQ(b.line, 2);
    EXPECT_EQ(b.mediaType(), QStringLiteral("Picture"));
    EXPECT_EQ(b.country(), QStringLiteral("Malta"));
    EXPECT_EQ(b.year(), QStringLiteral("2005"));
    EXPECT_EQ(b.fileName(), QStringLiteral("5.jpeg"));
    EXPECT_EQ(b.description(), QStringLiteral("On stage"));
    // The description "Semi-final" makes this media record not final media.
    EXPECT_FALSE(b.isFinalMedia());
    EXPECT_TRUE(b.complete);
}

TEST(PackageFormat, ReadingRuleOfKindsAndFieldCounts)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        std::vector<std::pair<QString, int>> kindsAndLines; // records read: kind and line
        QString lastFirstField;
        bool lastComplete;
    };
    const std::vector<Case> cases = {
        {"unknown kinds and empty lines are passed over one field each",
         "\"9\"\r\n\r\n\"1\",\"A\",\"2000\",\"t\",\"a\",\"c\",\"l\",\"5\",3\r\n",
         {{"1", 3}},
         "A",
         true},
        {"a line with a field too many shifts the next record",
         "\"4\",\"A\",\"2000\",\"t\",\"a\",\"c\",\"l\",\"5\",3,\"extra\"\r\n\"2\",\"2001\",\"C\",\"s\",\"f\",\"v\",\"p\",\"x\",\"No\"\r\n",
         {{"4", 1}, {"2", 2}},
         "2001",
         true},
        {"a line with a field too few swallows the next line's kind; its place then reads as a kind",
         "\"1\",\"A\",\"2000\",\"t\",\"a\",\"c\",\"l\",\"5\"\r\n\"1\",\"B\",\"2001\",\"t\",\"a\",\"c\",\"l\",\"5\",3\r\n",
         {{"1", 1}, {"3", 2}},
         "",
         false},
        {"a file ending inside a record gives an incomplete record",
         "\"3\",\"Music\",\"Malta\"\r\n",
         {{"3", 1}},
         "Music",
         false},
        {"bare kinds are accepted as well", "1,A,2000,t,a,c,l,5,3", {{"1", 1}}, "A", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PackageContents p = parsePackage(c.bytes);
        ASSERT_EQ(p.records.size(), c.kindsAndLines.size());
        for (size_t i = 0; i < p.records.size(); ++i) {
            EXPECT_EQ(p.records[i].kindText, c.kindsAndLines[i].first);
            EXPECT_EQ(p.records[i].line, c.kindsAndLines[i].second);
        }
        EXPECT_EQ(p.records.back().field(0), c.lastFirstField);
        EXPECT_EQ(p.records.back().complete, c.lastComplete);
    }
}

TEST(PackageFormat, NamesOfPendingPackagesAndArchives)
{
    // The number is inserted as it is, with no padding. The archive name uses a backslash as its
    // separator inside LMPackages.
    EXPECT_EQ(pendingPackageFileName(3), QStringLiteral("larkmend3.lvu"));
    EXPECT_EQ(pendingPackageFolderName(3), QStringLiteral("larkmend3"));
    EXPECT_EQ(legacyPackageFileName(2), QStringLiteral("LM2.lvu"));
    EXPECT_EQ(legacyPackageFolderName(2), QStringLiteral("LM2"));
    EXPECT_EQ(packageArchiveName(12), QStringLiteral("LMPackages\\larkmend12.zip"));
}

TEST(PackageFormat, PendingPackagesCountUpToTheFirstGapAfterLegacyNamesAreTaken)
{
    lvtest::TempProgramFolder folder;
    const QString root = folder.path();
    EXPECT_FALSE(hasPendingPackage(root));
    // An empty folder has nothing pending and the run counts 0.
    EXPECT_EQ(preparePendingPackages(root).count, 0);

    folder.write(QStringLiteral("larkmend1.lvu"), "a");
    folder.write(QStringLiteral("LM2.lvu"), "b");
    folder.write(QStringLiteral("LM2/17.mp3"), "sound");
    folder.write(QStringLiteral("larkmend4.lvu"), "d");
    EXPECT_TRUE(hasPendingPackage(root));
    // Before any renaming, only larkmend1 counts: the run stops at the gap at 2.
    EXPECT_EQ(countPendingPackages(root).count, 1);
    // Trace: LM2.lvu and its folder with 17.mp3 become larkmend2. The run is then 1 and 2, and
    // larkmend4 waits behind the gap at 3.
    const PendingPackages run = preparePendingPackages(root);
    EXPECT_EQ(run.first, 1);
    EXPECT_EQ(run.count, 2);
    EXPECT_EQ(folder.read(QStringLiteral("larkmend2.lvu")), QByteArray("b"));
    EXPECT_EQ(folder.read(QStringLiteral("larkmend2/17.mp3")), QByteArray("sound"));
    EXPECT_FALSE(folder.exists(QStringLiteral("LM2.lvu")));

    // a legacy package whose new name is taken is left alone
    folder.write(QStringLiteral("LM1.lvu"), "old");
    // LM1 would be renamed to larkmend1, which is taken, so both files stay as they are and the
    // run is still 2.
    EXPECT_EQ(preparePendingPackages(root).count, 2);
    EXPECT_EQ(folder.read(QStringLiteral("larkmend1.lvu")), QByteArray("a"));
    EXPECT_EQ(folder.read(QStringLiteral("LM1.lvu")), QByteArray("old"));
}

// The run of packages starts at the lowest number present (a package made
// elsewhere keeps its number) and stops at the first gap after it.
TEST(PackageFormat, PendingRunStartsAtTheLowestNumberPresent)
{
    struct Case {
        QStringList files;
        int first, count;
        QString waiting; // a package file left pending after the run
    };
    // Case-insensitive names count, so LarkMend12.LVU starts a run at 12 that stops at the gap at
    // 14. LM5 is renamed to 5 and runs on to 6. A padded number (02), a 0 and a non-number start
    // no run, and larkmend02.lvu is left waiting.
    const Case cases[] = {
        {{"larkmend2.lvu"}, 2, 1, {}},
        {{"larkmend3.lvu", "larkmend4.lvu"}, 3, 2, {}},
        {{"larkmend2.lvu", "larkmend4.lvu"}, 2, 1, "larkmend4.lvu"},
        {{"LarkMend12.LVU", "larkmend13.lvu", "larkmend15.lvu"}, 12, 2, "larkmend15.lvu"},
        {{"LM5.lvu", "larkmend6.lvu"}, 5, 2, {}},
        {{"larkmend02.lvu", "larkmend0.lvu", "larkmendx.lvu"}, 0, 0, "larkmend02.lvu"},
        {{}, 0, 0, {}},
    };
    for (const Case &c : cases) {
        lvtest::TempProgramFolder folder;
        for (const QString &name : c.files)
            folder.write(name, "x");
        const PendingPackages run = preparePendingPackages(folder.path());
        EXPECT_EQ(run.first, c.first) << c.files.join(' ').toStdString();
        EXPECT_EQ(run.count, c.count) << c.files.join(' ').toStdString();
        // Every number of the run must have its package file on disk.
        for (int n = run.first; n < run.first + run.count; ++n)
            EXPECT_TRUE(QFileInfo::exists(resolveIn(folder.path(), pendingPackageFileName(n)))) << n;
        if (!c.waiting.isEmpty()) {
            EXPECT_TRUE(folder.exists(c.waiting));
        }
    }
}

TEST(PackageFormat, NamesOfThePackageMachineryAreKnown)
{
    // Names are matched without regard to case, and bare prefixes with a number, such as LM12 or
    // larkmend3, also count.
    for (const char *name :
         {"Larkmends", "lmpackages", "larkmend3", "LARKMEND3.LVU", "LM12", "larktemp2.lvu", "lvupdate1"})
        EXPECT_TRUE(isPackageMachineryName(QString::fromLatin1(name))) << name;
    // A name merely starting with the letters, such as Larkmendia, or a larkmend file with the
    // .zip extension, is not machinery.
    for (const char *name : {"Larkmendia", "Lmland", "Malta", "larkmend1.zip"})
        EXPECT_FALSE(isPackageMachineryName(QString::fromLatin1(name))) << name;
}

TEST(PackageFormat, OnlyLarkmendLvuFilesArePending)
{
    lvtest::TempProgramFolder folder;
    folder.write(QStringLiteral("larkmend.txt"), "x");
    folder.mkdir(QStringLiteral("larkmend1"));
    // Neither a .txt file nor a folder named larkmend1 counts as pending.
    EXPECT_FALSE(hasPendingPackage(folder.path()));
    // The name and extension are matched without regard to case.
    folder.write(QStringLiteral("Larkmend7.LVU"), "x");
    EXPECT_TRUE(hasPendingPackage(folder.path()));
}

TEST(PackageFormat, FirstFreeArchiveNumber)
{
    lvtest::TempProgramFolder folder;
    EXPECT_EQ(firstFreeArchiveNumber(folder.path()), 1);
    folder.write(QStringLiteral("LMPackages/larkmend1.zip"), "z");
    folder.write(QStringLiteral("LMPackages/larkmend3.zip"), "z");
    // The first unused number is taken, 2 here, not the number after the highest one present.
    EXPECT_EQ(firstFreeArchiveNumber(folder.path()), 2);
}

TEST(PackageFormat, APackageFileIsReplacedWholeOrNotAtAll)
{
    lvtest::TempProgramFolder pf;
    const QString path = pf.file(QStringLiteral("larkmend1.lvu"));
    const QByteArray before = "\"1\",\"Malta\",\"2005\",\"a\",\"b\",\"c\",\"d\",\"1\",1\r\n";
    const QByteArray after = before + "\"1\",\"Cyprus\",\"2005\",\"a\",\"b\",\"c\",\"d\",\"2\",2\r\n";
    ASSERT_TRUE(writePackageFile(path, before));
    EXPECT_EQ(pf.read(QStringLiteral("larkmend1.lvu")), before);
    // The file list, hidden files included, is taken after the first write, so any temporary file
    // left behind by a failed step would show up as a difference.
    const QStringList files = QDir(pf.path()).entryList(QDir::Files | QDir::Hidden);

    // A step that fails as a full disk would: told, and the old file stays whole.
    for (ReplaceStep step : {ReplaceStep::CreateTemp, ReplaceStep::WriteTemp, ReplaceStep::RenameTemp}) {
        // The fault holds only for this loop pass, so the next step and the final write run
        // without it.
        ScopedReplaceFaults full(step, InjectedFault::Fail);
        const FileResult r = writePackageFile(path, after);
        EXPECT_FALSE(r.ok) << int(step);
        EXPECT_FALSE(r.message.isEmpty()) << int(step);
        EXPECT_EQ(pf.read(QStringLiteral("larkmend1.lvu")), before) << int(step);
        EXPECT_EQ(QDir(pf.path()).entryList(QDir::Files | QDir::Hidden), files) << int(step);
    }
    ASSERT_TRUE(writePackageFile(path, after));
    EXPECT_EQ(pf.read(QStringLiteral("larkmend1.lvu")), after);
    EXPECT_EQ(QDir(pf.path()).entryList(QDir::Files | QDir::Hidden), files);
}
