#pragma once
// Applies the pending update packages larkmend1.lvu, larkmend2.lvu, ... of
// the program folder to the database, record after record, asking before it
// replaces anything, and deletes each package once it is applied.
//
// A package may come from anyone, so every record is checked before it
// touches a file: the country must be one plain name that is not one of the
// program's own folders, the year a whole number in a sane range, a file
// name a plain name of a regular file inside the package's own folder, and a
// media file's extension one of the picture, sound or video kinds. A refused
// record is reported (naming the package and its line), changes nothing, and
// the installer goes on with the next record. A file operation that fails
// (disk full, locked file) is reported and stops the run: the package stays
// pending and is applied again, from its first record, next time.
#include "packages/PackageFormat.h"

#include "database/EntryFiles.h"
#include "database/Records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace lv {

class CountryLock;

// True for the names of the program folder's own folders (flags, logos,
// language files, package and backup folders), which a country cannot take.
bool isReservedFolderName(const QString &name);
// The extensions accepted for a MediaFile of the given MediaType ("Picture",
// "Music", "Video"); empty for any other type.
QStringList mediaExtensions(const QString &mediaType);

class PackageInstaller {
public:
    explicit PackageInstaller(QWidget *messageParent = nullptr);

    // Called when package i of n starts and when record k of m starts.
    std::function<void(int i, int n)> onPackage;
    std::function<void(int k, int m)> onRecord;

    // Renames legacy packages and counts the run of packages that starts at
    // the lowest pending number (no gap).
    int preparePackages();
    // The number of the first package of that run (0 when none waits).
    int firstPackage() const { return first_; }
    // Applies count packages of the run in order. False when the run stopped
    // on a failed file operation.
    bool installAll(int count);

    int refusedRecords() const { return refused_; }
    bool stopped() const { return stopped_; }

    // Applies one package file (exposed for the benchmark and tests).
    bool applyPackage(int number);

private:
    struct Context;
    // A country's entries file as the package changes it: read once when a
    // record first needs it, changed in memory record by record, and written
    // in one rewrite when the package's records are all applied.
    template <class R>
    struct WorkingFile {
        QString country;      // the name as the first record gave it
        QList<R> records;     // record 1 first, gaps included
        bool missing = true;  // no file on disk and none made yet
        bool changed = false; // to be written
        int line = 0;         // the last package line that changed it
        // The country's lock, held from the read until the package is done,
        // so that no other writer changes the file in between.
        std::shared_ptr<const CountryLock> lock;
        QString lockRefusal; // why the lock could not be had; empty when held
    };
    // The working file of a country folder (key, a real path), read under
    // the country's lock when the folder exists.
    template <class R>
    WorkingFile<R> &working(const QString &country, const QString &key, bool folderExists);
    template <class R>
    WorkingFile<R> &working(const QString &country);
    // Writes every changed entries file; false (after the message) when a
    // write failed.
    bool writeWorkingFiles(const Context &ctx);
    template <class R>
    static void collectWorking(std::map<QString, WorkingFile<R>> &files, std::vector<EntryFileRewrite> &out,
                               std::vector<int> &lines);

    bool applyRecord(const PackageRecord &record, const Context &ctx);
    bool applyContest(const PackageRecord &record, const Context &ctx);
    bool applyMedia(const PackageRecord &record, const Context &ctx);
    template <class R>
    bool applyEntry(const PackageRecord &record, const Context &ctx);
    bool applyLyrics(const PackageRecord &record, const Context &ctx);
    // Checks a record before it touches anything; reports and returns false
    // when it is refused.
    bool checkRecord(const PackageRecord &record, const Context &ctx);
    // Reports a refusal; what names the part left out ("This record" or the
    // lyrics of an entry that was installed).
    void refuse(const Context &ctx, const PackageRecord &record, const QString &why,
                const QString &what = QStringLiteral("This record"));
    bool fail(const Context &ctx, const PackageRecord &record, const QString &why);
    bool fail(const Context &ctx, int line, const QString &why);
    bool ask(const QString &text);
    void tell(const QString &text, const QString &title);

    QWidget *parent_;
    // keyed by the country folder's path
    std::map<QString, WorkingFile<SongRecord>> songs_;
    std::map<QString, WorkingFile<SemiSongRecord>> semiSongs_;
    // The country folders of the package being applied that were real
    // folders when its records were checked, by the name the records give.
    QHash<QString, QString> countryFolders_;
    int first_ = 0;
    int refused_ = 0;
    bool stopped_ = false;
};

} // namespace lv
