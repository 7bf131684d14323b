#pragma once
// The placed entries of a contest: which entry stands in which row and which
// place the row shows. One placement by place serves the final of the contest
// window (25 rows that grow to hold every placed entry), the semi-final
// window (40 rows, free rows removed) and the export (40 rows). Built from
// one read of each country's entries file; the windows and the export only
// format the place (placeLabel) and show the rows.
#include "database/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace lv {

constexpr int ContestRowCount = 25;
constexpr int SemiFinalRowCount = 40;
constexpr int ExportRowCount = 40;
// A table that grows stops here: a place is one byte, so no real contest
// comes near it, and a damaged file cannot make the window endless.
constexpr int MaxTableRows = 255;
// Rows from this index on lose their label and buttons when they stay free,
// unless the last row holds an entry.
constexpr int ContestFirstHideableRow = 10;
// From this year on a contest holds two semi-finals, stored side by side in
// semisongs.lv2 with places that repeat.
constexpr int FirstTwoSemiFinalsYear = 2008;
inline bool holdsTwoSemiFinals(int year)
{
    return year >= FirstTwoSemiFinalsYear;
}

// How a table's rows are made.
struct TableShape {
    int rows = ContestRowCount; // rows of the table as it starts
    bool growToFit = false;     // rows are added (up to MaxTableRows) for entries placed below the last
};
// The final of the contest window and its printout.
inline constexpr TableShape FinalTableShape{ContestRowCount, true};
// The semi-final window.
inline constexpr TableShape SemiFinalTableShape{SemiFinalRowCount, false};
// The export's contest tables.
inline constexpr TableShape ExportTableShape{ExportRowCount, false};

// One record of a country's song file as the scan met it.
struct ScannedRecord {
    int recordNo = 0; // from 1
    SongRecord record;
};

// A country of the country list with the records of its song file that the
// table of the year can use, in record order.
struct ScannedCountry {
    QString country;
    std::vector<ScannedRecord> records;
    bool damaged = false; // the file holds damaged records, which were left out
};

struct ContestRow {
    // The place the row shows: its own number while free, the entry's place
    // (a tied place repeats), 0 for an unranked song of 1956 ("-").
    int place = 0;
    bool labelShown = true; // false: label and play buttons are hidden
    QString country;        // empty: the row is free
    int recordNo = 0;       // the entry's record in its country's entry file
    int storedYear = 0;     // its Year as stored (1955 for a first 1956 song)
    QString title;          // without surrounding blanks
    QString artist;
    int points = 0;
    QString soundFile; // without surrounding blanks; empty: no sound
    QString videoFile;
    bool isFree() const { return country.isEmpty(); }
};

// How a place is written: "3)" and "-)" in the contest window, "3" and "-"
// in the semi-final window and the export.
enum class PlaceStyle { Closed, Bare };
QString placeLabel(const ContestRow &row, PlaceStyle style);

struct ContestTable {
    std::vector<ContestRow> rows;
    bool hasEntries() const;
    // Drops the free rows; the others keep their order and places.
    void removeFreeRows();
};

// An entry to place: its place and the row it fills.
struct PlacedEntry {
    int place = 0;
    ContestRow row; // place and labelShown are set by the placement
};

// The placement by place, in the order the entries are given (the scan's):
// an entry's own row is Place - 1; when that row is taken (a tie, or a row
// taken earlier by a tie), the next free row below takes it and shows its
// place, so ties share the place in scan order. Place 0 and 99 (not placed)
// are never listed; nor is a place beyond the table, or an entry that finds
// no free row, unless the shape lets the table grow. Free rows show their
// own number.
ContestTable placeByPlace(const std::vector<PlacedEntry> &entries, const TableShape &shape);

// The final of `year`: by place for every year but 1956 (rows grow past 25);
// for 1956 each country's record of Year 1955 and the record after it,
// "Refrain" first. Records of other years are ignored, so the lists may hold
// whole files. When the last row is free, free rows from the 11th on are
// hidden.
ContestTable buildContestTable(int year, const std::vector<ScannedCountry> &countries);

// The semi-final of `year`: 40 rows by place, free rows removed. A year with
// two semi-finals lists both together by place (1, 1, 2, 2, ...), each
// place's entries in scan order.
ContestTable buildSemiFinalTable(int year, const std::vector<PlacedEntry> &entries);

// Reads each listed country's songs.lv2 once (a country without one is passed
// over) and keeps the valid records that matter for the year: only those are
// judged, and a file with damaged records among them (or an impossible Year
// anywhere, or a cut or unusable file) is marked. `step` is called once per
// country and once per entry the table will try to place.
std::vector<ScannedCountry> scanSongFiles(int year, const QStringList &countries,
                                          const std::function<void()> &step = {});

// Reads each listed country's semisongs.lv2 once and gives the valid entries
// of the year that have a place (not 99), in scan order; the countries whose
// file is damaged where it was read go into *damaged. `step` is called once
// per country and once per entry.
std::vector<PlacedEntry> scanSemiSongFiles(int year, const QStringList &countries,
                                           const std::function<void()> &step = {}, QStringList *damaged = nullptr);

// A contest table with the countries whose entries file was found damaged.
struct ContestScan {
    ContestTable table;
    QStringList damaged;
};
// The contest window's final of the year over the listed countries.
ContestScan finalOfYear(int year, const QStringList &countries, const std::function<void()> &step = {});
// The semi-final window's table of the year.
ContestScan semiFinalOfYear(int year, const QStringList &countries, const std::function<void()> &step = {});
// The export's tables of finals or semi-finals of the years, each entries
// file read once: per year the rows that hold an entry, in table order (at
// most 40; 1956 as the contest window places it).
std::map<int, ContestTable> exportContestTables(const QList<int> &years, bool finals, const QStringList &countries);

} // namespace lv
