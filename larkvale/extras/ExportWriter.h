#pragma once
// The writers of the export: a text file of country sections or contest
// tables (Windows-1252, CR LF) and an HTML page of the same tables (UTF-8)
// with its style sheet. They read each entry file once; the text file is
// built whole in memory, the page is written out while it is being made.
#include "database/FileResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace lv {

struct ExportRequest {
    bool finals = true;    // songs.lv2; false: semisongs.lv2
    bool byCountry = true; // sections of the chosen countries; false: contest tables
    QStringList countries; // the chosen countries, in list order
    QStringList years;     // the chosen contest years, in list order
    QString title;         // the report title
    // Text only: ";", ",", " ", "T" (print zones of 14 columns) or "S" (fixed
    // columns); the qualifier is "\"", "'" or empty.
    QString delimiter = QStringLiteral("T");
    QString qualifier;
    QDateTime createdAt;
    QLocale locale;
};

// One row of a contest table as the export writes it.
struct ExportPlaceRow {
    QString label; // the place as a bare number; "-" for the unranked 1956 songs
    QString country;
    QString title;
    QString artist;
    int points = 0;
};

// The placed rows of a contest year from the chosen kind of entry files of
// the countries, in table order (at most 40).
std::vector<ExportPlaceRow> exportPlaceRows(int year, bool finals, const QStringList &countries);

// "Created by Larkvale at " and the date and time as the system writes them.
QString createdByLine(const QDateTime &at, const QLocale &locale);

// The text export, in Windows-1252 with CR LF.
QByteArray buildTextExport(const ExportRequest &request);
// The HTML page, in UTF-8 with CR LF.
QByteArray buildHtmlExport(const ExportRequest &request);
// The same page handed to put piece by piece while it is made (in pieces of
// a good size, the last one at the end); false when a put failed, which
// stops the page.
bool writeHtmlExport(const ExportRequest &request, const std::function<bool(const char *, qsizetype)> &put);
// Writes the HTML page to pagePath with its style sheet, as the export
// window does: the program folder's LarkvaleHTML.css is written when it does
// not hold the sheet already, the page's folder gets one only when it has
// none, and the page comes last, so it never stands without its sheet. Each
// file is written in one piece; a failure says which file and why.
FileResult writeHtmlExportFiles(const ExportRequest &request, const QString &pagePath);
// The style sheet LarkvaleHTML.css that every page links.
QByteArray styleSheet();

inline const QString StyleSheetName = QStringLiteral("LarkvaleHTML.css");

} // namespace lv
