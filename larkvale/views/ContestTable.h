#pragma once
// The table of a contest: which entry stands in which row and with which
// place label. One placement by place serves the final of the contest window
// (25 rows that grow to hold every placed entry, labels "3)"), the semi-final
// window (40 rows, bare labels "3", free rows removed) and the export (its own
// row count and labels). Built once from the countries' entry files; the
// windows only show it.
#include "database/Records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace lv {

constexpr int ContestRowCount = 25;
constexpr int SemiFinalRowCount = 40;
// A table that grows stops here: a place is one byte, so no real contest
// comes near it, and a damaged file cannot make the window endless.
constexpr int MaxTableRows = 255;
// Rows from this index on lose their label and buttons when they stay free,
// unless the last row holds an entry.
constexpr int ContestFirstHideableRow = 10;

// How a table's rows are made.
struct TableShape {
    int rows = ContestRowCount; // rows of the table as it starts
    bool growToFit = false;     // rows are added (up to MaxTableRows) for entries placed below the last
    bool bareLabels = false;    // labels "3" rather than "3)"
};
// The final of the contest window and its printout.
inline constexpr TableShape FinalTableShape{ContestRowCount, true, false};
// The semi-final window.
inline constexpr TableShape SemiFinalTableShape{SemiFinalRowCount, false, true};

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
    QString label;          // "1)", "25)", a tied place such as "3)", "-)"; bare "3" in a semi-final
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

struct ContestTable {
    std::vector<ContestRow> rows;
    bool hasEntries() const;
    // Drops the free rows; the others keep their order and labels.
    void removeFreeRows();
};

// An entry to place: its place and the row it fills.
struct PlacedEntry {
    int place = 0;
    ContestRow row; // label and labelShown are set by the placement
};

// The placement by place, in the order the entries are given (the scan's):
// an entry's own row is Place - 1; when that row is taken (a tie, or a row
// taken earlier by a tie), the next free row below takes it and shows its
// place as label, so ties share the label in scan order. Place 0 and 99
// (not placed) are never listed; nor is a place beyond the table, or an
// entry that finds no free row, unless the shape lets the table grow.
// Free rows keep their design labels (the row number).
ContestTable placeByPlace(const std::vector<PlacedEntry> &entries, const TableShape &shape);

// The final of `year`: by place for every year but 1956 (rows grow past 25);
// for 1956 each country's record of Year 1955 and the record after it,
// "Refrain" first. Records of other years are ignored, so the lists may hold
// whole files. When the last row is free, free rows from the 11th on are
// hidden.
ContestTable buildContestTable(int year, const std::vector<ScannedCountry> &countries);

// The semi-final: 40 rows by place with bare labels, free rows removed.
ContestTable buildSemiFinalTable(const std::vector<PlacedEntry> &entries);

// Reads each listed country's songs.lv2 once (a country without one is passed
// over) and keeps the valid records that matter for the year; a file with
// damaged records is marked. `step` is called once
// per country and once per entry the table will try to place.
std::vector<ScannedCountry> scanSongFiles(int year, const QStringList &countries,
                                          const std::function<void()> &step = {});

// Reads each listed country's semisongs.lv2 once and gives the entries of the
// year that have a place (not 99), in scan order. `step` is called once per
// country and once per entry.
std::vector<PlacedEntry> scanSemiSongFiles(int year, const QStringList &countries,
                                           const std::function<void()> &step = {});

} // namespace lv
