#pragma once
// The figures of the general statistics window, computed over the whole
// database without widgets: the four ranked lists, the counts of the
// database's contents, the records of the finals and the semi-final figures.
// Every entry file is read once.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lv {

// One row of a ranked list: the country, its value and the value as shown
// (padded with leading zeros).
struct RankedValue {
    QString country;
    double value = 0;
    QString text;
};

struct GeneralStatisticsFigures {
    // Database counts.
    int countries = 0; // non-empty lines of countries.lvd when computed
    int flags = 0;     // files in FLAGS\L
    int pictures = 0;
    int sounds = 0;
    int videos = 0;

    // The four lists, rows in country-list order (the window sorts them).
    QList<RankedValue> victories, participations, totalPoints, averages;

    // Finals records, as the value labels show them ("" when nothing
    // qualifies).
    QString mostPoints;                 // "1345 (2005, Spain)"
    QString leastParticipationsCountry; // "3 (Aland, Borduria)"
    QString mostParticipants;           // "24 (2004)"
    QString leastParticipants;          // "7 (1956)"

    // Semi-final figures, full texts (the window shortens long ones).
    QString semiMostParticipations, semiLeastParticipations;
    QString semiMostQualifications, semiLeastQualifications;
    QString semiMostPoints, semiMostParticipants, semiLeastParticipants;
};

// Computes every figure from the lines of countries.lvd (as read, empty lines
// included). currentYear bounds the year tables; step is called once per line.
GeneralStatisticsFigures computeGeneralStatistics(const QStringList &countryLines, int currentYear,
                                                  const std::function<void()> &step = {});

// The value texts of the lists: whole numbers padded with leading zeros to
// `digits` digits (negative numbers as they are); averages with two decimals
// and the locale's decimal separator, the whole part padded to three digits.
QString paddedNumber(qint64 value, int digits);
QString paddedAverage(double value);

// A semi-final label longer than 50 characters shows its figure and " (...)";
// *tip gets the full text then, else "".
QString shortenedFigure(const QString &text, QString *tip);

} // namespace lv
