/*
 * Maps country names to the files of their folders and rewrites entry files while holding the
 * country lock. Every path passes isPlainCountryName first, so a refused name yields an empty path
 * and not a file elsewhere. A single rewrite locks the folder and hands the serialized records to
 * replaceFileSafely. The batch rewrite locks every folder in order and keeps all locks until
 * replaceFilesSafely returns. insertSongInYearOrder holds its lock across the read and the
 * rewrite.
 */
#include "database/EntryFiles.h"
#include "database/CountryLock.h"
#include "database/CountryName.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "database/SafeReplace.h"

#include <memory>

namespace lv {
QString countryFolder(const QString &country)
{
    // An empty result is how every caller here recognizes a refused name.
    return isPlainCountryName(country) ? ProgramFolder::file(country) : QString();
}

QString countryFile(const QString &country, const QString &storedName)
{
    if (!isPlainCountryName(country))
        return QString();
    return ProgramFolder::file(country + QLatin1Char('\\') + storedName);
}

QList<NumberedRecord<SongRecord>> readSongEntries(const QString &country, bool *missing, int *damaged)
{
    return SongFile::entries(songsPath(country), missing, damaged);
}

QList<NumberedRecord<SemiSongRecord>> readSemiSongEntries(const QString &country, bool *missing, int *damaged)
{
    return SemiSongFile::entries(semiSongsPath(country), missing, damaged);
}

namespace {
template <class R>
FileResult rewriteEntryFile(const QString &country, const QString &fileName, const QString &backupName,
                            const QList<R> &records)
{
    // An empty folder means the name was refused; nothing is locked or written.
    const QString folder = countryFolder(country);
    if (folder.isEmpty())
        return FileResult::failure(refusedCountryNameMessage(country));
    // A writer that read the records under the lock holds it already.
    const CountryLock lock(folder);
    if (!lock.isHeld())
        return FileResult::failure(lock.refusal());
    return replaceFileSafely(folder, fileName, EntryTempFileName, backupName, RecordFile<R>::toBytes(records));
}
}

FileResult rewriteSongs(const QString &country, const QList<SongRecord> &records)
{
    return rewriteEntryFile(country, SongsFileName, BackupFileName, records);
}

FileResult rewriteSemiSongs(const QString &country, const QList<SemiSongRecord> &records)
{
    return rewriteEntryFile(country, SemiSongsFileName, SemiBackupFileName, records);
}

FileResult rewriteEntryFilesTogether(const std::vector<EntryFileRewrite> &files, qsizetype *failedAt)
{
    // unique_ptr keeps each lock at a fixed address as the vector grows. The vector keeps every
    // lock held until this function returns, whether it succeeds or refuses early.
    std::vector<std::unique_ptr<CountryLock>> locks;
    std::vector<FileReplacement> replacements;
    replacements.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const EntryFileRewrite &f = files[i];
        const QString folder = countryFolder(f.country);
        // Stores the index of the refused file in *failedAt. Files before it have only been
        // locked, none written.
        const auto refused = [&](const QString &why) {
            if (failedAt)
                *failedAt = qsizetype(i);
            return FileResult::failure(why);
        };
        if (folder.isEmpty())
            return refused(refusedCountryNameMessage(f.country));
        locks.push_back(std::make_unique<CountryLock>(folder));
        if (!locks.back()->isHeld())
            return refused(locks.back()->refusal());
        // finals chooses songs.lv2 with backup.lvd; otherwise semisongs.lv2 with semibackup.lvd.
        // Each uses temp.lvd in its own folder.
        replacements.push_back({folder, f.finals ? SongsFileName : SemiSongsFileName, EntryTempFileName,
                                f.finals ? BackupFileName : SemiBackupFileName, f.content});
    }
    // Reached only when every name was accepted and every lock held. failedAt is passed on for a
    // failure while writing.
    return replaceFilesSafely(replacements, failedAt);
}

FileResult insertSongInYearOrder(const QString &country, const SongRecord &fresh)
{
    // Held from before the read until after the rewrite. rewriteSongs builds a second CountryLock
    // on the same folder while this one is still held.
    const CountryLock lock(countryFolder(country));
    if (!lock.isHeld())
        return FileResult::failure(lock.refusal());
    bool missing = false;
    const QList<SongRecord> records = SongFile::readAll(songsPath(country), &missing);
    // A missing file becomes a file with the new entry as record 1; there is nothing to place it
    // among.
    if (missing)
        return rewriteSongs(country, {fresh});
    // For example, with records of years 1990 and 2000 and a fresh 1995, the first later year is
    // at index 1. records[0] is not a stored 1955, so the entry goes there, giving 1990, 1995,
    // 2000.
    return rewriteSongs(country, withEntryInYearOrder(records, fresh));
}
} // namespace lv
