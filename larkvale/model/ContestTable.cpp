#include "larkvale/model/ContestTable.h"

#include "larkvale/model/CountryRecords.h"

#include <algorithm>
#include <map>
#include <optional>

namespace lv {
namespace {

const QString Refrain = QStringLiteral("Refrain");

ContestRow rowOf(const QString &country, int recordNo, const SongRecord &r)
{
    ContestRow row;
    row.country = country;
    row.recordNo = recordNo;
    row.storedYear = r.year();
    row.title = r.title();
    row.artist = r.artist();
    row.points = r.points();
    row.soundFile = r.soundFile().trimmed();
    row.videoFile = r.videoFile().trimmed();
    return row;
}

// Fills a free row with an entry; the row keeps its place.
void fill(ContestRow &target, const ContestRow &entry)
{
    const int place = target.place;
    target = entry;
    target.place = place;
    target.labelShown = true;
}

// True when row index r exists, adding rows that show their own number when
// the shape lets the table grow that far.
bool ensureRow(ContestTable &t, size_t r, const TableShape &shape)
{
    while (r >= t.rows.size()) {
        if (!shape.growToFit || t.rows.size() >= size_t(MaxTableRows))
            return false;
        ContestRow row;
        row.place = static_cast<int>(t.rows.size()) + 1;
        t.rows.push_back(row);
    }
    return true;
}

ContestTable emptyTable(const TableShape &shape)
{
    ContestTable t;
    t.rows.resize(size_t(std::clamp(shape.rows, 0, MaxTableRows)));
    for (size_t r = 0; r < t.rows.size(); ++r)
        t.rows[r].place = static_cast<int>(r) + 1;
    return t;
}

void placeOne(ContestTable &t, const PlacedEntry &entry, const TableShape &shape)
{
    const int place = entry.place;
    if (place == PlaceNotPlaced || place < 1)
        return;
    for (size_t r = size_t(place - 1); ensureRow(t, r, shape); ++r) {
        if (!t.rows[r].isFree())
            continue;
        fill(t.rows[r], entry.row);
        t.rows[r].place = place;
        return;
    }
}

// 1956: the entries fill the rows in scan order, all unranked ("-"), except
// "Refrain" (the winner), which takes the first row; the entries after it
// go on where the winner would have stood, so no row stays empty.
struct Pairs1956 {
    ContestTable &t;
    int counter = 1;
    std::optional<int> setAside;

    void place(const QString &country, const ScannedRecord &entry)
    {
        if (entry.record.title().trimmed() == Refrain) {
            setAside = counter;
            counter = 0;
        } else if (setAside) {
            counter = *setAside;
            setAside.reset();
        }
        if (ensureRow(t, size_t(counter), FinalTableShape)) {
            fill(t.rows[counter], rowOf(country, entry.recordNo, entry.record));
            t.rows[counter].place = counter == 0 ? 1 : 0;
        }
        ++counter;
    }
};

void placePairs1956(ContestTable &t, const std::vector<ScannedCountry> &countries)
{
    Pairs1956 pairs{t, 1, std::nullopt};
    for (const ScannedCountry &c : countries) {
        const auto &recs = c.records;
        for (size_t i = 0; i < recs.size(); ++i) {
            if (recs[i].record.year() != Year1956FirstEntry)
                continue;
            pairs.place(c.country, recs[i]);
            // The second song is the record right after the first. A first
            // song that ends its file, or is followed by an empty record, has
            // no second one to show.
            if (i + 1 < recs.size() && recs[i + 1].recordNo == recs[i].recordNo + 1) {
                if (!recs[i + 1].record.isEmpty())
                    pairs.place(c.country, recs[i + 1]);
                ++i; // the pair's second record is consumed either way
            }
        }
    }
}

} // namespace

QString placeLabel(const ContestRow &row, PlaceStyle style)
{
    const QString number = row.place == 0 ? QStringLiteral("-") : QString::number(row.place);
    return style == PlaceStyle::Closed ? number + QLatin1Char(')') : number;
}

bool ContestTable::hasEntries() const
{
    for (const ContestRow &r : rows)
        if (!r.isFree())
            return true;
    return false;
}

void ContestTable::removeFreeRows()
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const ContestRow &r) { return r.isFree(); }), rows.end());
}

ContestTable placeByPlace(const std::vector<PlacedEntry> &entries, const TableShape &shape)
{
    ContestTable t = emptyTable(shape);
    for (const PlacedEntry &e : entries)
        placeOne(t, e, shape);
    return t;
}

namespace {
std::vector<PlacedEntry> finalEntriesOfYear(int year, const std::vector<ScannedCountry> &countries)
{
    std::vector<PlacedEntry> entries;
    // A stored 1955 marks the first song of 1956, which only the table of
    // 1956 lists.
    if (year != Year1956FirstEntry)
        for (const ScannedCountry &c : countries)
            for (const ScannedRecord &e : c.records)
                if (e.record.year() != 0 && e.record.year() == year)
                    entries.push_back({e.record.place(), rowOf(c.country, e.recordNo, e.record)});
    return entries;
}
} // namespace

ContestTable buildContestTable(int year, const std::vector<ScannedCountry> &countries)
{
    ContestTable t;
    if (year == FirstContestYear) {
        t = emptyTable(FinalTableShape);
        placePairs1956(t, countries);
    } else {
        t = placeByPlace(finalEntriesOfYear(year, countries), FinalTableShape);
    }

    if (t.rows.back().isFree())
        for (size_t r = ContestFirstHideableRow; r < t.rows.size(); ++r)
            if (t.rows[r].isFree())
                t.rows[r].labelShown = false;
    return t;
}

ContestTable buildSemiFinalTable(int year, const std::vector<PlacedEntry> &entries)
{
    ContestTable t;
    if (holdsTwoSemiFinals(year)) {
        // Both semi-finals together: by place, each place's entries in the
        // order the scan met them, so the placement puts them 1, 1, 2, 2, ...
        std::vector<PlacedEntry> byPlace = entries;
        std::stable_sort(byPlace.begin(), byPlace.end(),
                         [](const PlacedEntry &a, const PlacedEntry &b) { return a.place < b.place; });
        t = placeByPlace(byPlace, SemiFinalTableShape);
    } else {
        t = placeByPlace(entries, SemiFinalTableShape);
    }
    t.removeFreeRows();
    return t;
}

namespace {
// The valid placed entries of the year in one country's semisongs.lv2;
// true when the file is damaged where it was read.
bool semiEntriesOfFile(int year, const CountrySemiSongs &file, const std::function<void()> &step,
                       std::vector<PlacedEntry> &out)
{
    bool bad = file.fileDamaged();
    for (qsizetype n = 0; n < file.count(); ++n) {
        const int y = file.yearAt(n);
        if (!isPossibleStoredYear(y)) {
            bad = true;
            continue;
        }
        if (y == 0 || y != year)
            continue;
        const SemiSongRecord &r = file.at(n);
        if (r.place() == PlaceNotPlaced)
            continue;
        if (!file.isValid(n)) {
            bad = true;
            continue;
        }
        if (step)
            step();
        PlacedEntry e;
        e.place = r.place();
        e.row.country = file.country();
        e.row.recordNo = static_cast<int>(n + 1);
        e.row.storedYear = r.year();
        e.row.title = r.title();
        e.row.artist = r.artist();
        e.row.points = r.points();
        e.row.soundFile = r.soundFile().trimmed();
        e.row.videoFile = r.videoFile().trimmed();
        out.push_back(std::move(e));
    }
    return bad;
}

// The records of one country's songs.lv2 that the final of the year uses.
ScannedCountry songsOfFile(int year, const CountrySongs &file, const std::function<void()> &step)
{
    const bool pairs = year == FirstContestYear;
    ScannedCountry sc;
    sc.country = file.country();
    sc.damaged = file.fileDamaged();
    bool afterFirst1956 = false;
    for (qsizetype n = 0; n < file.count(); ++n) {
        const int y = file.yearAt(n);
        // 1956 keeps every first song and the record right after it (the
        // second song); other years keep the records of the year.
        const bool keep = pairs ? (y == Year1956FirstEntry || afterFirst1956) : (y != 0 && y == year);
        if (!isPossibleStoredYear(y) || (keep && y != 0 && !file.isValid(n))) {
            // Neither placed nor taken as the second song of a 1956 pair.
            sc.damaged = true;
            afterFirst1956 = false;
            continue;
        }
        afterFirst1956 = pairs && y == Year1956FirstEntry;
        if (!keep)
            continue;
        ScannedRecord sr{static_cast<int>(n + 1), file.at(n)};
        if (!pairs && step && sr.record.place() != PlaceNotPlaced)
            step();
        sc.records.push_back(std::move(sr));
    }
    return sc;
}
} // namespace

std::vector<PlacedEntry> scanSemiSongFiles(int year, const QStringList &countries, const std::function<void()> &step,
                                           QStringList *damaged)
{
    std::vector<PlacedEntry> out;
    for (const QString &country : countries) {
        if (step)
            step();
        const CountrySemiSongs file = CountrySemiSongs::read(country);
        if (file.exists() && semiEntriesOfFile(year, file, step, out) && damaged)
            damaged->append(country);
    }
    return out;
}

std::vector<ScannedCountry> scanSongFiles(int year, const QStringList &countries, const std::function<void()> &step)
{
    std::vector<ScannedCountry> out;
    for (const QString &country : countries) {
        if (step)
            step();
        const CountrySongs file = CountrySongs::read(country);
        if (file.exists())
            out.push_back(songsOfFile(year, file, step));
    }
    return out;
}

ContestScan finalOfYear(int year, const QStringList &countries, const std::function<void()> &step)
{
    ContestScan scan;
    const std::vector<ScannedCountry> scanned = scanSongFiles(year, countries, step);
    scan.table = buildContestTable(year, scanned);
    for (const ScannedCountry &c : scanned)
        if (c.damaged)
            scan.damaged.append(c.country);
    return scan;
}

ContestScan semiFinalOfYear(int year, const QStringList &countries, const std::function<void()> &step)
{
    ContestScan scan;
    scan.table = buildSemiFinalTable(year, scanSemiSongFiles(year, countries, step, &scan.damaged));
    return scan;
}

std::map<int, ContestTable> exportContestTables(const QList<int> &years, bool finals, const QStringList &countries)
{
    std::map<int, ContestTable> out;
    if (finals) {
        std::vector<CountrySongs> files;
        for (const QString &country : countries)
            if (CountrySongs file = CountrySongs::read(country); file.exists())
                files.push_back(std::move(file));
        for (int year : years) {
            if (out.count(year))
                continue;
            std::vector<ScannedCountry> scanned;
            for (const CountrySongs &file : files)
                scanned.push_back(songsOfFile(year, file, {}));
            ContestTable &t = out[year];
            t = year == FirstContestYear ? buildContestTable(year, scanned)
                                         : placeByPlace(finalEntriesOfYear(year, scanned), ExportTableShape);
            t.removeFreeRows();
        }
    } else {
        std::vector<CountrySemiSongs> files;
        for (const QString &country : countries)
            if (CountrySemiSongs file = CountrySemiSongs::read(country); file.exists())
                files.push_back(std::move(file));
        for (int year : years) {
            if (out.count(year))
                continue;
            std::vector<PlacedEntry> entries;
            for (const CountrySemiSongs &file : files)
                semiEntriesOfFile(year, file, {}, entries);
            out[year] = buildSemiFinalTable(year, entries);
        }
    }
    return out;
}

} // namespace lv
