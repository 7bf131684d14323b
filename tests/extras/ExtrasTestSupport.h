#pragma once
// Helpers shared by the tests of the statistics and chart windows.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace lvtest {

// The language file the program ships (its real captions).
inline QByteArray shippedLanguageFile()
{
    QFile f(QStringLiteral(LV_SOURCE_DIR "/resources/LANG/English.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of the build folder, where pictures are kept for a look.
inline QString lookFile(const QString &name)
{
    return QFileInfo(QStringLiteral(LV_PROGRAM_FOLDER)).dir().filePath(name);
}

} // namespace lvtest
