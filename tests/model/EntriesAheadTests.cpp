// Countries' entries read ahead on worker threads and taken in list order.
#include "larkvale/model/EntriesAhead.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;

namespace {
// Forty countries (more than are read ahead at once), country k with k + 1
// entries, a damaged record after its first entry and, for every fifth, no
// file at all.
QStringList writeCountriesWithEntries()
{
    QStringList names;
    for (int k = 0; k < 40; ++k) {
        const QString name = QStringLiteral("Country %1").arg(k);
        names << name;
        if (k % 5 == 4)
            continue;
        QMap<int, SongRecord> records;
        for (int e = 0; e <= k; ++e)
            records[e + 1 + (e > 0 ? 1 : 0)] = lvtest::song(1960 + e, QStringLiteral("%1 song %2").arg(k).arg(e));
        records[2] = lvtest::song(1990, QStringLiteral("damaged"));
        records[2].data()[5] = 0x07;
        lvtest::writeSongs(name, records);
    }
    return names;
}
} // namespace

TEST(EntriesAhead, EachCountryIsTakenInListOrderWithItsValidEntries)
{
    lvtest::TempProgramFolder folder;
    const QStringList names = writeCountriesWithEntries();
    EntriesAhead<SongRecord> ahead(names);
    for (qsizetype k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k].toStdString());
        const EntriesAhead<SongRecord>::Country c = ahead.take(k);
        ASSERT_EQ(c.file.exists(), k % 5 != 4);
        EXPECT_EQ(c.file.country(), names[k]);
        if (!c.file.exists())
            continue;
        ASSERT_EQ(c.entries.size(), size_t(k + 1));
        for (size_t e = 0; e < c.entries.size(); ++e)
            EXPECT_EQ(c.file.at(c.entries[e]).title(), QStringLiteral("%1 song %2").arg(k).arg(e));
    }
}

TEST(EntriesAhead, StoppingBeforeTheEndLeavesNoThreadWaiting)
{
    lvtest::TempProgramFolder folder;
    const QStringList names = writeCountriesWithEntries();
    for (const qsizetype taken : {qsizetype(0), qsizetype(3)}) {
        EntriesAhead<SongRecord> ahead(names);
        for (qsizetype k = 0; k < taken; ++k)
            EXPECT_EQ(ahead.take(k).file.country(), names[k]);
    } // the destructor returns: the test would hang otherwise
    EntriesAhead<SongRecord> none({});
}
