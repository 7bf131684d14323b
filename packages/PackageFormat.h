#pragma once
// Update packages: the package file of PackageRecord lines, the pending
// package names in the program folder and the archive names. Free of widgets,
// so tools that build databases can use it too.
//
// A package file is a stream of comma-separated fields (texts in double
// quotes, numbers bare, CR LF line ends, Windows-1252). The first field of a
// record is its Kind: "1" FinalEntry, "2" ContestDetails and "4"
// SemiFinalEntry are followed by eight fields, "3" MediaFile by six. Any other
// Kind (also an empty line) stands alone and the next field is again a Kind.
// Nothing checks line ends: a line with a field too many or too few shifts
// every later record, exactly as the installer has always read packages.
#include "database/FileResult.h"
#include "database/Hosts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace lv {

enum class PackageKind { Other = 0, FinalEntry = 1, ContestDetails = 2, MediaFile = 3, SemiFinalEntry = 4 };

// The largest lyrics file a package may bring (a lyrics file is read whole
// wherever it is shown).
constexpr qint64 MaxPackageLyricsBytes = 256 * 1024;

// The number of fields that follow a Kind: 8, 8, 6, 8 for kinds 1 to 4, else 0.
int packageFieldCount(PackageKind kind);
PackageKind packageKindOf(const QString &kindField);

// One record as read: its Kind text and the fields after it (PackageFields 1..n,
// here index 0..n-1).
struct PackageRecord {
    QString kindText;
    QStringList fields;
    int line = 0;         // line of the package file on which the Kind stood (from 1)
    bool complete = true; // false when the file ended before all its fields

    PackageKind kind() const { return packageKindOf(kindText); }
    QString field(int i) const { return i < fields.size() ? fields.at(i) : QString(); }

    // FinalEntry and SemiFinalEntry
    QString country() const; // also MediaFile
    QString year() const;    // also ContestDetails and MediaFile
    QString title() const { return field(2); }
    QString artist() const { return field(3); }
    QString composer() const { return field(4); }
    QString lyricist() const { return field(5); }
    QString points() const { return field(6); }
    QString place() const { return field(7); }
    // ContestDetails
    QString city() const { return field(1); }
    QString semiFinalDate() const { return field(2); }
    QString finalDate() const { return field(3); }
    QString venue() const { return field(4); }
    QString presenters() const { return field(5); }
    QString finalAct() const { return field(6); }
    bool hasLogo() const { return field(7) == QLatin1String("Yes"); }
    // The contest line of hosts.lvd that a ContestDetails record describes.
    HostRecord hostRecord() const;
    // MediaFile
    QString mediaType() const { return field(0); }
    QString fileName() const { return field(3); }
    QString description() const { return field(4); }
    QString contestType() const { return field(5); }
    bool isFinalMedia() const { return field(5) == QLatin1String("Final"); }
};

struct PackageContents {
    std::vector<PackageRecord> records; // records of kinds 1 to 4 in file order
    int nonEmptyLines = 0;              // the progress count of the installer
    bool missing = false;               // the file could not be read
};

// Reads a package file's bytes. Records of other kinds are passed over.
PackageContents parsePackage(const QByteArray &bytes);
PackageContents readPackageFile(const QString &path);

// Lines to write. Texts are stored in double quotes; a double quote inside a
// text cannot be carried and is written as a single quote.
struct PackageEntry {
    QString country;
    int year = 0;
    QString title, artist, composer, lyricist;
    QString points; // as typed in the creators
    int place = 0;
};
struct PackageContest {
    int year = 0;
    QString city, semiFinalDate, finalDate, venue, presenters, finalAct;
    bool hasLogo = false;
};
struct PackageMedia {
    QString mediaType; // "Picture", "Music", "Video" or ""
    QString country;
    int year = 0;
    QString fileName;
    QString description;
    QString contestType; // "Final" or "Semi-final"
};
QByteArray formatFinalEntry(const PackageEntry &e);
QByteArray formatSemiFinalEntry(const PackageEntry &e);
QByteArray formatContestDetails(const PackageContest &c);
QByteArray formatMediaFile(const PackageMedia &m);
// Writes the lines as the whole content of a package file, crash-safe
// (replaceFile); the failure carries a message for the user.
FileResult writePackageFile(const QString &path, const QByteArray &lines);

// Names of pending packages and archives, stored relative to the program folder.
QString pendingPackageFileName(int n);   // "larkmend<n>.lvu"
QString pendingPackageFolderName(int n); // "larkmend<n>"
QString legacyPackageFileName(int n);    // "LM<n>.lvu"
QString legacyPackageFolderName(int n);  // "LM<n>"
QString packageArchiveName(int n);       // "LMPackages\larkmend<n>.zip"
QString packageWorkFolderName();         // "Larkmends"
QString packageArchiveFolderName();      // "LMPackages"

// True when the folder holds any file matching larkmend*.lvu (without regard to case).
bool hasPendingPackage(const QString &programFolder);
// True for the names the package machinery gives files and folders of the
// program folder: the work folders Larkmends and LMPackages, and pending,
// legacy, held-aside and downloaded packages (larkmend<n>, LM<n>, larktemp<n>,
// lvupdate<n>, each also with ".lvu"), without regard to case.
bool isPackageMachineryName(const QString &name);
// The lowest n for which the folder holds a package file larkmend<n>.lvu or
// a legacy LM<n>.lvu; 0 when there is none.
int lowestPendingPackageNumber(const QString &programFolder);

// The run of pending packages the installer applies: first, first + 1, ...,
// first + count - 1, each with its package file. count is 0 when none waits.
struct PendingPackages {
    int first = 0;
    int count = 0;
};
// Starts at the lowest pending number present, so that a package made
// elsewhere under another number installs here too; a package after a gap
// in the numbers waits. Gives legacy packages LM<n>.lvu (and their folder
// LM<n>) the names larkmend<n>.lvu and larkmend<n> on the way, for as long as
// a package of either name exists; a legacy package whose new name is
// already taken is left as it is.
PendingPackages preparePendingPackages(const QString &programFolder);
// The same run without renaming anything (legacy names not counted).
PendingPackages countPendingPackages(const QString &programFolder);
// The number a new pending package takes, counted as the installer counts
// packages (by their package files, a legacy LM<n>.lvu included): the first n
// from `from` upward for which no package file exists. A folder larkmend<n>
// without its package file is a leftover and does not hold the number.
int firstFreePackageNumber(const QString &programFolder, int from = 1);
// The first n from 1 upward whose archive LMPackages\larkmend<n>.zip does not exist.
int firstFreeArchiveNumber(const QString &programFolder);

} // namespace lv
