#pragma once
// Lyrics files <country>\<Year>.lvd: Windows-1252 text, lines ending CR LF,
// named after the stored Year (the first 1956 entry's lyrics are 1955.lvd).
#include "database/FileResult.h"

#include <QString>
#include <QStringList>

namespace lv {

// The real path of a country's lyrics file for a stored Year (whether or not
// it exists); empty for a refused country name.
QString lyricsPath(const QString &country, int storedYear);
// The lyrics as the country card and the player show them: the lines, each
// freed of the bytes FF FE at its start, joined with CR LF. A missing file
// gives "" and sets *missing.
QString readLyricsText(const QString &path, bool *missing = nullptr);
// The lines of the file as they are (the entry editor's reading).
QStringList readLyricsLines(const QString &path, bool *missing = nullptr);
// Writes text followed by CR LF (as a multi-line box gives it, line breaks
// kept). The file is replaced whole or not at all.
FileResult writeLyrics(const QString &path, const QString &text);

} // namespace lv
