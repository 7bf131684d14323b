#pragma once
// The files of a country folder and the rewrite of its entry files.
#include "database/FileResult.h"
#include "database/RecordFile.h"
#include "database/Records.h"

#include <QList>
#include <QString>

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

inline QString songsPath(const QString &country) { return countryFile(country, SongsFileName); }
inline QString semiSongsPath(const QString &country) { return countryFile(country, SemiSongsFileName); }
inline QString backupPath(const QString &country) { return countryFile(country, BackupFileName); }
inline QString legacySongsPath(const QString &country) { return countryFile(country, LegacySongsFileName); }

// Reads a country's final or semi-final entries (Year 0 skipped, numbered
// from 1). A missing file gives no entries and sets *missing; damaged records
// are left out and counted in *damaged.
QList<NumberedRecord<SongRecord>> readSongEntries(const QString &country, bool *missing = nullptr,
                                                  int *damaged = nullptr);
QList<NumberedRecord<SemiSongRecord>> readSemiSongEntries(const QString &country, bool *missing = nullptr,
                                                          int *damaged = nullptr);

// Rewrites <country>\songs.lv2 from a new sequence of records (records[0] is
// record 1; put an empty record where a gap is wanted) through temp.lvd, the
// previous file becoming backup.lvd. See SafeReplace.h for the guarantees.
FileResult rewriteSongs(const QString &country, const QList<SongRecord> &records);
// The same for semisongs.lv2, the previous file becoming semibackup.lvd.
FileResult rewriteSemiSongs(const QString &country, const QList<SemiSongRecord> &records);

} // namespace lv
