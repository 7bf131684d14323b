// The semi-final window and the rest of the program: it shows what other
// windows and programs wrote, and never saves over it unseen.
#include "larkvale/views/SemiDetails.h"

#include "database/EntryFiles.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

namespace lv {

// A notice this window sent about its own save is skipped through announcing_; any other notice
// counts only when DatabaseNotices::concernsYear matches it to this window's year.
void SemiDetails::onDatabaseChanged(const QString &country, int changedYear)
{
    Q_UNUSED(country);
    if (announcing_ || !DatabaseNotices::concernsYear(changedYear, year().toInt()))
        return;
    // The selection is remembered by country and record number, with the row index as a fallback,
    // because ShowEntries rebuilds the list and the same entry may land on a different row.
    const int row = selectedRow();
    const QString shownCountry = selectedCountry();
    const int recordNo = row >= 0 ? table_.rows[size_t(row)].recordNo : 0;
    // A visible, enabled save button is read as unsaved changes in the editor.
    const bool editing = SaveButton->isVisible() && SaveButton->isEnabled();

    header_.fillHostData(this->year(), QStringLiteral(" Eurovision Song Contest: Semi-final"));
    header_.loadLogo(this->year());
    // holdEditor_ stays set only while ShowEntries rebuilds the list, and it is cleared straight
    // after the selection is restored.
    holdEditor_ = editing;
    ShowEntries();
    selectEntry(shownCountry, recordNo, row);
    holdEditor_ = false;
    // The editor is refilled from disk only when nothing unsaved would be lost; otherwise it keeps
    // the user's text.
    if (!editing)
        ShowDetails();
}

// Rows are matched through the table index that each item holds in Qt::UserRole, and items whose
// index lies outside table_.rows are skipped. With no match, the index is clamped to the last
// item: index 30 in a list of 25 picks item 24. An empty list yields no item, so nothing is
// selected.
void SemiDetails::selectEntry(const QString &country, int recordNo, int index)
{
    QTreeWidgetItem *pick = nullptr;
    for (int i = 0; i < SongList->topLevelItemCount() && !pick; ++i) {
        QTreeWidgetItem *item = SongList->topLevelItem(i);
        const int k = item->data(0, Qt::UserRole).toInt();
        if (k < 0 || size_t(k) >= table_.rows.size())
            continue;
        if (table_.rows[size_t(k)].country == country && table_.rows[size_t(k)].recordNo == recordNo)
            pick = item;
    }
    if (!pick && index >= 0)
        pick = SongList->topLevelItem(std::min(index, SongList->topLevelItemCount() - 1));
    if (!pick)
        return;
    // Signals are blocked so that changing the current item does not reach the click slot and
    // refill the editor.
    const QSignalBlocker block(SongList);
    SongList->setCurrentItem(pick);
    SongList->scrollToItem(pick);
}

bool SemiDetails::recordUnchangedSinceShown(const QString &country, int recordNo, const SemiSongRecord &now)
{
    // The record now on disk is compared whole with shownRecord_, the copy taken when the editor
    // last showed the entry.
    if (now == shownRecord_)
        return true;
    const MsgAnswer answer = showMessage(
        this,
        QStringLiteral("The semi-final entry of %1 was changed in another window or by another program since "
                       "this window showed it. Nothing was saved, so that those changes are not lost.\r\r"
                       "Show the entry as it is now? Your changes in this window are then discarded.")
            .arg(country),
        MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Entry Changed"));
    // Yes rebuilds the list, reselects the same entry and shows it from disk, which throws away
    // the edits.
    if (answer == MsgAnswer::Yes) {
        const int row = selectedRow();
        ShowEntries();
        selectEntry(country, recordNo, row);
        ShowDetails();
    }
    // The result is false on both answers, so the caller's save never writes.
    return false;
}

} // namespace lv
