/*
 * Holds the file work shared by the package creators, all of it under the program folder's work
 * folder with backslash-separated names. A creator validates what the user typed with the parse
 * and quote helpers. It writes its lines with writeWorkPackage and its lyrics with
 * writeWorkLyrics, moves the waiting lyrics into the numbered folder, and zips on a worker job. It
 * then cleans up and reports through the success window or the error box. startPackageZip
 * compresses the whole work folder, so everything written here, the temp folder included, lands in
 * the archive.
 */
#include "larkmend/CreatorFiles.h"

#include "database/CountryList.h"
#include "database/Lyrics.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "larkmend/LMSuccess.h"
#include "packages/PackageFormat.h"
#include "platform/DialogHost.h"
#include "platform/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lv {

QString workFolder()
{
    return ProgramFolder::file(packageWorkFolderName());
}

QString workLyricsFolder()
{
    return ProgramFolder::file(packageWorkFolderName() + QStringLiteral("\\temp"));
}

QString workPackageFile(int n)
{
    return ProgramFolder::file(packageWorkFolderName() + QLatin1Char('\\') + pendingPackageFileName(n));
}

QString workPackageFolder(int n)
{
    return ProgramFolder::file(packageWorkFolderName() + QLatin1Char('\\') + pendingPackageFolderName(n));
}

QString workLyricsFile(const QString &country)
{
    return resolveIn(workLyricsFolder(), country + QStringLiteral(".txt"));
}

// On failure *year keeps its old value. The upper bound is HighestPackageYear, so with lowest 1956
// only 1956 to 2100 pass.
bool parseContestYear(const QString &text, int lowest, int *year)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > HighestPackageYear)
        return false;
    *year = value;
    return true;
}

QString wrongContestYearMessage(const QString &text, int lowest)
{
    return QStringLiteral("\"%1\" is not a valid year for this contest: the year must be a whole number from %2 "
                          "to %3.")
        .arg(text)
        .arg(lowest)
        .arg(HighestPackageYear);
}

// The text is trimmed before conversion, and 32767 is the largest value accepted. On failure
// *points keeps its old value.
bool parsePoints(const QString &text, int *points)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 32767)
        return false;
    *points = value;
    return true;
}

bool hasDoubleQuote(const QString &text)
{
    return text.contains(QLatin1Char('"'));
}

QString doubleQuoteMessage()
{
    return QStringLiteral("An update package cannot carry a double quote (\") in its texts. Please write the text "
                          "without it (for example with single quotes).");
}

// A row ties only with the row directly above, and unconvertible text never ties. Example: "30",
// "30", "20", "" give places 1, 1, 3, 4, and "20" three times gives 1, 1, 1.
QList<int> placesFromPoints(const QStringList &points)
{
    QList<int> places;
    int previous = -1;
    for (qsizetype i = 0; i < points.size(); ++i) {
        int value = -1;
        if (!parsePoints(points[i], &value))
            value = -1;
        if (i > 0 && value >= 0 && value == previous)
            places << places.last();
        else
            places << static_cast<int>(i + 1);
        previous = value;
    }
    return places;
}

// Each line is parsed on its own and kept only when it holds one complete record. With
// replacedSemiFinalYear 0, only semi-final lines survive. Otherwise every kind survives except
// semi-final lines of that year, so re-saving a 2004 semi-final drops its old 2004 lines but keeps
// other years and finals. Kept lines are rejoined with CR LF.
QByteArray keptPackageLines(const QString &packageFile, int replacedSemiFinalYear)
{
    QFile f(packageFile);
    // A missing or unreadable file yields an empty result, so the first package of a number starts
    // with only its own lines.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray kept;
    // The creators write one record per line, so each line is read alone.
    for (const QByteArray &line : splitLines(f.readAll())) {
        const PackageContents c = parsePackage(line);
        if (c.records.size() != 1 || !c.records.front().complete)
            continue;
        const PackageRecord &r = c.records.front();
        const bool semi = r.kind() == PackageKind::SemiFinalEntry;
        const bool keep =
            replacedSemiFinalYear == 0 ? semi : !(semi && r.year().trimmed().toInt() == replacedSemiFinalYear);
        if (keep)
            kept += line + "\r\n";
    }
    return kept;
}

FileResult writeWorkPackage(int n, const QByteArray &ownLines, int replacedSemiFinalYear)
{
    // mkpath also returns true when the folder already exists, so this fails only when the folder
    // cannot be made.
    if (!QDir().mkpath(workFolder()))
        return FileResult::failure(
            QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(workFolder())));
    const QString path = workPackageFile(n);
    // A semi-final table adds its lines after those that wait; a package of
    // another kind puts its own first and carries the waiting ones after.
    const QByteArray kept = keptPackageLines(path, replacedSemiFinalYear);
    const QByteArray content = replacedSemiFinalYear != 0 ? kept + ownLines : ownLines + kept;
    if (!writePackageFile(path, content))
        return FileResult::failure(
            QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
    return FileResult::success();
}

FileResult writeWorkLyrics(const QString &country, const QString &lyrics)
{
    const QString path = workLyricsFile(country);
    // Empty lyrics mean the country has none, so any existing file is removed. A file that is
    // already missing is not an error.
    if (lyrics.isEmpty()) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return FileResult::failure(
                QStringLiteral("The file %1 could not be deleted.").arg(QDir::toNativeSeparators(path)));
        return FileResult::success();
    }
    if (!QDir().mkpath(workLyricsFolder()))
        return FileResult::failure(
            QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(workLyricsFolder())));
    return writeLyrics(path, lyrics);
}

void clearWorkLyrics()
{
    const QString folder = workLyricsFolder();
    // Any failure to remove the folder is ignored.
    if (QFileInfo(folder).isDir())
        QDir(folder).removeRecursively();
}

FileResult moveWorkLyrics(int n)
{
    const QString from = workLyricsFolder();
    if (!QFileInfo(from).isDir())
        return FileResult::success();
    const QString to = workPackageFolder(n);
    if (!QDir().mkpath(to))
        return FileResult::failure(
            QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(to)));
    // Only .txt files directly inside temp are moved; anything else goes when the folder is
    // deleted below.
    const QFileInfoList files = QDir(from).entryInfoList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QFileInfo &fi : files) {
        const QString target = resolveIn(to, fi.fileName());
        // QFile::copy does not overwrite, so an older file of the same name is removed first. The
        // removal's result is not checked, and a copy that still fails stops the move with temp
        // left as it is.
        QFile::remove(target);
        if (!QFile::copy(fi.filePath(), target))
            return FileResult::failure(
                QStringLiteral("The file %1 could not be copied to %2.")
                    .arg(QDir::toNativeSeparators(fi.filePath()), QDir::toNativeSeparators(target)));
    }
    // temp is deleted only after every copy has succeeded, so an earlier failure leaves the lyrics
    // there.
    if (!QDir(from).removeRecursively())
        return FileResult::failure(
            QStringLiteral("The folder %1 could not be deleted.").arg(QDir::toNativeSeparators(from)));
    return FileResult::success();
}

void startPackageZip(QObject *owner, int n, std::function<void(const ZipResult &)> done)
{
    const QString archives = ProgramFolder::file(packageArchiveFolderName());
    const QString archive = ProgramFolder::file(packageArchiveName(n));
    // The archive folder is checked before any job is made; on failure no job exists, and done
    // still runs once.
    if (!QFileInfo(archives).isDir() && !QDir().mkpath(archives)) {
        ZipResult failed;
        failed.message = QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(archives));
        // Reported after the caller has returned, as a finished job would be.
        QMetaObject::invokeMethod(
            owner, [done, failed] { done(failed); }, Qt::QueuedConnection);
        return;
    }
    ZipJob *job = ZipJob::compress(workFolder(), archive, 9, owner);
    // The connection uses owner as its context, so done never runs if owner is destroyed first.
    // The job is released with deleteLater only after done has run.
    QObject::connect(job, &ZipJob::finished, owner, [job, done](const ZipResult &result) {
        done(result);
        job->deleteLater();
    });
}

FileResult cleanUpWorkPackage(int n)
{
    // Stops at the first file that cannot be deleted. The package file goes first, then the
    // folder's files; subfolders and the emptied folder are left.
    const QString file = workPackageFile(n);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return FileResult::failure(
            QStringLiteral("The file %1 could not be deleted.").arg(QDir::toNativeSeparators(file)));
    const QString folder = workPackageFolder(n);
    if (QFileInfo(folder).isDir()) {
        // Hidden and system files are listed too, so every file directly inside the folder is
        // removed.
        for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (!QFile::remove(fi.filePath()))
                return FileResult::failure(
                    QStringLiteral("The file %1 could not be deleted.").arg(QDir::toNativeSeparators(fi.filePath())));
    }
    return FileResult::success();
}

void showPackageSuccess(const QString &message, int n)
{
    auto *success = new LMSuccess;
    // The archive path is joined with forward slashes and converted to native separators for
    // display.
    success->setResult(message,
                       QDir::toNativeSeparators(ProgramFolder::path() + QStringLiteral("/LMPackages/larkmend") +
                                                QString::number(n) + QStringLiteral(".zip")));
    success->show();
}

void showPackageError(QWidget *parent, const QString &description)
{
    // Lines are broken with CR. The description is also passed in the last argument, where this
    // file's other callers pass a title.
    showMessage(parent,
                QStringLiteral("An error occurs while creating the package!\r\r") + description +
                    QStringLiteral("\r\rThe required files for this package are located at ''Larkvale\\Larkmends'' "
                                   "folder."),
                MsgIcon::Critical, MsgButtons::Ok, description);
}

} // namespace lv
