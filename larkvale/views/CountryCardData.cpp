/*
 * Computes a country card's statistics in one pass over the song records and gives the text
 * helpers the card and its printouts use. The report functions build fixed-width lines: the
 * headings, the rule and each entry line share the same 6 + 4×35 + 12 character layout. The lyrics
 * split counts line feeds to cut the text into two printed columns.
 */
#include "larkvale/views/CountryCardData.h"
#include "database/Ordinal.h"

#include <QLocale>

#include <optional>

namespace lv {

namespace {
// Pairs a value with the displayed year it came from; used for the best place and the most points.
struct YearValue {
    int value = 0;
    int year = 0;
};
}

CountryStatistics computeCountryStatistics(const QString &country, const QList<NumberedSong> &records, int currentYear)
{
    CountryStatistics s;
    qint64 total = 0;
    std::optional<YearValue> best, most;
    QStringList winYears;
    for (const NumberedSong &n : records) {
        const SongRecord &r = n.record;
        if (r.isEmpty())
            continue;
        // Every year below is the displayed year, so a stored 1955 counts as 1956.
        const int year = shownYear(r.year());
        if (s.entryRecords.isEmpty()) {
            // Presence counts from the first entry, whatever its record number.
            s.presence = QString::number(currentYear - year + 1) + QStringLiteral(" years");
            s.presenceTip = country + QStringLiteral(" in Eurovision from ") + QString::number(year);
        }
        s.entryRecords.append(n.number);
        total += r.points();
        const int place = r.place();
        if (place == 1) {
            ++s.wins;
            winYears.append(QString::number(year));
        }
        // Only placed entries take part: 0 (no place yet) and 99 (not placed)
        // would otherwise show as a best place.
        if (place >= 1 && place != PlaceNotPlaced && (!best || place < best->value))
            best = YearValue{place, year};
        // Ties keep the earlier record.
        if (!most || r.points() > most->value)
            most = YearValue{r.points(), year};
    }
    s.entryCount = static_cast<int>(s.entryRecords.size());
    s.winYears = winYears.isEmpty() ? QStringLiteral("0") : winYears.join(QStringLiteral(", "));
    if (s.entryCount > 0) {
        // Rounded down, as the whole-number part of the mean.
        const qint64 q = total / s.entryCount;
        // Division in C++ truncates toward zero, so a negative total needs one more step down. For
        // example, a total of -7 over 2 entries gives q = -3 with a remainder, so avg = -4.
        const qint64 avg = (total % s.entryCount != 0 && total < 0) ? q - 1 : q;
        s.averagePoints = QString::number(avg);
    }
    if (best)
        s.bestPlace = englishOrdinal(best->value) + QStringLiteral(" (%1)").arg(best->year);
    if (most)
        s.mostPoints = QStringLiteral("%1 (%2)").arg(most->value).arg(most->year);
    return s;
}

QString shortenedText(const QString &text, QString *tip, int max)
{
    // With max 22, a 30-character text shows its first 22 characters and "...", and the tip gets
    // all 30.
    if (text.size() > max) {
        if (tip)
            *tip = text;
        return text.left(max) + QStringLiteral("...");
    }
    if (tip)
        tip->clear();
    return text;
}

QString displayedYear(int storedYear)
{
    return QString::number(shownYear(storedYear));
}

namespace report {

QString titleLine(const QString &pageTitle, const QDateTime &when, int page)
{
    const QLocale locale;
    return pageTitle + QStringLiteral("     Printed   ") + locale.toString(when.date(), QLocale::LongFormat) +
           QStringLiteral("   ") + when.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("   Page: ") +
           QString::number(page);
}

QString columnHeadings()
{
    // Each gap pads its heading to the 35-character width of column(). For example, "Song Title"
    // is 10 characters plus 25 spaces, and "Artist" is 6 plus 29.
    return QStringLiteral("Year") + QString(2, QLatin1Char(' ')) + QStringLiteral("Song Title") +
           QString(25, QLatin1Char(' ')) + QStringLiteral("Artist") + QString(29, QLatin1Char(' ')) +
           QStringLiteral("Composer") + QString(27, QLatin1Char(' ')) + QStringLiteral("Lyricist") +
           QString(27, QLatin1Char(' ')) + QStringLiteral("Place Points");
}

QString ruleLine()
{
    // 158 = 6 for the year and its gap + 4 columns of 35 + 12 for "Place Points".
    return QString(158, QLatin1Char('-'));
}

namespace {
QString column(const QString &text)
{
    // Every column comes out 35 wide. A text of 34 or more characters is cut to 30 and followed by
    // "...  ", so even a 34-character text gets shortened.
    if (text.size() < 34)
        return text.leftJustified(35, QLatin1Char(' '));
    return text.left(30) + QStringLiteral("...  ");
}

QString zeroPadded(int value, int digits)
{
    // The magnitude is padded and the sign put in front, so -5 with 2 digits gives "-05". Widening
    // to qint64 keeps the negation of the smallest int in range.
    const QString n =
        QString::number(value < 0 ? -static_cast<qint64>(value) : value).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QStringLiteral("-") + n : n;
}
}

QString entryLine(const QString &year, const QStringList &texts, int place, int points)
{
    QString line = year + QStringLiteral("  ");
    for (int i = 0; i < 4; ++i)
        line += column(texts.value(i));
    // For example, place 3 and 12 points end the line with "03    012".
    return line + zeroPadded(place, 2) + QStringLiteral("    ") + zeroPadded(points, 3);
}

int pageCount(int rows)
{
    // For example, 65 rows give 1 page, while 66 rows give 2.
    return 1 + rows / LinesPerPage;
}

} // namespace report

void splitLyricsColumns(const QString &lyrics, QString *left, QString *right)
{
    int feeds = 0;
    qsizetype i = 0;
    for (; i < lyrics.size(); ++i) {
        // The loop stops at the 28th line feed, so i points at it. With fewer feeds, i reaches the
        // end and the right column stays empty.
        if (lyrics.at(i) == QLatin1Char('\n') && ++feeds > 27)
            break;
    }
    *left = lyrics.left(i);
    *right = lyrics.mid(i);
}

} // namespace lv
