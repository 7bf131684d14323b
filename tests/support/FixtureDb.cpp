/*
 * Writes database files for tests into the folder that ProgramFolder::path() currently names.
 * These are record files built from numbered records, Cp1252 line files for countries and lyrics,
 * and the hosts file. song and semiSong build records through one template that sets the shared
 * fields. Every write function ends in writeFile, which creates missing folders and replaces any
 * file already there.
 */
#include "tests/support/FixtureDb.h"
#include "database/Cp1252.h"
#include "database/ProgramFolder.h"
#include "database/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lvtest {
namespace {
void writeFile(const QString &relative, const QByteArray &bytes)
{
    const QString path = lv::ProgramFolder::path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // When the file cannot be opened, nothing is written and the caller is not told.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

template <class R>
QByteArray recordsAt(const QMap<int, R> &byNumber)
{
    QList<R> records;
    // The map iterates in ascending key order, and record numbers start at 1. Each key grows the
    // list to that length, so unlisted numbers stay default-constructed. For {1: a, 3: b} the list
    // becomes a, default, b.
    for (auto it = byNumber.begin(); it != byNumber.end(); ++it) {
        if (records.size() < it.key())
            records.resize(it.key());
        records[it.key() - 1] = it.value();
    }
    return lv::RecordFile<R>::toBytes(records);
}

template <class R>
R fill(int year, const QString &title, const QString &artist, int points, int place)
{
    R r;
    // Year and points are narrowed to qint16 and place to quint8, so values beyond those ranges
    // wrap.
    r.setYear(static_cast<qint16>(year));
    r.setTitle(title);
    r.setArtist(artist);
    // Composer and lyricist are always set to empty, whatever the record held.
    r.setComposer(QString());
    r.setLyricist(QString());
    r.setPoints(static_cast<qint16>(points));
    r.setPlace(static_cast<quint8>(place));
    return r;
}
} // namespace

lv::SongRecord song(int year, const QString &title, const QString &artist, int points, int place)
{
    lv::SongRecord r = fill<lv::SongRecord>(year, title, artist, points, place);
    r.clearMedia();
    return r;
}

lv::SemiSongRecord semiSong(int year, const QString &title, const QString &artist, int points, int place)
{
    lv::SemiSongRecord r = fill<lv::SemiSongRecord>(year, title, artist, points, place);
    r.clearMedia();
    return r;
}

void writeSongs(const QString &country, const QMap<int, lv::SongRecord> &byNumber)
{
    writeCountryFile(country, QStringLiteral("songs.lv2"), recordsAt(byNumber));
}

void writeSemiSongs(const QString &country, const QMap<int, lv::SemiSongRecord> &byNumber)
{
    writeCountryFile(country, QStringLiteral("semisongs.lv2"), recordsAt(byNumber));
}

void writeCountryFile(const QString &country, const QString &name, const QByteArray &bytes)
{
    writeFile(country + QLatin1Char('/') + name, bytes);
}

void writeCountryWithGap(const QString &country)
{
    writeSongs(country, {{1, song(1990, QStringLiteral("Song 1990"))}, {3, song(1992, QStringLiteral("Song 1992"))}});
}

void write1956Pair(const QString &country, const QString &firstTitle, const QString &secondTitle)
{
    writeSongs(country, {{1, song(1955, firstTitle)}, {2, song(1956, secondTitle)}});
}

void writeCountries(const QStringList &lines)
{
    QByteArray bytes;
    // Each line is converted to Cp1252 before its CR LF is added.
    for (const QString &l : lines)
        bytes += lv::toCp1252(l) + "\r\n";
    writeFile(QStringLiteral("countries.lvd"), bytes);
}

void writeHosts(const QList<lv::HostRecord> &hosts)
{
    QByteArray bytes;
    for (const lv::HostRecord &h : hosts)
        bytes += lv::formatHostLine(h);
    writeFile(QStringLiteral("hosts.lvd"), bytes);
}

lv::HostRecord host(int year)
{
    const QString y = QString::number(year);
    return {static_cast<qint16>(year),    QStringLiteral("City ") + y,  QStringLiteral("Semi ") + y,
            QStringLiteral("Final ") + y, QStringLiteral("Venue ") + y, QStringLiteral("Presenters ") + y,
            QStringLiteral("Act ") + y};
}

void writeLyricsBytes(const QString &country, int storedYear, const QByteArray &bytes)
{
    writeCountryFile(country, QString::number(storedYear) + QStringLiteral(".lvd"), bytes);
}

void writeLyricsWithMark(const QString &country, int storedYear, const QStringList &lines)
{
    // Only the first two bytes are FF FE; the lines after them are still Cp1252, not UTF-16.
    QByteArray bytes("\xFF\xFE");
    for (const QString &l : lines)
        bytes += lv::toCp1252(l) + "\r\n";
    writeLyricsBytes(country, storedYear, bytes);
}
} // namespace lvtest
