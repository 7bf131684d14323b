#include "larkvale/extras/ChartData.h"

#include "larkvale/model/CountryRecords.h"

namespace lv {

QStringList chartYears(int currentYear)
{
    QStringList years;
    for (int y = FirstChartedYear; y <= currentYear; ++y)
        years << QString::number(y);
    return years;
}

QList<double> chartValues(const QString &country, ChartMode mode, int currentYear)
{
    const int count = std::max(0, currentYear - FirstChartedYear + 1);
    QList<double> values(count, absentValue(mode));
    if (count == 0)
        return values;
    int year = FirstChartedYear;
    // A missing file (or a name that is no country name) leaves every year
    // absent.
    // The country's entries: damaged records are never charted.
    for (const auto &entry : entriesOfCountry<SongRecord>(country)) {
        const SongRecord &r = entry.record;
        const int y = r.year();
        // The 1956 pair and records below the year being filled are passed
        // over without using up a year.
        if (y < year)
            continue;
        if (y > currentYear)
            break;
        year = y + 1;
        if (mode == ChartMode::Points) {
            values[y - FirstChartedYear] = r.points();
        } else if (r.place() != 0 && r.place() != PlaceNotPlaced) {
            values[y - FirstChartedYear] = -double(r.place());
        }
        if (year > currentYear)
            break;
    }
    return values;
}

} // namespace lv
