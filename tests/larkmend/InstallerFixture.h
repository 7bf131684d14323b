#pragma once
// Helpers of the installer tests: packages in the program folder and a
// snapshot of every file under a folder.
#include "packages/PackageFormat.h"
#include "tests/support/TempProgramFolder.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

namespace lvtest {

inline lv::PackageEntry entry(const QString &country, int year, const QString &title, int points = 100, int place = 1)
{
    return {country,
            year,
            title,
            QStringLiteral("Artist ") + title,
            QStringLiteral("Composer"),
            QStringLiteral("Lyricist"),
            QString::number(points),
            place};
}

inline lv::PackageMedia media(const QString &type, const QString &country, int year, const QString &file,
                              const QString &contest = QStringLiteral("Final"))
{
    return {type, country, year, file, QStringLiteral("About ") + file, contest};
}

// Every file under the folder (relative path -> bytes), folders as "name/".
inline QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            out.insert(rel + QLatin1Char('/'), QByteArray());
        } else {
            QFile f(path);
            out.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
    }
    return out;
}

} // namespace lvtest
