#include "larkvale/views/ContestTable.h"

#include "database/EntryFiles.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace lv {
namespace {

const QString Refrain = QStringLiteral("Refrain");

QString placeLabel(int place, bool bare)
{
    return bare ? QString::number(place) : QString::number(place) + QLatin1Char(')');
}

ContestRow rowOf(const QString &country, const ScannedRecord &entry)
{
    const SongRecord &r = entry.record;
    ContestRow row;
    row.country = country;
    row.recordNo = entry.recordNo;
    row.storedYear = r.year();
    row.title = r.title();
    row.artist = r.artist();
    row.points = r.points();
    row.soundFile = r.soundFile().trimmed();
    row.videoFile = r.videoFile().trimmed();
    return row;
}

// Fills a free row with an entry; the row keeps its label.
void fill(ContestRow &target, const ContestRow &entry)
{
    const QString label = target.label;
    target = entry;
    target.label = label;
    target.labelShown = true;
}

// True when row index r exists, adding rows with their design labels when the
// shape lets the table grow that far.
bool ensureRow(ContestTable &t, size_t r, const TableShape &shape)
{
    while (r >= t.rows.size()) {
        if (!shape.growToFit || t.rows.size() >= size_t(MaxTableRows))
            return false;
        ContestRow row;
        row.label = placeLabel(static_cast<int>(t.rows.size()) + 1, shape.bareLabels);
        t.rows.push_back(row);
    }
    return true;
}

ContestTable emptyTable(const TableShape &shape)
{
    ContestTable t;
    t.rows.resize(size_t(std::clamp(shape.rows, 0, MaxTableRows)));
    for (size_t r = 0; r < t.rows.size(); ++r)
        t.rows[r].label = placeLabel(static_cast<int>(r) + 1, shape.bareLabels);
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
        if (r != size_t(place - 1))
            t.rows[r].label = placeLabel(place, shape.bareLabels);
        fill(t.rows[r], entry.row);
        return;
    }
}

// 1956: the entries fill the rows in scan order, all labelled "-)", except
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
            t.rows[0].label = placeLabel(1, false);
        } else if (setAside) {
            counter = *setAside;
            setAside.reset();
        }
        if (ensureRow(t, size_t(counter), FinalTableShape)) {
            if (counter != 0)
                t.rows[counter].label = QStringLiteral("-)");
            fill(t.rows[counter], rowOf(country, entry));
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

bool ContestTable::hasEntries() const
{
    for (const ContestRow &r : rows)
        if (!r.isFree())
            return true;
    return false;
}

void ContestTable::removeFreeRows()
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const ContestRow &r) { return r.isFree(); }),
               rows.end());
}

ContestTable placeByPlace(const std::vector<PlacedEntry> &entries, const TableShape &shape)
{
    ContestTable t = emptyTable(shape);
    for (const PlacedEntry &e : entries)
        placeOne(t, e, shape);
    return t;
}

ContestTable buildContestTable(int year, const std::vector<ScannedCountry> &countries)
{
    ContestTable t;
    if (year == FirstContestYear) {
        t = emptyTable(FinalTableShape);
        placePairs1956(t, countries);
    } else {
        std::vector<PlacedEntry> entries;
        // A stored 1955 marks the first song of 1956, which only the table
        // of 1956 lists.
        if (year != Year1956FirstEntry)
            for (const ScannedCountry &c : countries)
                for (const ScannedRecord &e : c.records)
                    if (e.record.year() != 0 && e.record.year() == year)
                        entries.push_back({e.record.place(), rowOf(c.country, e)});
        t = placeByPlace(entries, FinalTableShape);
    }

    if (t.rows.back().isFree())
        for (size_t r = ContestFirstHideableRow; r < t.rows.size(); ++r)
            if (t.rows[r].isFree())
                t.rows[r].labelShown = false;
    return t;
}

ContestTable buildSemiFinalTable(const std::vector<PlacedEntry> &entries)
{
    ContestTable t = placeByPlace(entries, SemiFinalTableShape);
    t.removeFreeRows();
    return t;
}

std::vector<PlacedEntry> scanSemiSongFiles(int year, const QStringList &countries,
                                           const std::function<void()> &step)
{
    std::vector<PlacedEntry> out;
    for (const QString &country : countries) {
        if (step)
            step();
        const QString path = semiSongsPath(country); // empty for a name that is no plain country name
        if (path.isEmpty())
            continue;
        bool missing = false;
        const QList<SemiSongRecord> records = SemiSongFile::readAll(path, &missing);
        for (qsizetype n = 0; n < records.size(); ++n) {
            const SemiSongRecord &r = records[n];
            if (r.year() == 0 || r.year() != year || r.place() == PlaceNotPlaced)
                continue;
            if (step)
                step();
            PlacedEntry e;
            e.place = r.place();
            e.row.country = country;
            e.row.recordNo = static_cast<int>(n + 1);
            e.row.storedYear = r.year();
            e.row.title = r.title();
            e.row.artist = r.artist();
            e.row.points = r.points();
            e.row.soundFile = r.soundFile().trimmed();
            e.row.videoFile = r.videoFile().trimmed();
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::vector<ScannedCountry> scanSongFiles(int year, const QStringList &countries,
                                          const std::function<void()> &step)
{
    constexpr int Size = SongRecord::Size;
    const bool pairs = year == FirstContestYear;
    std::vector<ScannedCountry> out;
    for (const QString &country : countries) {
        if (step)
            step();
        const QString path = songsPath(country); // empty for a name that is no plain country name
        if (path.isEmpty())
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        f.close();

        ScannedCountry sc;
        sc.country = country;
        // A record only partly inside the file reads as an empty record, so
        // only whole records count.
        const qsizetype count = bytes.size() / Size;
        bool afterFirst1956 = false;
        for (qsizetype n = 0; n < count; ++n) {
            const char *p = bytes.constData() + n * Size;
            const qint16 y = static_cast<qint16>(static_cast<quint8>(p[0]) | (static_cast<quint8>(p[1]) << 8));
            if (!isPossibleStoredYear(y) || (y != 0 && isDamagedRecord(SongFile::fromRaw(p, Size)))) {
                // Neither placed nor taken as the second song of a 1956 pair.
                sc.damaged = true;
                afterFirst1956 = false;
                continue;
            }
            // 1956 keeps every first song and the record right after it (the
            // second song); other years keep the records of the year.
            const bool keep = pairs ? (y == Year1956FirstEntry || afterFirst1956) : (y != 0 && y == year);
            afterFirst1956 = pairs && y == Year1956FirstEntry;
            if (!keep)
                continue;
            ScannedRecord sr{static_cast<int>(n + 1), SongRecord::fromBytes(p, Size)};
            if (!pairs && step && sr.record.place() != PlaceNotPlaced)
                step();
            sc.records.push_back(std::move(sr));
        }
        out.push_back(std::move(sc));
    }
    return out;
}

} // namespace lv
