#include "larkvale/extras/ChartData.h"

#include "database/EntryFiles.h"
#include "database/RecordStream.h"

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
    forEachRecord<SongRecord>(songsPath(country), [&](const SongRecord &r, int) {
        const int y = r.year();
        // Empty records, the 1956 pair and records below the year being
        // filled are passed over without using up a year.
        if (y == 0 || y < year)
            return true;
        if (y > currentYear)
            return false;
        year = y + 1;
        if (mode == ChartMode::Points) {
            values[y - FirstChartedYear] = r.points();
        } else if (r.place() != 0 && r.place() != PlaceNotPlaced) {
            values[y - FirstChartedYear] = -double(r.place());
        }
        return year <= currentYear;
    });
    return values;
}

} // namespace lv
