/*
 * Replaces a country's songs.lv2 with its backup.lvd in one rename, for the current country or for
 * every listed country, and tells the user how it went. restoreBackup does the file work under the
 * country's lock and returns an error text, empty on success. RecoverCountry and
 * RecoverAllCountries ask for confirmation, call it, announce the database change to the open
 * windows and report the result. For one country, the entry years read before and after the
 * restore show which returned entries no longer have a lyrics file.
 */
#include "larkvale/extras/DataRecovery.h"

#include "database/CountryList.h"
#include "database/CountryLock.h"
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/Lyrics.h"
#include "database/RecordFile.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lv {
namespace {

// Window title of both confirmation questions, the single-country one and the all-countries one.
const QString ConfirmTitle = QStringLiteral("Comfirm Data Recovery");

// The stored years of the entries in an entries file.
QSet<int> entryYears(const QString &path)
{
    // A set, so two records with the same year count once; the comparison in lyricsNotBack is by
    // year only.
    QSet<int> years;
    for (const NumberedRecord<SongRecord> &n : SongFile::entries(path))
        years.insert(n.record.year());
    return years;
}

// The entries that the recovery brings back whose lyrics file is gone (a
// delete removes the lyrics with the entry), as a line for the message.
QString lyricsNotBack(const QString &country, const QSet<int> &before)
{
    // Years present after the restore but not before, and with no lyrics file: for example before
    // {1990, 1995}, after {1987, 1990, 1995, 2001}, with only 2001's lyrics missing, gives [2001]
    // and the word "entry".
    QList<int> missing;
    for (int year : entryYears(songsPath(country)))
        if (!before.contains(year) && !QFileInfo(lyricsPath(country, year)).isFile())
            missing.append(year);
    // Empty when nothing is missing, so the caller can append the result to RestoreDone
    // unconditionally.
    if (missing.isEmpty())
        return QString();
    std::sort(missing.begin(), missing.end());
    QStringList years;
    for (int year : missing)
        years << QString::number(year);
    return QStringLiteral("\r\rThe lyrics of %1 were removed with the deleted %2 and could not be restored.")
        .arg(years.join(QStringLiteral(", ")),
             missing.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}

} // namespace

// The name check comes before the lock and any file access, so a refused name never reaches the
// file system.
QString restoreBackup(const QString &country)
{
    if (!isPlainCountryName(country))
        return refusedCountryNameMessage(country);
    // Under the country's lock: a writer that read songs.lv2 before the
    // rename would otherwise write over the restored entries.
    const CountryLock lock(countryFolder(country));
    // A lock that another holder keeps makes the restore fail with the lock's own explanation; no
    // file is touched.
    if (!lock.isHeld())
        return lock.refusal();
    const QString backup = backupPath(country);
    const QString songs = songsPath(country);
    // One rename replaces songs.lv2: at no moment is the country left
    // without entries, and a failure leaves both files as they were.
    if (std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(songs).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // Empty string means success; callers test isEmpty() and show any other text as the reason.
    return QString();
}

bool RecoverCountry()
{
    // Every message of the recovery is owned by the main window.
    QWidget *owner = lockableMainWindow();
    const QString country = LV().CurrentCountry;
    // Anything but Yes ends the recovery before any check or file access.
    if (showMessage(owner, LookupLanguageText("Messages", "RestoreFile"), MsgIcon::Question, MsgButtons::YesNo,
                    ConfirmTitle) != MsgAnswer::Yes)
        return false;
    if (!isPlainCountryName(country)) {
        showMessage(owner, refusedCountryNameMessage(country), MsgIcon::Critical);
        return false;
    }
    // Shared failure report: names the country and the reason, then makes RecoverCountry return
    // false.
    const auto notRestored = [&](const QString &error) {
        showMessage(owner,
                    QStringLiteral("The previous entries of %1 could not be restored (%2). Its entries were "
                                   "left as they were.")
                        .arg(country, error),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Not Done"));
        return false;
    };
    // The entries before and after the restore are read under the lock
    // that the restore itself takes again.
    const CountryLock lock(countryFolder(country));
    // When the country folder does not exist, a lock that is not held is not treated as a failure;
    // the backup check that follows decides instead.
    if (QFileInfo(countryFolder(country)).isDir() && !lock.isHeld())
        return notRestored(lock.refusal());
    if (!QFileInfo(backupPath(country)).isFile()) {
        showMessage(owner, LookupLanguageText("Messages", "NoBackupFile"), MsgIcon::Critical, MsgButtons::Ok,
                    QStringLiteral("Not Done"));
        return false;
    }
    // Read before the rename so that lyricsNotBack can tell which entries the backup brought back.
    const QSet<int> before = entryYears(songsPath(country));
    const QString error = restoreBackup(country);
    if (!error.isEmpty())
        return notRestored(error);
    // Must run after the restore, since it reads the restored songs file.
    const QString lyricsLine = lyricsNotBack(country, before);
    // Windows are told only after a successful restore; a failed rename leaves the entries
    // unchanged, so nothing is announced.
    WindowRegistry::AnnounceDatabaseChange(country, 0);
    showMessage(owner, LookupLanguageText("Messages", "RestoreDone") + lyricsLine, MsgIcon::Information, MsgButtons::Ok,
                QStringLiteral("Done"));
    return true;
}

bool RecoverAllCountries()
{
    QWidget *owner = lockableMainWindow();
    if (showMessage(owner, LookupLanguageText("Messages", "RestoreDatabase"), MsgIcon::Question, MsgButtons::YesNo,
                    ConfirmTitle) != MsgAnswer::Yes)
        return false;
    QStringList failures;
    {
        // The maximum is LastCountryIndex + 1; the bar advances once per non-empty line of the
        // country list.
        ProgressBox progress(QStringLiteral("Operation in progress..."), LV().LastCountryIndex + 1);
        const WaitCursor busy;
        // A failure for one country does not stop the loop; every country is still tried and the
        // failures are collected.
        for (const QString &country : readCountryLines()) {
            // Blank lines of the country list are skipped without advancing the progress bar.
            if (country.isEmpty())
                continue;
            progress.step();
            if (!isPlainCountryName(country)) {
                failures << refusedCountryNameMessage(country);
                continue;
            }
            // A country without a backup is passed over silently and is not counted as a failure.
            if (!QFileInfo(backupPath(country)).isFile())
                continue;
            const QString error = restoreBackup(country);
            if (!error.isEmpty())
                failures << QStringLiteral("%1: %2").arg(country, error);
        }
    }
    // Countries restored before a failure have changed too.
    WindowRegistry::AnnounceDatabaseChange(QString(), 0);
    // The progress box and wait cursor are destroyed at the end of the block above, before either
    // final message is shown.
    if (!failures.isEmpty()) {
        showMessage(owner,
                    QStringLiteral("The previous entries of these countries could not be restored; their entries "
                                   "were left as they were:\n") +
                        failures.join(QLatin1Char('\n')),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Not Done"));
        // False when at least one country failed, even though the others may have been restored.
        return false;
    }
    showMessage(owner, LookupLanguageText("Messages", "RestoreDone"), MsgIcon::Information, MsgButtons::Ok,
                QStringLiteral("Done"));
    return true;
}

} // namespace lv
