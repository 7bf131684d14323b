/*
 * Reads and edits INI text kept as its raw Windows-1252 bytes. parse splits the bytes into Line
 * records that hold byte offsets, marking section headers and key=value entries. value looks a key
 * up in the first section of that name. withValue returns new bytes that differ only in the
 * changed line or one inserted line, so comments, blank lines and spellings stay as they are.
 * Section and key names are compared without regard to case or the blanks around them.
 */
#include "platform/Ini.h"
#include "database/SafeReplace.h"

#include "database/Cp1252.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"

#include <QFile>

#include <vector>

namespace lv {

// One line of the file: its text and where it lies in the bytes.
struct IniFile::Line {
    qsizetype begin = 0;      // first byte of the line
    qsizetype contentEnd = 0; // end of the text, before CR LF / LF
    qsizetype end = 0;        // after the line break (== contentEnd on the last line without one)
    enum Kind { Other, Section, Entry } kind = Other;
    QString name;  // section name or key
    QString value; // value of an entry, trimmed, quotes kept
};

namespace {
using Line = IniFile::Line;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    // Only spaces and tabs are trimmed, so a stray CR inside a value is kept.
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

std::vector<Line> parse(const QByteArray &bytes)
{
    std::vector<Line> lines;
    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        Line l;
        l.begin = pos;
        // For "a=1\r\nb" the first line has begin 0, contentEnd 3 and end 5, and the second has
        // begin 5, contentEnd 6 and end 6.
        qsizetype nl = bytes.indexOf('\n', pos);
        l.end = nl < 0 ? n : nl + 1;
        l.contentEnd = nl < 0 ? n : nl;
        if (l.contentEnd > l.begin && bytes[l.contentEnd - 1] == '\r')
            --l.contentEnd;
        pos = l.end;

        const QString text = trimBlanks(fromCp1252(bytes.constData() + l.begin, l.contentEnd - l.begin));
        if (text.startsWith(QLatin1Char('['))) {
            qsizetype close = text.indexOf(QLatin1Char(']'));
            l.kind = Line::Section;
            // A header without ']' takes the rest of the line as its name, so "[Main" names Main;
            // text after ']' is ignored.
            l.name = trimBlanks(close < 0 ? text.mid(1) : text.mid(1, close - 1));
        } else if (!text.startsWith(QLatin1Char(';'))) {
            qsizetype eq = text.indexOf(QLatin1Char('='));
            if (eq > 0) {
                l.kind = Line::Entry;
                l.name = trimBlanks(text.left(eq));
                l.value = trimBlanks(text.mid(eq + 1));
                if (l.name.isEmpty())
                    l.kind = Line::Other;
            }
        }
        lines.push_back(l);
    }
    return lines;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first header line of section, or -1.
qsizetype findSection(const std::vector<Line> &lines, const QString &section)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && sameName(lines[i].name, trimBlanks(section)))
            return static_cast<qsizetype>(i);
    return -1;
}

QString unquote(const QString &v)
{
    // Quotes are removed only when both ends hold the same one: 'abc' gives abc, while "abc' stays
    // as it is.
    if (v.size() >= 2) {
        const QChar f = v.front();
        if ((f == QLatin1Char('"') || f == QLatin1Char('\'')) && v.back() == f)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

QString oneLine(const QString &value)
{
    qsizetype cut = value.size();
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Cut at the first CR or LF so that a written value cannot start a further line: "a\nb=c"
        // becomes "a".
        if (value[i] == QLatin1Char('\r') || value[i] == QLatin1Char('\n')) {
            cut = i;
            break;
        }
    }
    return value.left(cut);
}

} // namespace

IniFile::IniFile(const QByteArray &bytes)
    : bytes_(bytes), lines_(std::make_shared<const std::vector<Line>>(parse(bytes)))
{}

IniFile IniFile::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return IniFile();
    return IniFile(f.readAll());
}

QString IniFile::value(const QString &section, const QString &key, int bufferSize) const
{
    // The result holds at most bufferSize - 1 characters, so bufferSize 4 turns "abcdef" into
    // "abc"; below 1 nothing is returned.
    if (bufferSize < 1 || !lines_)
        return QString();
    const std::vector<Line> &lines = *lines_;
    const qsizetype s = findSection(lines, section);
    if (s < 0)
        return QString();
    const QString k = trimBlanks(key);
    // The search stops at the next section header.
    for (size_t i = static_cast<size_t>(s) + 1; i < lines.size() && lines[i].kind != Line::Section; ++i)
        if (lines[i].kind == Line::Entry && sameName(lines[i].name, k))
            return unquote(lines[i].value).left(bufferSize - 1);
    return QString();
}

QByteArray IniFile::withValue(const QString &section, const QString &key, const QString &value) const
{
    // An empty list lets an IniFile without parsed lines be edited like an empty file.
    static const std::vector<Line> none;
    const std::vector<Line> &lines = lines_ ? *lines_ : none;
    const QString k = trimBlanks(key);
    const QByteArray v = toCp1252(oneLine(value));
    QByteArray out = bytes_;

    // A file whose last line has no line feed (it may end in a lone CR) gets
    // the rest of its line break before anything is added after it.
    const QByteArray missingBreak = out.isEmpty() || out.endsWith('\n') ? QByteArray()
                                    : out.endsWith('\r')                ? QByteArray("\n")
                                                                        : QByteArray("\r\n");
    const qsizetype s = findSection(lines, section);
    if (s < 0) {
        out += missingBreak;
        // A missing section is added at the end of the file with CR LF line ends.
        out += '[' + toCp1252(trimBlanks(section)) + "]\r\n" + toCp1252(k) + '=' + v + "\r\n";
        return out;
    }

    // The new entry goes after the last non-blank line, so in "[A]\r\nx=1\r\n\r\n[B]" it lands
    // before the blank line that separates the sections.
    size_t last = static_cast<size_t>(s); // the last line of the section that holds something
    for (size_t i = static_cast<size_t>(s) + 1; i < lines.size() && lines[i].kind != Line::Section; ++i) {
        const Line &l = lines[i];
        if (l.kind == Line::Entry && sameName(l.name, k)) {
            // The key keeps the spelling it has in the file.
            const QByteArray line = toCp1252(l.name) + '=' + v;
            // Only the text is replaced; the line's own break bytes stay, and the value is written
            // without quotes.
            out.replace(l.begin, l.contentEnd - l.begin, line);
            return out;
        }
        if (l.contentEnd > l.begin &&
            !trimBlanks(fromCp1252(bytes_.constData() + l.begin, l.contentEnd - l.begin)).isEmpty())
            last = i;
    }
    const Line &after = lines[last];
    QByteArray insert = toCp1252(k) + '=' + v + "\r\n";
    // Only when this line ends the file may it lack a break, which is completed before the entry.
    if (after.end == bytes_.size()) // the section's last line is the file's
        insert.prepend(missingBreak);
    out.insert(after.end, insert);
    return out;
}

QString iniFilePath(const QString &fileName, const QString &folder)
{
    if (folder.isEmpty())
        return resolvePath(ProgramFolder::path(), fileName);
    QString f = folder;
    // A trailing backslash is dropped so that joining with one does not double it.
    if (f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    return resolvePath(ProgramFolder::path(), f + QLatin1Char('\\') + fileName);
}

QString ReadIniString(const QString &section, const QString &key, const QString &fileName, int bufferSize,
                      const QString &folder)
{
    return IniFile::load(iniFilePath(fileName, folder)).value(section, key, bufferSize);
}

bool WriteIniString(const QString &section, const QString &key, const QString &value, const QString &fileName,
                    const QString &folder)
{
    return WriteIniStrings({IniEntry{section, key, value}}, fileName, folder);
}

bool WriteIniStrings(const QList<IniEntry> &entries, const QString &fileName, const QString &folder)
{
    const QString path = iniFilePath(fileName, folder);
    QFile existing(path);
    // A missing file starts empty; an existing one that cannot be read is left untouched.
    if (existing.exists() && !existing.open(QIODevice::ReadOnly))
        return false; // never replace a file that could not be read
    QByteArray bytes = existing.isOpen() ? existing.readAll() : QByteArray();
    existing.close();
    for (const IniEntry &e : entries)
        bytes = IniFile(bytes).withValue(e.section, e.key, e.value);
    return replaceFile(path, bytes).ok;
}

} // namespace lv
