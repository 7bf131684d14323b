// The HTML page against a plain reference writer: the page as the text
// getters decode each field, escaped with QString::toHtmlEscaped and
// converted to UTF-8 as a whole. The page writer works on the stored bytes;
// on stored texts that test every byte form, both must give the same bytes.
#include "database/CountryList.h"
#include "database/ProgramFolder.h"
#include "larkvale/extras/ExportWriter.h"
#include "larkvale/model/CountryRecords.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace lv;
using namespace lvtest;

namespace {

// Builds one country's table the way the reference expects it. It asks entriesOfCountry for the
// records of type R. A country reported missing gets neither a heading nor a table. Otherwise
// tableStart opens the table, and each returned entry becomes a row of five cells, each decoded by
// the record's getters and escaped.
template <class R>
void referenceCountryRows(QString &out, const QString &country, bool &shading, const auto &tableStart)
{
    // entriesOfCountry sets this flag when the country has no file of this kind. The fixture's
    // "Missing" country is one such case, and so is every country but Accents for semi-finals.
    bool missing = false;
    const QList<NumberedRecord<R>> entries = entriesOfCountry<R>(country, &missing);
    if (missing)
        return;
    // The column headings are fixed ASCII and go through tableStart unescaped, as on the page.
    tableStart(country, QStringList{"Year", "Song Title", "Artist", "Composer", "Lyricist"});
    for (const NumberedRecord<R> &e : entries) {
        // shading is shared by reference across countries, so the stripes run on from one table to
        // the next. A country whose last row was plain starts the next country on a shaded row.
        out += shading ? QStringLiteral("<tr class=\"shading\">\r\n") : QStringLiteral("<tr>\r\n");
        // The flag flips once per written row, so only the rows actually shown count towards the
        // alternation.
        shading = !shading;
        // The year is written as a decimal number. The four texts are the getters' decoded
        // strings, and toHtmlEscaped turns <, >, & and " into entities before they are put in the
        // cell.
        for (const QString &v : {QString::number(e.record.year()), e.record.title(), e.record.artist(),
                                 e.record.composer(), e.record.lyricist()})
            out += QStringLiteral("<TD class=\"value\">") + v.toHtmlEscaped() + QStringLiteral("</TD>\r\n");
    }
    // The country's table is closed even when it has no rows, because tableStart has already
    // opened it.
    out += QStringLiteral("</table>\r\n");
}

// Builds the whole page as one QString and converts it to UTF-8 only at the end. This is the plain
// model that the byte-level writer must match on every stored text.
QByteArray referencePage(const ExportRequest &r)
{
    QString out;
    // Every line ends in CR LF. A text passed with "\r\n" inside it therefore gives several lines,
    // each of them ended the same way.
    const auto line = [&out](const QString &text) { out += text + QStringLiteral("\r\n"); };
    line(QStringLiteral("<html>\r\n<HEAD>"));
    // The title appears twice, in TITLE and in the title span, and is escaped both times. An empty
    // title leaves both elements empty.
    line(QStringLiteral("<TITLE>") + r.title.toHtmlEscaped() + QStringLiteral("</TITLE>"));
    line(QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>"));
    line(QStringLiteral("<link rel=\"stylesheet\" href=\"LarkvaleHTML.css\" type=\"text/css\"></link>"));
    line(QStringLiteral("</HEAD>\r\n<BODY>"));
    line(QStringLiteral("<span class=\"title\">") + r.title.toHtmlEscaped() + QStringLiteral("</span>"));
    line(QStringLiteral("<br/>\r\n<br/>"));
    // Starting false makes the very first row of the page a plain "<tr>".
    bool shading = false;
    // Opens each table: two breaks, the escaped heading in a country span, the table tag, and one
    // TH line per column heading.
    const auto tableStart = [&](const QString &heading, const QStringList &headers) {
        line(QStringLiteral("<br/>\r\n<br/>"));
        line(QStringLiteral("<span class=\"country\">") + heading.toHtmlEscaped() + QStringLiteral("</span>"));
        line(QStringLiteral("<table>"));
        for (const QString &h : headers)
            line(QStringLiteral("<TH class=\"header\">") + h + QStringLiteral("</TH>"));
    };
    // byCountry picks per-country tables. finals picks the record type, SongRecord for finals and
    // SemiSongRecord for semi-finals.
    if (r.byCountry) {
        for (const QString &country : r.countries) {
            if (r.finals)
                referenceCountryRows<SongRecord>(out, country, shading, tableStart);
            else
                referenceCountryRows<SemiSongRecord>(out, country, shading, tableStart);
        }
    } else {
        // With contest tables there is one table per requested year. The rows come from
        // exportPlaceRows for that year, over the country list that readCountryLines returns.
        for (const QString &y : r.years) {
            tableStart(QStringLiteral("Eurovision Song Contest ") + y,
                       QStringList{"Place", "Country", "Song Title", "Artist", "Points"});
            // Each year string is parsed with toInt, so "1994" asks for the 1994 rows.
            for (const ExportPlaceRow &row : exportPlaceRows(y.toInt(), r.finals, readCountryLines())) {
                line(shading ? QStringLiteral("<tr class=\"shading\">") : QStringLiteral("<tr>"));
                shading = !shading;
                // Points are written as a decimal number. The label, country, title and artist are
                // escaped the same way as the country rows.
                for (const QString &v : {row.label, row.country, row.title, row.artist, QString::number(row.points)})
                    line(QStringLiteral("<TD class=\"value\">") + v.toHtmlEscaped() + QStringLiteral("</TD>"));
                line(QStringLiteral("</tr>"));
            }
            line(QStringLiteral("</table>"));
        }
    }
    line(QStringLiteral("<br/>"));
    // The created-by line takes the request's own time and locale, so both writers give the same
    // text for it.
    line(QStringLiteral("<div class=\"value\">") + createdByLine(r.createdAt, r.locale).toHtmlEscaped());
    line(QStringLiteral("</div>\r\n</BODY>\r\n</html>"));
    // The conversion is done once for the whole page. A title holding a lone surrogate is
    // therefore compared after exactly the same conversion that the expected bytes went through.
    return out.toUtf8();
}

// Both ends are included, so bytesFrom(0x80, 0x9F) gives 32 bytes. If from is greater than to the
// result is empty. char(c) keeps the low byte even where char is signed.
QByteArray bytesFrom(int from, int to)
{
    QByteArray b;
    for (int c = from; c <= to; ++c)
        b += char(c);
    return b;
}

// A record whose four texts hold these stored bytes as they are.
template <class R>
R storedTexts(int year, const QByteArray &title, const QByteArray &artist, const QByteArray &composer = {},
              const QByteArray &lyricist = {}, int points = 0, int place = 0)
{
    // Starts from a default-constructed record, so every field not set below keeps its default
    // value.
    R r;
    r.setYear(qint16(year));
    r.setRaw(Field::Title, 0, title);
    r.setRaw(Field::Artist, 0, artist);
    r.setRaw(Field::Composer, 0, composer);
    r.setRaw(Field::Lyricist, 0, lyricist);
    // Points and place are narrowed to qint16 and quint8. The values used here reach at most 30
    // points and place 9, so they fit.
    r.setPoints(qint16(points));
    r.setPlace(quint8(place));
    return r;
}

// The fixture writes its countries, hosts and records once per test. The tests then compare the
// page writer with referencePage on that data.
class ExportPageTest : public ::testing::Test {
protected:
    // Stored texts of every kind: accented letters and the 0x80-0x9F letters
    // (with the five bytes Windows-1252 leaves unassigned), < > & " and a
    // field full of them, fields full to their width, leading and trailing
    // blanks, blank and never-written (zero) fields, tab, CR and LF; and
    // damaged records between them that must be left out.
    void SetUp() override
    {
        // "Missing" is listed but gets no song file of either kind. Asking for it therefore
        // exercises the skip in the middle of the country list.
        writeCountries(
            {QStringLiteral("Accents"), QStringLiteral("Big"), QStringLiteral("Damaged"), QStringLiteral("Missing")});
        // The hosts are 1994 and 2005, the two years that request() asks for in contest tables.
        lvtest::writeHosts({host(1994), host(2005)});
        // The keys are record numbers. Number 4 is left out here so that the line below can create
        // it through operator[] with only a year set.
        QMap<int, SongRecord> accents{
            {1, storedTexts<SongRecord>(1955, "Math\xE9 Alt\xE9ry", bytesFrom(0x80, 0x9F), bytesFrom(0xA0, 0xC7),
                                        bytesFrom(0xC8, 0xEF), 12, 1)},
            {2, storedTexts<SongRecord>(1994, "Rock & <Roll> \"x\" 'y'", QByteArray(40, '&'), QByteArray(40, '\x80'),
                                        QByteArray(40, 'W'), 10, 2)},
            {3, storedTexts<SongRecord>(1994, "   padded   ", QByteArray(40, ' '), bytesFrom(0xF0, 0xFF),
                                        QByteArray("tab\there\r\nline"), 8, 3)},
            {5, storedTexts<SongRecord>(2005, QByteArray(40, '"'), "  \xE0 la ", QByteArray(40, '<'),
                                        QByteArray(40, '>'), 6, 4)},
        };
        accents[4].setYear(2000); // never written: its texts are zero bytes
        writeSongs(QStringLiteral("Accents"), accents);

        // Records 1 and 5 are readable. Records 2, 3, 4 and 6 each hold a control byte in a text
        // or file field, or a year out of range, so the writer has to drop them.
        QMap<int, SongRecord> damaged;
        damaged[1] = storedTexts<SongRecord>(1994, "Shown first", "A");
        damaged[2] = storedTexts<SongRecord>(1994, "Bell\x07 in the title", "B");
        damaged[3] = storedTexts<SongRecord>(1994, "Bad picture", "C");
        damaged[3].setRaw(Field::PictureFile, 3, QByteArray("pic\x1B.jpg"));
        damaged[4] = storedTexts<SongRecord>(3000, "Year out of range", "D");
        // This is the second readable record. It has points 1 and place 5, and its empty composer
        // and lyricist cover empty fields among damaged neighbours.
        damaged[5] = storedTexts<SongRecord>(2005, "Shown second", "E", "", "", 1, 5);
        damaged[6] = storedTexts<SongRecord>(2005, "Escape\x1B in the lyricist", "F");
        damaged[6].setRaw(Field::Lyricist, 0, QByteArray("x\x1F"));
        writeSongs(QStringLiteral("Damaged"), damaged);

        // Enough rows that the page is handed over in several pieces.
        QMap<int, SongRecord> big;
        // There are 600 rows, with years cycling from 1956 to 2015 through i % 60, so i = 60 gives
        // 1956. Each lyricist is the record number in digits, which keeps every row distinct.
        for (int i = 1; i <= 600; ++i)
            big[i] = storedTexts<SongRecord>(1956 + i % 60, QByteArray(40, '&'), QByteArray(40, '\x80'),
                                             QByteArray(40, '\xE9'), QByteArray::number(i));
        writeSongs(QStringLiteral("Big"), big);

        // Only Accents has semi-final records. Record 2 holds a control byte in its title and must
        // be left out like the damaged finals.
        writeSemiSongs(QStringLiteral("Accents"), {{1, storedTexts<SemiSongRecord>(2005, "Semi \x93quoted\x94 & \x80",
                                                                                   "  \x8D\x81  ", "", "", 30, 9)},
                                                   {2, storedTexts<SemiSongRecord>(2005, "Damaged\x01", "x")}});
    }
    // Builds the request shared by the tests. The years are read only for contest tables. The
    // fixed time and locale make the created-by line the same on every run.
    ExportRequest request(bool byCountry, bool finals, const QString &title) const
    {
        ExportRequest r;
        r.byCountry = byCountry;
        r.finals = finals;
        r.countries = {QStringLiteral("Accents"), QStringLiteral("Missing"), QStringLiteral("Damaged"),
                       QStringLiteral("Big")};
        r.years = {QStringLiteral("1994"), QStringLiteral("2005")};
        r.title = title;
        r.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7));
        r.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
        return r;
    }

    TempProgramFolder folder;
};

TEST_F(ExportPageTest, PageBytesAreThoseOfTheDecodedTextsOnEveryKindOfStoredText)
{
    struct Case {
        const char *what;
        bool byCountry, finals;
        QString title;
        int repeats = 1; // the countries asked for so many times over
    } cases[] = {
        {"countries, finals", true, true, QStringLiteral("Songs & <Stars> \"\u00E9\u20AC\"")},
        {"countries, semi-finals", true, false, QStringLiteral("Semi \U0001F600 finals")},
        {"contests, finals", false, true, QStringLiteral("Tables")},
        {"contests, semi-finals", false, false, QStringLiteral("Lone ") + QChar(0xD83D) + QStringLiteral(" surrogate")},
        {"empty title", true, true, QString()},
        // More countries than the page's makers take one at a time: the
        // tables still come in the order asked for, shaded across them.
        {"many countries", true, true, QStringLiteral("Many"), 101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExportRequest r = request(c.byCountry, c.finals, c.title);
        const QStringList once = r.countries;
        for (int i = 1; i < c.repeats; ++i)
            r.countries += i % 2 ? QStringList{once.crbegin(), once.crend()} : once;
        // The reference is built from the expanded country list, so the order and the shading
        // across repeated tables are checked as well.
        const QByteArray expected = referencePage(r);
        EXPECT_EQ(buildHtmlExport(r), expected);

        // Written to disk piece by piece, the file holds the same bytes.
        folder.mkdir(QStringLiteral("web"));
        const QString page = folder.file(QStringLiteral("web/page.htm"));
        // This writes the page and the style sheet beside it, in pieces, to the given path.
        const FileResult written = writeHtmlExportFiles(r, page);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("web/page.htm")), expected);
        // Hidden files are listed too. Only the page and the sheet remain in the folder, so
        // nothing written on the way is left behind.
        EXPECT_EQ(QDir(folder.file(QStringLiteral("web"))).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("LarkvaleHTML.css"), QStringLiteral("page.htm")}));
    }
}

// Only the two readable records appear. The first is plain and the second shaded, because the
// shading counts shown rows: record 5 is the fifth stored but the second shown.
TEST_F(ExportPageTest, DamagedRecordsAreLeftOutAndTheShadingGoesOnOverTheShownRows)
{
    ExportRequest r = request(true, true, QStringLiteral("t"));
    r.countries = {QStringLiteral("Damaged")};
    const QString page = QString::fromUtf8(buildHtmlExport(r));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr>\r\n<TD class=\"value\">1994</TD>\r\n"
                                             "<TD class=\"value\">Shown first</TD>\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr class=\"shading\">\r\n<TD class=\"value\">2005</TD>\r\n"
                                             "<TD class=\"value\">Shown second</TD>\r\n")));
    // A count of two "<tr" means no row of a damaged record slipped in with a different text.
    EXPECT_EQ(page.count(QStringLiteral("<tr")), 2);
    for (const char *hidden : {"Bell", "Bad picture", "Year out of range", "Escape"})
        EXPECT_FALSE(page.contains(QLatin1String(hidden))) << hidden;
}

// The program folder's sheet ends as styleSheet() in every case. The sheet beside the page is
// written only when there is none, so "user's own" survives.
TEST_F(ExportPageTest, TheStyleSheetIsWrittenOnlyWhereItIsMissingOrDifferent)
{
    struct Case {
        const char *what;
        QByteArray programSheet; // empty: none
        QByteArray besidePage;   // empty: none
        QByteArray programAfter, besideAfter;
    } cases[] = {
        {"neither", {}, {}, styleSheet(), styleSheet()},
        {"an old sheet in the program folder", "old sheet", {}, styleSheet(), styleSheet()},
        {"the sheet already", styleSheet(), "user's own", styleSheet(), "user's own"},
        {"the sheet cut short", styleSheet().left(40), styleSheet(), styleSheet(), styleSheet()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder own;
        writeCountries({QStringLiteral("Accents")});
        writeSongs(QStringLiteral("Accents"), {{1, song(1994, QStringLiteral("Song"))}});
        own.mkdir(QStringLiteral("web"));
        if (!c.programSheet.isEmpty())
            own.write(QStringLiteral("LarkvaleHTML.css"), c.programSheet);
        if (!c.besidePage.isEmpty())
            own.write(QStringLiteral("web/LarkvaleHTML.css"), c.besidePage);
        // A sheet that holds the bytes already is left alone, even read-only.
        const bool readOnly = c.programSheet == styleSheet();
        // The sheet is made read-only in the case where it already holds the current bytes. This
        // shows that the writer does not try to rewrite it.
        if (readOnly)
            QFile::setPermissions(own.file(QStringLiteral("LarkvaleHTML.css")), QFile::ReadOwner);
        const FileResult written =
            writeHtmlExportFiles(request(true, true, QStringLiteral("t")), own.file(QStringLiteral("web/page.htm")));
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        EXPECT_EQ(own.read(QStringLiteral("LarkvaleHTML.css")), c.programAfter);
        EXPECT_EQ(own.read(QStringLiteral("web/LarkvaleHTML.css")), c.besideAfter);
        EXPECT_TRUE(own.read(QStringLiteral("web/page.htm")).contains("<TD class=\"value\">Song</TD>"));
        // Write permission is given back before `own` goes out of scope at the end of this
        // iteration.
        if (readOnly)
            QFile::setPermissions(own.file(QStringLiteral("LarkvaleHTML.css")), QFile::ReadOwner | QFile::WriteOwner);
    }
}

} // namespace
