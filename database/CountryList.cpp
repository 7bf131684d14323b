/*
 * Reads, orders and rewrites countries.lvd as Windows-1252 text. Reads split the bytes into lines
 * and decode each line. An insert places the name by byte order of its encoded form and rewrites
 * the whole list through a temporary file, only when something changed.
 */
#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/Cp1252.h"
#include "database/ProgramFolder.h"
#include "database/RecordFile.h"
#include "database/SafeReplace.h"

namespace lv {
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        // For example, "a\r\nb\rc" gives "a", "b", "c", and "a\n\nb" gives "a", "", "b".
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

QString countriesPath()
{
    return ProgramFolder::file(CountriesFileName);
}

QStringList readCountryLines(bool *missing)
{
    QStringList lines;
    for (const QByteArray &l : splitLines(detail::readWholeFile(countriesPath(), missing)))
        lines << fromCp1252(l);
    return lines;
}

QStringList countryNames()
{
    return nonEmptyLines(readCountryLines());
}

bool containsCountryIgnoringCase(const QStringList &lines, const QString &name)
{
    return lines.contains(name, Qt::CaseInsensitive);
}

QStringList withCountryInserted(const QStringList &lines, const QString &name)
{
    // The match is exact, so a name differing only in case is still inserted.
    if (lines.contains(name))
        return lines;
    const QByteArray key = toCp1252(name);
    QStringList out = lines;
    qsizetype at = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The name goes before the first line that sorts above it. For example, "France" goes
        // before "Germany" in "Austria", "Germany". Empty lines never sort above it.
        if (toCp1252(lines[i]) > key) {
            at = i;
            break;
        }
    }
    out.insert(at, name);
    return out;
}

FileResult writeCountryLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &l : lines) {
        bytes += toCp1252(l);
        // The last line also ends in CR LF, which splitLines turns back into the same lines.
        bytes += "\r\n";
    }
    return replaceFileSafely(ProgramFolder::path(), CountriesFileName, CountriesTempFileName, QString(), bytes);
}

FileResult insertCountry(const QString &name)
{
    if (!isPlainCountryName(name))
        return FileResult::failure(refusedCountryNameMessage(name));
    bool missing = false;
    const QStringList lines = readCountryLines(&missing);
    const QStringList updated = withCountryInserted(lines, name);
    if (!missing && updated == lines)
        return FileResult::success();
    return writeCountryLines(updated);
}
} // namespace lv
