#pragma once
// Printing of the country card: the one-page sheet of the shown entry with
// its statistics and lyrics, and the paged report of all of a country's
// entries.
#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPrinter;

namespace lv {

// What the card sheet shows; texts whole (not cut as on the card).
struct CardSheetContent {
    QPixmap flag;
    QString country, year;
    QString title, artist, composer, lyricist;
    QString place, points;
    QString entries, wins, winYears, averagePoints, bestPlace, mostPoints;
    QString lyrics; // lines joined by CR LF
};

// The sheet that is printed as an image; never shown.
class SeeCountryPrint : public QWidget {
    Q_OBJECT
public:
    SeeCountryPrint();
    // Copies the content onto the sheet and lays out the two lyrics columns.
    void ArrangeAndPrint(const CardSheetContent &content);
    QString leftColumn() const;
    QString rightColumn() const;

private:
    QLabel *FlagImage, *Country1, *vbYear;
    QLabel *vbTitleb, *vbArtistb, *vbComposerb, *vbLyricsb;
    QLabel *vbPlaceb, *vbPointsb;
    QLabel *vbEntriesb, *vbWinsb, *vbWinYearsb, *vbMiddlePoints, *vbBestPlaceb, *vbMostPointsb;
    QLabel *Label1, *vbLyricsText1, *vbLyricsText2;
    QWidget *Line1;
};

// Prints the card sheet on one page, portrait.
void printCardSheet(QPrinter &printer, const CardSheetContent &content);

// Prints the report of all entries in landscape: each row holds year, title,
// artist, composer, lyricist, place and points as the list shows them.
void printEntriesReport(QPrinter &printer, const QString &pageTitle, const QList<QStringList> &rows,
                        const QDateTime &when);

} // namespace lv
