#pragma once
// Zip archives over libzip: compress a folder tree, extract every entry into a
// folder, list the entries with their details. Each of the three operations
// exists as a blocking function (safe on any thread) and as a ZipJob that runs
// it on a worker thread and reports progress and its end on the thread that
// started it (the user-interface thread), so that a window never blocks.
//
// Extraction refuses the whole archive, before anything is written, when an
// entry has an absolute path, a ".." component, a drive letter or is a link.
// Entries are first extracted into a hidden folder inside the destination and
// only moved into place when every entry was read without error, so a corrupt
// archive leaves the destination as it was.
//
// Extraction is bounded against zip bombs (ZipLimits): the sizes the entries
// declare are summed before anything is written, and the bytes really written
// are counted while it runs; neither may pass 100 times the archive's size
// nor the free space of the destination's drive less 100 MB, and no entry may
// bring more bytes than it declares. A refused or stopped extraction leaves
// nothing behind.
#include "database/FileResult.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QThread;

namespace lv {

struct ZipEntry {
    QString name;       // path inside the archive as stored ('/' separated); a name
                        // without the UTF-8 flag is read as code page 437, as the zip
                        // tools of the systems that write such archives stored it
    QByteArray rawName; // the name's bytes as stored, judged before any decoding
    qint64 size = 0;    // uncompressed bytes
    qint64 compressedSize = 0;
    QDateTime modified;
    quint32 crc = 0;
    bool isFolder = false;     // the name ends in '/'
    bool isLink = false;       // a symbolic link (Unix attributes)
    bool isExecutable = false; // a regular file with an execute bit (Unix attributes)
    bool encrypted = false;
    quint32 unixMode = 0;   // 0 when the archive records none
    int method = -1;        // compression method (0 stored, 8 deflated, ...); -1 unknown
    int deflateOption = -1; // list only: bits 1-2 of the general purpose flags
                            // (deflate: 0 normal, 1 maximum, 2 fast, 3 super fast); -1 unknown
};

// A zip operation's outcome: ok, or the reason in message (a sentence for
// the user), with what the operation found. A failure until the work is done.
struct ZipResult : FileResult {
    ZipResult() : FileResult{false, {}} {}
    bool cancelled = false;
    QList<ZipEntry> entries; // list: every entry in archive order
    QStringList written;     // extract: relative paths of the files written
};

struct ZipLimits {
    qint64 maxRatio = 100;              // bytes written per byte of archive, at most
    qint64 reservedBytes = 100LL << 20; // free space the extraction leaves on the drive
};

// done and total are bytes of uncompressed data (compress: libzip's fraction
// scaled to total).
using ZipProgress = std::function<void(qint64 done, qint64 total)>;

// Compresses every file and folder under `folder` into `zipFile` with paths
// relative to `folder`. level 0 stores, 1..9 deflates at that level. Symbolic
// links are not followed and not stored. Entries are stored as plain data
// (files 0644, folders 0755), whatever the bits of the files on their drive. An existing zipFile is replaced only
// when the new archive is complete.
ZipResult zipCompressFolder(const QString &folder, const QString &zipFile, int level, const ZipProgress &progress = {},
                            const std::atomic<bool> *cancel = nullptr);
// A file to compress: its name in the archive ('/' separated) and where it
// is read from.
struct ZipSourceFile {
    QString name;
    QString path;
};
// Compresses the files, each read from its path, under their names, with the
// folders (names without the ending '/') as folder entries; both in name
// order. The same entries and replacement rule as zipCompressFolder.
ZipResult zipCompressFiles(const QStringList &folders, const QList<ZipSourceFile> &files, const QString &zipFile,
                           int level, const ZipProgress &progress = {}, const std::atomic<bool> *cancel = nullptr);
// Extracts every entry into `folder` (created when missing), overwriting
// existing files. Folders of the destination are matched without regard to case.
ZipResult zipExtractAll(const QString &zipFile, const QString &folder, const ZipProgress &progress = {},
                        const std::atomic<bool> *cancel = nullptr, const ZipLimits &limits = {});
// The most bytes an extraction of zipFile into folder may write under the
// limits (never below 0); why receives the binding reason for a message.
qint64 zipExtractionAllowance(const QString &zipFile, const QString &folder, const ZipLimits &limits,
                              QString *why = nullptr);
ZipResult zipList(const QString &zipFile);
// The bytes of one entry (its name as stored), at most maxBytes; empty with
// *error set when it is missing, larger, encrypted or cannot be read.
QByteArray zipReadEntry(const QString &zipFile, const QString &name, qint64 maxBytes, QString *error = nullptr);

// Why an entry must not be extracted: "" when it is safe.
QString unsafeZipEntryReason(const ZipEntry &entry);
// Why the entries cannot be extracted side by side, "" when they can: a
// name that repeats once case and separators are set aside (the same entry
// twice, or two names that are one file on the drives archives come from).
QString repeatedZipEntryReason(const QList<ZipEntry> &entries);
// The same for an archive that must hold plain data only (packages, backups):
// also no encrypted entry and no program (an entry with an execute bit).
QString unsafeDataEntryReason(const ZipEntry &entry);

class ZipJob : public QObject {
    Q_OBJECT
public:
    // Each starts the job at once; the signals arrive through the event loop
    // of the calling thread, so connecting right after the call is safe.
    static ZipJob *compress(const QString &folder, const QString &zipFile, int level, QObject *parent = nullptr);
    static ZipJob *extract(const QString &zipFile, const QString &folder, QObject *parent = nullptr,
                           const ZipLimits &limits = {});
    static ZipJob *list(const QString &zipFile, QObject *parent = nullptr);
    // Cancels a running job and waits for its worker.
    ~ZipJob() override;

    // Asks the worker to stop; the job then ends with cancelled set.
    void cancel();
    // Blocks until the worker has ended (finished is still delivered later).
    void wait();
    bool isRunning() const;
    // Valid once finished was emitted.
    const ZipResult &result() const { return result_; }

signals:
    void progress(qint64 done, qint64 total);
    void finished(const lv::ZipResult &result);

private:
    explicit ZipJob(QObject *parent);
    void start(std::function<ZipResult(const ZipProgress &, const std::atomic<bool> *)> work);

    QThread *thread_ = nullptr;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    ZipResult result_;
    ZipResult pending_;
};

} // namespace lv
