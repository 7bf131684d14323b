#pragma once
// The files of a country folder and the rewrite of its entry files.
#include "database/FileResult.h"
#include "database/RecordFile.h"
#include "database/Records.h"

#include <QList>
#include <QString>

#include <vector>

namespace lv {

// Stored names of the files of a country folder.
inline const QString SongsFileName = QStringLiteral("songs.lv2");
inline const QString SemiSongsFileName = QStringLiteral("semisongs.lv2");
inline const QString BackupFileName = QStringLiteral("backup.lvd");
inline const QString SemiBackupFileName = QStringLiteral("semibackup.lvd");
inline const QString EntryTempFileName = QStringLiteral("temp.lvd");
inline const QString LegacySongsFileName = QStringLiteral("songs.lvd");

// The real path of a country's folder (found without regard to case), or an
// empty string when the name is not a plain country name (isPlainCountryName).
QString countryFolder(const QString &country);
// The real path of a file of a country's folder; empty for a refused name.
QString countryFile(const QString &country, const QString &storedName);

inline QString songsPath(const QString &country)
{
    return countryFile(country, SongsFileName);
}
inline QString semiSongsPath(const QString &country)
{
    return countryFile(country, SemiSongsFileName);
}
inline QString backupPath(const QString &country)
{
    return countryFile(country, BackupFileName);
}
inline QString legacySongsPath(const QString &country)
{
    return countryFile(country, LegacySongsFileName);
}

// Reads a country's final or semi-final entries (Year 0 skipped, numbered
// from 1). A missing file gives no entries and sets *missing; damaged records
// are left out and counted in *damaged.
QList<NumberedRecord<SongRecord>> readSongEntries(const QString &country, bool *missing = nullptr,
                                                  int *damaged = nullptr);
QList<NumberedRecord<SemiSongRecord>> readSemiSongEntries(const QString &country, bool *missing = nullptr,
                                                          int *damaged = nullptr);

// The records as a rewrite writes them: Year-0 records become gaps of zero
// bytes (their number is kept), and the file ends after its last entry.
template <class R>
QList<R> withGapsCleared(QList<R> records)
{
    for (R &r : records)
        if (r.isEmpty())
            r = R();
    while (!records.isEmpty() && records.last().isEmpty())
        records.removeLast();
    return records;
}

// Where a new entry of the given year goes among a country's records
// (records[0] is record 1, Year-0 records included): right before the first
// entry of a later year, or after the last record when there is none. Every
// reader takes the record right after a stored 1955 as the second song of
// 1956, so nothing but a 1956 entry is ever put there: a position right after
// a 1955 record moves on past its partner.
template <class R>
qsizetype yearOrderPosition(const QList<R> &records, int year)
{
    qsizetype at = records.size();
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!records[i].isEmpty() && records[i].year() > year) {
            at = i;
            break;
        }
    }
    if (year != FirstContestYear && at > 0 && at < records.size() && records[at - 1].year() == Year1956FirstEntry)
        ++at;
    return at;
}

// The records with the new entry inserted in year order; every record from
// its position on moves up by one number. Gaps stay gaps (zero bytes) and the
// file ends after its last entry. A new entry after a lone stored 1955 at the
// end of the file is kept apart from it by an empty record.
template <class R>
QList<R> withEntryInYearOrder(QList<R> records, const R &fresh)
{
    const qsizetype at = yearOrderPosition(records, fresh.year());
    if (at == records.size() && fresh.year() != FirstContestYear && !records.isEmpty() &&
        records.last().year() == Year1956FirstEntry) {
        records.append(R());
        records.append(fresh);
    } else {
        records.insert(at, fresh);
    }
    return withGapsCleared(std::move(records));
}

// Rewrites <country>\songs.lv2 from a new sequence of records (records[0] is
// record 1; put an empty record where a gap is wanted) through a temporary
// file of its own, the previous file becoming backup.lvd, while holding the
// country's lock (CountryLock.h; a writer that read the records holds it
// from before reading). See SafeReplace.h for the guarantees.
FileResult rewriteSongs(const QString &country, const QList<SongRecord> &records);
// The same for semisongs.lv2, the previous file becoming semibackup.lvd.
FileResult rewriteSemiSongs(const QString &country, const QList<SemiSongRecord> &records);

// One entries file for rewriteEntryFilesTogether: the country, songs.lv2
// (finals) or semisongs.lv2, and the records' bytes (RecordFile::toBytes).
struct EntryFileRewrite {
    QString country;
    bool finals = true;
    QByteArray content;
};
// Rewrites several entries files as rewriteSongs and rewriteSemiSongs do each
// (every file whole at every moment, its previous content becoming its
// backup), holding every country's lock until all are written, with the disk
// syncs shared (replaceFilesSafely). On a failure it and the files after it
// are unchanged, and *failedAt (when given) is its index.
FileResult rewriteEntryFilesTogether(const std::vector<EntryFileRewrite> &files, qsizetype *failedAt = nullptr);

// Puts a new entry into a country's songs.lv2 at its place in year order
// (withEntryInYearOrder). A missing file is created with the entry as record
// 1 (an existing backup.lvd is left alone); otherwise the file is rewritten
// and its previous content becomes backup.lvd. The country folder must exist.
FileResult insertSongInYearOrder(const QString &country, const SongRecord &fresh);

} // namespace lv
