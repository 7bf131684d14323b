/*
 * Finds the file system type under a path from the text of a Linux mountinfo file. For each line,
 * the mount point is unescaped and checked as an ancestor of the path, and the longest match wins.
 * Its type, the field after the "-" separator, decides whether the path lies on iso9660 or udf.
 * The one-argument overload reads the current process's mountinfo and resolves the path first.
 */
#include "platform/DriveTest.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace lv {
namespace {
// mountinfo escapes blanks, tabs, line breaks and backslashes as \ooo.
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Turns a backslash followed by three octal digits into one byte, so "\040" becomes a
        // blank. Any other backslash is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray oct = field.mid(i + 1, 3);
            bool ok = false;
            const int v = oct.toInt(&ok, 8);
            if (ok && oct.size() == 3) {
                out += static_cast<char>(v);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

// The root holds every absolute path. Any other mount point must match whole path components, so
// "/media/cd" holds "/media/cd/x" but not "/media/cdrom".
bool holds(const QString &mountPoint, const QString &path)
{
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}
}

QString mountFileSystemType(const QByteArray &mountinfo, const QString &path)
{
    QString best, type;
    for (const QByteArray &line : mountinfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
        if (fields.size() < 7)
            continue;
        // Mountinfo lines have a varying number of optional fields, so the type is found after the
        // "-" separator, searched from the seventh field.
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (dash < 0 || dash + 1 >= fields.size())
            continue;
        const QString mountPoint = unescapeMountField(fields[4]);
        // The comparison uses >=, so when two lines have the same mount point the later line wins.
        if (holds(mountPoint, path) && mountPoint.size() >= best.size()) {
            best = mountPoint;
            type = QString::fromUtf8(fields[dash + 1]);
        }
    }
    return type;
}

bool isOnOpticalDisc(const QString &path, const QByteArray &mountinfo)
{
    const QString t = mountFileSystemType(mountinfo, path);
    return t == QLatin1String("iso9660") || t == QLatin1String("udf");
}

bool isOnOpticalDisc(const QString &path)
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray info = f.readAll();
    QString p = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the absolute path is used
    // instead.
    if (p.isEmpty())
        p = QFileInfo(path).absoluteFilePath();
    return isOnOpticalDisc(p, info);
}
}
