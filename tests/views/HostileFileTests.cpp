// An entries file that is no file of records at all (a link to a device, a
// FIFO, a folder), one larger than the format allows, and one cut inside a
// record: the card, the contest window and the search neither hang nor run
// out of memory; each shows only whole valid entries and tells the file as
// damaged ("Damaged File").
#include "database/RecordFile.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/RegisterViews.h"
#include "larkvale/views/SearchForm.h"
#include "larkvale/views/ShowYear.h"
#include "platform/DialogHost.h"
#include "tests/views/CardTestSupport.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>

using namespace lv;
using namespace lvtest;

namespace {

QByteArray songsOf(const QList<SongRecord> &records)
{
    return SongFile::toBytes(records);
}

const SongRecord Spain2004 = song(2004, QStringLiteral("Spain 2004"), {}, 40, 2);
const SongRecord Spain2005 = song(2005, QStringLiteral("Spain 2005"), {}, 90, 1);

struct HostileCase {
    const char *what;
    std::function<void(const QString &path)> make; // puts the hostile file at Spain's songs.lv2
    QString cardEntries;                           // the card's entry count as shown
    QStringList contest2005;                       // the first rows of the contest window of 2005
};

} // namespace

TEST_F(CardTest, HostileAndCutEntriesFilesAreToldAsDamagedAndNeverShown)
{
    const QStringList onlyCyprus{QStringLiteral("1)Cyprus"), QStringLiteral("2)")};
    const HostileCase cases[] = {
        {"link to /dev/zero", [](const QString &p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         QStringLiteral("0"), onlyCyprus},
        {"FIFO", [](const QString &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         QStringLiteral("0"), onlyCyprus},
        {"folder", [](const QString &p) { ASSERT_TRUE(QDir().mkpath(p)); }, QStringLiteral("0"), onlyCyprus},
        {"one record more than the format allows",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(songsOf({Spain2005}));
             ASSERT_TRUE(f.resize((MaxRecordsPerFile + 1) * SongRecord::Size)); // sparse: the rest reads as zeros
         },
         QStringLiteral("0"), onlyCyprus},
        {"cut to 1,000 bytes",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(songsOf({Spain2005}).left(1000));
         },
         QStringLiteral("0"), onlyCyprus},
        {"a whole entry and one cut inside its record",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(songsOf({Spain2004, Spain2005}).left(SongRecord::Size + 1000));
         },
         QStringLiteral("1"), onlyCyprus},
    };
    for (const HostileCase &c : cases) {
        TempProgramFolder local;
        ScopedScriptedDialogs d;
        WindowRegistry::reset();
        registerViews();
        local.write(QStringLiteral("LANG/English.ini"), QByteArray(CardLanguageFile));
        writeSongs(QStringLiteral("Cyprus"), {{1, song(2005, QStringLiteral("Cyprus 2005"), {}, 100, 1)}});
        writeCountries({QStringLiteral("Cyprus"), QStringLiteral("Spain")});
        ASSERT_TRUE(QDir().mkpath(local.file(QStringLiteral("Spain"))));
        c.make(local.file(QStringLiteral("Spain/songs.lv2")));
        const auto toldAboutSpain = [&] {
            int n = 0;
            for (const MessageRequest &m : d->messages())
                n += m.title == DamagedFileTitle && m.text.contains(QStringLiteral("Spain"));
            return n;
        };

        // The contest window of 2005: Spain's file gives no row and is told
        // as damaged.
        LV().CurrentYear = QStringLiteral("2005");
        const int position = WindowRegistry::OpenContestWindow();
        auto *w = qobject_cast<ShowYear *>(WindowRegistry::ContestWindows().value(position - 1).data());
        ASSERT_NE(w, nullptr) << c.what;
        QStringList rows;
        for (int r = 0; r < 2; ++r)
            rows << w->ViewNumber[r]->text() + w->ViewCountry[r]->text();
        EXPECT_EQ(rows, c.contest2005) << c.what;
        EXPECT_EQ(toldAboutSpain(), 1) << c.what;

        // The card: only whole valid entries; the same damage is not told twice.
        SeeCountry *card = openCard(QStringLiteral("Spain"));
        EXPECT_EQ(text(card, "vbEntriesb"), c.cardEntries) << c.what;
        EXPECT_EQ(toldAboutSpain(), 1) << c.what;
        cards.clear();

        // The search: no hit from Spain's file.
        SearchOptions o;
        o.text = QStringLiteral("2005");
        QStringList hits;
        for (const SearchHit &h : searchEntries(o, {QStringLiteral("Cyprus"), QStringLiteral("Spain")}))
            hits << h.country + QLatin1Char(' ') + h.title;
        EXPECT_EQ(hits, QStringList{QStringLiteral("Cyprus Cyprus 2005")}) << c.what;
        WindowRegistry::reset();
    }
}
