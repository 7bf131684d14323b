#include "larkvale/extras/Maintenance.h"

#include "database/CountryList.h"
#include "database/CountryLock.h"
#include "database/StoredText.h"
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

namespace lv {
namespace {

const QString UpdateTitle = QStringLiteral("Update");

// Every field of the version-1 record in the same field of the new one: the
// numbers as they are, each text's bytes followed by blanks up to the new
// width. The reserved slots 0 are not copied.
SongRecord convertRecord(const LegacySongRecord &old)
{
    SongRecord r;
    for (const FieldLayout &f : LegacySongRecord::Fields) {
        if (f.kind != FieldKind::Text) {
            r.setNumber(f.field, old.number(f.field));
            continue;
        }
        for (int slot = f.firstSlot(); slot < f.slotCount; ++slot)
            r.setRaw(f.field, slot, old.raw(f.field, slot));
    }
    return r;
}

} // namespace

QByteArray convertLegacySongs(const QByteArray &legacyBytes, QString *refusal)
{
    QList<SongRecord> out;
    const QList<LegacySongRecord> records = LegacySongFile::fromBytes(legacyBytes);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const SongRecord r = records[i].isEmpty() ? SongRecord() : convertRecord(records[i]);
        // A record the readers would take for damaged is not written.
        if (const DamagedField bad = damagedFieldOf(r)) {
            if (refusal)
                *refusal = QStringLiteral("record %1 (Year %2): %3")
                               .arg(i + 1)
                               .arg(records[i].year())
                               .arg(damagedFieldRefusal(bad.name()));
            return QByteArray();
        }
        out.append(r);
    }
    if (refusal)
        refusal->clear();
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return SongFile::toBytes(out);
}

bool UpdateDataFiles(QWidget *owner)
{
    showMessage(owner, LookupLanguageText("Messages", "UpdateMe"), MsgIcon::Information, MsgButtons::Ok, UpdateTitle);
    QStringList failures;
    {
        ProgressBox progress(LookupLanguageText(QStringLiteral("Common"), QStringLiteral("Wait2")), 50);
        for (const QString &country : readCountryLines()) {
            progress.step();
            // Paths are made only for plain country names.
            const QString legacy = legacySongsPath(country);
            const QString folder = countryFolder(country);
            if (legacy.isEmpty() || !QFileInfo(legacy).isFile())
                continue;
            // Checked and converted under the country's lock, so that no
            // other writer makes a songs.lv2 meanwhile.
            const CountryLock lock(folder);
            if (!lock.isHeld()) {
                failures << QStringLiteral("%1: %2").arg(country, lock.refusal());
                continue;
            }
            if (QFileInfo(songsPath(country)).exists())
                continue;
            QFile in(legacy);
            if (!in.open(QIODevice::ReadOnly)) {
                failures << QStringLiteral("%1: %2").arg(country, in.errorString());
                continue;
            }
            const QByteArray bytes = in.readAll();
            in.close();
            QString refusal;
            const QByteArray converted = convertLegacySongs(bytes, &refusal);
            if (!refusal.isEmpty()) {
                failures << QStringLiteral("%1: %2").arg(country, refusal);
                continue;
            }
            // The new file takes its name only when it is complete; until
            // then the version-1 file and its backup stay as they are.
            const FileResult written =
                replaceFileSafely(folder, SongsFileName, EntryTempFileName, QString(), converted);
            if (!written) {
                failures << QStringLiteral("%1: %2").arg(country, written.message);
                continue;
            }
            QFile::remove(legacy);
            const QString backup = backupPath(country); // version-1 records
            if (QFileInfo(backup).isFile())
                QFile::remove(backup);
        }
    }
    WindowRegistry::AnnounceDatabaseChange(QString(), 0);
    if (!failures.isEmpty()) {
        showMessage(owner,
                    QStringLiteral("The song files of these countries could not be converted; their version-1 "
                                   "files were kept:\n") +
                        failures.join(QLatin1Char('\n')),
                    MsgIcon::Critical, MsgButtons::Ok, UpdateTitle);
        return false;
    }
    showMessage(owner, LookupLanguageText("Messages", "UpdateDone"), MsgIcon::Information, MsgButtons::Ok, UpdateTitle);
    return true;
}

bool ConvertVersion1Files()
{
    return UpdateDataFiles(lockableMainWindow());
}

bool UpdateDataFilesCommand()
{
    QWidget *owner = lockableMainWindow();
    if (showMessage(owner, LookupLanguageText("Messages", "UpdateMe2"), MsgIcon::Information, MsgButtons::YesNo,
                    UpdateTitle) != MsgAnswer::Yes)
        return false;
    return UpdateDataFiles(owner);
}

} // namespace lv
