// Entries installed through Larkmend's installer take their place in year
// order, so that Larkvale's country card counts its presence from the oldest
// entry and opens on it.
#include "database/EntryFiles.h"
#include "packages/PackageFormat.h"
#include "larkmend/PackageInstaller.h"
#include "larkvale/shell/LV.h"
#include "larkvale/views/SeeCountry.h"
#include "platform/DialogHost.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempProgramFolder.h"

#include <QDate>
#include <QLabel>
#include <gtest/gtest.h>

TEST(InstalledYearOrder, OlderEntriesGoFirstAndTheCardCountsFromThem)
{
    lvtest::TempProgramFolder pf;
    lv::ScopedScriptedDialogs dialogs;
    lv::resetLV();
    lvtest::writeCountries({QStringLiteral("Ireland")});
    lvtest::writeSongs(QStringLiteral("Ireland"),
                       {{1, lvtest::song(2004, QStringLiteral("If My World Stopped Turning"))},
                        {2, lvtest::song(2005, QStringLiteral("Love?"))}});
    const QByteArray before = pf.read(QStringLiteral("Ireland/songs.lv2"));
    // One package per year as the real results arrive, newest first, with a
    // gap of years that Ireland missed.
    int n = 0;
    for (int year : {2003, 1999, 1965, 1980, 1970}) {
        ++n;
        pf.write(lv::pendingPackageFileName(n),
                 lv::formatFinalEntry({QStringLiteral("Ireland"), year, QStringLiteral("Song %1").arg(year),
                                       QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("L"),
                                       QStringLiteral("10"), 5}));
    }
    lv::PackageInstaller installer;
    ASSERT_TRUE(installer.installAll(installer.preparePackages()));
    EXPECT_TRUE(dialogs->messages().empty());

    QList<int> years;
    for (const auto &e : lv::readSongEntries(QStringLiteral("Ireland")))
        years << e.record.year();
    EXPECT_EQ(years, QList<int>({1965, 1970, 1980, 1999, 2003, 2004, 2005}));
    EXPECT_TRUE(pf.read(QStringLiteral("Ireland/songs.lv2")).right(before.size()) == before)
        << "2004 and 2005 are unchanged, at the end";

    lv::LV().CurrentCountry = QStringLiteral("Ireland");
    lv::LV().CountryAction = lv::CountryAction::View;
    lv::LV().CurrentEntryNo = 0;
    lv::SeeCountry card;
    const int now = QDate::currentDate().year();
    EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("vbPresenceb"))->text(),
              QStringLiteral("%1 years").arg(now - 1965 + 1));
    EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("vbYear"))->text(), QStringLiteral("1965"));
    lv::resetLV();
}
