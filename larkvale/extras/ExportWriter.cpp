#include "larkvale/extras/ExportWriter.h"

#include "database/CountryList.h"
#include "database/Cp1252.h"
#include "larkvale/model/ContestTable.h"
#include "larkvale/model/CountryRecords.h"

#include <algorithm>
#include <array>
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

// Appends the text with <, >, & and " escaped, as toHtmlEscaped writes them,
// without a copy for the usual text that holds none of them.
void appendHtml(QString &out, const QString &text)
{
    const auto special = [](QChar c) {
        return c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&') || c == QLatin1Char('"');
    };
    if (std::none_of(text.cbegin(), text.cend(), special)) {
        out += text;
        return;
    }
    for (QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
}

QString html(const QString &text)
{
    return text.toHtmlEscaped();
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

QByteArray buildHtmlExport(const ExportRequest &r)
{
    QString out;
    out.reserve(1 << 16);
    const auto line = [&out](const QString &text) {
        out += text;
        out += Crlf;
    };
    line(QStringLiteral("<html>"));
    line(QStringLiteral("<HEAD>"));
    line(QStringLiteral("<TITLE>") + html(r.title) + QStringLiteral("</TITLE>"));
    line(QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>"));
    line(QStringLiteral("<link rel=\"stylesheet\" href=\"LarkvaleHTML.css\" type=\"text/css\"></link>"));
    line(QStringLiteral("</HEAD>"));
    line(QStringLiteral("<BODY>"));
    line(QStringLiteral("<span class=\"title\">") + html(r.title) + QStringLiteral("</span>"));
    line(QStringLiteral("<br/>"));
    line(QStringLiteral("<br/>"));

    // Every second row of the page is shaded, across all its tables.
    bool shading = false;
    const auto rowOpening = [&] {
        line(shading ? QStringLiteral("<tr class=\"shading\">") : QStringLiteral("<tr>"));
        shading = !shading;
    };
    const auto cell = [&](const QString &value) {
        out += QLatin1String("<TD class=\"value\">");
        appendHtml(out, value);
        out += QLatin1String("</TD>\r\n");
    };
    const auto header = [&](const QString &name) {
        line(QStringLiteral("<TH class=\"header\">") + name + QStringLiteral("</TH>"));
    };
    const auto tableStart = [&](const QString &heading) {
        line(QStringLiteral("<br/>"));
        line(QStringLiteral("<br/>"));
        line(QStringLiteral("<span class=\"country\">") + html(heading) + QStringLiteral("</span>"));
        line(QStringLiteral("<table>"));
    };

    if (r.byCountry) {
        for (const QString &country : r.countries) {
            std::vector<EntryFields> entries;
            if (!readEntries(country, r.finals, entries))
                continue;
            tableStart(country);
            for (const char *name : {"Year", "Song Title", "Artist", "Composer", "Lyricist"})
                header(QString::fromLatin1(name));
            for (const EntryFields &e : entries) {
                rowOpening();
                for (const QString &v : e)
                    cell(v);
            }
            line(QStringLiteral("</table>"));
        }
    } else {
        const auto tables = contestTables(r);
        for (const QString &y : r.years) {
            tableStart(QStringLiteral("Eurovision Song Contest ") + y);
            for (const char *name : {"Place", "Country", "Song Title", "Artist", "Points"})
                header(QString::fromLatin1(name));
            for (const ExportPlaceRow &row : tables.at(y.trimmed().toInt())) {
                rowOpening();
                for (const QString &v : {row.label, row.country, row.title, row.artist, QString::number(row.points)})
                    cell(v);
                line(QStringLiteral("</tr>"));
            }
            line(QStringLiteral("</table>"));
        }
    }
    line(QStringLiteral("<br/>"));
    line(QStringLiteral("<div class=\"value\">") + html(createdByLine(r.createdAt, r.locale)));
    line(QStringLiteral("</div>"));
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</html>"));
    return out.toUtf8();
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
