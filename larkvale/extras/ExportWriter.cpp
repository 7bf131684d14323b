#include "larkvale/extras/ExportWriter.h"

#include "database/CountryList.h"
#include "database/Cp1252.h"
#include "database/ProgramFolder.h"
#include "database/Records.h"
#include "database/SafeReplace.h"
#include "larkvale/model/ContestTable.h"
#include "larkvale/model/CountryRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <map>

namespace lv {
namespace {

// The fields of an entry that the export writes by country: Year, Song
// Title, Artist, Composer, Lyricist.
using EntryFields = std::array<QString, 5>;

template <class R>
bool readEntryFields(const QString &country, std::vector<EntryFields> &out)
{
    const CountryRecords<R> file = CountryRecords<R>::read(country);
    out.reserve(size_t(file.count()));
    file.forEachEntry([&out](int, const R &r) {
        out.push_back({QString::number(r.year()), r.title(), r.artist(), r.composer(), r.lyricist()});
    });
    return file.exists();
}

// The valid entries of a country's entry file of the kind, in record order;
// false when the country has no such file.
bool readEntries(const QString &country, bool finals, std::vector<EntryFields> &out)
{
    return finals ? readEntryFields<SongRecord>(country, out) : readEntryFields<SemiSongRecord>(country, out);
}

std::vector<ExportPlaceRow> placeRows(const ContestTable &table)
{
    std::vector<ExportPlaceRow> rows;
    rows.reserve(table.rows.size());
    for (const ContestRow &row : table.rows)
        rows.push_back(
            {placeLabel(row, PlaceStyle::Bare), row.country, row.title.trimmed(), row.artist.trimmed(), row.points});
    return rows;
}

const QString Crlf = QStringLiteral("\r\n");

// A field as the text export writes it: in the qualifier, the qualifier
// itself doubled inside, so a reader splits the line right.
QString qualified(const QString &field, const QString &q)
{
    if (q.isEmpty())
        return field;
    QString inner = field;
    inner.replace(q, q + q);
    return q + inner + q;
}

QString blanks(int n)
{
    return QString(std::max(0, n), QLatin1Char(' '));
}

// The five fields of a line in the chosen layout. `widths` are the columns
// of the fixed layout "S": the number of characters each text (without its
// qualifier) is padded to, counted from the text's own length.
QString formatLine(const QStringList &fields, const std::vector<int> &widths, const ExportRequest &r)
{
    const QString &q = r.qualifier;
    QString line;
    if (r.delimiter == QLatin1String("T")) {
        // Print zones of 14 columns; a field that reaches or passes a zone's
        // start pushes the next one to the zone after, so at least one blank
        // always parts two fields.
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += blanks((line.size() / 14 + 1) * 14 - line.size());
            line += qualified(fields[i], q);
        }
    } else if (r.delimiter == QLatin1String("S")) {
        for (int i = 0; i < fields.size(); ++i) {
            line += qualified(fields[i], q);
            if (i + 1 < fields.size())
                line += blanks(widths[i] - int(fields[i].size()));
        }
    } else {
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += r.delimiter;
            line += qualified(fields[i], q);
        }
    }
    return line;
}

QString entryLine(const EntryFields &e, const ExportRequest &r)
{
    // "S": two blanks after the year, 50 columns for the texts.
    static const std::vector<int> widths{-1, 50, 50, 50};
    QStringList fields{e[0], e[1], e[2], e[3], e[4]};
    if (r.delimiter == QLatin1String("S")) {
        QString line = qualified(fields[0], r.qualifier) + blanks(2);
        fields.removeFirst();
        return line + formatLine(fields, {50, 50, 50}, r);
    }
    return formatLine(fields, widths, r);
}

QString placeLine(const ExportPlaceRow &row, const ExportRequest &r)
{
    return formatLine({row.label, row.country, row.title, row.artist, QString::number(row.points)}, {3, 50, 50, 50}, r);
}

// The contest years of the request with their tables, each entry file read once.
std::map<int, std::vector<ExportPlaceRow>> contestTables(const ExportRequest &r)
{
    QList<int> years;
    for (const QString &y : r.years)
        years.append(y.trimmed().toInt());
    std::map<int, std::vector<ExportPlaceRow>> out;
    for (const auto &[year, table] : exportContestTables(years, r.finals, readCountryLines()))
        out[year] = placeRows(table);
    return out;
}

// One byte of a stored text as the page writes it: its UTF-8 form, or the
// entity of <, >, & and " (as QString::toHtmlEscaped writes them). Eight
// bytes, so a byte's form is copied in one move and the end advanced by its
// size.
struct HtmlOfByte {
    quint8 size;
    char bytes[7];
};
static_assert(sizeof(HtmlOfByte) == 8);

const std::array<HtmlOfByte, 256> &htmlOfBytes()
{
    static const std::array<HtmlOfByte, 256> table = [] {
        std::array<HtmlOfByte, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const Utf8OfByte &u = cp1252Utf8Table()[b];
            t[b].size = u.size;
            std::memcpy(t[b].bytes, u.bytes, u.size);
        }
        const auto entity = [&t](char c, const char *text) {
            HtmlOfByte &e = t[static_cast<unsigned char>(c)];
            e.size = quint8(std::strlen(text));
            std::memcpy(e.bytes, text, e.size);
        };
        entity('<', "&lt;");
        entity('>', "&gt;");
        entity('&', "&amp;");
        entity('"', "&quot;");
        return t;
    }();
    return table;
}

// The page in UTF-8, made in a buffer that is handed to the sink whenever
// it holds a good part (without a sink, the buffer is the page).
class HtmlBytes {
public:
    using Sink = std::function<bool(const char *, qsizetype)>;
    explicit HtmlBytes(const Sink *sink) : sink_(sink) { buf_.resize(sink ? 2 * HandOverAt : 1 << 20); }

    // Room for n more bytes: where they go; commit() tells where they end.
    char *room(qsizetype n)
    {
        if (buf_.size() - used_ < n)
            buf_.resize(std::max(2 * buf_.size(), used_ + n));
        return buf_.data() + used_;
    }
    void commit(const char *end) { used_ = end - buf_.constData(); }

    void ascii(const char *text, qsizetype n)
    {
        char *d = room(n);
        std::memcpy(d, text, size_t(n));
        commit(d + n);
    }
    template <size_t N>
    void ascii(const char (&text)[N])
    {
        ascii(text, qsizetype(N - 1));
    }
    // A text of the program or the user (title, country, heading), escaped.
    void text(const QString &t) { utf8(t.toHtmlEscaped().toUtf8()); }
    void utf8(const QByteArray &bytes) { ascii(bytes.constData(), bytes.size()); }
    void line(const char *text) { lineOf(QByteArray::fromRawData(text, qsizetype(std::strlen(text)))); }
    void lineOf(const QByteArray &bytes)
    {
        utf8(bytes);
        ascii("\r\n");
    }

    // Hands the buffer over once it holds a good part; false when the
    // sink failed.
    bool handOverIfFull() { return used_ < HandOverAt || handOver(); }
    bool handOver()
    {
        if (!sink_ || used_ == 0)
            return true;
        const bool ok = (*sink_)(buf_.constData(), used_);
        used_ = 0;
        return ok;
    }
    QByteArray take()
    {
        buf_.truncate(used_);
        return std::move(buf_);
    }

private:
    static constexpr qsizetype HandOverAt = 1 << 17;
    const Sink *sink_;
    QByteArray buf_;
    qsizetype used_ = 0;
};

// A stored text field as a cell shows it: trimmed of blanks as the record's
// getters trim it, in UTF-8 with <, >, & and " escaped. Needs room for eight
// bytes a stored byte.
char *putStoredText(char *d, const unsigned char *p, int width)
{
    int begin = 0;
    int end = 0;
    detail::storedTextBounds(p, width, &begin, &end);
    const std::array<HtmlOfByte, 256> &table = htmlOfBytes();
    for (int i = begin; i < end; ++i) {
        const HtmlOfByte &e = table[p[i]];
        std::memcpy(d, e.bytes, sizeof e.bytes);
        d += e.size;
    }
    return d;
}

template <size_t N>
char *putAscii(char *d, const char (&text)[N])
{
    std::memcpy(d, text, N - 1);
    return d + N - 1;
}

constexpr char CellStart[] = "<TD class=\"value\">";
constexpr char CellEnd[] = "</TD>\r\n";

// The rows of one country's table, made apart from the rest of the page (on
// a worker thread, from one read of the country's file). Every second row
// of the page is shaded, across all its tables, so a row's opening tag
// depends on the rows before it: each row is kept without it, and the page
// adds it when it takes the rows in their place.
struct CountryRows {
    bool exists = false;
    QByteArray bytes;
    std::vector<qsizetype> ends; // where each row ends in bytes
};

// Year, then the four texts of 40 bytes: each byte at most eight.
constexpr qsizetype MaxRow = 256 + 4 * 8 * 40;

// The country's rows; none (and exists false) when it has no such file.
// Each record shown is judged first: a damaged one is never shown.
template <class R>
CountryRows countryRows(const QString &country)
{
    CountryRows part;
    const CountryRecords<R> file = CountryRecords<R>::read(country);
    part.exists = file.exists();
    if (!part.exists)
        return part;
    constexpr std::array<Field, 4> texts{Field::Title, Field::Artist, Field::Composer, Field::Lyricist};
    part.ends.reserve(size_t(file.count()));
    part.bytes.resize(std::max<qsizetype>(MaxRow, file.count() * 320));
    qsizetype used = 0;
    file.forEachEntry([&](int, const R &r) {
        if (part.bytes.size() - used < MaxRow)
            part.bytes.resize(2 * part.bytes.size());
        char *const start = part.bytes.data() + used;
        char *d = putAscii(start, CellStart);
        d = std::to_chars(d, d + 8, r.year()).ptr;
        d = putAscii(d, CellEnd);
        for (const Field f : texts) {
            const FieldLayout &l = R::layout(f);
            d = putAscii(d, CellStart);
            d = putStoredText(d, r.data() + l.offset, l.width);
            d = putAscii(d, CellEnd);
        }
        used += d - start;
        part.ends.push_back(used);
    });
    part.bytes.truncate(used);
    return part;
}

// The rows of every country of the request, made on the worker threads a
// few countries at a time and handed over in the request's order: reading
// the files is most of an export's time, and the files are read side by
// side.
class CountryRowsInOrder {
public:
    CountryRowsInOrder(const QStringList &countries, bool finals)
    {
        const qsizetype threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
        const qsizetype per = std::max<qsizetype>(1, countries.size() / (4 * threads));
        for (qsizetype from = 0; from < countries.size(); from += per) {
            const QStringList block = countries.mid(from, per);
            blocks_.push_back(QtConcurrent::run([block, finals] {
                std::vector<CountryRows> parts;
                parts.reserve(size_t(block.size()));
                for (const QString &country : block)
                    parts.push_back(finals ? countryRows<SongRecord>(country) : countryRows<SemiSongRecord>(country));
                return parts;
            }));
        }
    }
    // Waits for the blocks not taken (a page given up half-way).
    ~CountryRowsInOrder()
    {
        for (size_t i = nextBlock_; i < blocks_.size(); ++i)
            blocks_[i].waitForFinished();
    }

    // The next country's rows (in the order of the request).
    CountryRows next()
    {
        if (current_.empty() || taken_ == current_.size()) {
            current_ = blocks_[nextBlock_].takeResult();
            ++nextBlock_;
            taken_ = 0;
        }
        return std::move(current_[taken_++]);
    }

private:
    std::vector<QFuture<std::vector<CountryRows>>> blocks_;
    size_t nextBlock_ = 0;
    std::vector<CountryRows> current_;
    size_t taken_ = 0;
};

// The rows of a country in their place on the page, each with its opening
// tag: shaded or not by the row before it.
void putRows(HtmlBytes &out, const CountryRows &part, bool &shading)
{
    qsizetype begin = 0;
    for (const qsizetype end : part.ends) {
        const qsizetype n = end - begin;
        char *d = out.room(n + 32);
        d = shading ? putAscii(d, "<tr class=\"shading\">\r\n") : putAscii(d, "<tr>\r\n");
        shading = !shading;
        std::memcpy(d, part.bytes.constData() + begin, size_t(n));
        out.commit(d + n);
        begin = end;
    }
    out.line("</table>");
}

} // namespace

std::vector<ExportPlaceRow> exportPlaceRows(int year, bool finals, const QStringList &countries)
{
    return placeRows(exportContestTables({year}, finals, countries).at(year));
}

QString createdByLine(const QDateTime &at, const QLocale &locale)
{
    // The general date form: the short date and the time with its seconds.
    QString time = locale.timeFormat(QLocale::LongFormat);
    time.remove(QLatin1Char('t')).replace(QStringLiteral("  "), QStringLiteral(" "));
    return QStringLiteral("Created by Larkvale at ") + locale.toString(at.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + locale.toString(at.time(), time.trimmed());
}

QByteArray buildTextExport(const ExportRequest &r)
{
    QString out;
    out += r.title + Crlf + QString(r.title.size(), QLatin1Char('-')) + Crlf;
    if (r.byCountry) {
        for (const QString &country : r.countries) {
            std::vector<EntryFields> entries;
            if (!readEntries(country, r.finals, entries))
                continue;
            out += Crlf + country + Crlf + QString(country.size(), QLatin1Char('-')) + Crlf;
            for (const EntryFields &e : entries)
                out += entryLine(e, r) + Crlf;
        }
    } else {
        const auto tables = contestTables(r);
        for (const QString &y : r.years) {
            out += Crlf + QStringLiteral("Eurovision Song Contest ") + y + Crlf + QString(28, QLatin1Char('-')) + Crlf;
            for (const ExportPlaceRow &row : tables.at(y.trimmed().toInt()))
                out += placeLine(row, r) + Crlf;
        }
    }
    out += Crlf + createdByLine(r.createdAt, r.locale) + Crlf;
    return toCp1252(out);
}

namespace {
bool writeHtmlPage(const ExportRequest &r, HtmlBytes &out)
{
    out.line("<html>");
    out.line("<HEAD>");
    out.ascii("<TITLE>");
    out.text(r.title);
    out.line("</TITLE>");
    out.line("<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>");
    out.line("<link rel=\"stylesheet\" href=\"LarkvaleHTML.css\" type=\"text/css\"></link>");
    out.line("</HEAD>");
    out.line("<BODY>");
    out.ascii("<span class=\"title\">");
    out.text(r.title);
    out.line("</span>");
    out.line("<br/>");
    out.line("<br/>");

    // Every second row of the page is shaded, across all its tables.
    bool shading = false;
    const auto tableStart = [&](const QString &heading, const std::array<const char *, 5> &headers) {
        out.line("<br/>");
        out.line("<br/>");
        out.ascii("<span class=\"country\">");
        out.text(heading);
        out.line("</span>");
        out.line("<table>");
        for (const char *name : headers) {
            out.ascii("<TH class=\"header\">");
            out.ascii(name, qsizetype(std::strlen(name)));
            out.line("</TH>");
        }
    };

    if (r.byCountry) {
        CountryRowsInOrder parts(r.countries, r.finals);
        for (const QString &country : r.countries) {
            const CountryRows part = parts.next();
            if (!part.exists)
                continue;
            tableStart(country, {"Year", "Song Title", "Artist", "Composer", "Lyricist"});
            putRows(out, part, shading);
            if (!out.handOverIfFull())
                return false;
        }
    } else {
        const auto tables = contestTables(r);
        for (const QString &y : r.years) {
            tableStart(QStringLiteral("Eurovision Song Contest ") + y,
                       {"Place", "Country", "Song Title", "Artist", "Points"});
            for (const ExportPlaceRow &row : tables.at(y.trimmed().toInt())) {
                out.line(shading ? "<tr class=\"shading\">" : "<tr>");
                shading = !shading;
                for (const QString &v : {row.label, row.country, row.title, row.artist, QString::number(row.points)}) {
                    out.ascii(CellStart);
                    out.text(v);
                    out.ascii(CellEnd);
                }
                out.line("</tr>");
            }
            out.line("</table>");
        }
    }
    out.line("<br/>");
    out.ascii("<div class=\"value\">");
    out.text(createdByLine(r.createdAt, r.locale));
    out.ascii("\r\n");
    out.line("</div>");
    out.line("</BODY>");
    out.line("</html>");
    return out.handOver();
}

// Whether the file holds exactly these bytes (a missing file does not).
bool holdsExactly(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() != bytes.size())
        return false;
    return f.read(bytes.size() + 1) == bytes;
}
} // namespace

QByteArray buildHtmlExport(const ExportRequest &r)
{
    HtmlBytes out(nullptr);
    writeHtmlPage(r, out);
    return out.take();
}

bool writeHtmlExport(const ExportRequest &r, const std::function<bool(const char *, qsizetype)> &put)
{
    HtmlBytes out(&put);
    return writeHtmlPage(r, out);
}

FileResult writeHtmlExportFiles(const ExportRequest &r, const QString &pagePath)
{
    // The sheet never changes: a file that holds it already is left alone,
    // which spares a write and its disk sync on every export.
    const QByteArray sheet = styleSheet();
    std::vector<FileReplacement> sheets;
    const auto addSheet = [&](const QString &path) {
        const QFileInfo info(path);
        sheets.push_back({info.absolutePath(), info.fileName(), info.fileName() + QStringLiteral(".tmp"), {}, sheet});
    };
    const QString programSheet = ProgramFolder::file(StyleSheetName);
    if (!holdsExactly(programSheet, sheet))
        addSheet(programSheet);
    const QString besidePage = QFileInfo(pagePath).dir().filePath(StyleSheetName);
    if (QFileInfo(besidePage).absoluteFilePath() != QFileInfo(programSheet).absoluteFilePath() &&
        !QFileInfo::exists(besidePage))
        addSheet(besidePage);
    if (!sheets.empty())
        if (FileResult written = replaceFilesSafely(sheets); !written)
            return written;
    return replaceFileByPieces(pagePath, [&r](const ContentPut &put) { return writeHtmlExport(r, put); });
}

QByteArray styleSheet()
{
    static const char *const lines[] = {"body {",
                                        "font-family: Arial;",
                                        "font-size: 10pt;",
                                        "color: black;",
                                        "}",
                                        "",
                                        "table {",
                                        "font-size: 10pt;",
                                        "}",
                                        "",
                                        ".value {",
                                        "}",
                                        "",
                                        ".header {",
                                        "font-weight: bold;",
                                        "font-size: 110%;",
                                        "text-align: left;",
                                        " padding: 2 2 2 2;",
                                        "background-color: #e3e3e3;",
                                        "}",
                                        "",
                                        ".shading {",
                                        "background-color: #F4F4F4;",
                                        "}",
                                        "",
                                        ".title {",
                                        "font-size : 16pt;",
                                        "font-weight: bold;",
                                        "text-align: center;",
                                        "}",
                                        ".country {",
                                        "font-size : 12pt;",
                                        "font-weight: bold;",
                                        "}"};
    QByteArray out;
    for (const char *l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

} // namespace lv
