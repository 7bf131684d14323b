#pragma once
// The package list of the package server and what Larkfetch makes of it: the
// rows it offers, the local names of the archives, the limit of a download,
// the judgement of a downloaded archive and the numbers of new packages.
// Free of widgets.
#include "platform/Zip.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace lv {

// The address of the package list on the package server. The one place that
// names the server.
extern const char *const PackageListAddress;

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

// The local file name of an archive: the part of the URL after its last "/"
// when that is a plain file name, else a name made from the URL (so that the
// same URL always gives the same name).
QString archiveFileName(const QString &url);

// The records to offer, in list order: a URL that is set, at most 255
// characters, an http(s) address that transfers accept, a FileSize above 0,
// and no archive of that name yet in downloadedFolder.
QList<PackageListRecord> offeredPackages(const QList<PackageListRecord> &records, const QString &downloadedFolder);

// The most bytes a download of a row may bring: the list's FileSize with a
// margin (a quarter more, at least 1 MB more).
qint64 downloadByteLimit(qint32 fileSizeKb);

// Why a downloaded archive is not a package Larkfetch takes: "" when it holds
// larkmend1.lvu and, besides it, only the folder larkmend1 with plain,
// non-executable files directly inside it.
QString packageArchiveRefusal(const QList<ZipEntry> &entries);

// The number for the next new pending package: the first n from `from`
// upward for which neither larkmend<n>.lvu nor the folder larkmend<n> exists.
int nextFreePackageNumber(const QString &programFolder, int from = 1);

} // namespace lv
