#pragma once
// The table of a contest year: which entry stands in which of the 25 rows and
// with which place label. Built once from the countries' song files; the
// contest window only shows it.
#include "database/Records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace lv {

constexpr int ContestRowCount = 25;
// Rows from this index on lose their label and buttons when they stay free,
// unless the last row holds an entry.
constexpr int ContestFirstHideableRow = 10;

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
    QString label;          // "1)".."25)", a tied place such as "3)", or "-)"
    bool labelShown = true; // false: label and play buttons are hidden
    QString country;        // empty: the row is free
    int recordNo = 0;       // the entry's record in <country>\songs.lv2
    int storedYear = 0;     // its Year as stored (1955 for a first 1956 song)
    QString title;
    int points = 0;
    QString soundFile; // without surrounding blanks; empty: no sound
    QString videoFile;
    bool isFree() const { return country.isEmpty(); }
};

struct ContestTable {
    std::array<ContestRow, ContestRowCount> rows;
    bool hasEntries() const;
};

// Places the entries of `year`: by their place, ties sharing the label and
// spilling into the following free rows; for 1956 each country's record of
// Year 1955 and the record after it, "Refrain" first. Records of other years
// are ignored, so the lists may hold whole files.
ContestTable buildContestTable(int year, const std::vector<ScannedCountry> &countries);

// Reads each listed country's songs.lv2 once (a country without one is passed
// over) and keeps the valid records that matter for the year; a file with
// damaged records is marked. `step` is called once
// per country and once per entry the table will try to place.
std::vector<ScannedCountry> scanSongFiles(int year, const QStringList &countries,
                                          const std::function<void()> &step = {});

} // namespace lv
