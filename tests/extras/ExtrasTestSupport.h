#pragma once
// Helpers shared by the tests of the statistics and chart windows.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "tests/support/TempProgramFolder.h"

namespace lvtest {

// A file of the build folder, where pictures are kept for a look.
inline QString lookFile(const QString &name)
{
    return QFileInfo(QStringLiteral(LV_PROGRAM_FOLDER)).dir().filePath(name);
}

} // namespace lvtest
