#pragma once
// Whether a folder lies on a CD-ROM or DVD: its mount (the longest mount
// point that holds it) has the file system iso9660 or udf.
#include <QByteArray>
#include <QString>

namespace lv {
// The file system type of the mount that holds path, from the text of a
// /proc/<pid>/mountinfo file; "" when no mount point matches.
QString mountFileSystemType(const QByteArray &mountinfo, const QString &path);
bool isOnOpticalDisc(const QString &path, const QByteArray &mountinfo);
// Reads /proc/self/mountinfo; the path is made absolute and canonical first.
bool isOnOpticalDisc(const QString &path);
}
