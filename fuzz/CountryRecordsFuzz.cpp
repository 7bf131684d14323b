// A country's entries files of any content, read as the windows read them:
// the entries of the country, the placed entries of the contest years its
// records name (final and semi-final), and the export's tables. The input's
// first two bytes give the length of songs.lv2 (little-endian, cut to what
// follows); the bytes after them are songs.lv2, then semisongs.lv2.
#include "larkvale/model/ContestTable.h"
#include "larkvale/model/CountryRecords.h"
#include "database/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdlib>

namespace {
const QString Country = QStringLiteral("Fuzzland");

template <class R>
QSet<int> checkCountry(qsizetype size)
{
    const lv::CountryRecords<R> file = lv::CountryRecords<R>::read(Country);
    if (file.count() != size / R::Size || file.fileDamaged() != (size % R::Size != 0))
        std::abort();
    int damaged = 0;
    QSet<int> years;
    for (const auto &e : file.entries(&damaged)) {
        if (e.number < 1 || e.number > file.count() || e.record.isEmpty() || lv::isDamagedRecord(e.record))
            std::abort();
        years.insert(e.record.year());
    }
    if (damaged < 0 || damaged > file.count() + 1 || (file.fileDamaged() && damaged == 0))
        std::abort();
    // The reader of the database layer agrees on what is shown.
    int stillDamaged = 0;
    if (lv::RecordFile<R>::entries(lv::entriesPathOf<R>(Country), nullptr, &stillDamaged).size() !=
            file.entries().size() ||
        stillDamaged != damaged)
        std::abort();
    return years;
}

void checkTable(const lv::ContestTable &t, const QSet<int> &years, int year)
{
    for (const lv::ContestRow &r : t.rows)
        if (!r.isFree() && (r.country != Country || (!years.contains(r.storedYear) && year != 1956)))
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = [] {
        const QString f = QDir::tempPath() + QStringLiteral("/lv-fuzz-model-%1").arg(::getpid());
        QDir().mkpath(f + QLatin1Char('/') + Country);
        QFile list(f + QStringLiteral("/countries.lvd"));
        if (list.open(QIODevice::WriteOnly))
            list.write(Country.toLatin1() + "\r\n");
        lv::ProgramFolder::set(f);
        return f;
    }();
    if (size < 2)
        return 0;
    const qsizetype rest = qsizetype(size) - 2;
    const qsizetype split = std::min<qsizetype>(rest, data[0] | (data[1] << 8));
    const QByteArray songs(reinterpret_cast<const char *>(data) + 2, split);
    const QByteArray semis(reinterpret_cast<const char *>(data) + 2 + split, rest - split);
    for (const auto &[name, bytes] :
         {std::pair{QStringLiteral("songs.lv2"), songs}, std::pair{QStringLiteral("semisongs.lv2"), semis}}) {
        QFile f(folder + QLatin1Char('/') + Country + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    const QSet<int> finals = checkCountry<lv::SongRecord>(songs.size());
    const QSet<int> semiYears = checkCountry<lv::SemiSongRecord>(semis.size());
    QList<int> years{1956};
    for (int y : finals)
        years.append(y);
    for (int y : finals)
        checkTable(lv::finalOfYear(y, {Country}).table, finals, y);
    checkTable(lv::finalOfYear(1956, {Country}).table, finals, 1956);
    for (int y : semiYears) {
        const lv::ContestScan semi = lv::semiFinalOfYear(y, {Country});
        checkTable(semi.table, semiYears, y);
        if (semi.table.rows.size() > size_t(lv::SemiFinalRowCount))
            std::abort();
    }
    for (const auto &[year, table] : lv::exportContestTables(years, true, {Country}))
        checkTable(table, finals, year);
    return 0;
}
