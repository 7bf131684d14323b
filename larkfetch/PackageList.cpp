#include "larkfetch/PackageList.h"

#include "database/CountryName.h"
#include "database/PathResolver.h"
#include "database/QuotedFieldLine.h"
#include "larkmend/PackageFormat.h"
#include "platform/Http.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace lv {

const char *const PackageListAddress = "https://larkvale.org/de3/larkvale/updates230.txt";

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

QString archiveFileName(const QString &url)
{
    const QString name = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    if (isPlainFileName(name))
        return name;
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("package-%1.zip").arg(QString::fromLatin1(hash));
}

QList<PackageListRecord> offeredPackages(const QList<PackageListRecord> &records, const QString &downloadedFolder)
{
    QList<PackageListRecord> out;
    for (const PackageListRecord &r : records) {
        const QString url = r.url.trimmed();
        if (url.isEmpty() || url.size() > 255 || !url.contains(QLatin1Char('/')) || r.fileSize <= 0)
            continue;
        if (!isAllowedHttpUrl(QUrl(url, QUrl::StrictMode)))
            continue;
        if (QFileInfo::exists(resolveIn(downloadedFolder, archiveFileName(url))))
            continue;
        out.append(r);
    }
    return out;
}

qint64 downloadByteLimit(qint32 fileSizeKb)
{
    const qint64 announced = qint64(qMax(fileSizeKb, 0)) * 1024;
    return announced + qMax<qint64>(announced / 4, 1 << 20);
}

QString packageArchiveRefusal(const QList<ZipEntry> &entries)
{
    const QString file = pendingPackageFileName(1);
    const QString folder = pendingPackageFolderName(1);
    bool hasPackage = false;
    for (const ZipEntry &e : entries) {
        const QString unsafe = unsafeZipEntryReason(e);
        if (!unsafe.isEmpty())
            return unsafe;
        if (e.encrypted)
            return QStringLiteral("the entry \"%1\" is encrypted").arg(e.name);
        if (e.isExecutable)
            return QStringLiteral("the entry \"%1\" is a program").arg(e.name);
        const QStringList parts = e.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() == 1 && !e.isFolder && parts[0].compare(file, Qt::CaseInsensitive) == 0) {
            hasPackage = true;
            continue;
        }
        if (parts.size() == 1 && e.isFolder && parts[0].compare(folder, Qt::CaseInsensitive) == 0)
            continue;
        if (parts.size() == 2 && !e.isFolder && parts[0].compare(folder, Qt::CaseInsensitive) == 0
            && isPlainFileName(parts[1]) && !e.name.contains(QLatin1Char('\\')))
            continue;
        return QStringLiteral("the entry \"%1\" is not part of an update package").arg(e.name);
    }
    if (!hasPackage)
        return QStringLiteral("it holds no update package %1").arg(file);
    return QString();
}

int nextFreePackageNumber(const QString &programFolder, int from)
{
    int n = qMax(from, 1);
    while (QFileInfo::exists(resolveIn(programFolder, pendingPackageFileName(n)))
           || QFileInfo::exists(resolveIn(programFolder, pendingPackageFolderName(n))))
        ++n;
    return n;
}

} // namespace lv
