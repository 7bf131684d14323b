/*
 * Records whether each watched database file exists, its size and its last-change time, and
 * compares these records later to find which countries' files changed. takeAll stamps the two list
 * files and both entries files of every country line. changesSinceTaken first needs taken_; before
 * that it only takes the stamps and reports nothing. A changed list file reports the single change
 * ("", 0) and takes everything again. Otherwise it reports each country whose stamp pair differs.
 * Countries are keyed by their lower-case name, so names differing only in case share one entry.
 */
#include "larkvale/shell/DatabaseStamps.h"

#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/Hosts.h"

#include <QFileInfo>

namespace lv {

DatabaseStamps::Stamp DatabaseStamps::stampOf(const QString &path)
{
    // An empty path gives the stamp of a missing file (not existing, size 0, null time), equal to
    // any other missing file's stamp.
    Stamp s;
    if (path.isEmpty())
        return s;
    const QFileInfo fi(path);
    s.exists = fi.exists();
    if (s.exists) {
        s.size = fi.size();
        s.changed = fi.lastModified();
    }
    return s;
}

DatabaseStamps::CountryStamp DatabaseStamps::countryStamp(const QString &country)
{
    // A name that is not a plain country name gets an empty stamp list, and no file path is built
    // from it.
    if (!isPlainCountryName(country))
        return {};
    return {stampOf(songsPath(country)), stampOf(semiSongsPath(country))};
}

QList<DatabaseStamps::Stamp> DatabaseStamps::listStamps() const
{
    return {stampOf(countriesPath()), stampOf(hostsPath())};
}

void DatabaseStamps::takeAll()
{
    lists_ = listStamps();
    countries_.clear();
    for (const QString &country : nonEmptyLines(readCountryLines()))
        countries_.insert(country.toLower(), countryStamp(country));
    taken_ = true;
}

void DatabaseStamps::take(const QString &country)
{
    if (country.isEmpty())
        takeAll();
    else
        countries_.insert(country.toLower(), countryStamp(country));
}

QList<DatabaseStamps::Change> DatabaseStamps::changesSinceTaken()
{
    if (!taken_) {
        takeAll();
        return {};
    }
    QList<Change> changes;
    if (listStamps() != lists_) {
        changes.append({QString(), 0});
        takeAll();
        return changes;
    }
    for (const QString &country : nonEmptyLines(readCountryLines())) {
        const CountryStamp now = countryStamp(country);
        const auto it = countries_.constFind(country.toLower());
        // A country with no stored stamp counts as changed; its new stamp is stored at once, so
        // the next call does not report it again.
        if (it == countries_.constEnd() || !(it.value() == now)) {
            changes.append({country, 0});
            countries_.insert(country.toLower(), now);
        }
    }
    return changes;
}

} // namespace lv
