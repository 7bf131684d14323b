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
#include "larkmend/PackageFormat.h"

#include <QString>

#include <functional>

class QWidget;

namespace lv {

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

    // Renames legacy packages and counts the packages 1, 2, ... (no gap).
    int preparePackages();
    // Applies packages 1 to count in order. False when the run stopped on a
    // failed file operation.
    bool installAll(int count);

    int refusedRecords() const { return refused_; }
    bool stopped() const { return stopped_; }

    // Applies one package file (exposed for the benchmark and tests).
    bool applyPackage(int number);

private:
    struct Context;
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
    bool ask(const QString &text);
    void tell(const QString &text, const QString &title);

    QWidget *parent_;
    int refused_ = 0;
    bool stopped_ = false;
};

} // namespace lv
