#include "larkvale/views/ContestTable.h"

#include "database/EntryFiles.h"

#include <QFile>

#include <optional>

namespace lv {
namespace {

const QString Refrain = QStringLiteral("Refrain");

QString placeLabel(int place)
{
    return QString::number(place) + QLatin1Char(')');
}

void fillRow(ContestRow &row, const QString &country, const ScannedRecord &entry)
{
    const SongRecord &r = entry.record;
    row.country = country;
    row.recordNo = entry.recordNo;
    row.storedYear = r.year();
    row.title = r.title();
    row.points = r.points();
    row.soundFile = r.soundFile().trimmed();
    row.videoFile = r.videoFile().trimmed();
}

// Every year but 1956: the entry's own row is Place - 1; when a tie took it,
// the entry goes to the next free row below and shows its place as label.
void placeByPlace(ContestTable &t, const QString &country, const ScannedRecord &entry)
{
    const int place = entry.record.place();
    if (place == PlaceNotPlaced || place < 1 || place > ContestRowCount)
        return;
    for (int r = place - 1; r < ContestRowCount; ++r) {
        if (!t.rows[r].isFree())
            continue;
        if (r != place - 1)
            t.rows[r].label = placeLabel(place);
        fillRow(t.rows[r], country, entry);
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
            t.rows[0].label = placeLabel(1);
        } else if (setAside) {
            counter = *setAside;
            setAside.reset();
        }
        if (counter < ContestRowCount) {
            if (counter != 0)
                t.rows[counter].label = QStringLiteral("-)");
            fillRow(t.rows[counter], country, entry);
        }
        ++counter;
    }
};

void placePairs1956(ContestTable &t, const std::vector<ScannedCountry> &countries)
{
    Pairs1956 pairs{t};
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

ContestTable buildContestTable(int year, const std::vector<ScannedCountry> &countries)
{
    ContestTable t;
    for (int r = 0; r < ContestRowCount; ++r)
        t.rows[r].label = placeLabel(r + 1);

    if (year == FirstContestYear) {
        placePairs1956(t, countries);
    } else if (year != Year1956FirstEntry) {
        // A stored 1955 marks the first song of 1956, which only the table
        // of 1956 lists.
        for (const ScannedCountry &c : countries)
            for (const ScannedRecord &e : c.records)
                if (e.record.year() != 0 && e.record.year() == year)
                    placeByPlace(t, c.country, e);
    }

    if (t.rows[ContestRowCount - 1].isFree())
        for (int r = ContestFirstHideableRow; r < ContestRowCount; ++r)
            if (t.rows[r].isFree())
                t.rows[r].labelShown = false;
    return t;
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
