// Entries files holding damaged records (bytes that were never an entry): the
// card, the year chooser and the contest window show only the valid entries,
// tell the user once which country's file is damaged, and leave it as it is.
#include "database/RecordFile.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/ChooseYear.h"
#include "larkvale/views/RegisterViews.h"
#include "larkvale/views/ShowYear.h"
#include "platform/DialogHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/views/CardTestSupport.h"

#include <QListWidget>
#include <QRandomGenerator>
#include <QTreeWidget>

using namespace lv;
using namespace lvtest;

namespace {

// songs.lv2 with valid 2004 and 2005 entries around two damaged records: one
// of random bytes with an impossible Year, Points and Place, and one of 2005
// whose title holds control characters.
QByteArray damagedSongs()
{
    QByteArray random(SongRecord::Size, Qt::Uninitialized);
    QRandomGenerator gen(4040);
    for (char &c : random)
        c = static_cast<char>(gen.bounded(256));
    random[0] = char(4040 & 0xFF);
    random[1] = char(4040 >> 8);
    random[2482] = char(0x2F); // Points -5841
    random[2483] = char(0xE9);
    SongRecord scrambled = song(2005, QStringLiteral("Scrambled"), {}, 300, 2);
    scrambled.data()[5] = 0x01;
    scrambled.data()[6] = 0x1B;
    return SongFile::toBytes({song(2004, QStringLiteral("Valid 2004"), {}, 50, 3),
                              SongFile::fromRaw(random.constData()),
                              song(2005, QStringLiteral("Valid 2005"), {}, 200, 1), scrambled});
}

std::vector<MessageRequest> damageMessages(ScopedScriptedDialogs &d)
{
    std::vector<MessageRequest> out;
    for (const MessageRequest &m : d->messages())
        if (m.title == DamagedFileTitle)
            out.push_back(m);
    return out;
}

} // namespace

TEST_F(CardTest, DamagedRecordsAreToldOnceAndOnlyValidEntriesShown)
{
    ScopedScriptedDialogs d;
    const QByteArray bytes = damagedSongs();
    folder.write(QStringLiteral("Spain/songs.lv2"), bytes);

    SeeCountry *card = openCard(QStringLiteral("Spain"));
    EXPECT_EQ(text(card, "vbEntriesb"), QStringLiteral("2"));
    EXPECT_FALSE(text(card, "vbPresenceb").contains(QLatin1Char('-'))) << text(card, "vbPresenceb").toStdString();
    card->onShowAllEntriesClicked();
    auto *all = control<QTreeWidget>(card, "vbAllList");
    ASSERT_EQ(all->topLevelItemCount(), 2);
    EXPECT_EQ(all->topLevelItem(0)->text(1), QStringLiteral("Valid 2004"));
    EXPECT_EQ(all->topLevelItem(1)->text(1), QStringLiteral("Valid 2005"));

    auto told = damageMessages(d);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("Spain\\songs.lv2"))) << told[0].text.toStdString();
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("damaged")));
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("Data recovery"))) << "the user learns how to get the file back";
    EXPECT_EQ(told[0].icon, MsgIcon::Exclamation);

    // A second card and the year chooser of the same file: nothing more told.
    SeeCountry *again = openCard(QStringLiteral("Spain"));
    auto *chooser = new ChooseYear(again, QStringLiteral("Spain"));
    QStringList years;
    auto *list = chooser->findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i)
        years << list->item(i)->text();
    EXPECT_EQ(years, QStringList({QStringLiteral("2004"), QStringLiteral("2005")}));
    delete chooser;
    EXPECT_EQ(damageMessages(d).size(), 1u);
    EXPECT_EQ(folder.read(QStringLiteral("Spain/songs.lv2")), bytes) << "the damaged file is left as it is";

    // A file damaged anew is told again.
    folder.write(QStringLiteral("Spain/songs.lv2"), bytes + bytes.left(SongRecord::Size));
    openCard(QStringLiteral("Spain"));
    EXPECT_EQ(damageMessages(d).size(), 2u);
}

TEST_F(CardTest, ContestWindowPlacesOnlyValidEntriesAndTellsTheDamagedCountriesInOneMessage)
{
    ScopedScriptedDialogs d;
    WindowRegistry::reset();
    registerViews();
    const QByteArray bytes = damagedSongs();
    folder.write(QStringLiteral("Spain/songs.lv2"), bytes);
    folder.write(QStringLiteral("Malta/songs.lv2"), bytes);
    writeSongs(QStringLiteral("Cyprus"), {{1, song(2005, QStringLiteral("Cyprus 2005"), {}, 100, 4)}});
    writeCountries({QStringLiteral("Cyprus"), QStringLiteral("Malta"), QStringLiteral("Spain")});

    LV().CurrentYear = QStringLiteral("2005");
    const int position = WindowRegistry::OpenContestWindow();
    auto *w = qobject_cast<ShowYear *>(WindowRegistry::ContestWindows().value(position - 1).data());
    ASSERT_NE(w, nullptr);
    // Malta and Spain share first place with their valid entry; nothing of
    // the damaged records is placed (no second place).
    QStringList placed;
    for (int r = 0; r < 4; ++r)
        placed << w->ViewNumber[r]->text() + w->ViewCountry[r]->text() + QLatin1Char(' ') + w->WhatSong[r]->text();
    EXPECT_EQ(placed, QStringList({QStringLiteral("1)Malta Valid 2005"), QStringLiteral("1)Spain Valid 2005"),
                                   QStringLiteral("3) "), QStringLiteral("4)Cyprus Cyprus 2005")}));
    const auto told = damageMessages(d);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("Malta, Spain"))) << told[0].text.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Malta/songs.lv2")), bytes);
    WindowRegistry::reset();
}
