#pragma once
// The values of the charts, without widgets: for one country, the place or
// the points of its final entry in every year from 1957 to the current year.
#include <QList>
#include <QString>
#include <QStringList>

namespace lv {

enum class ChartMode { Place = 1, Points = 2 };

// The 1956 contest (stored as the Years 1955 and 1956) is not charted.
constexpr int FirstChartedYear = 1957;
// A year without an entry: the place chart draws it at -25, the points chart
// at 0.
constexpr double AbsentPlace = -25;
constexpr double AbsentPoints = 0;
inline double absentValue(ChartMode mode)
{
    return mode == ChartMode::Place ? AbsentPlace : AbsentPoints;
}

// The category labels: the years from 1957 to currentYear.
QStringList chartYears(int currentYear);

// One value per year from 1957 to currentYear: the negated Place (place 1
// is -1) or the Points of the country's entry of that year, else the absent
// value. An entry without a place (0 or 99) counts as absent in the place
// chart. Records are paired with the years in ascending order: a record
// below the year being filled (out of order, or a second one of a year) is
// passed over, and the walk ends after the current year.
QList<double> chartValues(const QString &country, ChartMode mode, int currentYear);

} // namespace lv
