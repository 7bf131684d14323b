#pragma once
// Lyrics files <country>\<Year>.lvd: Windows-1252 text, lines ending CR LF,
// named after the stored Year (the first 1956 entry's lyrics are 1955.lvd).
#include "database/FileResult.h"

#include <QString>
#include <QStringList>

namespace lv {

// The most of a lyrics file that is read (an update package brings no larger
// lyrics file). A larger file is read up to this size and said to be cut.
constexpr qint64 LyricsReadLimit = 256 * 1024;

// The real path of a country's lyrics file for a stored Year (whether or not
// it exists); empty for a refused country name.
QString lyricsPath(const QString &country, int storedYear);
// The lyrics as the country card and the player show them: the lines, each
// freed of the bytes FF FE at its start, joined with CR LF. A missing file
// (or one that is not a regular file) gives "" and sets *missing; a file
// larger than LyricsReadLimit gives its first LyricsReadLimit and sets *cut.
QString readLyricsText(const QString &path, bool *missing = nullptr, bool *cut = nullptr);
// The lines of the file as they are (the entry editor's reading), with the
// same bound.
QStringList readLyricsLines(const QString &path, bool *missing = nullptr, bool *cut = nullptr);
// The same lines joined by '\n', made in one pass without a string per line
// (a file of many short lines stays quick to open).
QString readLyricsLinesJoined(const QString &path, bool *missing = nullptr, bool *cut = nullptr);
// The note a window shows under lyrics that were cut.
QString cutLyricsNote();
// The text as a lyrics box shows it: a line longer than maxLine characters
// is broken into pieces of at most maxLine (at a blank where there is one),
// so that no line of the box is longer than a window can lay out at once.
QString lyricsForDisplay(const QString &text, int maxLine = 400);
// Writes text followed by CR LF (as a multi-line box gives it, line breaks
// kept). The file is replaced whole or not at all.
FileResult writeLyrics(const QString &path, const QString &text);

} // namespace lv
