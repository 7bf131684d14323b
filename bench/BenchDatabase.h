#pragma once
// A large generated database for the benchmarks: 60 countries with an entry
// for every year from 1956 to 2026 (the 1956 pair stored as 1955 and 1956),
// semi-final entries from 2004, a lyrics file per entry, countries.lvd and
// hosts.lvd with every contest.
#include <QString>
#include <QStringList>

namespace lvbench {

struct DatabaseShape {
    int countries = 60;
    int firstYear = 1956;
    int lastYear = 2026;
};

// Writes the database into folder (created when missing); returns the
// country names in list order.
QStringList generateDatabase(const QString &folder, const DatabaseShape &shape = {});

// The database that every benchmark of one run shares: generated once in a
// temporary folder, which ProgramFolder then points at (60 countries, or
// as many as LV_BENCH_COUNTRIES says). Returns the names.
const QStringList &sharedDatabase();

} // namespace lvbench
