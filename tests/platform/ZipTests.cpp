/*
 * Exercises the zip layer in two ways: through ZipJob, which runs compress, list and extract in
 * the background and reports progress and one finished signal, and through the plain calls
 * zipCompressFolder, zipList and zipExtractAll. Test archives come from the fixture helpers:
 * writeZip for ordinary ones, rawZipBytes for names stored as exact bytes, and helpers that spoil
 * entry data or rewrite a declared size. The tests pin down the rules extraction keeps: a refused
 * or failing archive leaves the destination exactly as it was, names are matched without regard to
 * case, and limits on ratio and free space stop a bomb with a message that names the archive.
 */
#include "platform/Zip.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace lv;
using lvtest::ZipFixtureEntry;

namespace {
// Creates any missing parent folders first, so a test can write a nested path in one call. A
// failed ASSERT here only returns from put, but the test is still marked failed.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as the marker text "<missing>", so comparing it with the
// expected contents fails rather than matching an empty file.
QByteArray get(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Waits up to 20 seconds for the job's single finished signal, then takes the result and deletes
// the job, so the caller must not touch the job afterwards. When progress is given, every (done,
// total) pair is appended in the order it arrived.
ZipResult runJob(ZipJob *job, QList<QPair<qint64, qint64>> *progress = nullptr)
{
    QSignalSpy done(job, &ZipJob::finished);
    Qt::HANDLE uiThread = QThread::currentThreadId();
    bool everyEventOnUiThread = true;
    // The slot's context object is the job, so deleting the job disconnects the lambda before the
    // locals it captures by reference go out of scope. The slot also records whether any progress
    // call ran off the calling thread.
    QObject::connect(job, &ZipJob::progress, job, [&](qint64 d, qint64 t) {
        everyEventOnUiThread = everyEventOnUiThread && QThread::currentThreadId() == uiThread;
        if (progress)
            progress->append({d, t});
    });
    EXPECT_TRUE(done.wait(20000));
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(everyEventOnUiThread);
    EXPECT_FALSE(job->isRunning());
    ZipResult r = job->result();
    delete job;
    return r;
}
} // namespace

TEST(Zip, FolderTreeRoundTripsWithRelativePathsAndDetails)
{
    QTemporaryDir src, dst, out;
    // Bytes that deflate somewhat, as real files do (far less than 100 times).
    QByteArray big(300000, Qt::Uninitialized);
    // Each linear congruential step keeps six bits of the seed, so the 300,000 bytes take only 64
    // values and deflate in part, which lets the listed compressedSize come out below size.
    quint32 seed = 7919;
    for (int i = 0; i < big.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        big[i] = char((seed >> 16) & 0x3f);
    }
    put(src.filePath("countries.lvd"), "Spain\r\nFrance\r\n");
    put(src.filePath("Spain/songs.lv2"), big);
    put(src.filePath("Spain/media/1.mp3"), "ID3 tag");
    QDir().mkpath(src.filePath("Empty"));
    const QString zipFile = out.filePath("backup.zip");

    QList<QPair<qint64, qint64>> steps;
    ZipResult c = runJob(ZipJob::compress(src.path(), zipFile, 6), &steps);
    ASSERT_TRUE(c.ok) << c.message.toStdString();
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last().first, steps.last().second);
    // The total counts file bytes only: 300,000 for songs.lv2, plus 15 for "Spain\r\nFrance\r\n"
    // and 7 for "ID3 tag", 300,022 in all. Folders add nothing.
    EXPECT_EQ(steps.last().second, big.size() + 15 + 7);

    ZipResult l = runJob(ZipJob::list(zipFile));
    ASSERT_TRUE(l.ok) << l.message.toStdString();
    QStringList names;
    for (const ZipEntry &e : l.entries) {
        names.append(e.name);
        if (e.name == "Spain/songs.lv2") {
            EXPECT_EQ(e.size, big.size());
            EXPECT_LT(e.compressedSize, e.size); // deflated
            EXPECT_FALSE(e.isFolder);
        }
        if (e.name == "Empty/") {
            EXPECT_TRUE(e.isFolder);
        }
    }
    names.sort();
    // Folders are listed with a trailing slash. Spain/ and Spain/media/ appear as entries of their
    // own beside their files, and the empty folder is kept.
    EXPECT_EQ(names, QStringList({"Empty/", "Spain/", "Spain/media/", "Spain/media/1.mp3", "Spain/songs.lv2",
                                  "countries.lvd"}));

    // Files already in the destination are overwritten when the archive holds them and are left
    // alone otherwise, as keep.txt shows.
    put(dst.filePath("Spain/songs.lv2"), "old contents"); // overwritten
    put(dst.filePath("keep.txt"), "untouched");
    ZipResult x = runJob(ZipJob::extract(zipFile, dst.path()));
    ASSERT_TRUE(x.ok) << x.message.toStdString();
    EXPECT_EQ(get(dst.filePath("Spain/songs.lv2")), big);
    EXPECT_EQ(get(dst.filePath("Spain/media/1.mp3")), "ID3 tag");
    EXPECT_EQ(get(dst.filePath("countries.lvd")), "Spain\r\nFrance\r\n");
    EXPECT_EQ(get(dst.filePath("keep.txt")), "untouched");
    EXPECT_EQ(lvtest::fileTree(dst.path()), QStringList({"Empty", "Spain", "Spain/media", "Spain/media/1.mp3",
                                                         "Spain/songs.lv2", "countries.lvd", "keep.txt"}));
}

TEST(Zip, StoreLevelKeepsBytesUncompressed)
{
    QTemporaryDir src, out;
    put(src.filePath("a.txt"), QByteArray(5000, 'a'));
    // Level 0 stores the data, so the compressed size is the full 5,000 bytes even though a run of
    // one letter would deflate to almost nothing.
    ASSERT_TRUE(zipCompressFolder(src.path(), out.filePath("a.zip"), 0).ok);
    ZipResult l = zipList(out.filePath("a.zip"));
    ASSERT_EQ(l.entries.size(), 1);
    EXPECT_EQ(l.entries[0].compressedSize, 5000);
}

TEST(Zip, HostileArchivesAreRefusedAndWriteNothing)
{
    // Each archive mixes in one entry that would reach outside the destination; the mode 0120777
    // marks a link, as the listing test below reads it.
    struct Case {
        const char *what;
        QList<ZipFixtureEntry> entries;
    } cases[] = {
        {"dot-dot", {{"good.txt", "x"}, {"../evil", "evil"}}},
        {"dot-dot inside", {{"a/../../evil", "evil"}}},
        {"backslash dot-dot", {{"..\\evil", "evil"}}},
        {"absolute", {{"/tmp/x", "evil"}}},
        {"drive", {{"C:/x", "evil"}}},
        {"link", {{"good.txt", "x"}, {"link", "/etc/passwd", 0120777}}},
    };
    // Each case starts from a fresh folder that holds only dest/good.txt. The tree check shows
    // nothing was written, not even the harmless good.txt that comes before the bad entry in some
    // archives.
    for (const Case &c : cases) {
        QTemporaryDir work;
        const QString dest = work.filePath("dest");
        put(dest + "/good.txt", "original");
        const QString zipFile = work.filePath("h.zip");
        ASSERT_TRUE(lvtest::writeZip(zipFile, c.entries)) << c.what;
        ZipResult r = runJob(ZipJob::extract(zipFile, dest));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.message.contains("refused")) << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(lvtest::fileTree(work.path()), QStringList({"dest", "dest/good.txt", "h.zip"})) << c.what;
        EXPECT_EQ(get(dest + "/good.txt"), "original") << c.what;
    }
}

// Names as other zip tools store them: judged on their bytes, and each name
// once without regard to case.
TEST(Zip, AmbiguousNamesAreRefusedAndWriteNothing)
{
    using R = lvtest::RawZipEntry;
    // reason is the phrase the message must hold besides "refused". The duplicate cases show that
    // names are compared after folding case and after treating a backslash as a folder separator.
    struct Case {
        const char *what;
        QList<R> entries;
        const char *reason;
    } cases[] = {
        {"same entry twice", {{"a.txt", "1"}, {"b.txt", "2"}, {"a.txt", "3"}}, "appears twice"},
        {"two packages", {{"larkmend1.lvu", "1"}, {"larkmend1/x.txt", "x"}, {"larkmend1.lvu", "2"}}, "appears twice"},
        {"case twins", {{"Spain/songs.lv2", "1"}, {"SPAIN/Songs.LV2", "2"}}, "appears twice"},
        {"separators", {{"a/b.txt", "1"}, {"a\\B.txt", "2"}}, "appears twice"},
        {"control byte without the UTF-8 flag", {{"a\x01.txt", "1"}}, "control character"},
        {"escape byte without the UTF-8 flag", {{"x/\x1b[2J.txt", "1"}}, "control character"},
        {"control byte with the UTF-8 flag", {{"a\x7f.txt", "1", true}}, "control character"},
    };
    for (const Case &c : cases) {
        QTemporaryDir work;
        const QString dest = work.filePath("dest");
        put(dest + "/good.txt", "original");
        const QString zipFile = work.filePath("h.zip");
        // rawZipBytes stores each name as the given bytes; its optional third field sets the UTF-8
        // flag.
        put(zipFile, lvtest::rawZipBytes(c.entries));
        ZipResult r = runJob(ZipJob::extract(zipFile, dest));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.message.contains("refused") && r.message.contains(c.reason))
            << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(lvtest::fileTree(work.path()), QStringList({"dest", "dest/good.txt", "h.zip"})) << c.what;
    }
}

// A name without the UTF-8 flag is read as code page 437 (é is byte 0x82
// there); with the flag, as UTF-8.
TEST(Zip, NamesWithoutTheUtf8FlagAreReadAsCodePage437)
{
    QTemporaryDir work;
    const QString zipFile = work.filePath("n.zip");
    put(zipFile, lvtest::rawZipBytes({{"Caf\x82.txt", "cp437"}, {"Ol\xc3\xa9.txt", "utf-8", true}}));
    const ZipResult listed = runJob(ZipJob::list(zipFile));
    ASSERT_TRUE(listed.ok) << listed.message.toStdString();
    ASSERT_EQ(listed.entries.size(), 2);
    EXPECT_EQ(listed.entries[0].name, QString::fromUtf8("Café.txt"));
    EXPECT_EQ(listed.entries[1].name, QString::fromUtf8("Olé.txt"));

    const QString dest = work.filePath("dest");
    const ZipResult r = runJob(ZipJob::extract(zipFile, dest));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(get(dest + QString::fromUtf8("/Café.txt")), "cp437");
    EXPECT_EQ(get(dest + QString::fromUtf8("/Olé.txt")), "utf-8");
}

TEST(Zip, DamagedArchiveLeavesTheFolderAsItWas)
{
    QTemporaryDir work;
    const QString zipFile = work.filePath("d.zip");
    ASSERT_TRUE(lvtest::writeZip(zipFile, {{"b.txt", QByteArray(20000, 'b')}, {"a.txt", "fresh"}}));
    // Only the data of b.txt, the first entry, is spoiled, and a.txt after it is intact. Yet the
    // existing a.txt must keep "original", so a failure in one entry also keeps the sound entries
    // from being written.
    ASSERT_TRUE(lvtest::corruptFirstEntryData(zipFile));
    const QString dest = work.filePath("dest");
    put(dest + "/a.txt", "original");
    ZipResult r = runJob(ZipJob::extract(zipFile, dest));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(lvtest::fileTree(dest), QStringList({"a.txt"}));
    EXPECT_EQ(get(dest + "/a.txt"), "original");

    // Bytes with no zip structure at all must fail both listing and extraction rather than give an
    // empty archive.
    put(work.filePath("junk.zip"), "this is not a zip archive at all");
    EXPECT_FALSE(runJob(ZipJob::list(work.filePath("junk.zip"))).ok);
    EXPECT_FALSE(runJob(ZipJob::extract(work.filePath("junk.zip"), dest)).ok);
}

TEST(Zip, ListShowsLinksAndExecutables)
{
    QTemporaryDir work;
    const QString zipFile = work.filePath("l.zip");
    ASSERT_TRUE(lvtest::writeZip(
        zipFile, {{"run", "#!/bin/sh", 0100755}, {"ln", "target", 0120777}, {"plain.txt", "t", 0100644}}));
    ZipResult r = zipList(zipFile);
    ASSERT_TRUE(r.ok);
    // Entries come back in the order they were written: the 0100755 script, then the link, then
    // the 0100644 text.
    ASSERT_EQ(r.entries.size(), 3);
    EXPECT_TRUE(r.entries[0].isExecutable);
    EXPECT_FALSE(r.entries[0].isLink);
    EXPECT_TRUE(r.entries[1].isLink);
    EXPECT_FALSE(r.entries[2].isExecutable);
    EXPECT_FALSE(r.entries[2].isLink);
}

TEST(Zip, CancelledCompressionLeavesNoArchive)
{
    QTemporaryDir src, out;
    // Four files of 8 MB each, with bytes that change with every index, are compressed at level 9.
    QByteArray data(8 << 20, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 2654435761u >> 24);
    for (int i = 0; i < 4; ++i)
        put(src.filePath(QString("f%1.bin").arg(i)), data);
    ZipJob *job = ZipJob::compress(src.path(), out.filePath("c.zip"), 9);
    // cancel is called straight after the job is made, before any event is processed. The result
    // must say cancelled, and out must be empty, so no partial c.zip is left.
    job->cancel();
    ZipResult r = runJob(job);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(lvtest::fileTree(out.path()), QStringList());
}

TEST(Zip, BombsAreRefusedBeforeOrWhileWritingAndLeaveNothing)
{
    QTemporaryDir work;
    const QString zeros = work.filePath("zeros.zip"); // 24 MB of zeros deflate to about 24 KB
    ASSERT_TRUE(lvtest::writeZip(zeros, {{"a.txt", "small"}, {"big.bin", QByteArray(24 << 20, '\0')}}));
    const QString lying = work.filePath("lying.zip"); // 4 MB that declares 1,000 bytes
    ASSERT_TRUE(lvtest::writeZip(lying, {{"big.bin", QByteArray(4 << 20, '\0')}}));
    // The declared size is rewritten after the archive is written, so the data runs past what the
    // entry promises.
    ASSERT_TRUE(lvtest::setFirstEntryDeclaredSize(lying, 1000));
    const qint64 free = QStorageInfo(work.path()).bytesAvailable();
    ASSERT_GT(free, 64 << 20);

    const struct {
        const char *what;
        QString archive;
        ZipLimits limits;
        const char *reason;
    } cases[] = {
        {"ratio", zeros, {}, "more than 100 times its size"},
        // More kept free than the drive has: the tests that run beside this
        // one write and delete files, so a figure near the free space could
        // come to fit while the archive is read.
        {"free space", zeros, {1 << 30, free + (512LL << 20)}, "more than the free space of the drive allows"},
        {"lying size", lying, {}, "\"big.bin\" holds more data than it declares"},
    };
    // For each bomb the existing dest/a.txt must survive unchanged, and a destination that did not
    // exist must not be created, not even its parent fresh. dest is removed after each case, so
    // the next case starts from the same state.
    for (const auto &c : cases) {
        const QString dest = work.filePath("dest");
        put(dest + "/a.txt", "original");
        ZipResult r = runJob(ZipJob::extract(c.archive, dest, nullptr, c.limits));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(c.archive))) << c.what;
        EXPECT_TRUE(r.message.contains(c.reason)) << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(lvtest::fileTree(dest), QStringList({"a.txt"})) << c.what;
        EXPECT_EQ(get(dest + "/a.txt"), "original") << c.what;

        // A destination that did not exist is not left behind either.
        const QString fresh = work.filePath("fresh/inner");
        EXPECT_FALSE(zipExtractAll(c.archive, fresh, {}, nullptr, c.limits).ok) << c.what;
        EXPECT_FALSE(QFileInfo::exists(work.filePath("fresh"))) << c.what;
        QDir(dest).removeRecursively();
    }

    // The same archive under a limit it fits is extracted whole.
    const QString dest = work.filePath("ok");
    // Going by the cases above, the first ZipLimits figure bounds the ratio: 2000 is above the
    // roughly 1,000 to 1 of the zeros archive. The second is the space to keep free, and 0 keeps
    // none free.
    ZipResult r = zipExtractAll(zeros, dest, {}, nullptr, {2000, 0});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(QFileInfo(dest + "/big.bin").size(), 24 << 20);
}

TEST(Zip, ExtractionMatchesFoldersAndFilesWithoutRegardToCase)
{
    QTemporaryDir work;
    const QString dest = work.filePath("dest");
    put(dest + "/FLAGS/S/Spain.gif", "old flag");
    put(dest + "/Spain/Songs.LV2", "old songs");
    const QString zipFile = work.filePath("c.zip");
    QList<ZipFixtureEntry> entries = {{"flags/", {}},
                                      {"flags/s/spain.GIF", "new flag"},
                                      {"spain/songs.lv2", "new songs"},
                                      {"Spain/1957.lvd", "lyrics"}};
    for (int i = 0; i < 300; ++i)
        entries.append({QString("Many/f%1.txt").arg(i), QByteArray::number(i)});
    ASSERT_TRUE(lvtest::writeZip(zipFile, entries));
    ZipResult r = runJob(ZipJob::extract(zipFile, dest));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The entries named flags/ and spain/ land in the existing FLAGS and Spain folders.
    // spain/songs.lv2 replaces Songs.LV2, and the file keeps the case of its old name.
    EXPECT_EQ(get(dest + "/FLAGS/S/Spain.gif"), "new flag");
    EXPECT_EQ(get(dest + "/Spain/Songs.LV2"), "new songs");
    EXPECT_EQ(get(dest + "/Spain/1957.lvd"), "lyrics");
    EXPECT_EQ(get(dest + "/Many/f299.txt"), "299");
    const QStringList all = lvtest::fileTree(dest);
    // The 307 entries are 3 for FLAGS, FLAGS/S and the flag, 3 for Spain and its two files, and
    // 301 for Many and its 300 files, with no lowercase twins alongside.
    EXPECT_EQ(all.size(), 3 + 3 + 301);
    EXPECT_FALSE(all.contains("flags"));
    EXPECT_FALSE(all.contains("spain"));
}
