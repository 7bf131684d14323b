/*
 * Lists, reads, extracts and creates ZIP archives through libzip, and runs these jobs on a worker
 * thread. Extraction reads the whole directory and refuses the archive if any name, encryption,
 * duplicate or total size fails the checks. It then unpacks into a hidden staging folder inside
 * the destination and moves the staged tree in with Mover at the end. Compression queues folders
 * and files on a libzip handle; the writing happens inside zip_close, which reports progress and
 * polls for cancellation through callbacks. ZipJob runs any of these in a QThread and delivers
 * progress and the ZipResult as signals.
 */
#include "platform/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace lv {

namespace {

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString archiveErrorText(zip_t *za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

// zip_discard closes without writing, so a handle dropped on an early return leaves the archive
// file untouched. compressEntries releases the handle after zip_close succeeds.
struct ZipCloser {
    void operator()(zip_t *za) const { zip_discard(za); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// On failure the returned handle is null and *error holds libzip's reason; error must point to a
// string.
ZipHandle openForReading(const QString &zipFile, QString *error)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        *error = QStringLiteral("The archive %1 could not be read: %2.")
                     .arg(QDir::toNativeSeparators(zipFile), zipErrorText(&e));
        zip_error_fini(&e);
    }
    return ZipHandle(za);
}

bool readEntries(zip_t *za, QList<ZipEntry> *entries, QString *error)
{
    // Flags 0 counts the entries as they are stored, so indices 0 to count-1 follow the central
    // directory order that centralDirectoryFlags reads.
    const zip_int64_t count = zip_get_num_entries(za, 0);
    entries->reserve(count);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Strict: a name with the UTF-8 flag is UTF-8, any other is code page
        // 437 (never guessed from its bytes).
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_STRICT, &st) != 0) {
            *error = QStringLiteral("The archive could not be read: %1.").arg(archiveErrorText(za));
            return false;
        }
        ZipEntry e;
        // With ENC_STRICT the name in st is already converted to UTF-8. rawName keeps the stored
        // bytes for the control-byte check in unsafeZipEntryReason.
        e.name = QString::fromUtf8(st.name);
        if (const char *raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW))
            e.rawName = QByteArray(raw);
        // Fields that libzip cannot supply default to 0, and the method to -1, so an entry of
        // unknown size counts as empty.
        e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        if (st.valid & ZIP_STAT_MTIME)
            e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime), Qt::UTC);
        e.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        e.method = (st.valid & ZIP_STAT_COMP_METHOD) ? int(st.comp_method) : -1;
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        e.isFolder = e.name.endsWith(QLatin1Char('/'));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // In Unix archives the high 16 bits of the external attributes hold the file mode;
            // 0100755 << 16 reads back as mode 0100755, an executable regular file.
            e.unixMode = attributes >> 16;
            e.isLink = S_ISLNK(e.unixMode);
            // A directory mode marks a folder even when the name lacks the trailing '/'.
            if (S_ISDIR(e.unixMode))
                e.isFolder = true;
            // Any of the three execute bits counts; folders and links are not marked executable.
            e.isExecutable = !e.isFolder && !e.isLink && (e.unixMode & 0111) != 0;
        }
        entries->append(e);
    }
    return true;
}

// The components of an entry name, split on both separators, without "."
// and empty ones.
QStringList entryComponents(const QString &name)
{
    QStringList parts;
    qsizetype start = 0;
    // The loop runs one step past the end so that the last component is emitted; "a\./b//c" yields
    // [a, b, c].
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name.at(i) != QLatin1Char('/') && name.at(i) != QLatin1Char('\\'))
            continue;
        const QStringView part = QStringView(name).mid(start, i - start);
        if (!part.isEmpty() && part != QLatin1String("."))
            parts.append(part.toString());
        start = i + 1;
    }
    return parts;
}

class Throttle {
public:
    explicit Throttle(const ZipProgress &p) : p_(p) { timer_.start(); }
    // Calls pass through at most once per 50 ms unless force is set. The start report and the
    // final report on success set force, so neither is dropped.
    void operator()(qint64 done, qint64 total, bool force = false)
    {
        if (!p_)
            return;
        if (force || timer_.elapsed() >= 50) {
            p_(done, total);
            timer_.restart();
        }
    }

private:
    // This is a reference, so the ZipProgress must outlive the Throttle, as it does inside
    // zipExtractAll.
    const ZipProgress &p_;
    QElapsedTimer timer_;
};

bool cancelled(const std::atomic<bool> *cancel)
{
    // A null pointer means the job cannot be cancelled.
    return cancel && cancel->load();
}

ZipResult fail(const QString &error)
{
    ZipResult r;
    r.message = error;
    return r;
}

ZipResult cancelledResult()
{
    ZipResult r;
    r.cancelled = true;
    r.message = QStringLiteral("The job was cancelled.");
    return r;
}

} // namespace

// Returns an empty string for an acceptable entry. Otherwise it returns a fragment naming the
// first problem found, which callers wrap into a full sentence.
QString unsafeZipEntryReason(const ZipEntry &entry)
{
    const QString &n = entry.name;
    // Links are refused before any check of their name.
    if (entry.isLink)
        return QStringLiteral("the entry \"%1\" is a link").arg(n);
    if (n.isEmpty())
        return QStringLiteral("an entry has no name");
    // The stored bytes: code page 437 shows a control byte as a symbol.
    for (char c : entry.rawName) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127)
            return QStringLiteral("the entry \"%1\" holds a control character").arg(n);
    }
    if (n.startsWith(QLatin1Char('/')) || n.startsWith(QLatin1Char('\\')))
        return QStringLiteral("the entry \"%1\" has an absolute path").arg(n);
    // A ':' as the second character catches names like C:foo or C:\x.
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':'))
        return QStringLiteral("the entry \"%1\" names a drive").arg(n);
    for (const QString &part : entryComponents(n)) {
        if (part == QLatin1String(".."))
            return QStringLiteral("the entry \"%1\" leads out of its folder").arg(n);
        // A ':' anywhere in a component is refused as well, as in dir/c:x.
        if (part.contains(QLatin1Char(':')))
            return QStringLiteral("the entry \"%1\" names a drive").arg(n);
        for (QChar c : part) {
            if (c.unicode() < 32)
                return QStringLiteral("the entry \"%1\" holds a control character").arg(n);
        }
    }
    // A name made only of separators and dots, such as "./", leaves no components.
    if (entryComponents(n).isEmpty())
        return QStringLiteral("the entry \"%1\" has no file name").arg(n);
    return QString();
}

QString repeatedZipEntryReason(const QList<ZipEntry> &entries)
{
    QSet<QString> seen;
    for (const ZipEntry &e : entries) {
        const QString key = entryComponents(e.name).join(QLatin1Char('/')).toCaseFolded();
        // Names without components are skipped here; unsafeZipEntryReason refuses them.
        if (key.isEmpty())
            continue;
        if (seen.contains(key))
            return QStringLiteral("the name \"%1\" appears twice (names that differ only in case are one file)")
                .arg(e.name);
        seen.insert(key);
    }
    return QString();
}

namespace {
// ZIP stores integers little-endian. The caller must keep the bytes at..at+3 inside b.
quint32 le32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}
quint16 le16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// The general purpose flags of each central directory entry, in directory
// order; empty when the directory cannot be read this simple way (zip64).
QList<quint16> centralDirectoryFlags(const QString &zipFile, qsizetype expected)
{
    QFile f(zipFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = f.size();
    // The end-of-central-directory record is 22 bytes followed by a comment of at most 65535
    // bytes, so this tail holds the record if the file has one.
    const qint64 tailSize = qMin<qint64>(size, 22 + 65535);
    f.seek(size - tailSize);
    const QByteArray tail = f.read(tailSize);
    // Searching from the end picks the signature nearest the end of the file.
    const qsizetype end = tail.lastIndexOf("PK\x05\x06");
    if (end < 0 || end + 22 > tail.size())
        return {};
    // Offsets 10, 12 and 16 of the record hold the total entry count, the directory size and the
    // directory offset.
    const quint16 count = le16(tail, end + 10);
    const quint32 cdSize = le32(tail, end + 12);
    const quint32 cdOffset = le32(tail, end + 16);
    // The function gives up in four cases: a count that differs from libzip's, the zip64 marker
    // 0xffffffff, a directory reaching past the end of the file, or one larger than 64 MiB.
    if (count != expected || cdOffset == 0xffffffffu || qint64(cdOffset) + cdSize > size || cdSize > (64u << 20))
        return {};
    f.seek(cdOffset);
    const QByteArray cd = f.read(cdSize);
    QList<quint16> flags;
    qsizetype at = 0;
    for (quint16 i = 0; i < count; ++i) {
        // Each central header starts with PK\x01\x02 and has 46 fixed bytes. Offset 8 holds the
        // flags, and offsets 28, 30 and 32 hold the lengths of the name, extra field and comment
        // that follow. A 5-byte name with no extra field or comment advances by 51.
        if (at + 46 > cd.size() || cd.mid(at, 4) != QByteArray("PK\x01\x02", 4))
            return {};
        flags.append(le16(cd, at + 8));
        at += 46 + le16(cd, at + 28) + le16(cd, at + 30) + le16(cd, at + 32);
    }
    return flags;
}
} // namespace

// Stricter than unsafeZipEntryReason: it also refuses encrypted entries and entries marked
// executable.
QString unsafeDataEntryReason(const ZipEntry &entry)
{
    const QString unsafe = unsafeZipEntryReason(entry);
    if (!unsafe.isEmpty())
        return unsafe;
    if (entry.encrypted)
        return QStringLiteral("the entry \"%1\" is encrypted").arg(entry.name);
    if (entry.isExecutable)
        return QStringLiteral("the entry \"%1\" is a program").arg(entry.name);
    return QString();
}

ZipResult zipList(const QString &zipFile)
{
    QString error;
    ZipHandle za = openForReading(zipFile, &error);
    if (!za)
        return fail(error);
    ZipResult r;
    if (!readEntries(za.get(), &r.entries, &error))
        return fail(error);
    const QList<quint16> flags = centralDirectoryFlags(zipFile, r.entries.size());
    // Flags are attached only when the hand-read directory has as many entries as libzip reported,
    // pairing them by index. Bits 1 and 2 are the deflate option, so flags 0x0004 give 2.
    if (flags.size() == r.entries.size())
        for (qsizetype i = 0; i < flags.size(); ++i)
            r.entries[i].deflateOption = (flags.at(i) >> 1) & 3;
    r.ok = true;
    return r;
}

// Returns the whole entry when its declared size is at most maxBytes. On any failure it returns an
// empty array and sets *error if error is non-null, so an empty entry and a failure differ only in
// that message.
QByteArray zipReadEntry(const QString &zipFile, const QString &name, qint64 maxBytes, QString *error)
{
    QString why;
    auto failWith = [&](const QString &text) {
        if (error)
            *error = text;
        return QByteArray();
    };
    ZipHandle za = openForReading(zipFile, &why);
    if (!za)
        return failWith(why);
    // The name must match exactly, case included, and is compared as UTF-8.
    const zip_int64_t index = zip_name_locate(za.get(), name.toUtf8().constData(), ZIP_FL_ENC_STRICT);
    if (index < 0)
        return failWith(QStringLiteral("The archive holds no entry \"%1\".").arg(name));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return failWith(QStringLiteral("The entry \"%1\" could not be read.").arg(name));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return failWith(QStringLiteral("The entry \"%1\" is encrypted.").arg(name));
    if (qint64(st.size) > maxBytes)
        return failWith(QStringLiteral("The entry \"%1\" is too large.").arg(name));
    zip_file_t *zf = zip_fopen_index(za.get(), zip_uint64_t(index), 0);
    if (!zf)
        return failWith(QStringLiteral("The entry \"%1\" could not be read.").arg(name));
    // One byte more than declared lets the loop notice an entry that yields extra data.
    QByteArray bytes(qsizetype(st.size) + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, bytes.data() + got, zip_uint64_t(bytes.size() - got));
        if (n < 0) {
            zip_fclose(zf);
            return failWith(QStringLiteral("The entry \"%1\" is damaged.").arg(name));
        }
        if (n == 0)
            break;
        got += n;
        // An entry declaring 100 bytes fills at most 101. Reaching 101 means it overran and the
        // read stops there.
        if (got > qint64(st.size)) {
            zip_fclose(zf);
            return failWith(QStringLiteral("The entry \"%1\" holds more data than it declares.").arg(name));
        }
    }
    zip_fclose(zf);
    // Drops the unused spare byte.
    bytes.truncate(got);
    return bytes;
}

namespace {

// The nearest folder of path (itself or an ancestor) that exists.
QString existingAncestor(const QString &path)
{
    // Climbs one parent at a time until something exists or the root is reached; /home/u/new/a/b
    // with only /home/u existing gives /home/u.
    QFileInfo fi(QFileInfo(path).absoluteFilePath());
    while (!fi.exists() && !fi.isRoot() && fi.absoluteFilePath() != fi.absolutePath())
        fi = QFileInfo(fi.absolutePath());
    return fi.absoluteFilePath();
}

QString megabytes(qint64 bytes)
{
    // The English locale keeps '.' as the decimal point; 1572864 bytes shows as 1.5 MB.
    return QLocale(QLocale::English).toString(double(bytes) / double(1 << 20), 'f', 1) + QStringLiteral(" MB");
}

// Moves a staged tree into the destination. Names are matched without regard
// to case against what the destination holds; each folder is listed at most
// once, and a staged folder whose name the destination does not hold yet is
// moved whole in one step, so the cost grows with the entries and not with
// the entries times the size of their folder.
class Mover {
public:
    // Moves every entry of stagedDir into targetDir (both exist).
    bool merge(const QString &stagedDir, const QString &targetDir, QString *error)
    {
        const QStringList names =
            QDir(stagedDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            const QString from = stagedDir + QLatin1Char('/') + name;
            // An existing name that differs only in case is reused, so a staged Photos merges into
            // an existing photos instead of becoming a sibling.
            const QString existing = find(targetDir, name);
            const QString to = targetDir + QLatin1Char('/') + (existing.isEmpty() ? name : existing);
            struct stat fromStat {};
            // lstat classifies the staged entry itself without following it.
            if (::lstat(QFile::encodeName(from).constData(), &fromStat) != 0)
                return failed(from, error);
            const bool fromIsDir = S_ISDIR(fromStat.st_mode);
            // Only a folder that meets an existing name is merged entry by entry. Every other
            // entry is renamed in one step.
            if (fromIsDir && !existing.isEmpty()) {
                struct stat toStat {};
                // The existing entry must be a real folder; a link or a file there stops the job
                // instead of being followed or replaced.
                if (::lstat(QFile::encodeName(to).constData(), &toStat) != 0 || !S_ISDIR(toStat.st_mode)) {
                    *error = QStringLiteral("The folder %1 could not be created: a file of that name is in the way.")
                                 .arg(QDir::toNativeSeparators(to));
                    return false;
                }
                if (!merge(from, to, error))
                    return false;
                continue;
            }
            // A new folder moves whole; a file replaces any file of its name.
            std::error_code ec;
            // The staging folder lies inside the destination, so this is a rename on one file
            // system, and it replaces an existing file of the target name.
            std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), ec);
            if (ec) {
                *error = QStringLiteral("The file %1 could not be written: %2.")
                             .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(ec.message().c_str()));
                return false;
            }
            // The listing is updated so that a later staged name, such as A.txt after a.txt, finds
            // the name just moved in.
            if (existing.isEmpty())
                add(targetDir, name);
        }
        return true;
    }

private:
    static bool failed(const QString &path, QString *error)
    {
        *error = QStringLiteral("The file %1 could not be read.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    struct Listing {
        QSet<QString> exact;
        QHash<QString, QString> folded; // lower case -> first real name
    };
    // Each folder is read from disk once; after that, add keeps the cached listing current.
    Listing &listing(const QString &dir)
    {
        auto it = listings_.find(dir);
        if (it == listings_.end()) {
            Listing l;
            const QStringList names =
                QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &n : names) {
                l.exact.insert(n);
                l.folded.insert(n.toLower(), n);
            }
            it = listings_.insert(dir, l);
        }
        return it.value();
    }
    QString find(const QString &dir, const QString &name)
    {
        Listing &l = listing(dir);
        if (l.exact.contains(name))
            return name;
        return l.folded.value(name.toLower());
    }
    void add(const QString &dir, const QString &name)
    {
        Listing &l = listing(dir);
        l.exact.insert(name);
        // An existing folded entry is kept, so the first real name stays the target for its case
        // variants.
        if (!l.folded.contains(name.toLower()))
            l.folded.insert(name.toLower(), name);
    }

    QHash<QString, Listing> listings_;
};

// Removes the folders from `folder` up to (not including) `keep` that are
// empty: the ones a failed extraction created for its destination.
void removeCreatedFolders(const QString &folder, const QString &keep)
{
    QString path = QFileInfo(folder).absoluteFilePath();
    const QString stop = QFileInfo(keep).absoluteFilePath();
    // Climbs until it reaches keep, leaves keep's tree, or meets a folder that rmdir does not
    // remove, such as one that is not empty.
    while (path != stop && path.startsWith(stop) && QDir().rmdir(path))
        path = QFileInfo(path).absolutePath();
}

} // namespace

// The allowance is the smaller of two bounds: the archive size times maxRatio, and free space
// minus reservedBytes. A 10 MB archive with ratio 100 allows 1000 MB unless the drive has less
// than that beyond the reserve. *why describes the smaller bound.
qint64 zipExtractionAllowance(const QString &zipFile, const QString &folder, const ZipLimits &limits, QString *why)
{
    const qint64 archiveSize = QFileInfo(zipFile).size();
    // A ratio below 1 counts as 1, and the product saturates at the qint64 maximum instead of
    // overflowing.
    const qint64 byRatio = archiveSize > std::numeric_limits<qint64>::max() / qMax<qint64>(limits.maxRatio, 1)
                               ? std::numeric_limits<qint64>::max()
                               : archiveSize * qMax<qint64>(limits.maxRatio, 1);
    // The destination may not exist yet, so the nearest existing ancestor is measured. An invalid
    // drive counts as 0 free bytes, which allows nothing.
    const QStorageInfo drive(existingAncestor(folder));
    const qint64 free = drive.isValid() ? drive.bytesAvailable() : 0;
    const qint64 bySpace = qMax<qint64>(free - limits.reservedBytes, 0);
    if (why) {
        *why = byRatio <= bySpace
                   ? QStringLiteral("it would unpack to more than %1 times its size").arg(limits.maxRatio)
                   : QStringLiteral("it would unpack to more than the free space of the drive allows "
                                    "(%1 free, of which %2 stay free)")
                         .arg(megabytes(free), megabytes(limits.reservedBytes));
    }
    return qMin(byRatio, bySpace);
}

ZipResult zipExtractAll(const QString &zipFile, const QString &folder, const ZipProgress &progress,
                        const std::atomic<bool> *cancel, const ZipLimits &limits)
{
    QString error;
    ZipHandle za = openForReading(zipFile, &error);
    if (!za)
        return fail(error);
    QList<ZipEntry> entries;
    if (!readEntries(za.get(), &entries, &error))
        return fail(error);
    const QString shownArchive = QDir::toNativeSeparators(zipFile);

    // Every entry is judged before anything is written.
    qint64 total = 0;
    for (const ZipEntry &e : entries) {
        const QString why = unsafeZipEntryReason(e);
        if (!why.isEmpty())
            return fail(QStringLiteral("The archive %1 was refused: %2.").arg(shownArchive, why));
        if (e.encrypted)
            return fail(QStringLiteral("The archive %1 holds an encrypted entry \"%2\".").arg(shownArchive, e.name));
        // Declared sizes are summed with an overflow check; the real bytes are counted again while
        // reading.
        if (e.size < 0 || total > std::numeric_limits<qint64>::max() - e.size)
            return fail(QStringLiteral("The archive %1 was refused: its sizes are not valid.").arg(shownArchive));
        total += e.size;
    }
    const QString repeated = repeatedZipEntryReason(entries);
    if (!repeated.isEmpty())
        return fail(QStringLiteral("The archive %1 was refused: %2.").arg(shownArchive, repeated));
    QString limitReason;
    const qint64 allowance = zipExtractionAllowance(zipFile, folder, limits, &limitReason);
    const QString tooLarge = QStringLiteral("The archive %1 was refused: %2.").arg(shownArchive, limitReason);
    if (total > allowance)
        return fail(tooLarge);

    // Taken before mkpath, so a failure can remove exactly the folders that mkpath created.
    const QString kept = existingAncestor(folder);
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
    // From here on a failure also removes the folders made for the destination.
    ZipResult result = [&]() -> ZipResult {
        // Staging inside the destination keeps the final moves on one drive. The QTemporaryDir
        // removes whatever is left in it when the lambda returns.
        QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".lvzip-XXXXXX")));
        if (!staging.isValid())
            return fail(QStringLiteral("No files can be written in %1.").arg(QDir::toNativeSeparators(folder)));

        Throttle report(progress);
        report(0, total, true);
        qint64 done = 0;
        // One 1 MiB buffer is reused for every entry.
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        // Entries are written under their own relative names inside the
        // staging folder; the folders made there are remembered.
        const QString stagingRoot = staging.path();
        QSet<QString> madeFolders;
        // Creates the first count components under the staging root. EEXIST from mkdir is
        // accepted, but lstat must then show a real folder, so a file of that name fails.
        // madeFolders avoids repeating these calls.
        auto makeFolder = [&](const QStringList &parts, qsizetype count) -> bool {
            QString path = stagingRoot;
            for (qsizetype k = 0; k < count; ++k) {
                path += QLatin1Char('/') + parts.at(k);
                if (madeFolders.contains(path))
                    continue;
                if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0 && errno != EEXIST)
                    return false;
                struct stat st {};
                if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                    return false;
                madeFolders.insert(path);
            }
            return true;
        };
        ZipResult r;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (cancelled(cancel))
                return cancelledResult();
            const ZipEntry &e = entries.at(i);
            const QStringList parts = entryComponents(e.name);
            const QString relative = parts.join(QLatin1Char('/'));
            // A folder entry only creates folders. A file's parents are made before the file, even
            // when the archive lists no folder entries.
            if (e.isFolder) {
                if (!makeFolder(parts, parts.size()))
                    return fail(QStringLiteral("The archive %1 was refused: the folder \"%2\" clashes with a file of "
                                               "the same name.")
                                    .arg(shownArchive, e.name));
                continue;
            }
            // parts.size()-1 creates only the parents: a/b/c.txt makes a and a/b.
            if (!makeFolder(parts, parts.size() - 1))
                return fail(QStringLiteral("The archive %1 was refused: the entry \"%2\" clashes with a file of the "
                                           "same name.")
                                .arg(shownArchive, e.name));
            const QString stagedPath = stagingRoot + QLatin1Char('/') + relative;
            // O_NOFOLLOW refuses a link at the last component. Mode 0644 means the entry's own
            // permission bits are not applied.
            const int fd = ::open(QFile::encodeName(stagedPath).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0)
                return fail(QStringLiteral("The file %1 could not be written: %2.")
                                .arg(QDir::toNativeSeparators(QDir(folder).filePath(relative)),
                                     QString::fromLocal8Bit(strerror(errno))));
            // Closes the descriptor on every way out of this iteration.
            struct FdCloser {
                int fd;
                ~FdCloser() { ::close(fd); }
            } closer{fd};
            zip_file_t *zf = zip_fopen_index(za.get(), zip_uint64_t(i), 0);
            if (!zf)
                return fail(QStringLiteral("The entry \"%1\" of %2 could not be read: %3.")
                                .arg(e.name, shownArchive, archiveErrorText(za.get())));
            qint64 entryBytes = 0;
            for (;;) {
                const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
                if (n < 0) {
                    const QString why = QString::fromLocal8Bit(zip_file_strerror(zf));
                    zip_fclose(zf);
                    return fail(
                        QStringLiteral("The entry \"%1\" of %2 is damaged: %3.").arg(e.name, shownArchive, why));
                }
                if (n == 0)
                    break;
                // The bytes are counted as they come: an entry that brings
                // more than it declared, or a total past the allowance, stops
                // the extraction before the drive fills.
                entryBytes += n;
                done += n;
                // An entry declaring 100 bytes that yields 150 is stopped after the read that
                // crosses the limit, before those bytes are written.
                if (entryBytes > e.size) {
                    zip_fclose(zf);
                    return fail(QStringLiteral("The archive %1 was refused: the entry \"%2\" holds more data than "
                                               "it declares.")
                                    .arg(shownArchive, e.name));
                }
                if (done > allowance) {
                    zip_fclose(zf);
                    return fail(tooLarge);
                }
                for (zip_int64_t written = 0; written < n;) {
                    const ssize_t w = ::write(fd, buffer.constData() + written, size_t(n - written));
                    // Interrupted writes are retried, and a write of zero bytes is reported as no
                    // space.
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0) {
                        const QString why = QString::fromLocal8Bit(strerror(w < 0 ? errno : ENOSPC));
                        zip_fclose(zf);
                        return fail(QStringLiteral("The file %1 could not be written: %2.")
                                        .arg(QDir::toNativeSeparators(QDir(folder).filePath(relative)), why));
                    }
                    written += w;
                }
                report(done, total);
                if (cancelled(cancel)) {
                    zip_fclose(zf);
                    return cancelledResult();
                }
            }
            zip_fclose(zf);
            // Both access and modification times get the entry's time in whole seconds, set
            // through the still open descriptor.
            if (e.modified.isValid()) {
                const timespec when{time_t(e.modified.toSecsSinceEpoch()), 0};
                const timespec times[2] = {when, when};
                ::futimens(fd, times);
            }
            // written holds normalised relative names of files only, not folder entries.
            r.written.append(relative);
        }

        // Everything was read: move the staged tree into place.
        QString why;
        Mover mover;
        // Nothing reaches the destination until every entry is staged. A failure during the merge
        // leaves the entries already moved where they are.
        if (!mover.merge(stagingRoot, QFileInfo(folder).absoluteFilePath(), &why))
            return fail(why);
        report(total, total, true);
        r.ok = true;
        return r;
    }();
    // removeCreatedFolders removes only empty folders, so earlier contents of the destination
    // stay.
    if (!result.ok)
        removeCreatedFolders(folder, kept);
    return result;
}

namespace {
// Reached by libzip's callbacks through the user-data pointer. It lives on compressEntries' stack,
// which lasts through zip_close, where the callbacks run.
struct CompressState {
    const ZipProgress *progress;
    const std::atomic<bool> *cancel;
    qint64 total;
    QElapsedTimer timer;
};

void compressProgress(zip_t *, double fraction, void *ud)
{
    auto *s = static_cast<CompressState *>(ud);
    // Reports at most once per 50 ms, except for a fraction of 1.0. The fraction is scaled to
    // bytes: 0.25 of 400 MB reports 100 MB.
    if (s->progress && *s->progress && (fraction >= 1.0 || s->timer.elapsed() >= 50)) {
        (*s->progress)(qint64(fraction * double(s->total)), s->total);
        s->timer.restart();
    }
}

int compressCancel(zip_t *, void *ud)
{
    auto *s = static_cast<CompressState *>(ud);
    // A non-zero return makes libzip abort zip_close.
    return cancelled(s->cancel) ? 1 : 0;
}
} // namespace

namespace {
// Writes the folders and the files (each read from its path) into a new
// archive under their names, in the order given.
ZipResult compressEntries(const QStringList &folders, const QList<ZipSourceFile> &files, qint64 total,
                          const QString &zipFile, int level, const ZipProgress &progress,
                          const std::atomic<bool> *cancel)
{
    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the file exists; nothing is written until
    // zip_close.
    ZipHandle za(zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = zipErrorText(&e);
        zip_error_fini(&e);
        return fail(
            QStringLiteral("The archive %1 could not be created: %2.").arg(QDir::toNativeSeparators(zipFile), why));
    }
    for (const QString &d : folders) {
        // The trailing '/' makes libzip store the name as a folder entry.
        const zip_int64_t idx = zip_dir_add(za.get(), (d + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        if (idx < 0)
            return fail(QStringLiteral("The folder %1 could not be added: %2.").arg(d, archiveErrorText(za.get())));
        // 040755 << 16 stores a folder mode with rwxr-xr-x in the Unix half, where readEntries
        // reads it back.
        zip_file_set_external_attributes(za.get(), zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, zip_uint32_t(040755) << 16);
    }
    const int clamped = std::clamp(level, 0, 9);
    for (const ZipSourceFile &source : files) {
        const QString &f = source.name;
        const QString &path = source.path;
        // Start 0 and length -1 take the whole file.
        zip_source_t *src = zip_source_file(za.get(), QFile::encodeName(path).constData(), 0, -1);
        if (!src)
            return fail(QStringLiteral("The file %1 could not be read: %2.")
                            .arg(QDir::toNativeSeparators(path), archiveErrorText(za.get())));
        // ZIP_FL_OVERWRITE lets a later file of the same name replace an earlier one instead of
        // failing.
        const zip_int64_t idx =
            zip_file_add(za.get(), f.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            // After a failed add the source is still ours and must be freed; after a successful
            // one the archive owns it.
            zip_source_free(src);
            return fail(QStringLiteral("The file %1 could not be added: %2.").arg(f, archiveErrorText(za.get())));
        }
        // Level 0 stores without compression, and 1 to 9 become the deflate level; a level of 12
        // is clamped to 9.
        zip_set_file_compression(za.get(), zip_uint64_t(idx), clamped == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 zip_uint32_t(clamped));
        // Every file is stored as a regular file with mode 0644, whatever its mode on disk.
        zip_file_set_external_attributes(za.get(), zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0100644) << 16);
    }

    CompressState state{&progress, cancel, total, {}};
    state.timer.start();
    // 0.001 asks for a callback at every 0.1 percent; compressProgress thins these out further.
    zip_register_progress_callback_with_state(za.get(), 0.001, compressProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(za.get(), compressCancel, nullptr, &state);
    if (progress)
        progress(0, total);
    // Reading, compressing and writing all happen in zip_close. Cancellation makes it fail, so the
    // cancel flag is checked before reporting a write error.
    if (zip_close(za.get()) != 0) {
        if (cancelled(cancel))
            return cancelledResult();
        return fail(QStringLiteral("The archive %1 could not be written: %2.")
                        .arg(QDir::toNativeSeparators(zipFile), archiveErrorText(za.get())));
    }
    za.release(); // zip_close freed it
    if (progress)
        progress(total, total);
    ZipResult r;
    r.ok = true;
    for (const ZipSourceFile &source : files)
        r.written.append(source.name);
    return r;
}
} // namespace

ZipResult zipCompressFolder(const QString &folder, const QString &zipFile, int level, const ZipProgress &progress,
                            const std::atomic<bool> *cancel)
{
    const QFileInfo root(folder);
    if (!root.isDir())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    const QDir base(root.absoluteFilePath());
    const QString zipAbsolute = QFileInfo(zipFile).absoluteFilePath();

    QStringList folders, files;
    QDirIterator it(base.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    qint64 total = 0;
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        // Links are skipped entirely: they are neither followed nor stored.
        if (fi.isSymLink())
            continue;
        // The archive being written is left out when it lies inside the folder.
        if (fi.absoluteFilePath() == zipAbsolute)
            continue;
        const QString rel = base.relativeFilePath(fi.absoluteFilePath());
        if (fi.isDir()) {
            folders.append(rel);
        } else if (fi.isFile()) {
            files.append(rel);
            // The total is taken when the folder is listed and serves only for progress.
            total += fi.size();
        }
    }
    // Sorting gives a fixed entry order in which a parent folder sorts before its children, since
    // a prefix sorts first.
    folders.sort();
    files.sort();
    QList<ZipSourceFile> sources;
    sources.reserve(files.size());
    for (const QString &f : files)
        sources.append({f, base.filePath(f)});
    return compressEntries(folders, sources, total, zipFile, level, progress, cancel);
}

ZipResult zipCompressFiles(const QStringList &folders, const QList<ZipSourceFile> &files, const QString &zipFile,
                           int level, const ZipProgress &progress, const std::atomic<bool> *cancel)
{
    // Files are sorted by archive name, not by path on disk.
    QStringList sortedFolders = folders;
    sortedFolders.sort();
    QList<ZipSourceFile> sorted = files;
    std::sort(sorted.begin(), sorted.end(),
              [](const ZipSourceFile &a, const ZipSourceFile &b) { return a.name < b.name; });
    qint64 total = 0;
    for (const ZipSourceFile &f : sorted) {
        struct stat st {};
        // A file whose stat fails adds nothing to the progress total.
        if (::stat(QFile::encodeName(f.path).constData(), &st) == 0)
            total += st.st_size;
    }
    return compressEntries(sortedFolders, sorted, total, zipFile, level, progress, cancel);
}

ZipJob::ZipJob(QObject *parent) : QObject(parent)
{}

ZipJob::~ZipJob()
{
    // The worker is cancelled and waited for before destruction goes on, because its lambdas refer
    // to this object.
    cancel();
    wait();
}

void ZipJob::cancel()
{
    cancel_ = true;
}

void ZipJob::wait()
{
    if (thread_)
        thread_->wait();
}

bool ZipJob::isRunning() const
{
    return running_;
}

// Progress crosses threads through queued invokeMethod calls on this object, so the signals are
// emitted in the job's own thread. The result is written to pending_ by the worker and read by the
// finished handler once the thread has ended.
void ZipJob::start(std::function<ZipResult(const ZipProgress &, const std::atomic<bool> *)> work)
{
    running_ = true;
    QPointer<ZipJob> self(this);
    thread_ = QThread::create([this, work = std::move(work)] {
        const ZipProgress report = [this](qint64 done, qint64 total) {
            QMetaObject::invokeMethod(
                this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
        };
        pending_ = work(report, &cancel_);
    });
    // Parenting the thread to the job deletes it with the job, after the destructor has waited for
    // it.
    thread_->setParent(this);
    // With this as the context object, the handler runs in the job's thread after the worker has
    // finished writing pending_.
    connect(thread_, &QThread::finished, this, [this] {
        result_ = pending_;
        running_ = false;
        emit finished(result_);
    });
    thread_->start();
}

// The thread is already running on return. Because progress and finished reach the job through
// queued calls, a caller that connects before returning to the event loop still receives them.
ZipJob *ZipJob::compress(const QString &folder, const QString &zipFile, int level, QObject *parent)
{
    auto *job = new ZipJob(parent);
    job->start([=](const ZipProgress &p, const std::atomic<bool> *c) {
        return zipCompressFolder(folder, zipFile, level, p, c);
    });
    return job;
}

ZipJob *ZipJob::extract(const QString &zipFile, const QString &folder, QObject *parent, const ZipLimits &limits)
{
    auto *job = new ZipJob(parent);
    job->start(
        [=](const ZipProgress &p, const std::atomic<bool> *c) { return zipExtractAll(zipFile, folder, p, c, limits); });
    return job;
}

ZipJob *ZipJob::list(const QString &zipFile, QObject *parent)
{
    auto *job = new ZipJob(parent);
    // Listing ignores both the progress callback and the cancel flag.
    job->start([=](const ZipProgress &, const std::atomic<bool> *) { return zipList(zipFile); });
    return job;
}

} // namespace lv
