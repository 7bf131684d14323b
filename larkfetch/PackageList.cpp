/*
 * Turns the server's package list into what the download window offers. The list's address is
 * either a configured server or the default, followed by a fixed path. The raw bytes are first
 * judged as a whole by packageListRefusal, then parsed into four-field records. offeredPackages
 * then splits those records into offered and refused rows, using per-row checks and the local
 * downloaded folder. After a download, downloadByteLimit caps the bytes taken and
 * packageArchiveRefusal judges the archive's entries.
 */
#include "larkfetch/PackageList.h"

#include "database/CountryName.h"
#include "database/PathResolver.h"
#include "database/QuotedFieldLine.h"
#include "packages/PackageFormat.h"
#include "platform/Http.h"
#include "platform/Ini.h"

#include <QDir>
#include <QFileInfo>

namespace lv {

const char *const DefaultPackageServer = "https://larkvale.org";
const char *const PackageListPath = "/de3/larkvale/updates230.txt";
const char *const PackageServerSection = "Larkfetch";
const char *const PackageServerKey = "PackageServer";

// A blank server becomes the default, and trailing slashes are stripped so the list path's leading
// slash is not doubled: a server ending in "/sub//" ends in "/sub" before the path is added.
// StrictMode makes a malformed result an invalid QUrl rather than a repaired one.
QUrl packageListAddress(const QString &server)
{
    QString base = server.trimmed();
    if (base.isEmpty())
        base = QString::fromLatin1(DefaultPackageServer);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QString::fromLatin1(PackageListPath), QUrl::StrictMode);
}

QUrl packageListAddress()
{
    return packageListAddress(ReadIniString(QString::fromLatin1(PackageServerSection),
                                            QString::fromLatin1(PackageServerKey), QStringLiteral("settings.ini")));
}

// The checks run cheapest first: total size, then line lengths found by scanning for LF, then a
// full parse only to count rows. A line's length excludes its LF, so a trailing CR counts toward
// the 4096 bytes.
QString packageListRefusal(const QByteArray &bytes)
{
    if (bytes.size() > MaxPackageListBytes)
        return QStringLiteral("it is larger than 1 MB");
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (end - start > MaxPackageListLineBytes)
            return QStringLiteral("a line of it is longer than 4 KB");
        // When the last line has no LF, end was set to the size, so stepping one past it ends the
        // loop.
        start = end + 1;
    }
    if (parsePackageList(bytes).size() > MaxPackageListRows)
        return QStringLiteral("it holds more than %1 rows").arg(MaxPackageListRows);
    return QString();
}

// Each pass reads four fields in order and appends exactly one record, so the row count equals the
// number of passes the reader allows before atEnd.
QList<PackageListRecord> parsePackageList(const QByteArray &bytes)
{
    QList<PackageListRecord> out;
    QuotedFieldReader reader(bytes);
    while (!reader.atEnd()) {
        PackageListRecord r;
        r.description = reader.text();
        r.url = reader.text();
        r.type = reader.text();
        r.fileSize = reader.int32();
        out.append(r);
    }
    return out;
}

// Returns everything after the last slash of the trimmed URL: ".../files/pack1.zip" gives
// "pack1.zip". With no slash, lastIndexOf gives -1 and the whole text is returned; rowRefusal
// refuses such an address before it asks for the name.
QString archiveFileName(const QString &url)
{
    return url.trimmed().mid(url.trimmed().lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {
// Why a row is not offered; "" when it may be.
QString rowRefusal(const PackageListRecord &r, const QUrl &listAddress, qint64 freeBytes)
{
    const QString url = r.url.trimmed();
    if (url.size() > 255)
        return QStringLiteral("the address is longer than 255 characters");
    if (!url.contains(QLatin1Char('/')))
        return QStringLiteral("the address names no file");
    if (!isPlainFileName(archiveFileName(url)))
        return QStringLiteral("the address does not end in a plain file name");
    const QUrl address(url, QUrl::StrictMode);
    if (const FileResult allowed = isAllowedHttpUrl(address); !allowed)
        return allowed.message;
    // A list must not send Larkfetch to other services of this machine or of
    // the local network: such an address is taken only on the list's own
    // server, by the same rule as a redirect.
    if (!mayReachAddress(listAddress, address))
        return QStringLiteral("the address names a local or private address other than the list's own server and "
                              "port");
    if (r.fileSize <= 0)
        return QStringLiteral("its size is not a whole number above 0");
    // Sizes are in KB, and the product is taken in 64 bits so a FileSize near the 32-bit maximum
    // cannot overflow. A negative freeBytes skips the check. Example: 2048 KB against 1 MB free is
    // refused, and the message reports 1024 KB free.
    if (freeBytes >= 0 && qint64(r.fileSize) * 1024 > freeBytes)
        return QStringLiteral("it is larger (%1 KB) than the free space on the drive of Larkvale's folder (%2 KB)")
            .arg(r.fileSize)
            .arg(freeBytes / 1024);
    return QString();
}
} // namespace

OfferedPackages offeredPackages(const QList<PackageListRecord> &records, const QString &downloadedFolder,
                                const QUrl &listAddress, qint64 freeBytes)
{
    OfferedPackages out;
    for (const PackageListRecord &r : records) {
        // Rows with an empty URL are passed over silently: they are neither offered nor refused.
        if (r.url.trimmed().isEmpty())
            continue;
        const QString why = rowRefusal(r, listAddress, freeBytes);
        if (!why.isEmpty()) {
            out.refused.append({r, why});
            continue;
        }
        // An archive that already exists in the downloaded folder hides its row without a reason.
        // This runs only after the row is judged, so a refused row is still listed even when its
        // file exists.
        if (QFileInfo::exists(resolveIn(downloadedFolder, archiveFileName(r.url))))
            continue;
        out.offered.append(r);
    }
    return out;
}

QString shownListText(const QString &text)
{
    QString out = text;
    // Each character below 0x20 or in 0x7F to 0x9F becomes one space, so the text keeps its length
    // and every other character stays as it is.
    for (QChar &c : out)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            c = QLatin1Char(' ');
    return out;
}

qint64 downloadByteLimit(qint32 fileSizeKb)
{
    // Negative sizes count as 0. The margin is a quarter of the announced size but never less than
    // 1 MB. Example: 100 KB allows 102400 + 1048576 = 1150976 bytes, and 8192 KB allows 8388608 +
    // 2097152 = 10485760 bytes.
    const qint64 announced = qint64(qMax(fileSizeKb, 0)) * 1024;
    return announced + qMax<qint64>(announced / 4, 1 << 20);
}

QString packageArchiveRefusal(const QList<ZipEntry> &entries)
{
    // Only package number 1 is accepted: its file at the top level, its folder, and plain files
    // directly in that folder, with names compared without regard to case.
    const QString file = pendingPackageFileName(1);
    const QString folder = pendingPackageFolderName(1);
    bool hasPackage = false;
    for (const ZipEntry &e : entries) {
        // The shared entry check runs on every entry before the layout checks, so its reason wins.
        const QString unsafe = unsafeDataEntryReason(e);
        if (!unsafe.isEmpty())
            return unsafe;
        const QStringList parts = e.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() == 1 && !e.isFolder && parts[0].compare(file, Qt::CaseInsensitive) == 0) {
            hasPackage = true;
            continue;
        }
        if (parts.size() == 1 && e.isFolder && parts[0].compare(folder, Qt::CaseInsensitive) == 0)
            continue;
        // A name holding a backslash is refused even when its two slash-separated parts look
        // plain.
        if (parts.size() == 2 && !e.isFolder && parts[0].compare(folder, Qt::CaseInsensitive) == 0 &&
            isPlainFileName(parts[1]) && !e.name.contains(QLatin1Char('\\')))
            continue;
        return QStringLiteral("the entry \"%1\" is not part of an update package").arg(e.name);
    }
    // Repeated names are judged last, only after every entry has passed, and that check's reason
    // becomes the result.
    if (!hasPackage)
        return QStringLiteral("it holds no update package %1").arg(file);
    return repeatedZipEntryReason(entries);
}

} // namespace lv
