/*
 * Holds the window-independent rules of the entry editor: reading the typed year, points and
 * place, finding a record by its stored Year, building the record lists that a save or a delete
 * writes back, and checking names for copied media files. Record numbers count from 1 throughout,
 * and 0 means no record.
 */
#include "larkvale/editor/EntryEdit.h"

#include "database/CountryName.h"
#include "database/Cp1252.h"
#include "database/MediaNames.h"

#include <QLocale>

#include <cmath>

namespace lv {

std::optional<int> parseEditorYear(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass, plus a single sign in front. "+1975" passes; "19 75" fails on the
    // inner blank; digits of other scripts fail even though isDigit accepts them.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return std::nullopt;
    }
    bool ok = false;
    const int year = t.toInt(&ok);
    // toInt fails on a lone "-" or "+" and on numbers past int range. The bounds keep only values
    // a 16-bit Year holds, so "40000" is refused.
    if (!ok || year < -32768 || year > 32767)
        return std::nullopt;
    return year;
}

std::optional<int> parseRoundedNumber(const QString &text, int min, int max)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // With the C locale the decimal point is '.' whatever the system locale is.
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Round half to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    double whole = std::floor(value);
    // Worked example: -2.5 gives floor -3 and fraction 0.5, fmod(-3, 2) is -1, not 0, so whole
    // becomes -2. 3.5 gives 3 (odd), so 4. 2.7 has fraction 0.7, so 3.
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    // The range is checked after rounding: with max 255, "255.4" gives 255 and is accepted, while
    // "255.5" gives 256 and is refused.
    if (whole < min || whole > max)
        return std::nullopt;
    return static_cast<int>(whole);
}

QString editorFieldText(const QString &field)
{
    // A field of NUL bytes and blanks only counts as never written. Any other character returns
    // the field whole, blanks included.
    for (QChar c : field)
        if (c != QChar(0) && c != QLatin1Char(' '))
            return field;
    return QString();
}

int findEntryRecord(const QList<SongRecord> &records, int year, int preferred)
{
    // Year 0 marks an empty record, so it matches nothing.
    if (year == 0)
        return 0;
    // The preferred record is tried first so that when two records share a year, the one on screen
    // wins.
    if (preferred >= 1 && preferred <= records.size() && records[preferred - 1].year() == year)
        return preferred;
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records[i].year() == year)
            return static_cast<int>(i + 1);
    return 0;
}

bool recordStillStored(const QList<SongRecord> &records, int number, const SongRecord &shown)
{
    if (number == 0)
        return true;
    // A number past the end means the file has shrunk since the entry was read, so the result is
    // false.
    return number >= 1 && number <= records.size() && records[number - 1] == shown;
}

int countEntries(const QList<SongRecord> &records)
{
    int n = 0;
    for (const SongRecord &r : records)
        if (!r.isEmpty())
            ++n;
    return n;
}

QList<int> entryNumbers(const QList<SongRecord> &records)
{
    QList<int> out;
    for (qsizetype i = 0; i < records.size(); ++i)
        if (!records[i].isEmpty())
            out << static_cast<int>(i + 1);
    return out;
}

namespace {
// Empty records become all-zero gaps; gaps at the end are dropped.
QList<SongRecord> normalisedGaps(QList<SongRecord> records)
{
    // Example: [A, empty, B, empty, empty] becomes [A, gap, B]. Inner gaps keep B at record 3.
    for (SongRecord &r : records)
        if (r.isEmpty())
            r = SongRecord();
    while (!records.isEmpty() && records.last().isEmpty())
        records.removeLast();
    return records;
}
}

QList<SongRecord> recordsAfterSave(const QList<SongRecord> &records, int number, const SongRecord &changed)
{
    QList<SongRecord> out = records;
    // An out-of-range number changes no record, but the list is still normalised.
    if (number >= 1 && number <= out.size())
        out[number - 1] = changed;
    return normalisedGaps(out);
}

QList<SongRecord> recordsAfterDelete(const QList<SongRecord> &records, int number)
{
    QList<SongRecord> out = records;
    if (number >= 1 && number <= out.size())
        out.removeAt(number - 1);
    return normalisedGaps(out);
}

QString mediaFileNamePart(const QString &name)
{
    // lastIndexOf gives -1 when a separator is absent, so mid(0) returns the whole name.
    // "C:\pics/a.jpg" gives "a.jpg".
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return name.mid(cut + 1);
}

QString renamedCopyName(const QString &answer, const QString &sourceFileName)
{
    const QString tail = ext4(sourceFileName);
    if (answer.right(4).compare(tail, Qt::CaseInsensitive) != 0)
        return answer + tail;
    return answer;
}

bool isStorableText(const QString &text)
{
    // The text survives the round trip only when every character has a Windows-1252 byte. Any
    // other character comes back changed, so the comparison fails.
    return fromCp1252(toCp1252(text)) == text;
}

bool isAcceptableCopyName(const QString &name)
{
    // ".." is refused here on top of the plain-name test.
    return isPlainFileName(name) && !name.contains(QStringLiteral("..")) && isStorableText(name);
}

} // namespace lv
