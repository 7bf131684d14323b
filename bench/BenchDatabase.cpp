/*
 * Writes a made-up database into a folder and hands back its country names: a sorted country list,
 * a host record for each year, and for each country a folder with its song records, a lyrics file
 * per entry and semi-final records for the years that have them. The writer functions find their
 * files through ProgramFolder, so generateDatabase points it at the target folder while writing
 * and then puts the previous folder back. sharedDatabase builds one such database on its first
 * call, in a temporary folder that lives to the end of the run, and leaves ProgramFolder pointing
 * there.
 */
#include "bench/BenchDatabase.h"
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "database/Hosts.h"
#include "database/Lyrics.h"
#include "database/MediaNames.h"
#include "database/ProgramFolder.h"
#include "database/RecordFile.h"

#include <QDir>
#include <QTemporaryDir>

namespace lvbench {
namespace {
// Ten stems and a number that grows every ten indexes keep each name distinct, e.g. i = 23 gives
// "Denmark 3".
QString countryName(int i)
{
    static const char *const stems[] = {"Albania", "Belarus", "Croatia", "Denmark", "Estonia",
                                        "Finland", "Georgia", "Hungary", "Iceland", "Jordan"};
    return QString::fromLatin1(stems[i % 10]) + QStringLiteral(" %1").arg(i / 10 + 1);
}

// A template, so song and semi-final records get the same fields; points fall in 0 to 299 and the
// place in 1 to 26, e.g. year 2005 and c = 3 give 274 points and place 7.
template <class R>
void fillEntry(R &r, int year, int c)
{
    r.setYear(static_cast<qint16>(year));
    r.setTitle(QStringLiteral("Song of %1 from country %2").arg(year).arg(c));
    r.setArtist(QStringLiteral("Artist %1").arg(c));
    r.setComposer(QStringLiteral("Composer %1").arg(year % 17));
    r.setLyricist(QStringLiteral("Lyricist %1").arg(year % 13));
    r.setPoints(static_cast<qint16>((year * 7 + c * 13) % 300));
    r.setPlace(static_cast<quint8>(1 + (year + c) % 26));
}
} // namespace

QStringList generateDatabase(const QString &folder, const DatabaseShape &shape)
{
    // mkpath also creates any missing parent folders.
    QDir().mkpath(folder);
    const QString previous = lv::ProgramFolder::path();
    // Every lv writer below finds its files through this folder.
    lv::ProgramFolder::set(folder);

    QStringList names;
    for (int c = 0; c < shape.countries; ++c)
        names << countryName(c);
    // From here on, c is the sorted position of a name, not the index that countryName was given.
    names.sort(); // plain ASCII names: byte order
    lv::writeCountryLines(names);

    QList<lv::HostRecord> hosts;
    for (int year = shape.firstYear; year <= shape.lastYear; ++year)
        hosts.append({static_cast<qint16>(year), QStringLiteral("City %1").arg(year),
                      QStringLiteral("%1-05-10").arg(year), QStringLiteral("%1-05-14").arg(year),
                      QStringLiteral("Arena %1").arg(year), QStringLiteral("Presenters of %1").arg(year),
                      QStringLiteral("Interval act %1").arg(year)});
    lv::writeHosts(hosts);

    for (int c = 0; c < names.size(); ++c) {
        const QString &country = names[c];
        QDir(folder).mkdir(country);
        QList<lv::SongRecord> songs;
        QList<lv::SemiSongRecord> semis;
        // With the default shape this writes 72 entries per country, 1955 to 2026.
        for (int year = shape.firstYear - 1; year <= shape.lastYear; ++year) { // 1955: first 1956 entry
            lv::SongRecord s;
            fillEntry(s, year, c);
            for (int slot = 1; slot <= 5; ++slot) {
                s.setPictureFile(slot, lv::generatedPictureName(year, slot, QStringLiteral("photo.jpg")));
                s.setPictureDescription(slot, QStringLiteral("Picture %1").arg(slot));
            }
            s.setSoundFile(QStringLiteral("%1.mp3").arg(year));
            s.setSoundDescription(QStringLiteral("Studio version"));
            s.setVideoFile(QStringLiteral("%1.mpg").arg(year));
            s.setVideoDescription(QStringLiteral("Live"));
            songs.append(s);
            lv::writeLyrics(lv::lyricsPath(country, year),
                            QStringLiteral("Lyrics of %1\nsecond line\nthird line of the song").arg(year));
            if (lv::hasSemiFinal(year)) {
                lv::SemiSongRecord m;
                fillEntry(m, year, c);
                m.setPictureFile(QStringLiteral("%1semi.jpg").arg(year));
                m.setPictureDescription(QString());
                m.setSoundFile(QStringLiteral("%1semi.mp3").arg(year));
                m.setSoundDescription(QString());
                m.setVideoFile(QString());
                m.setVideoDescription(QString());
                semis.append(m);
            }
        }
        // Each country's files are written once, from the full lists.
        lv::rewriteSongs(country, songs);
        lv::rewriteSemiSongs(country, semis);
    }
    // Puts back the folder that was set before the call.
    lv::ProgramFolder::set(previous);
    return names;
}

const QStringList &sharedDatabase()
{
    static QTemporaryDir dir;
    // The lambda runs once, on the first call; later calls return the same names.
    static const QStringList names = [] {
        // LV_BENCH_COUNTRIES=600 runs every case on the ten times larger
        // database, to see that the times grow no faster than the data.
        DatabaseShape shape;
        if (const int n = qEnvironmentVariableIntValue("LV_BENCH_COUNTRIES"); n > 0)
            shape.countries = n;
        const QStringList n = generateDatabase(dir.path(), shape);
        // Unlike generateDatabase, this leaves ProgramFolder on the new folder for every later
        // benchmark.
        lv::ProgramFolder::set(dir.path());
        return n;
    }();
    return names;
}
} // namespace lvbench
