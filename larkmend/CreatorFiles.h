#pragma once
// What the package creators share without widgets: the work folder and its
// files, the checks of what the user types, the places of a table, the
// package file that keeps waiting semi-final lines, and the zip step.
#include "database/FileResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace lv {

struct ZipResult;

// The highest contest year a package may carry (the installer refuses later ones).
constexpr int HighestPackageYear = 2100;

// Real paths of the work folder Larkmends and its files.
QString workFolder();                           // Larkmends
QString workLyricsFolder();                     // Larkmends\temp
QString workPackageFile(int n);                 // Larkmends\larkmend<n>.lvu
QString workPackageFolder(int n);               // Larkmends\larkmend<n>
QString workLyricsFile(const QString &country); // Larkmends\temp\<country>.txt

// The year of a creator as typed: a whole number from `lowest` to the highest
// package year, or false.
bool parseContestYear(const QString &text, int lowest, int *year);
// "The year ... is not valid" message for the creators.
QString wrongContestYearMessage(const QString &text, int lowest);

// Points as typed: a whole number from 0 to 32767, or false.
bool parsePoints(const QString &text, int *points);

// True when a text holds a double quote, which a package line cannot carry.
bool hasDoubleQuote(const QString &text);
// The message shown when a typed text holds a double quote.
QString doubleQuoteMessage();

// The place of each row from the points of all rows: row i is place i + 1,
// but a row whose points equal those of the row above (both given) shares
// its place. Points that do not convert count as none.
QList<int> placesFromPoints(const QStringList &points);

// The lines of an existing package file that a new package of the same
// number keeps: the semi-final lines (kind 4); for the semi-final creator
// (replacedSemiFinalYear given), every line except its own earlier lines of
// that year.
// A missing file gives none.
QByteArray keptPackageLines(const QString &packageFile, int replacedSemiFinalYear = 0);

// Writes the package file Larkmends\larkmend<n>.lvu with the creator's own
// lines and the lines it keeps (keptPackageLines): a semi-final table's lines
// after the waiting ones, any other package's own lines first. Creates
// Larkmends.
FileResult writeWorkPackage(int n, const QByteArray &ownLines, int replacedSemiFinalYear = 0);

// Writes lyrics typed for a country into Larkmends\temp (text followed by CR
// LF); empty lyrics remove the country's file there.
FileResult writeWorkLyrics(const QString &country, const QString &lyrics);
// Removes Larkmends\temp and everything in it (a table starts empty).
void clearWorkLyrics();
// Moves the lyrics waiting in Larkmends\temp into Larkmends\larkmend<n>.
FileResult moveWorkLyrics(int n);

// The zip step of the contest and multimedia creators: zips the whole work
// folder into LMPackages\larkmend<n>.zip (LMPackages is created when missing)
// on a worker thread; `done` runs on the user-interface thread with the result.
void startPackageZip(QObject *owner, int n, std::function<void(const ZipResult &)> done);
// After a good archive: the package's file and the files of its folder are
// deleted from the work folder (the emptied folder stays).
FileResult cleanUpWorkPackage(int n);

// Shows LMSuccess with the creator's message and the archive's full path.
void showPackageSuccess(const QString &message, int n);

// The creators' error box: what failed and where the work files are.
void showPackageError(QWidget *parent, const QString &description);

} // namespace lv
