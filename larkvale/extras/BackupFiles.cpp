/*
 * Gathers the files a backup archive is built from, and checks a backup archive before it is
 * restored. stageBackup creates the staging folder, then walks the countries from backupCountries,
 * their entry, lyrics and media files, the country and host lists and optionally the flag and logo
 * folders, recording each as an archive name paired with its source path in the plan; nothing is
 * copied here. Any unreadable file removes the staging folder and names that file.
 * backupArchiveRefusal lists the zip, reads countries.lvd, and has countryListRefusal and
 * backupShapeRefusal accept only entries a backup can hold.
 */
#include "larkvale/extras/BackupFiles.h"

#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/Cp1252.h"
#include "database/Hosts.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "packages/PackageFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {

namespace {
// The same name stands in isProgramName's list, so no country of a backup can be called after the
// staging folder.
const QString Staging = QStringLiteral("tempBackup");

// The program's own folders and files, which no country of a backup may name.
bool isProgramName(const QString &name)
{
    // Matched without case, so a country line "flags" is refused like "FLAGS"; names starting with
    // a dot are refused as well.
    static const QStringList names = {
        QStringLiteral("FLAGS"),
        QStringLiteral("LOGOS"),
        QStringLiteral("LOGOS-S"),
        QStringLiteral("LANG"),
        QStringLiteral("ICONS"),
        QStringLiteral("Larkmends"),
        QStringLiteral("LMPackages"),
        QStringLiteral("tempBackup"),
        QStringLiteral("Larkvale Backups"),
        QStringLiteral("Downloaded Stuff"),
        QStringLiteral("Larkvale"),
        QStringLiteral("Larkmend"),
        QStringLiteral("Larkfetch"),
        QStringLiteral("settings.ini"),
        QStringLiteral("countries.lvd"),
        QStringLiteral("hosts.lvd"),
        QStringLiteral("updates.lvd"),
        QStringLiteral("larkfetch staging"),
    };
    return names.contains(name, Qt::CaseInsensitive) || name.startsWith(QLatin1Char('.')) ||
           isPackageMachineryName(name);
}

// Plain files directly in a folder (no links, no hidden files), by name. The
// folder is read once, without asking the drive about each file where the
// listing already says what it is: a backup lists thousands of files.
QStringList plainFiles(const QString &folder)
{
    QStringList out;
    // A folder that cannot be opened gives an empty list rather than an error, so its country is
    // backed up as an empty folder.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return out;
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        // On file systems where the listing gives DT_UNKNOWN, fstatat without following links
        // decides, so a link to a file is never taken as a plain file.
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            out.append(QFile::decodeName(e->d_name));
    }
    ::closedir(dir);
    // Sorted so that the plan, and the archive built from it, list each folder's files in name
    // order.
    out.sort();
    return out;
}

// Removes name in the folder parentFd with everything in it, without
// following links (a link is removed, not what it points to).
bool removeTree(int parentFd, const QByteArray &name)
{
    // O_NOFOLLOW with O_DIRECTORY fails on a link or a plain file, which is then unlinked as a
    // file; ENOENT counts as success, so a name already gone is not a failure.
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return ::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Names are collected before anything is removed, so the directory is not changed while
    // readdir is still walking it.
    QList<std::pair<QByteArray, bool>> entries;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isDir = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries.append({QByteArray(e->d_name), isDir});
    }
    bool ok = true;
    // ok is combined after the call, so every entry is still tried after one fails; the result is
    // false if any removal failed.
    for (const auto &[entry, isDir] : entries)
        ok = (isDir ? removeTree(fd, entry) : ::unlinkat(fd, entry.constData(), 0) == 0 || errno == ENOENT) && ok;
    ::closedir(dir);
    // The folder itself goes last, once emptied; closedir has already released fd, which fdopendir
    // took over.
    return ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 && ok;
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
    const QFileInfo staging(backupStagingPath());
    // A missing staging folder ends in ENOENT and returns quietly; the result is not checked.
    removeTree(AT_FDCWD, QFile::encodeName(staging.absoluteFilePath()));
}

StageResult stageBackup(const BackupChoice &choice, BackupPlan *plan,
                        const std::function<void(const QString &)> &onCopy)
{
    *plan = BackupPlan{};
    const QString staging = backupStagingPath();
    const QString root = ProgramFolder::path();
    // An existing staging folder, even a dangling link to one, is refused and left alone rather
    // than reused; failed is not used here, so nothing that was there before is removed.
    if (QFileInfo::exists(staging) || QFileInfo(staging).isSymLink() || !QDir().mkdir(staging))
        return {StageError::NoCreateTemp, staging};
    auto failed = [](StageError e, const QString &subject) {
        removeBackupStaging();
        return StageResult{e, subject};
    };
    // A file is taken where it lies, under its name in the archive; one that
    // cannot be read is reported now, before any archive is written.
    auto take = [&](const QString &source, const QString &name) {
        // Readability is checked now, so an unreadable file stops staging before any archive is
        // written.
        if (::access(QFile::encodeName(source).constData(), R_OK) != 0)
            return false;
        plan->files.append({name, source});
        if (onCopy)
            onCopy(source);
        return true;
    };

    for (const QString &country : backupCountries()) {
        plan->folders.append(country);
        const QString folder = resolveIn(root, country);
        // The country is already in plan->folders, so a missing or linked folder still appears in
        // the archive, but empty.
        if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
            continue; // a country without its folder gives an empty folder
        for (const QString &name : plainFiles(folder)) {
            // Example with lyrics chosen and multimedia not: songs.lv2 and a.lvd are taken,
            // backup.lvd and pic.jpg are not; entry files are taken whatever is chosen.
            const bool entries = name.compare(QLatin1String("songs.lv2"), Qt::CaseInsensitive) == 0 ||
                                 name.compare(QLatin1String("semisongs.lv2"), Qt::CaseInsensitive) == 0;
            const bool lyrics = name.endsWith(QLatin1String("lvd"), Qt::CaseInsensitive);
            const bool wanted = entries || (lyrics ? choice.lyrics && name.compare(QLatin1String("backup.lvd"),
                                                                                   Qt::CaseInsensitive) != 0
                                                   : choice.multimedia);
            if (!wanted)
                continue;
            const QString source = folder + QLatin1Char('/') + name;
            if (!take(source, country + QLatin1Char('/') + name))
                return failed(StageError::NoCopyFile, source);
        }
    }
    // The country list, and the contests: without hosts.lvd a restored
    // database would lose every contest's details and its place in the
    // contest chooser.
    for (const auto &[path, name] :
         {std::pair{countriesPath(), CountriesFileName}, std::pair{hostsPath(), HostsFileName}}) {
        // A missing list file is skipped, not reported, so a database without hosts.lvd can still
        // be backed up.
        if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
            continue;
        if (!take(path, name))
            return failed(StageError::NoCopyFile, path);
    }
    if (choice.flags) {
        plan->folders.append(QStringLiteral("FLAGS"));
        // FLAGS is listed as a folder but only these four subfolders have their files taken.
        for (const QString &sub : {QStringLiteral("FLAGS/L"), QStringLiteral("FLAGS/S"), QStringLiteral("LOGOS"),
                                   QStringLiteral("LOGOS-S")}) {
            plan->folders.append(sub);
            const QString folder = resolveIn(root, sub);
            if (!QFileInfo(folder).isDir())
                continue;
            for (const QString &name : plainFiles(folder)) {
                const QString source = folder + QLatin1Char('/') + name;
                if (!take(source, sub + QLatin1Char('/') + name))
                    return failed(StageError::NoCopyFile, source);
            }
        }
    }
    return {};
}

int listBackupArchive(const QString &path, ZipResult *result)
{
    QFile f(path);
    // Returns 1 for a path that is not a readable file, 2 for one under 22 bytes (smaller than a
    // zip end record), 3 when the listing fails, 0 when result holds it.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return 1;
    if (f.size() < 22)
        return 2;
    f.close();
    *result = zipList(path);
    return result->ok ? 0 : 3;
}

QString countryListRefusal(const QByteArray &countriesBytes, QStringList *countries)
{
    const QList<QByteArray> lines = splitLines(countriesBytes);
    // The line count is checked before any name, and blank lines count towards it.
    if (lines.size() > MaxBackupCountryLines)
        return QStringLiteral("its country list holds %1 lines, more than the %2 the program can show")
            .arg(lines.size())
            .arg(MaxBackupCountryLines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = fromCp1252(lines.at(i));
        // Blank lines are skipped, so they never become countries.
        if (name.isEmpty())
            continue;
        // Measured in bytes of the local file name encoding, the form the folder name would take
        // on disk.
        if (QFile::encodeName(name).size() > MaxBackupCountryNameBytes)
            return QStringLiteral("line %1 of its country list is longer than a country's folder name may be")
                .arg(i + 1);
        if (!isPlainCountryName(name) || isProgramName(name))
            return QStringLiteral("line %1 of its country list is not a country: %2")
                .arg(i + 1)
                .arg(refusedCountryNameMessage(name));
        if (countries)
            countries->append(name);
    }
    return QString();
}

QString backupShapeRefusal(const QList<ZipEntry> &entries, const QByteArray &countriesBytes)
{
    QStringList countries;
    const QString listRefusal = countryListRefusal(countriesBytes, &countries);
    if (!listRefusal.isEmpty())
        return listRefusal;
    const QSet<QString> countrySet(countries.cbegin(), countries.cend());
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
        // Example: "England/songs.lv2" gives folder "England" and file "songs.lv2"; the folder
        // entry "FLAGS/L/" gives folder "FLAGS/L" and no file.
        const QString folder =
            e.isFolder ? parts.join(QLatin1Char('/')) : parts.mid(0, parts.size() - 1).join(QLatin1Char('/'));
        const QString file = e.isFolder ? QString() : parts.last();
        // countries.lvd is accepted only at the archive's top level, with its exact case.
        if (!e.isFolder && folder.isEmpty() && file == CountriesFileName) {
            hasList = true;
            continue;
        }
        // Backups made before the contests were kept hold no hosts.lvd; both
        // kinds are restored.
        if (!e.isFolder && folder.isEmpty() && file == HostsFileName)
            continue;
        if (!file.isEmpty() && !isPlainFileName(file))
            return QStringLiteral("the entry \"%1\" is not part of a backup").arg(e.name);
        // File names are checked before this, so a media folder accepts only plain file names, at
        // any of the five listed paths.
        if (mediaFolders.contains(folder, Qt::CaseInsensitive))
            continue;
        // Only one level below a listed country is allowed, matched with case:
        // "England/x/songs.lv2" and a country missing from countries.lvd are refused.
        const bool isCountry =
            parts.size() <= 2 && !folder.isEmpty() && !folder.contains(QLatin1Char('/')) && countrySet.contains(folder);
        if (!isCountry)
            return QStringLiteral("the entry \"%1\" is not part of a backup").arg(e.name);
    }
    // Without countries.lvd the archive is refused even when every entry passed.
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
    // Read with a byte limit; any read error is returned as the refusal itself.
    const QByteArray countries = zipReadEntry(path, CountriesFileName, MaxBackupCountryListBytes, &error);
    if (!error.isEmpty())
        return error;
    return backupShapeRefusal(listing.entries, countries);
}

QString groupedByteCount(qint64 bytes)
{
    // Example: 1234567 becomes " 1.234.567", dots every three digits from the right and one
    // leading space.
    QString digits = QString::number(bytes);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return QLatin1Char(' ') + digits;
}

QString compressionMethodName(const ZipEntry &entry)
{
    // Method 0 is stored and 8 is deflate; any other method, or a deflate option outside 0 to 3,
    // gives an empty name.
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
