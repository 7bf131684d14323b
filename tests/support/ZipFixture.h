#pragma once
// Builds zip archives entry by entry for tests, including the hostile kinds
// a normal tool would not write: names with "..", absolute names, links and
// executables.
#include <QByteArray>
#include <QList>
#include <QString>

namespace lvtest {

struct ZipFixtureEntry {
    QString name; // stored as given ('/' separated; a folder ends in '/')
    QByteArray data;
    quint32 unixMode = 0; // 0: no Unix attributes; e.g. 0120777 for a link, 0100755 for an executable
};

// Writes the archive; false when libzip refused.
bool writeZip(const QString &zipFile, const QList<ZipFixtureEntry> &entries);

// An entry written byte for byte, as other zip tools may write it: the name's
// bytes as given, with or without the UTF-8 flag, stored uncompressed; the
// same name may come twice.
struct RawZipEntry {
    QByteArray name;
    QByteArray data;
    bool utf8Flag = false;
};
// The archive's bytes (local headers, central directory, end record).
QByteArray rawZipBytes(const QList<RawZipEntry> &entries);
// The archive with a byte of the first entry's stored data flipped, so that
// reading that entry fails its check.
bool corruptFirstEntryData(const QString &zipFile);
// Rewrites the uncompressed size that the first entry declares (in its local
// header and in the central directory), as a zip bomb lies about it.
bool setFirstEntryDeclaredSize(const QString &zipFile, quint32 size);

}
