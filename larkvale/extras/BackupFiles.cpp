#include "larkvale/extras/BackupFiles.h"

#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/Cp1252.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "packages/PackageFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace lv {

namespace {
const QString Staging = QStringLiteral("tempBackup");

// The program's own folders and files, which no country of a backup may name.
bool isProgramName(const QString &name)
{
    static const QStringList names = {
        QStringLiteral("FLAGS"),      QStringLiteral("LOGOS"),            QStringLiteral("LOGOS-S"),
        QStringLiteral("LANG"),       QStringLiteral("ICONS"),            QStringLiteral("Larkmends"),
        QStringLiteral("LMPackages"), QStringLiteral("tempBackup"),       QStringLiteral("Larkvale Backups"),
        QStringLiteral("Downloaded Stuff"), QStringLiteral("Larkvale"),   QStringLiteral("Larkmend"),
        QStringLiteral("Larkfetch"),  QStringLiteral("settings.ini"),     QStringLiteral("countries.lvd"),
        QStringLiteral("hosts.lvd"),  QStringLiteral("updates.lvd"),      QStringLiteral("larkfetch staging"),
    };
    return names.contains(name, Qt::CaseInsensitive) || name.startsWith(QLatin1Char('.')) ||
           isPackageMachineryName(name);
}

// Plain files directly in a folder, in the order the folder lists them.
QStringList plainFiles(const QString &folder)
{
    QStringList out;
    const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : list)
        if (!fi.isSymLink())
            out.append(fi.fileName());
    return out;
}

// Puts a file into the staging folder: a second name for the same file where
// the drive allows it (nothing is read or written twice), else a copy. The
// staging folder is only read and then removed, which leaves the files of
// the database as they are.
bool copyInto(const QString &source, const QString &folder, const QString &name)
{
    const QString target = folder + QLatin1Char('/') + name;
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(source, target);
}
} // namespace

QString backupsFolderPath()
{
    return ProgramFolder::file(QStringLiteral("Larkvale Backups"));
}

QString backupStagingPath()
{
    return ProgramFolder::file(Staging);
}

bool isValidBackupName(const QString &name)
{
    return isPlainFileName(name);
}

QStringList backupCountries()
{
    QStringList out;
    for (const QString &line : readCountryLines())
        if (isPlainCountryName(line) && !isProgramName(line))
            out.append(line);
    return out;
}

void removeBackupStaging()
{
    const QString staging = backupStagingPath();
    if (QFileInfo(staging).isSymLink())
        QFile::remove(staging);
    else
        QDir(staging).removeRecursively();
}

StageResult stageBackup(const BackupChoice &choice, const std::function<void(const QString &)> &onCopy)
{
    const QString staging = backupStagingPath();
    const QString root = ProgramFolder::path();
    if (QFileInfo::exists(staging) || QFileInfo(staging).isSymLink() || !QDir().mkdir(staging))
        return {StageError::NoCreateTemp, staging};
    auto failed = [](StageError e, const QString &subject) {
        removeBackupStaging();
        return StageResult{e, subject};
    };
    auto told = [&](const QString &path) {
        if (onCopy)
            onCopy(path);
    };

    for (const QString &country : backupCountries()) {
        const QString target = staging + QLatin1Char('/') + country;
        if (!QDir().mkdir(target))
            return failed(StageError::NoCreateDir, country);
        const QString folder = resolveIn(root, country);
        if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
            continue; // a country without its folder gives an empty folder
        for (const QString &name : plainFiles(folder)) {
            const bool entries = name.compare(QLatin1String("songs.lv2"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("semisongs.lv2"), Qt::CaseInsensitive) == 0;
            const bool lyrics = name.endsWith(QLatin1String("lvd"), Qt::CaseInsensitive);
            const bool take = entries
                || (lyrics ? choice.lyrics && name.compare(QLatin1String("backup.lvd"), Qt::CaseInsensitive) != 0
                           : choice.multimedia);
            if (!take)
                continue;
            const QString source = folder + QLatin1Char('/') + name;
            if (!copyInto(source, target, name))
                return failed(StageError::NoCopyFile, source);
            told(source);
        }
    }
    const QString countries = countriesPath();
    if (QFileInfo(countries).isFile()) {
        if (!copyInto(countries, staging, QStringLiteral("countries.lvd")))
            return failed(StageError::NoCopyFile, countries);
        told(countries);
    }
    if (choice.flags) {
        for (const QString &sub : {QStringLiteral("FLAGS/L"), QStringLiteral("FLAGS/S"), QStringLiteral("LOGOS"),
                                   QStringLiteral("LOGOS-S")}) {
            const QString target = staging + QLatin1Char('/') + sub;
            if (!QDir().mkpath(target))
                return failed(StageError::NoCreateDir, sub);
            const QString folder = resolveIn(root, sub);
            if (!QFileInfo(folder).isDir())
                continue;
            for (const QString &name : plainFiles(folder)) {
                const QString source = folder + QLatin1Char('/') + name;
                if (!copyInto(source, target, name))
                    return failed(StageError::NoCopyFile, source);
                told(source);
            }
        }
    }
    return {};
}

int listBackupArchive(const QString &path, ZipResult *result)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return 1;
    if (f.size() < 22)
        return 2;
    f.close();
    *result = zipList(path);
    return result->ok ? 0 : 3;
}

QString backupShapeRefusal(const QList<ZipEntry> &entries, const QByteArray &countriesBytes)
{
    QStringList countries;
    for (const QByteArray &line : splitLines(countriesBytes)) {
        const QString name = fromCp1252(line);
        if (!name.isEmpty())
            countries.append(name);
    }
    bool hasList = false;
    static const QStringList mediaFolders = {QStringLiteral("FLAGS"), QStringLiteral("FLAGS/L"),
                                             QStringLiteral("FLAGS/S"), QStringLiteral("LOGOS"),
                                             QStringLiteral("LOGOS-S")};
    for (const ZipEntry &e : entries) {
        const QString unsafe = unsafeDataEntryReason(e);
        if (!unsafe.isEmpty())
            return unsafe;
        if (e.name.contains(QLatin1Char('\\')))
            return QStringLiteral("the entry \"%1\" is not part of a backup").arg(e.name);
        const QStringList parts = e.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QString folder = e.isFolder ? parts.join(QLatin1Char('/')) : parts.mid(0, parts.size() - 1).join(QLatin1Char('/'));
        const QString file = e.isFolder ? QString() : parts.last();
        if (!e.isFolder && folder.isEmpty() && file == QLatin1String("countries.lvd")) {
            hasList = true;
            continue;
        }
        if (!file.isEmpty() && !isPlainFileName(file))
            return QStringLiteral("the entry \"%1\" is not part of a backup").arg(e.name);
        if (mediaFolders.contains(folder, Qt::CaseInsensitive))
            continue;
        const bool isCountry = parts.size() <= 2 && !folder.isEmpty() && !folder.contains(QLatin1Char('/'))
            && countries.contains(folder) && isPlainCountryName(folder) && !isProgramName(folder);
        if (!isCountry)
            return QStringLiteral("the entry \"%1\" is not part of a backup").arg(e.name);
    }
    if (!hasList)
        return QStringLiteral("it holds no countries.lvd");
    return QString();
}

QString backupArchiveRefusal(const QString &path)
{
    ZipResult listing;
    if (listBackupArchive(path, &listing) != 0)
        return QStringLiteral("it is not a zip archive");
    QString error;
    const QByteArray countries = zipReadEntry(path, QStringLiteral("countries.lvd"), 1 << 20, &error);
    if (!error.isEmpty())
        return error;
    return backupShapeRefusal(listing.entries, countries);
}

QString groupedByteCount(qint64 bytes)
{
    QString digits = QString::number(bytes);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return QLatin1Char(' ') + digits;
}

QString compressionMethodName(const ZipEntry &entry)
{
    if (entry.method == 0)
        return QStringLiteral("Stored");
    if (entry.method != 8)
        return QString();
    switch (entry.deflateOption) {
    case 0: return QStringLiteral("Normal");
    case 1: return QStringLiteral("Maximum");
    case 2: return QStringLiteral("Fast");
    case 3: return QStringLiteral("Super Fast");
    default: return QString();
    }
}

} // namespace lv
