// The country card follows the database: after a save, a delete, an install
// or a restore it shows what the files now hold.
#include "larkvale/views/SeeCountry.h"

#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "larkvale/shell/WindowRegistry.h"

#include <QDate>

namespace lv {

void SeeCountry::onDatabaseChanged(const QString &country, int year)
{
    Q_UNUSED(year);
    if (!DatabaseNotices::concernsCountry(country, country_))
        return;
    const QList<NumberedSong> entries =
        isPlainCountryName(country_) ? SongFile::entries(songsPath(country_)) : QList<NumberedSong>();
    stats_ = computeCountryStatistics(country_, entries, QDate::currentDate().year());
    showStatistics();

    // The entry of the shown year stays in view wherever it now lies; a
    // deleted one gives way to its neighbour.
    int recordNo = std::max(entryNo_, 1);
    for (const NumberedSong &n : entries) {
        if (year_ != 0 && n.record.year() == year_) {
            recordNo = n.number;
            break;
        }
    }
    ReadLarkData(recordNo);
    if (allEntriesShown_)
        setAllEntriesShown(true);
}

} // namespace lv
