#include "larkvale/extras/GeneralStatisticsData.h"

#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "database/ProgramFolder.h"
#include "larkvale/model/ContestTable.h"
#include "larkvale/model/CountryRecords.h"

#include <QDir>
#include <QLocale>
#include <QStringList>

#include <array>

namespace lv {
namespace {

// Where the media names start in the records: a field holds a file when its
// first byte is neither a blank nor 0.
constexpr int SongPictureOffset = 162, SongPictureWidth = 250;
constexpr int SongSoundOffset = 1902, SongVideoOffset = 2192;
constexpr int SemiPictureOffset = 162, SemiSoundOffset = 402, SemiVideoOffset = 482;

bool holdsFile(const unsigned char *record, int offset)
{
    return record[offset] != ' ' && record[offset] != 0;
}

// A "most" or "least" label: the first value found starts it, a better value
// starts it anew, an equal value adds its name.
class ExtremeLabel {
public:
    explicit ExtremeLabel(bool most) : most_(most) {}
    void offer(qint64 value, const QString &name)
    {
        if (!any_ || (most_ ? value > best_ : value < best_)) {
            any_ = true;
            best_ = value;
            names_ = QStringList{name};
        } else if (value == best_ && names_.last() != name) {
            // The year table names the first 1956 songs' slot as 1956 too:
            // a name is never repeated next to itself.
            names_ << name;
        }
    }
    QString text() const
    {
        return any_ ? QString::number(best_) + QStringLiteral(" (") + names_.join(QStringLiteral(", ")) +
                          QLatin1Char(')')
                    : QString();
    }

private:
    bool most_;
    bool any_ = false;
    qint64 best_ = 0;
    QStringList names_;
};

// The best points of a record: a later equal value does not replace it.
struct BestPoints {
    int points = 0;
    int year = 0;
    QString country;
    void offer(int p, int y, const QString &c)
    {
        if (p > points) {
            points = p;
            year = y;
            country = c;
        }
    }
    QString text() const
    {
        if (country.isNull())
            return QString();
        return QStringLiteral("%1 (%2, %3)").arg(points).arg(y()).arg(country);
    }
    int y() const { return shownYear(year); }
};

// Participants per contest: 100 years from `first`, each counted when not
// later than the current year.
class YearTable {
public:
    YearTable(int first, int currentYear) : first_(first), last_(std::min(first + 99, currentYear)) { counts_.fill(0); }
    void add(int year)
    {
        if (year >= first_ && year <= last_)
            ++counts_[size_t(year - first_)];
    }
    // Most and least participants over the years with entries; `skipLeast`
    // takes no part in the least.
    void labels(QString *most, QString *least, int skipLeast = 0) const
    {
        ExtremeLabel hi(true), lo(false);
        for (int i = 0; i < 100; ++i) {
            if (counts_[size_t(i)] == 0)
                continue;
            const int year = first_ + i;
            const QString name = QString::number(shownYear(year));
            hi.offer(counts_[size_t(i)], name);
            if (year != skipLeast)
                lo.offer(counts_[size_t(i)], name);
        }
        *most = hi.text();
        *least = lo.text();
    }

private:
    int first_, last_;
    std::array<int, 100> counts_;
};

// Participants per semi-final: a year with two semi-finals stores both in
// the same files, their places running from 1 in each; such a year's count
// is split into its two semi-finals (the larger one holds every place once,
// the other the rest), so that no figure presents both as one.
class SemiFinalTable {
public:
    SemiFinalTable(int currentYear) : last_(std::min(FirstSemiFinalYear + 99, currentYear)) {}
    void add(int year, int place)
    {
        if (year < FirstSemiFinalYear || year > last_)
            return;
        Year &y = years_[size_t(year - FirstSemiFinalYear)];
        ++y.entries;
        if (place != 0 && place != PlaceNotPlaced && ++y.places[size_t(place)] == 2)
            y.repeated = true;
    }
    void labels(QString *most, QString *least) const
    {
        ExtremeLabel hi(true), lo(false);
        for (size_t i = 0; i < years_.size(); ++i) {
            const Year &y = years_[i];
            if (y.entries == 0)
                continue;
            const int year = FirstSemiFinalYear + int(i);
            const QString name = QString::number(year);
            QList<int> counts{y.entries};
            if (holdsTwoSemiFinals(year) && y.repeated) {
                int first = 0;
                for (int c : y.places)
                    first += c > 0;
                counts = {first, y.entries - first};
            }
            for (int c : counts) {
                if (c == 0)
                    continue;
                hi.offer(c, name);
                lo.offer(c, name);
            }
        }
        *most = hi.text();
        *least = lo.text();
    }

private:
    struct Year {
        int entries = 0;
        bool repeated = false;
        std::array<int, 256> places{};
    };
    int last_;
    std::array<Year, 100> years_{};
};

bool isWithoutSemiFinals(const QString &country)
{
    // These four countries go straight to the final.
    return country == QLatin1String("Spain") || country == QLatin1String("France") ||
           country == QLatin1String("Germany") || country == QLatin1String("United Kingdom");
}

int countFlagFiles()
{
    const QDir flags(ProgramFolder::file(QStringLiteral("FLAGS\\L")));
    if (!flags.exists())
        return 0;
    // Hidden files are left out, as are folders.
    return static_cast<int>(flags.entryList(QDir::Files | QDir::NoDotAndDotDot).size());
}

} // namespace

QString paddedNumber(qint64 value, int digits)
{
    if (value < 0)
        return QString::number(value);
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

QString paddedAverage(double value)
{
    // Rounded to two decimals first, so that 9.999 pads like 10.00.
    QString text = QString::number(value, 'f', 2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (!negative) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point < 3)
            text.prepend(QString(3 - point, QLatin1Char('0')));
    }
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QString shortenedFigure(const QString &text, QString *tip)
{
    constexpr int MaxLength = 50;
    if (text.size() <= MaxLength) {
        tip->clear();
        return text;
    }
    *tip = text;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return (blank < 0 ? text : text.left(blank)) + QStringLiteral(" (...)");
}

GeneralStatisticsFigures computeGeneralStatistics(const QStringList &lines, int currentYear,
                                                  const std::function<void()> &step)
{
    GeneralStatisticsFigures f;
    f.countries = static_cast<int>(nonEmptyLines(lines).size());
    f.flags = countFlagFiles();

    BestPoints best, semiBest;
    ExtremeLabel leastEntries(false);
    YearTable finals(Year1956FirstEntry, currentYear);
    SemiFinalTable semis(currentYear);
    ExtremeLabel semiMostPartic(true), semiLeastPartic(false), semiMostQual(true), semiLeastQual(false);

    for (const QString &country : lines) {
        if (step)
            step();
        // Every record of both files, once; a damaged record is neither
        // counted nor shown.
        const CountrySemiSongs semiFile = CountrySemiSongs::read(country);
        const CountrySongs songFile = CountrySongs::read(country);

        // Semi-final entries: media of every record, figures of the entries.
        int semiEntries = 0, qualified = 0;
        const bool hasSemi = semiFile.exists();
        for (qsizetype n = 0; n < semiFile.count(); ++n) {
            if (!isPossibleStoredYear(semiFile.yearAt(n)) || !semiFile.isValid(n))
                continue;
            const SemiSongRecord &r = semiFile.at(n);
            const unsigned char *d = r.data();
            f.pictures += holdsFile(d, SemiPictureOffset);
            f.sounds += holdsFile(d, SemiSoundOffset);
            f.videos += holdsFile(d, SemiVideoOffset);
            if (r.year() != 0) {
                semiBest.offer(r.points(), r.year(), country);
                semis.add(r.year(), r.place());
                ++semiEntries;
                qualified += semiQualified(r.place());
            }
        }

        // Final entries. Only records with a Year are entries: an empty
        // record neither counts as a participation nor lowers the average.
        // The two songs of 1956 (stored as 1955 and 1956) are two entries.
        qint64 total = 0;
        int victories = 0, entries = 0;
        bool afterSemiFinalsBegan = false;
        const bool hasSongs = songFile.exists();
        for (qsizetype n = 0; n < songFile.count(); ++n) {
            if (!isPossibleStoredYear(songFile.yearAt(n)) || !songFile.isValid(n))
                continue;
            const SongRecord &r = songFile.at(n);
            const unsigned char *d = r.data();
            for (int slot = 1; slot <= 5; ++slot)
                f.pictures += holdsFile(d, SongPictureOffset + SongPictureWidth * slot);
            f.sounds += holdsFile(d, SongSoundOffset);
            f.videos += holdsFile(d, SongVideoOffset);
            if (r.year() == 0)
                continue;
            ++entries;
            total += r.points();
            best.offer(r.points(), r.year(), country);
            victories += r.place() == 1;
            finals.add(r.year());
            afterSemiFinalsBegan = afterSemiFinalsBegan || hasSemiFinal(r.year());
        }
        if (hasSongs) {
            const double average = entries > 0 ? double(total) / entries : 0.0;
            f.totalPoints.append({country, double(total), paddedNumber(total, 4)});
            f.averages.append({country, average, paddedAverage(average)});
            f.participations.append({country, double(entries), paddedNumber(entries, 2)});
            f.victories.append({country, double(victories), paddedNumber(victories, 2)});
            leastEntries.offer(entries, country);
        }

        // Semi-final figures of the country (-1: it takes no part in them).
        int participations = -1, qualifications = -1;
        if (hasSemi) {
            participations = semiEntries;
            qualifications = qualified;
        } else if (hasSongs && afterSemiFinalsBegan && !isWithoutSemiFinals(country)) {
            participations = 0; // in contests with semi-finals, never in one
        }
        if (participations >= 0) {
            semiMostPartic.offer(participations, country);
            semiLeastPartic.offer(participations, country);
        }
        if (qualifications >= 0) {
            semiMostQual.offer(qualifications, country);
            semiLeastQual.offer(qualifications, country);
        }
    }

    f.mostPoints = best.text();
    f.leastParticipationsCountry = leastEntries.text();
    // The slot of the first 1956 songs is no contest of its own for the least.
    finals.labels(&f.mostParticipants, &f.leastParticipants, Year1956FirstEntry);
    f.semiMostParticipations = semiMostPartic.text();
    f.semiLeastParticipations = semiLeastPartic.text();
    f.semiMostQualifications = semiMostQual.text();
    f.semiLeastQualifications = semiLeastQual.text();
    f.semiMostPoints = semiBest.text();
    semis.labels(&f.semiMostParticipants, &f.semiLeastParticipants);
    return f;
}

} // namespace lv
