#pragma once
// The country list countries.lvd of the program folder: one country name per
// line, CR LF, in ascending byte order of the names' Windows-1252 form.
#include "database/FileResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lv {

inline const QString CountriesFileName = QStringLiteral("countries.lvd");
inline const QString CountriesTempFileName = QStringLiteral("temp.lvd");

// Splits text bytes into lines: CR LF, LF or CR end a line; a last line
// without an ending counts, a final line ending adds no empty line.
QList<QByteArray> splitLines(const QByteArray &bytes);

// The real path of countries.lvd.
QString countriesPath();
// Every line of countries.lvd as it stands, empty lines included. A missing
// file gives none and sets *missing.
QStringList readCountryLines(bool *missing = nullptr);
// The names of the list: the non-empty lines, in file order.
QStringList countryNames();
inline QStringList nonEmptyLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        if (!l.isEmpty())
            out << l;
    return out;
}
// True when a line equals the name without regard to case.
bool containsCountryIgnoringCase(const QStringList &lines, const QString &name);
// The lines with the name inserted before the first line that is greater in
// a byte-wise comparison of the Windows-1252 form (at the end when none is).
// A line equal to the name (exactly) keeps the list unchanged.
QStringList withCountryInserted(const QStringList &lines, const QString &name);
// Inserts the name into countries.lvd (created when missing), rewriting it
// through temp.lvd of the program folder. Refuses a name that is not a plain
// country name.
FileResult insertCountry(const QString &name);
// Rewrites countries.lvd with these lines (each followed by CR LF).
FileResult writeCountryLines(const QStringList &lines);

} // namespace lv
