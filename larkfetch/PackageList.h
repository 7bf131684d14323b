#pragma once
// The package list of the package server and what Larkfetch makes of it: the
// address of the list, the rows it offers and the rows it refuses, the local
// names of the archives, the limit of a download and the judgement of a
// downloaded archive. Free of widgets.
#include "platform/Zip.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace lv {

// The package server used when settings.ini names none.
extern const char *const DefaultPackageServer;
// Where the list lies on the package server.
extern const char *const PackageListPath;
// settings.ini's section and key that name the package server.
extern const char *const PackageServerSection;
extern const char *const PackageServerKey;

// The address of the package list: the server named by [Larkfetch]
// PackageServer of the program folder's settings.ini (an address such as
// "https://updates.example.org" or "http://127.0.0.1:8080", optionally with a
// folder below which the list's path lies), else the default server, followed
// by the list's path.
QUrl packageListAddress();
QUrl packageListAddress(const QString &server);

// The limits of a package list: larger lists are refused whole.
constexpr qint64 MaxPackageListBytes = 1 << 20;
constexpr int MaxPackageListRows = 255;
constexpr int MaxPackageListLineBytes = 4096;

// One row of the package list: Description, URL, Type, FileSize (kilobytes).
struct PackageListRecord {
    QString description;
    QString url;
    QString type;
    qint32 fileSize = 0;
};

// Reads the list's bytes (comma-separated fields, texts in double quotes,
// numbers bare), four fields a record, until the end.
QList<PackageListRecord> parsePackageList(const QByteArray &bytes);
// Why the list as a whole is refused ("" when it is not): more than
// MaxPackageListBytes, a line longer than MaxPackageListLineBytes or more than
// MaxPackageListRows records.
QString packageListRefusal(const QByteArray &bytes);

// The local file name of an archive: the part of the URL after its last "/".
QString archiveFileName(const QString &url);

struct RefusedPackageRow {
    PackageListRecord record;
    QString reason;
};
struct OfferedPackages {
    QList<PackageListRecord> offered; // in list order
    QList<RefusedPackageRow> refused; // in list order
};
// The records to offer, in list order: a URL that is set, at most 255
// characters, an http(s) address that transfers accept whose file name is a
// plain file name, a FileSize above 0 and at most freeBytes (the free space
// of the program folder's drive; negative: not known), no loopback or private
// address other than the list's own server, and no archive of that name yet
// in downloadedFolder. Rows with an empty URL and rows already downloaded are
// passed over; every other row that is not offered is refused with its reason.
OfferedPackages offeredPackages(const QList<PackageListRecord> &records, const QString &downloadedFolder,
                                const QUrl &listAddress, qint64 freeBytes = -1);

// A text of the list as it is shown: control characters (which the list may
// hold, but which would move or hide what the user reads) become blanks.
QString shownListText(const QString &text);

// The most bytes a download of a row may bring: the list's FileSize with a
// margin (a quarter more, at least 1 MB more).
qint64 downloadByteLimit(qint32 fileSizeKb);

// Why a downloaded archive is not a package Larkfetch takes: "" when it holds
// larkmend1.lvu and, besides it, only the folder larkmend1 with plain,
// non-executable files directly inside it, each name once (without regard to
// case).
QString packageArchiveRefusal(const QList<ZipEntry> &entries);

} // namespace lv
