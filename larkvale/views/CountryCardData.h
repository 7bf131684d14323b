#pragma once
// What the country card computes from a country's entries, without widgets:
// the statistics block, the shortening of long texts, the lines of the
// all-entries report and the split of lyrics into two printed columns.
#include "database/RecordFile.h"
#include "database/Records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace lv {

using NumberedSong = NumberedRecord<SongRecord>;

// The statistics block of a card, as shown. Years are displayed years (a
// stored 1955 counts as 1956). A country without entries has empty texts
// except the counts, which show 0.
struct CountryStatistics {
    int entryCount = 0;
    int wins = 0;
    QString presence;        // "N years", from the first entry's year
    QString presenceTip;     // "<country> in Eurovision from <year>"
    QString winYears;        // "1956, 1958"; "0" without a win
    QString averagePoints;   // total / entries rounded down; "" without entries
    QString bestPlace;       // "N th (YYYY)"; "" when no entry is placed
    QString mostPoints;      // "N (YYYY)"; "" without entries
    QList<int> entryRecords; // record numbers of the entries, in file order
};

// Computes the statistics from the records of the file in record order
// (empty records are passed over). currentYear is the calendar year that presence counts to.
CountryStatistics computeCountryStatistics(const QString &country, const QList<NumberedSong> &records, int currentYear);

// A label text of the card: longer than `max` characters shows the first
// `max` and "..."; `tip` gets the whole text then, else it is emptied.
QString shortenedText(const QString &text, QString *tip, int max = 22);

// The year column of lists and the title block: 1955 shows as 1956.
QString displayedYear(int storedYear);

// Lines of the all-entries report.
namespace report {
constexpr int LinesPerPage = 66;
QString titleLine(const QString &pageTitle, const QDateTime &when, int page);
QString columnHeadings();
QString ruleLine();
// year, title, artist, composer, lyricist as shown in the list; place, points.
QString entryLine(const QString &year, const QStringList &texts, int place, int points);
// The number of pages the report of `rows` rows takes: a new page (with its
// heading) begins after every 66th line, even when no row follows.
int pageCount(int rows);
}

// Splits lyrics for the printed sheet: the left column holds the first 28
// lines, the right the rest, beginning with the line feed that ends line 28.
void splitLyricsColumns(const QString &lyrics, QString *left, QString *right);

} // namespace lv
