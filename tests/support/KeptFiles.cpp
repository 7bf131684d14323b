/*
 * Builds a kept file's path in LV_SCREENSHOT_DIR, or a screenshots folder beside the test program,
 * creating the folder first.
 */
#include "tests/support/KeptFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace lvtest {

QString keptFile(const QString &name)
{
    QString folder = qEnvironmentVariable("LV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

} // namespace lvtest
