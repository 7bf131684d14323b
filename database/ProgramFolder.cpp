/*
 * Keeps the program folder in a function-local static: path falls back to the executable's folder
 * until set stores a non-empty value, and file resolves stored names from path.
 */
#include "database/ProgramFolder.h"
#include "database/PathResolver.h"

#include <QCoreApplication>

namespace lv {
namespace {
QString &folderSlot()
{
    static QString folder;
    return folder;
}
}

QString ProgramFolder::path()
{
    QString &f = folderSlot();
    if (f.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return f;
}

void ProgramFolder::set(const QString &folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    folderSlot() = f;
}

QString ProgramFolder::file(const QString &storedName)
{
    return resolvePath(path(), storedName);
}
}
