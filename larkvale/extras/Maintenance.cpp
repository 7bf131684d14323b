#include "larkvale/extras/Maintenance.h"

#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <cstring>

namespace lv {
namespace {

QString message(const char *key)
{
    return LookupLanguageText(QStringLiteral("Messages"), QLatin1String(key));
}

const QString UpdateTitle = QStringLiteral("Update");

// Copies a version-1 field of `from` bytes into a field of `to` bytes,
// filling the rest with blanks.
void copyField(unsigned char *dst, int to, const unsigned char *src, int from)
{
    std::memcpy(dst, src, size_t(from));
    std::memset(dst + from, ' ', size_t(to - from));
}

SongRecord convertRecord(const LegacySongRecord &old)
{
    SongRecord r;
    unsigned char *d = r.data();
    const unsigned char *s = old.data();
    // Year, Title, Artist, Composer, Lyricist: the same bytes at the same places.
    std::memcpy(d, s, 2 + 4 * 40);
    for (int slot = 1; slot < SongRecord::Slots; ++slot) {
        copyField(d + 162 + 250 * slot, 250, s + 162 + 70 * slot, 70);
        std::memcpy(d + 1662 + 40 * slot, s + 582 + 40 * slot, 40);
    }
    copyField(d + 1902, 250, s + 822, 70); // sound file
    std::memcpy(d + 2152, s + 892, 40);    // its description
    copyField(d + 2192, 250, s + 932, 70); // video file
    std::memcpy(d + 2442, s + 1002, 40);   // its description
    r.setPoints(old.points());
    r.setPlace(old.place());
    return r;
}

} // namespace

QByteArray convertLegacySongs(const QByteArray &legacyBytes)
{
    QList<SongRecord> out;
    for (const LegacySongRecord &old : LegacySongFile::fromBytes(legacyBytes))
        out.append(old.isEmpty() ? SongRecord() : convertRecord(old));
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return SongFile::toBytes(out);
}

bool UpdateDataFiles(QWidget *owner)
{
    showMessage(owner, message("UpdateMe"), MsgIcon::Information, MsgButtons::Ok, UpdateTitle);
    QStringList failures;
    {
        ProgressBox progress(LookupLanguageText(QStringLiteral("Common"), QStringLiteral("Wait2")), 50);
        for (const QString &country : readCountryLines()) {
            progress.step();
            // Paths are made only for plain country names.
            const QString legacy = legacySongsPath(country);
            const QString folder = countryFolder(country);
            if (legacy.isEmpty() || !QFileInfo(legacy).isFile() || QFileInfo(songsPath(country)).exists())
                continue;
            QFile in(legacy);
            if (!in.open(QIODevice::ReadOnly)) {
                failures << QStringLiteral("%1: %2").arg(country, in.errorString());
                continue;
            }
            const QByteArray bytes = in.readAll();
            in.close();
            // The new file takes its name only when it is complete; until
            // then the version-1 file and its backup stay as they are.
            const FileResult written =
                replaceFileSafely(folder, SongsFileName, EntryTempFileName, QString(), convertLegacySongs(bytes));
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
    showMessage(owner, message("UpdateDone"), MsgIcon::Information, MsgButtons::Ok, UpdateTitle);
    return true;
}

bool ConvertVersion1Files()
{
    return UpdateDataFiles(lockableMainWindow());
}

bool UpdateDataFilesCommand()
{
    QWidget *owner = lockableMainWindow();
    if (showMessage(owner, message("UpdateMe2"), MsgIcon::Information, MsgButtons::YesNo, UpdateTitle) !=
        MsgAnswer::Yes)
        return false;
    return UpdateDataFiles(owner);
}

} // namespace lv
