// The entry editor and the other writers of the entries file: a save or a
// delete acts only on the entry as the editor showed it, never over what
// another window or program wrote since.
#include "database/CountryLock.h"
#include "database/EntryFiles.h"
#include "larkvale/editor/EntryEdit.h"
#include "larkvale/editor/vbAddASong.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "platform/DialogHost.h"

namespace lv {

bool vbAddASong::shownEntryUnchanged(const QList<SongRecord> &records, bool deleting)
{
    if (recordStillStored(records, recordNo_, shown_))
        return true;
    offerStoredEntry(records, deleting);
    return false;
}

void vbAddASong::offerStoredEntry(const QList<SongRecord> &records, bool deleting)
{
    const QString what = deleting ? QStringLiteral("Nothing was deleted") : QStringLiteral("Nothing was saved");
    const MsgAnswer answer = showMessage(
        this,
        QStringLiteral("The entry of %1 for %2 was changed in another window or by another program since this "
                       "window showed it. %3, so that those changes are not lost.\r\r"
                       "Show the entry as it is now? Your changes in this window are then discarded.")
            .arg(country_)
            .arg(shown_.year())
            .arg(what),
        MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Entry Changed"));
    if (answer != MsgAnswer::Yes)
        return;
    // The same entry where it is stored now (another writer may have moved
    // it), else the entry that took its number.
    entryCount_ = countEntries(records);
    LV().EditEntryCount = entryCount_;
    const int n = findEntryRecord(records, shown_.year(), recordNo_);
    if (n > 0) {
        showRecord(n, records[n - 1]);
        updateStepButtons(records);
    } else {
        showEntryNear(recordNo_, records);
    }
}

bool vbAddASong::shownEntryStillStored(int year, bool deleting)
{
    const QList<SongRecord> now = readRecords();
    if (!shownEntryUnchanged(now, deleting))
        return false;
    if (findEntryRecord(now, year, recordNo_) == 0) {
        showMessage(this, LookupLanguageText("Messages", "NoDataYear"), MsgIcon::Critical);
        return false;
    }
    return true;
}

bool vbAddASong::changeShownEntry(int year, bool deleting,
                                  const std::function<void(const QList<SongRecord> &, int)> &change)
{
    QList<SongRecord> records;
    bool unchanged = true;
    int n = 0;
    {
        WaitCursor wait;
        // No other writer changes the country's files from this read until
        // the new file is in place.
        const CountryLock lock(countryFolder(country_));
        if (!lock.isHeld()) {
            showMessage(this, lock.refusal(), MsgIcon::Critical);
            return false;
        }
        // Read again: another program may have changed the file while the
        // question was open.
        records = readRecords();
        unchanged = recordStillStored(records, recordNo_, shown_);
        n = unchanged ? findEntryRecord(records, year, recordNo_) : 0;
        if (n != 0)
            change(records, n);
    }
    // Told once the lock is given back, so that no other writer waits on
    // the question.
    if (!unchanged) {
        offerStoredEntry(records, deleting);
        return false;
    }
    if (n == 0) {
        showMessage(this, LookupLanguageText("Messages", "NoDataYear"), MsgIcon::Critical);
        return false;
    }
    return true;
}

} // namespace lv
