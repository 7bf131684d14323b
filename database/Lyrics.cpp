/*
 * Reads lyrics files bounded at LyricsReadLimit, splits them into lines and decodes them from
 * Windows-1252, and writes edited text back with CR LF line ends. All three readers share
 * readBounded, which also reports a missing or cut file. They differ in how they join the lines
 * and in whether a leading FF FE is dropped. lyricsForDisplay only rewraps text in memory, and
 * writeLyrics replaces the file through replaceFile.
 */
#include "database/Lyrics.h"
#include "database/CountryList.h"
#include "database/Cp1252.h"
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"

#include <QFile>
#include <QFileInfo>

namespace lv {
QString lyricsPath(const QString &country, int storedYear)
{
    return countryFile(country, QString::number(storedYear) + QStringLiteral(".lvd"));
}

namespace {
// At most LyricsReadLimit of a regular file; a device, a pipe or a folder is
// no lyrics file and reads as missing.
QByteArray readBounded(const QString &path, bool *missing, bool *cut)
{
    if (cut)
        *cut = false;
    QFile f(path);
    // The isFile test keeps devices, pipes and folders from being opened; an empty path also
    // counts as missing.
    const bool open = !path.isEmpty() && QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly);
    if (missing)
        *missing = !open;
    if (!open)
        return QByteArray();
    // One byte more than the limit is read, so a file of exactly 262144 bytes is whole and one of
    // 262145 is cut.
    QByteArray bytes = f.read(LyricsReadLimit + 1);
    if (bytes.size() > LyricsReadLimit) {
        bytes.truncate(LyricsReadLimit);
        // A CR LF cut in its middle leaves no lone CR behind.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (cut)
            *cut = true;
    }
    return bytes;
}
}

QString readLyricsText(const QString &path, bool *missing, bool *cut)
{
    QString text;
    bool first = true;
    for (const QByteArray &line : splitLines(readBounded(path, missing, cut))) {
        if (!first)
            text += QStringLiteral("\r\n");
        first = false;
        // FF FE is dropped at the start of every line, not only the first.
        if (line.startsWith("\xFF\xFE"))
            text += fromCp1252(line.constData() + 2, line.size() - 2);
        else
            text += fromCp1252(line);
    }
    return text;
}

QStringList readLyricsLines(const QString &path, bool *missing, bool *cut)
{
    QStringList lines;
    for (const QByteArray &line : splitLines(readBounded(path, missing, cut)))
        lines << fromCp1252(line);
    return lines;
}

QString readLyricsLinesJoined(const QString &path, bool *missing, bool *cut)
{
    const QByteArray bytes = readBounded(path, missing, cut);
    // Every line end (CR LF, CR or LF) becomes one '\n'; the last one of
    // the file ends the last line and adds none.
    QByteArray joined(bytes.size(), Qt::Uninitialized);
    qsizetype out = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            joined[out++] = c;
            continue;
        }
        // For "A\r\nB\r\n", the CR LF at index 1 becomes one '\n'. The final CR LF reaches i = 5 =
        // n - 1 and adds nothing, giving "A\nB".
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        if (i + 1 < n)
            joined[out++] = '\n';
    }
    return fromCp1252(joined.constData(), out);
}

QString cutLyricsNote()
{
    return QStringLiteral("The lyrics file is larger than %1 KB; only its first %1 KB are shown.")
        .arg(LyricsReadLimit / 1024);
}

QString lyricsForDisplay(const QString &text, int maxLine)
{
    QString out;
    // Reserves room for about one break per maxLine characters; std::max keeps a zero maxLine from
    // dividing by zero.
    out.reserve(text.size() + text.size() / std::max(1, maxLine));
    qsizetype lineStart = 0;
    // i runs one past the end, so the last line, which has no '\n', is handled as well.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != QLatin1Char('\n'))
            continue;
        QStringView line = QStringView(text).mid(lineStart, i - lineStart);
        while (line.size() > maxLine) {
            // Searching the first maxLine + 1 characters lets a blank right at position maxLine
            // give a piece of exactly maxLine. For example, with maxLine 5, "abcde fgh" gives
            // "abcde" and then "fgh". With no blank after position 0, the line is cut hard at
            // maxLine.
            qsizetype cutAt = line.left(maxLine + 1).lastIndexOf(QLatin1Char(' '));
            if (cutAt <= 0)
                cutAt = maxLine;
            out += line.left(cutAt);
            out += QLatin1Char('\n');
            line = line.mid(cutAt);
            // The one blank used as the break is dropped; any further blanks stay.
            if (line.startsWith(QLatin1Char(' ')))
                line = line.mid(1);
        }
        out += line;
        if (i < text.size())
            out += QLatin1Char('\n');
        lineStart = i + 1;
    }
    return out;
}

FileResult writeLyrics(const QString &path, const QString &text)
{
    // Every line break becomes CR LF, as the file's lines end.
    QByteArray bytes;
    const QByteArray raw = toCp1252(text);
    // The two extra bytes are for the closing CR LF; each inserted CR grows the array as needed.
    bytes.reserve(raw.size() + 2);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // A '\n' already preceded by '\r' is left alone, so CR LF is not doubled; a lone CR is
        // kept as it is. For example, "a\nb" becomes "a\r\nb\r\n".
        if (c == '\n' && (i == 0 || raw[i - 1] != '\r'))
            bytes += '\r';
        bytes += c;
    }
    // The file always ends with CR LF; empty text writes just those two bytes.
    bytes += "\r\n";
    return replaceFile(path, bytes);
}
} // namespace lv
