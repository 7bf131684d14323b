/*
 * Applies pending update packages to the program's data: final and semi-final entries, lyrics,
 * contest details with logos, and media files. installAll applies packages in number order.
 * applyPackage parses one package and runs each record through checkRecord, which refuses a bad
 * record with a message while the run goes on, and then through the apply function for its kind.
 * Entry changes gather in per-country working files that hold the country's lock and are written
 * together after the last record, while contests, lyrics and media files are written as each
 * record is applied. fail stops the run and leaves the package to be applied again from its start,
 * so the apply steps skip whatever is already in place.
 */
#include "larkmend/PackageInstaller.h"

#include "database/CountryList.h"
#include "database/CountryLock.h"
#include "database/CountryName.h"
#include "database/Cp1252.h"
#include "database/DeviceWrite.h"
#include "database/EntryFiles.h"
#include "database/Hosts.h"
#include "database/Lyrics.h"
#include "database/MediaNames.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "database/RecordFile.h"
#include "database/StoredText.h"
#include "larkmend/Mendmain.h"
#include "platform/DialogHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <filesystem>
#include <utility>

#include <sys/stat.h>

namespace lv {

namespace {

constexpr int LowestYear = Year1956FirstEntry; // the first 1956 entry is stored as 1955
constexpr int HighestYear = 2100;
// Line break used inside the message texts.
const QString CR = QStringLiteral("\r");

// QFileInfo::isFile follows links, so the symlink test is what turns away a link to a file.
bool isRegularFile(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile() && !fi.isSymLink();
}

// value is written only on success: " 12 " gives 12, while "12a", or 300 with a high of 255, is
// refused.
bool parseWhole(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// Has no range check: only records that passed checkRecord reach it, and text that is not a number
// would give 0.
int yearOf(const PackageRecord &r)
{
    return r.year().trimmed().toInt();
}

// Lowercase text after the last dot, to match mediaExtensions' lists: "Clip.MP4" gives "mp4". A
// name with no dot, or ending in one, gives empty text that no list holds.
QString fileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Copies a file over any file of that name in the folder: first to a
// temporary name beside it, then renamed in one step, so that no half-copied
// file ever stands under the name. The copy is a plain data file.
FileResult copyOver(const QString &source, const QString &folder, const QString &name)
{
    // The target folder and any missing parents are made first.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return FileResult::failure(
            QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
    const QString target = resolveIn(folder, name);
    const QString temp = target + QStringLiteral(".part");
    // A .part file left by a stopped run is cleared, so the copy starts from nothing.
    QFile::remove(temp);
    if (const FileResult copied = copyWholeFile(source, temp); !copied) {
        QFile::remove(temp);
        return FileResult::failure(
            QStringLiteral("The file %1 could not be copied to %2: %3.")
                .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), copied.message));
    }
    // Owner read-write and read for others, whatever permissions the source file carries.
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code ec;
    // std::filesystem::rename replaces an existing target in one step, and the error-code form
    // reports failure without throwing.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temp).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), ec);
    if (ec) {
        QFile::remove(temp);
        return FileResult::failure(
            QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(target)));
    }
    return FileResult::success();
}

// True when the two files hold the same bytes (compared a block at a time,
// so a large video is never read whole).
bool sameContent(const QString &a, const QString &b)
{
    // Files of different sizes, or either one failing to open, count as different.
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 Block = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(Block);
        // An empty read before the end means a read error, which is taken as a difference.
        if (x.isEmpty() || x != fb.read(Block))
            return false;
    }
    return true;
}

// True when one of the entry's stored media names is a file with the same
// content as the package's file: the file was installed before (a package
// applied again after a stop) and is not added a second time.
bool entryHoldsFile(const QString &country, const QStringList &storedNames, const QString &source)
{
    for (const QString &stored : storedNames) {
        const QString path = resolveMediaName(country, TrimFixedField(stored), MediaNameTest::Drive);
        if (!path.isEmpty() && isRegularFile(path) && sameContent(path, source))
            return true;
    }
    return false;
}

// The stored text of a fixed field, blanks and all.
template <class R>
QString storedText(const R &record, Field field)
{
    return fromCp1252(record.raw(field));
}

// The old texts are shown as stored, blanks included, beside the package's new texts.
template <class R>
QString overwriteEntryQuestion(const QString &country, const R &old, const PackageRecord &p)
{
    return QStringLiteral("Do you want to overwrite ") + country + QLatin1Char(' ') + QString::number(old.year()) +
           QStringLiteral(" entry:") + CR + CR + QStringLiteral("Song Title: ") + storedText(old, Field::Title) + CR +
           QStringLiteral("Artist: ") + storedText(old, Field::Artist) + CR + QStringLiteral("Composer: ") +
           storedText(old, Field::Composer) + CR + QStringLiteral("Lyricist: ") + storedText(old, Field::Lyricist) +
           CR + CR + QStringLiteral("with this one:") + CR + CR + QStringLiteral("Song Title: ") + p.title() + CR +
           QStringLiteral("Artist: ") + p.artist() + CR + QStringLiteral("Composer: ") + p.composer() + CR +
           QStringLiteral("Lyricist: ") + p.lyricist() + QLatin1Char('?');
}

// Maps each record type to the entries file it is kept in, for working().
template <class R>
struct EntryFile;

template <>
struct EntryFile<SongRecord> {
    static QString path(const QString &country) { return songsPath(country); }
};

template <>
struct EntryFile<SemiSongRecord> {
    static QString path(const QString &country) { return semiSongsPath(country); }
};

// The package's texts, points and place put into a record.
template <class R>
void setEntryFields(R &r, const PackageRecord &p)
{
    // The casts cut nothing off: checkRecord has held the year to at most 2100, points to the
    // qint16 range and place to 0..255.
    r.setYear(static_cast<qint16>(yearOf(p)));
    r.setTitle(p.title());
    r.setArtist(p.artist());
    r.setComposer(p.composer());
    r.setLyricist(p.lyricist());
    r.setPoints(static_cast<qint16>(p.points().trimmed().toInt()));
    r.setPlace(static_cast<quint8>(p.place().trimmed().toInt()));
}

} // namespace

// Names a country may not take because they are the program's own folders. The match ignores case,
// so "flags" is refused just as "FLAGS" is.
bool isReservedFolderName(const QString &name)
{
    static const QStringList reserved = {
        QStringLiteral("FLAGS"),
        QStringLiteral("LOGOS"),
        QStringLiteral("LOGOS-S"),
        QStringLiteral("LANG"),
        QStringLiteral("tempBackup"),
        QStringLiteral("Larkvale Backups"),
        QStringLiteral("Downloaded Stuff"),
    };
    // also the package folders, pending or being prepared
    return reserved.contains(name, Qt::CaseInsensitive) || isPackageMachineryName(name);
}

// Lowercase extensions accepted for each media type, compared with fileExtension's result; "rm" is
// on both the Music and Video lists. An empty list marks a type with no file to copy.
QStringList mediaExtensions(const QString &mediaType)
{
    if (mediaType == QLatin1String("Picture"))
        return {QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                QStringLiteral("png")};
    if (mediaType == QLatin1String("Music"))
        return {QStringLiteral("mp3"),  QStringLiteral("wav"), QStringLiteral("wma"),  QStringLiteral("mid"),
                QStringLiteral("midi"), QStringLiteral("ogg"), QStringLiteral("ra"),   QStringLiteral("rm"),
                QStringLiteral("au"),   QStringLiteral("aif"), QStringLiteral("aiff"), QStringLiteral("flac"),
                QStringLiteral("m4a"),  QStringLiteral("aac")};
    if (mediaType == QLatin1String("Video"))
        return {QStringLiteral("avi"),  QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("mpe"),
                QStringLiteral("wmv"),  QStringLiteral("mov"), QStringLiteral("mp4"),  QStringLiteral("m4v"),
                QStringLiteral("asf"),  QStringLiteral("rm"),  QStringLiteral("ram"),  QStringLiteral("mkv"),
                QStringLiteral("webm"), QStringLiteral("ogv"), QStringLiteral("flv"),  QStringLiteral("3gp")};
    return {};
}

// Per-package paths handed to every step of applyPackage, built fresh for each package.
struct PackageInstaller::Context {
    int number = 0;
    QString packageName;    // larkmend<n>.lvu
    QString packageFolder;  // real path of larkmend<n> (may not exist)
    bool hasFolder = false; // whether it exists (a package brings no lyrics without it)
};

PackageInstaller::PackageInstaller(QWidget *messageParent) : parent_(messageParent)
{}

int PackageInstaller::preparePackages()
{
    // Renames LM-named packages and stores the run's first number for installAll; returns how many
    // packages there are.
    const PendingPackages run = preparePendingPackages(ProgramFolder::path());
    first_ = run.first;
    return run.count;
}

bool PackageInstaller::installAll(int count)
{
    // With no stored start, packages are numbered from 1.
    if (count > 0 && first_ == 0)
        first_ = 1;
    // Packages go in number order. The first one that fails ends the loop, and it and the later
    // ones are not applied.
    for (int i = 1; i <= count; ++i) {
        if (onPackage)
            onPackage(i, count);
        if (!applyPackage(first_ + i - 1))
            return false;
    }
    return true;
}

bool PackageInstaller::applyPackage(int number)
{
    Context ctx;
    ctx.number = number;
    ctx.packageName = pendingPackageFileName(number);
    ctx.packageFolder = ProgramFolder::file(pendingPackageFolderName(number));
    ctx.hasFolder = QFileInfo(ctx.packageFolder).isDir();
    const QString packageFile = ProgramFolder::file(ctx.packageName);
    const PackageContents contents = readPackageFile(packageFile);
    // An unreadable package stops the run at once, before any record is looked at.
    if (contents.missing) {
        stopped_ = true;
        showMessage(
            parent_,
            QStringLiteral("The update package %1 could not be read. The installation stopped.").arg(ctx.packageName),
            MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Update Failed"));
        return false;
    }
    // Progress is counted against the non-empty lines, an estimate of the record count made before
    // parsing.
    const int m = contents.nonEmptyLines;
    int k = 0;
    songs_.clear();
    semiSongs_.clear();
    countryFolders_.clear();
    // The working files hold their countries' locks until the package is
    // done, however it ends.
    const auto releaseLocks = qScopeGuard([this] {
        songs_.clear();
        semiSongs_.clear();
        countryFolders_.clear();
    });
    for (const PackageRecord &record : contents.records) {
        ++k;
        // Records can outnumber non-empty lines, since several may share a line, so k is capped at
        // m: two records on one line report 1 of 1 twice.
        if (onRecord)
            onRecord(std::min(k, m), m);
        if (!applyRecord(record, ctx))
            return false;
    }
    // Each changed entries file is written once for the whole package, so
    // its backup holds the file as it was before the package.
    if (!writeWorkingFiles(ctx))
        return false;
    // The package is applied: remove it so that it is not applied again.
    bool removed = QFile::remove(packageFile);
    const QFileInfo folder(ctx.packageFolder);
    // A linked folder is removed as a link, so the folder it names is kept.
    if (folder.isSymLink())
        removed = QFile::remove(ctx.packageFolder) && removed;
    else if (folder.isDir())
        removed = QDir(ctx.packageFolder).removeRecursively() && removed;
    if (!removed)
        showMessage(parent_,
                    QStringLiteral("The update package %1 was installed but could not be deleted completely. "
                                   "Delete it from Larkvale's folder before you start Larkvale again.")
                        .arg(ctx.packageName),
                    MsgIcon::Exclamation, MsgButtons::Ok, larkmendTitle());
    return true;
}

void PackageInstaller::refuse(const Context &ctx, const PackageRecord &record, const QString &why, const QString &what)
{
    // A refusal skips one record and counts it in refused_; the caller goes on with the next
    // record.
    ++refused_;
    showMessage(parent_,
                QStringLiteral("Update package %1, line %2:").arg(ctx.packageName).arg(record.line) + CR + CR + why +
                    CR + CR + what + QStringLiteral(" was not installed."),
                MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Record Refused"));
}

bool PackageInstaller::fail(const Context &ctx, const PackageRecord &record, const QString &why)
{
    return fail(ctx, record.line, why);
}

bool PackageInstaller::fail(const Context &ctx, int line, const QString &why)
{
    // Returns false so each caller can end with return fail(...), which passes the stop up to
    // installAll.
    stopped_ = true;
    showMessage(parent_,
                QStringLiteral("Update package %1, line %2:").arg(ctx.packageName).arg(line) + CR + CR + why + CR + CR +
                    QStringLiteral("The installation stopped. The package stays on Larkvale's folder and will be "
                                   "installed again, from its first record, the next time."),
                MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Update Failed"));
    return false;
}

bool PackageInstaller::ask(const QString &text)
{
    // Only a Yes counts as consent.
    return showMessage(parent_, text, MsgIcon::Question, MsgButtons::YesNo, QStringLiteral("Overwrite?")) ==
           MsgAnswer::Yes;
}

void PackageInstaller::tell(const QString &text, const QString &title)
{
    showMessage(parent_, text, MsgIcon::Exclamation, MsgButtons::Ok, title);
}

// The checks run in a set order: completeness, year and texts; then, for every kind but contests,
// the country name, reserved names and what the name stands for on disk; last, the kind's own
// fields. Each failure refuses the record and returns false, and nothing here stops the run.
bool PackageInstaller::checkRecord(const PackageRecord &r, const Context &ctx)
{
    if (!r.complete) {
        refuse(ctx, r, QStringLiteral("The record is incomplete: the package file ends before all its fields."));
        return false;
    }
    int value = 0;
    if (!parseWhole(r.year(), LowestYear, HighestYear, &value)) {
        refuse(ctx, r,
               QStringLiteral("\"%1\" is not a valid year (a whole number from %2 to %3).")
                   .arg(r.year())
                   .arg(LowestYear)
                   .arg(HighestYear));
        return false;
    }
    // Texts that Larkvale's readers would judge damaged never reach a file.
    QList<NamedText> texts;
    switch (r.kind()) {
    case PackageKind::ContestDetails:
        texts = {{QStringLiteral("City"), r.city()},
                 {QStringLiteral("Semi-final Date"), r.semiFinalDate()},
                 {QStringLiteral("Final Date"), r.finalDate()},
                 {QStringLiteral("Venue"), r.venue()},
                 {QStringLiteral("Presenters"), r.presenters()},
                 {QStringLiteral("Interval Act"), r.finalAct()}};
        break;
    case PackageKind::MediaFile: texts = {{QStringLiteral("Description"), r.description(), StoredTextWidth}}; break;
    default:
        texts = {{QStringLiteral("Title"), r.title(), StoredTextWidth},
                 {QStringLiteral("Artist"), r.artist(), StoredTextWidth},
                 {QStringLiteral("Composer"), r.composer(), StoredTextWidth},
                 {QStringLiteral("Lyricist"), r.lyricist(), StoredTextWidth}};
        break;
    }
    const QString damaged = storedTextRefusal(texts);
    if (!damaged.isEmpty()) {
        refuse(ctx, r, damaged);
        return false;
    }
    // Contest details name no country, so the country and folder checks do not apply.
    if (r.kind() == PackageKind::ContestDetails)
        return true;

    const QString country = r.country();
    if (!isPlainCountryName(country)) {
        refuse(ctx, r, refusedCountryNameMessage(country));
        return false;
    }
    if (isReservedFolderName(country)) {
        refuse(ctx, r,
               QStringLiteral("\"%1\" is the name of one of Larkvale's own folders, not of a country.").arg(country));
        return false;
    }
    // One look at the name itself; a link is followed only to tell a
    // dangling one (which names nothing yet) from one that names something.
    // A real folder found once stands for the rest of the package.
    if (!countryFolders_.contains(country)) {
        const QString path = countryFolder(country);
        const QByteArray folder = QFile::encodeName(path);
        struct stat st {};
        // lstat does not follow a link. A real folder is cached; a link that reaches anything, or
        // any other existing entry, is refused; a dangling link or a name with nothing behind it
        // passes uncached, and applyEntry then treats the country as new.
        const bool named = ::lstat(folder.constData(), &st) == 0;
        if (named && S_ISDIR(st.st_mode))
            countryFolders_.insert(country, path);
        else if (named && (!S_ISLNK(st.st_mode) || ::stat(folder.constData(), &st) == 0)) {
            refuse(ctx, r,
                   QStringLiteral("\"%1\" names a file of Larkvale's folder, not a country folder.").arg(country));
            return false;
        }
    }

    if (r.kind() == PackageKind::MediaFile) {
        const QStringList kinds = mediaExtensions(r.mediaType());
        if (kinds.isEmpty())
            return true; // nothing is copied for an unknown kind of media
        const QString name = r.fileName();
        if (!isPlainFileName(name)) {
            refuse(ctx, r, QStringLiteral("\"%1\" is not the name of a file in the package's folder.").arg(name));
            return false;
        }
        if (!kinds.contains(fileExtension(name))) {
            const QString kind = r.mediaType() == QLatin1String("Picture") ? QStringLiteral("picture")
                                 : r.mediaType() == QLatin1String("Music") ? QStringLiteral("sound")
                                                                           : QStringLiteral("video");
            refuse(ctx, r,
                   QStringLiteral("\"%1\" is not a %2 file (accepted: %3).")
                       .arg(name, kind, kinds.join(QStringLiteral(", "))));
            return false;
        }
        // The source must be a real file in the package's folder, not a link or a folder.
        if (!isRegularFile(resolveIn(ctx.packageFolder, name))) {
            refuse(ctx, r, QStringLiteral("The file \"%1\" is missing from the package's folder.").arg(name));
            return false;
        }
        return true;
    }

    // FinalEntry and SemiFinalEntry
    if (!parseWhole(r.points(), -32768, 32767, &value)) {
        refuse(ctx, r, QStringLiteral("\"%1\" is not a valid number of points.").arg(r.points()));
        return false;
    }
    if (!parseWhole(r.place(), 0, 255, &value)) {
        refuse(ctx, r, QStringLiteral("\"%1\" is not a valid place (a whole number from 0 to 255).").arg(r.place()));
        return false;
    }
    return true;
}

bool PackageInstaller::applyRecord(const PackageRecord &record, const Context &ctx)
{
    // A refused record returns true, so the package goes on; only a false from fail stops it.
    if (!checkRecord(record, ctx))
        return true;
    switch (record.kind()) {
    // Lyrics are looked at only when the entry itself was applied without a stop.
    case PackageKind::FinalEntry: return applyEntry<SongRecord>(record, ctx) && applyLyrics(record, ctx);
    case PackageKind::SemiFinalEntry: return applyEntry<SemiSongRecord>(record, ctx);
    case PackageKind::ContestDetails: return applyContest(record, ctx);
    case PackageKind::MediaFile: return applyMedia(record, ctx);
    case PackageKind::Other: break;
    }
    return true;
}

// One working file per folder path and record type lasts for the whole package and is made on
// first use. The country's lock is taken only when its folder exists, and the records are read
// only when the lock was granted. A refusal stays in lockRefusal, so every later call for that key
// meets the same refusal.
template <class R>
PackageInstaller::WorkingFile<R> &PackageInstaller::working(const QString &country, const QString &key,
                                                            bool folderExists)
{
    auto &files = [this]() -> std::map<QString, WorkingFile<R>> & {
        if constexpr (std::is_same_v<R, SongRecord>)
            return songs_;
        else
            return semiSongs_;
    }();
    auto it = files.find(key);
    if (it == files.end()) {
        WorkingFile<R> file;
        file.country = country;
        if (folderExists) {
            file.lock = std::make_shared<const CountryLock>(key);
            file.lockRefusal = file.lock->refusal();
            if (file.lockRefusal.isEmpty()) {
                file.records = RecordFile<R>::readAll(EntryFile<R>::path(country), &file.missing);
                // Room for as many new entries again as the file holds, so
                // a package's entries seldom make the list move to new memory.
                file.records.reserve(file.records.size() * 2 + 16);
            }
        }
        it = files.emplace(key, std::move(file)).first;
    }
    return it->second;
}

template <class R>
PackageInstaller::WorkingFile<R> &PackageInstaller::working(const QString &country)
{
    // The key is the country's folder path, and whether that path is a folder is read from disk
    // now; QFileInfo follows links here, unlike checkRecord's lstat.
    const QString key = countryFolder(country);
    return working<R>(country, key, QFileInfo(key).isDir());
}

template <class R>
void PackageInstaller::collectWorking(std::map<QString, WorkingFile<R>> &files, std::vector<EntryFileRewrite> &out,
                                      std::vector<int> &lines)
{
    // Moves each changed file's records out, with gaps cleared, as bytes to write, and notes in
    // lines the package line that last changed it. out and lines grow together, so an index into
    // one names the other. Clearing changed keeps a second collection from writing the file again.
    for (auto &[key, file] : files) {
        if (!file.changed)
            continue;
        out.push_back({file.country, std::is_same_v<R, SongRecord>,
                       RecordFile<R>::toBytes(withGapsCleared(std::move(file.records)))});
        lines.push_back(file.line);
        file.changed = false;
    }
}

bool PackageInstaller::writeWorkingFiles(const Context &ctx)
{
    // All the package's files in one go: each is still replaced whole, and
    // the disk syncs are shared among them.
    std::vector<EntryFileRewrite> files;
    std::vector<int> lines;
    collectWorking(songs_, files, lines);
    collectWorking(semiSongs_, files, lines);
    qsizetype failedAt = 0;
    // failedAt gives the index of the file that failed, which picks the package line the error is
    // reported at.
    const FileResult written = rewriteEntryFilesTogether(files, &failedAt);
    if (!written)
        return fail(ctx, lines.at(size_t(failedAt)), written.message);
    return true;
}

template <class R>
bool PackageInstaller::applyEntry(const PackageRecord &p, const Context &ctx)
{
    const QString country = p.country();
    const int year = yearOf(p);
    // The folder path comes from checkRecord's cache when the folder was found there; otherwise
    // the country is new and its folder is made below.
    const auto known = countryFolders_.constFind(country);
    const bool folderExists = known != countryFolders_.constEnd();
    const QString folder = folderExists ? *known : countryFolder(country);
    WorkingFile<R> &file = working<R>(country, folder, folderExists);
    // A lock held elsewhere stops the run instead of skipping the record, so the entry is tried
    // again with the whole package.
    if (!file.lockRefusal.isEmpty())
        return fail(ctx, p, file.lockRefusal);

    // An entry whose stored fields already equal the package's is there (a
    // package applied again after a stop): nothing would change, so nothing
    // is asked and nothing is written.
    bool replaceConfirmed = false;
    for (const R &r : file.records) {
        if (r.isEmpty() || r.year() != year)
            continue;
        R updated = r;
        setEntryFields(updated, p);
        if (updated == r)
            return true;
    }
    // Each stored entry of that year gets its own question, and a single Yes is enough to replace.
    for (const R &r : file.records)
        if (!r.isEmpty() && r.year() == year && ask(overwriteEntryQuestion(country, r, p)))
            replaceConfirmed = true;

    if (!folderExists) {
        // Listed first, then the folder: a stop between the two leaves the
        // country listed without a folder, which the retry completes (a
        // folder without its line would never be listed).
        const FileResult listed = insertCountry(country);
        if (!listed)
            return fail(ctx, p, listed.message);
        if (!QDir().mkdir(folder))
            return fail(ctx, p,
                        QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
    }

    // A new entry starts with no media names; pictures, sound and video come only from media
    // records.
    R fresh;
    setEntryFields(fresh, p);
    fresh.clearMedia();

    // With no entries file yet, the new entry makes up the whole file.
    if (file.missing) {
        file.records = {fresh};
        file.missing = false;
    } else {
        bool matched = false;
        for (R &r : file.records) {
            // Only the first stored entry of the year is updated.
            if (!matched && !r.isEmpty() && r.year() == year) {
                matched = true;
                // A replaced entry keeps its pictures, sound and video: only
                // the texts, points and place come from the package.
                if (replaceConfirmed)
                    setEntryFields(r, p);
            }
        }
        // A new year goes to its place in year order, so that every view
        // reading the records in file order meets them by year.
        file.records =
            matched ? withGapsCleared(std::move(file.records)) : withEntryInYearOrder(std::move(file.records), fresh);
    }
    // The file is marked changed even when a replacement was declined, so it is still written with
    // gaps cleared; line makes a write error point at this record.
    file.changed = true;
    file.line = p.line;
    return true;
}

bool PackageInstaller::applyLyrics(const PackageRecord &p, const Context &ctx)
{
    // Lyrics come only from the package's folder, as a file named after the country with a .txt
    // ending.
    if (!ctx.hasFolder)
        return true;
    const QString country = p.country();
    const QString source = resolveIn(ctx.packageFolder, country + QStringLiteral(".txt"));
    if (!QFileInfo::exists(source))
        return true;
    // A link or folder under that name is refused, but the entry stays installed and the run goes
    // on.
    if (!isRegularFile(source)) {
        refuse(ctx, p,
               QStringLiteral("The lyrics \"%1.txt\" are not a plain file of the package's folder.").arg(country),
               QStringLiteral("The entry was installed, but its lyrics file"));
        return true;
    }
    // The limit is MaxPackageLyricsBytes, which the message gives as 256 KB.
    if (QFileInfo(source).size() > MaxPackageLyricsBytes) {
        refuse(ctx, p, QStringLiteral("The lyrics \"%1.txt\" are larger than 256 KB.").arg(country),
               QStringLiteral("The entry was installed, but its lyrics file"));
        return true;
    }
    // There is one lyrics file per country and year.
    const QString target = lyricsPath(country, yearOf(p));
    if (isRegularFile(target) && sameContent(target, source))
        return true; // already there
    // An existing lyrics file with different content is replaced only on a Yes; a No keeps it and
    // the run goes on.
    if (QFileInfo::exists(target) && !ask(QStringLiteral("Do you want to replace the lyrics of ") + country +
                                          QStringLiteral("'s entry in ESC ") + p.year() + QLatin1Char('?')))
        return true;
    const QFileInfo t(target);
    // Unlike entries, lyrics are written now and not at the end of the package.
    const FileResult copied = copyOver(source, t.absolutePath(), t.fileName());
    if (!copied)
        return fail(ctx, p, copied.message);
    return true;
}

bool PackageInstaller::applyContest(const PackageRecord &p, const Context &ctx)
{
    // The record's fields as a hosts entry, compared as a whole with what is stored.
    const HostRecord fresh = p.hostRecord();

    QList<HostRecord> hosts = readHosts();
    bool matched = false;
    bool changed = false;
    // Every stored contest of the same year is looked at, and each different one gets its own
    // question.
    for (HostRecord &h : hosts) {
        if (h.year != fresh.year)
            continue;
        matched = true;
        if (h == fresh)
            continue; // already there: nothing to ask
        const QString question = QStringLiteral("Do you want to overwrite") + CR + CR + QStringLiteral("ESC ") +
                                 QString::number(h.year) + QStringLiteral(" in ") + h.city + CR + CR +
                                 QStringLiteral("with this one") + CR + CR + QStringLiteral("ESC ") + p.year() +
                                 QStringLiteral(" in ") + p.city() + QLatin1Char('?');
        if (ask(question)) {
            h = fresh;
            changed = true;
        }
    }
    if (!matched) {
        // A new contest goes before the first later year, so that the
        // file lists the contests in year order as the choosers show them.
        qsizetype at = hosts.size();
        // With 1990 and 2000 stored and 1995 new, the first later year is at index 1, so 1995 goes
        // there; a year later than all of them is appended.
        for (qsizetype i = 0; i < hosts.size(); ++i) {
            if (hosts[i].year > fresh.year) {
                at = i;
                break;
            }
        }
        hosts.insert(at, fresh);
        changed = true;
    }
    // The hosts file is written only when something changed, and right away, not at the end of the
    // package.
    if (changed) {
        const FileResult written = writeHosts(hosts);
        if (!written)
            return fail(ctx, p, written.message);
    }

    // Logos come from the package's folder. Each of up to three images named by the year is copied
    // to LOGOS under its own name, and a thumbnail named year plus "s.bmp" goes to LOGOS-S as year
    // plus ".bmp": for 1999, 1999s.bmp becomes LOGOS-S/1999.bmp. Missing images are skipped, and a
    // failed copy stops the run.
    if (p.hasLogo()) {
        const QString year = QString::number(fresh.year);
        const QString logos = ProgramFolder::file(QStringLiteral("LOGOS"));
        for (const QString &ext : {QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".jpg")}) {
            const QString source = resolveIn(ctx.packageFolder, year + ext);
            if (!isRegularFile(source))
                continue;
            const FileResult copied = copyOver(source, logos, year + ext);
            if (!copied)
                return fail(ctx, p, copied.message);
        }
        const QString thumbnail = resolveIn(ctx.packageFolder, year + QStringLiteral("s.bmp"));
        if (isRegularFile(thumbnail)) {
            const FileResult copied =
                copyOver(thumbnail, ProgramFolder::file(QStringLiteral("LOGOS-S")), year + QStringLiteral(".bmp"));
            if (!copied)
                return fail(ctx, p, copied.message);
        }
    }
    return true;
}

bool PackageInstaller::applyMedia(const PackageRecord &p, const Context &ctx)
{
    const QString country = p.country();
    const int year = yearOf(p);
    const QString type = p.mediaType();
    const bool final = p.isFinalMedia();
    const QString source = resolveIn(ctx.packageFolder, p.fileName());
    const QString folder = countryFolder(country);

    // If no earlier record made the country's working file, it is made here, which takes the lock
    // and reads the entries before any media change.
    const QString lockRefusal =
        final ? working<SongRecord>(country).lockRefusal : working<SemiSongRecord>(country).lockRefusal;
    if (!lockRefusal.isEmpty())
        return fail(ctx, p, lockRefusal);
    const bool missing = final ? working<SongRecord>(country).missing : working<SemiSongRecord>(country).missing;
    // With no entries file there is no entry to attach the media to: the user is told and the
    // record skipped, without a stop.
    if (missing) {
        tell(QStringLiteral("You can't add a multimedia file for ") + country +
                 (final ? QStringLiteral(" because there is no Final info for this country! ")
                        : QStringLiteral(" because there is no Semi-final info for this country! ")) +
                 QStringLiteral("If this country participates in ESC for the first time, run the Larkvale Update "
                                "Package for this year and try again. Press OK to continue."),
             QStringLiteral("No Country"));
        return true;
    }

    const QString yearText = p.year();
    const QString description = p.description();
    bool matched = false;
    // Copies the source under the record's new name; false stops the run.
    auto copyAs = [&](const QString &name) { return copyOver(source, folder, name); };
    // True when a slot already names this file as the package gives it (the
    // same name, bytes and description): it was installed before, by a run
    // that stopped, and is not added again. A file with the same bytes in
    // another slot is another picture of the entry.
    auto slotHolds = [&](const QString &stored, const QString &storedDescription, const QString &name) {
        return TrimFixedField(stored).compare(name, Qt::CaseInsensitive) == 0 &&
               TrimFixedField(storedDescription) == TrimFixedField(description) &&
               entryHoldsFile(country, {stored}, source);
    };

    if (final) {
        WorkingFile<SongRecord> &file = working<SongRecord>(country);
        // Each undamaged stored entry of the record's year receives the file.
        for (SongRecord &r : file.records) {
            // A damaged record is written back as it was read.
            if (r.isEmpty() || r.year() != year || isDamagedRecord(r))
                continue;
            matched = true;
            if (type == QLatin1String("Picture")) {
                bool there = false;
                // A picture's generated name depends on its slot, so each of the five slots is
                // checked under its own name.
                for (int j = 1; j <= 5 && !there; ++j)
                    there = slotHolds(r.pictureFile(j), r.pictureDescription(j),
                                      generatedPictureName(year, j, p.fileName()));
                if (there)
                    continue;
                // The first empty slot of five takes the picture. With all five full, only a Yes
                // lets it replace slot 5, and a No leaves this entry as it is.
                int slot = 0;
                for (int j = 1; j <= 5 && slot == 0; ++j)
                    if (TrimFixedField(r.pictureFile(j)).isEmpty())
                        slot = j;
                if (slot == 0 && ask(QStringLiteral("Do you want to overwrite the last Picture of ") + country +
                                     QLatin1Char(' ') + yearText + QLatin1Char('?')))
                    slot = 5;
                if (slot == 0)
                    continue;
                // The file is copied before the record names it, so a failed copy leaves the
                // record untouched and stops the run.
                const QString name = generatedPictureName(year, slot, p.fileName());
                const FileResult copied = copyAs(name);
                if (!copied)
                    return fail(ctx, p, copied.message);
                r.setPictureFile(slot, name);
                r.setPictureDescription(slot, description);
            } else if (type == QLatin1String("Music") || type == QLatin1String("Video")) {
                const bool sound = type == QLatin1String("Music");
                const QString current = sound ? r.soundFile() : r.videoFile();
                const QString name = generatedMediaName(year, p.fileName());
                if (slotHolds(current, sound ? r.soundDescription() : r.videoDescription(), name))
                    continue;
                // An empty sound or video slot is filled without asking; an occupied one only on a
                // Yes.
                if (!TrimFixedField(current).isEmpty() &&
                    !ask((sound ? QStringLiteral("Do you want to overwrite the Sound File of ")
                                : QStringLiteral("Do you want to overwrite the Video File of ")) +
                         country + QLatin1Char(' ') + yearText + QLatin1Char('?')))
                    continue;
                const FileResult copied = copyAs(name);
                if (!copied)
                    return fail(ctx, p, copied.message);
                if (sound) {
                    r.setSoundFile(name);
                    r.setSoundDescription(description);
                } else {
                    r.setVideoFile(name);
                    r.setVideoDescription(description);
                }
            }
        }
        // The file is marked changed even when no entry matched, so it is rewritten with gaps
        // cleared.
        file.records = withGapsCleared(std::move(file.records));
        file.changed = true;
        file.line = p.line;
    } else {
        WorkingFile<SemiSongRecord> &file = working<SemiSongRecord>(country);
        // A semi-final entry has one slot per media type, and the same generated name serves all
        // three.
        const QString name = generatedSemiMediaName(year, p.fileName());
        for (SemiSongRecord &r : file.records) {
            if (r.isEmpty() || r.year() != year || isDamagedRecord(r))
                continue;
            matched = true;
            QString current, currentDescription;
            QString question;
            if (type == QLatin1String("Picture")) {
                current = r.pictureFile();
                currentDescription = r.pictureDescription();
                question = QStringLiteral("Do you want to overwrite the Picture File of ");
            } else if (type == QLatin1String("Music")) {
                current = r.soundFile();
                currentDescription = r.soundDescription();
                question = QStringLiteral("Do you want to overwrite the Sound File of ");
            } else if (type == QLatin1String("Video")) {
                current = r.videoFile();
                currentDescription = r.videoDescription();
                question = QStringLiteral("Do you want to overwrite the Video File of ");
            } else {
                // A type outside the three leaves the entry alone, though it already counts as
                // matched.
                continue;
            }
            if (slotHolds(current, currentDescription, name))
                continue;
            if (!current.isEmpty() && !ask(question + country + QLatin1Char(' ') + yearText + QLatin1Char('?')))
                continue;
            const FileResult copied = copyAs(name);
            if (!copied)
                return fail(ctx, p, copied.message);
            if (type == QLatin1String("Picture")) {
                r.setPictureFile(name);
                r.setPictureDescription(description);
            } else if (type == QLatin1String("Music")) {
                r.setSoundFile(name);
                r.setSoundDescription(description);
            } else {
                r.setVideoFile(name);
                r.setVideoDescription(description);
            }
        }
        file.records = withGapsCleared(std::move(file.records));
        file.changed = true;
        file.line = p.line;
    }

    // Finding no entry for that year only informs the user; the run goes on.
    if (!matched)
        tell(QStringLiteral("There is no information for ESC ") +
                 (final ? QStringLiteral("Final ") : QStringLiteral("Semi-final ")) + yearText +
                 QStringLiteral(" in this country. Press OK to continue"),
             QStringLiteral("No Info"));
    return true;
}

} // namespace lv
