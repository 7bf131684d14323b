// The entry editor and the other writers of the entries file: a save or a
// delete acts only on the entry as the editor showed it, never over what
// another window or program wrote since.
#include "larkvale/editor/EntryEdit.h"
#include "larkvale/editor/vbAddASong.h"
#include "larkvale/shell/LV.h"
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

} // namespace lv
