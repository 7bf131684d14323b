#pragma once
// Builders of database fixtures in the current program folder (a
// TempProgramFolder points ProgramFolder at a fresh one for each test).
#include "database/Hosts.h"
#include "database/Records.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace lvtest {

// A final entry with the given fields (texts padded with blanks).
lv::SongRecord song(int year, const QString &title, const QString &artist = {}, int points = 0, int place = 0);
// A semi-final entry with the given fields.
lv::SemiSongRecord semiSong(int year, const QString &title, const QString &artist = {}, int points = 0, int place = 0);

// Writes <country>\songs.lv2 with each record at its number; the numbers left
// out below the highest are all-zero records. Creates the country folder.
void writeSongs(const QString &country, const QMap<int, lv::SongRecord> &byNumber);
void writeSemiSongs(const QString &country, const QMap<int, lv::SemiSongRecord> &byNumber);
// Writes any file of a country folder (e.g. "backup.lvd", "1999a.jpg").
void writeCountryFile(const QString &country, const QString &name, const QByteArray &bytes);

// A country whose songs.lv2 holds entries at records 1 and 3 (years 1990 and
// 1992, titles "Song 1990" and "Song 1992") and an all-zero record 2.
void writeCountryWithGap(const QString &country);
// A country whose 1956 songs are stored as a 1955 record (title first) followed
// by a 1956 record (title second), as records 1 and 2.
void write1956Pair(const QString &country, const QString &firstTitle = QStringLiteral("Refrain"),
                   const QString &secondTitle = QStringLiteral("Second Song"));

// countries.lvd with these lines, each ending CR LF (empty strings give empty
// lines); the country folders are not created.
void writeCountries(const QStringList &lines);
// hosts.lvd with these contests, one line each.
void writeHosts(const QList<lv::HostRecord> &hosts);
// A contest with every text field derived from the year ("City 1999", ...).
lv::HostRecord host(int year);
// <country>\<Year>.lvd with these bytes as they are.
void writeLyricsBytes(const QString &country, int storedYear, const QByteArray &bytes);
// <country>\<Year>.lvd whose lines are given; the first line begins with the
// bytes FF FE; lines end CR LF.
void writeLyricsWithMark(const QString &country, int storedYear, const QStringList &lines);

} // namespace lvtest
