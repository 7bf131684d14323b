#pragma once
// The files side of backup and restore, without windows: which files a
// backup takes and how they are staged in tempBackup, the names a backup may
// have, the listing of an archive and the shape an archive must have before
// it is restored over the database.
#include "platform/Zip.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lv {

// "Larkvale Backups" and "tempBackup" of the program folder.
QString backupsFolderPath();
QString backupStagingPath();

// The name of a new backup as typed: one plain file name (not empty, no "/",
// "\", ":" or control characters, not "." or ".."), without its ".zip".
bool isValidBackupName(const QString &name);

struct BackupChoice {
    bool lyrics = false;
    bool multimedia = false;
    bool flags = false;
};

// The countries of the list that a backup takes: the lines of countries.lvd
// that are plain country names (empty lines and anything that is not one
// folder name are passed over).
QStringList backupCountries();

enum class StageError { None, NoCreateTemp, NoCreateDir, NoCopyFile };
struct StageResult {
    StageError error = StageError::None;
    QString subject; // the country (NoCreateDir) or the file (NoCopyFile)
};
// What a backup writes: the folders of the archive and each file with its
// name in the archive and its place in the database.
struct BackupPlan {
    QStringList folders;
    QList<ZipSourceFile> files;
};
// Makes tempBackup, the folder that marks a running backup (one that exists
// already is not touched: NoCreateTemp), and lists what the backup takes:
// for each country its folder and entry files, by choice its lyrics (files
// ending in "lvd" but backup.lvd) and its other files, always countries.lvd
// and hosts.lvd (settings.ini never), by choice the flags and logos. Only
// plain files directly in each folder are taken. The files are read where
// they lie when the archive is written: a copy or a second name of each, on
// thousands of small files, cost more than the zipping itself. A file that
// cannot be read gives NoCopyFile, and tempBackup is removed again. onCopy
// is told each file taken.
StageResult stageBackup(const BackupChoice &choice, BackupPlan *plan,
                        const std::function<void(const QString &)> &onCopy = {});
// Removes tempBackup with everything in it.
void removeBackupStaging();

// The listing of an archive, with the results of the listing routine:
// 0 listed, 1 the file cannot be opened, 2 shorter than 22 bytes, 3 not a zip.
int listBackupArchive(const QString &path, ZipResult *result);

// What a restore accepts of a country list: no more lines than the choosers
// can scroll through and the program counts (16 bits), and each name short
// enough to be a folder's name.
inline constexpr qsizetype MaxBackupCountryLines = 32767;
inline constexpr qsizetype MaxBackupCountryNameBytes = 255;
inline constexpr qint64 MaxBackupCountryListBytes = MaxBackupCountryLines * (MaxBackupCountryNameBytes + 2);

// Why a country list may not be restored ("" when it may): too many lines,
// a line too long, or a line that is not a country name (empty lines pass).
// countries receives the names in file order.
QString countryListRefusal(const QByteArray &countriesBytes, QStringList *countries = nullptr);

// Why the entries are not those of a backup ("" when they are): countries.lvd
// (see countryListRefusal), hosts.lvd (backups made before it was kept have
// none), <country>/ and <country>/<file> for the lines of the archive's own
// countries.lvd, FLAGS/, FLAGS/L/, FLAGS/S/, LOGOS/, LOGOS-S/ and plain files
// in them, and nothing else; no link, encrypted or executable entry.
QString backupShapeRefusal(const QList<ZipEntry> &entries, const QByteArray &countriesBytes);
// Lists the archive and judges its shape; "" when it may be restored.
QString backupArchiveRefusal(const QString &path);

// " 1.234.567": a blank and the digits with a "." before every group of three.
QString groupedByteCount(qint64 bytes);
// "Stored", "Super Fast", "Fast", "Normal", "Maximum" or "".
QString compressionMethodName(const ZipEntry &entry);

} // namespace lv
