// Fuzz target: any bytes offered as a backup archive are listed and judged
// without crashing, and an archive judged fit to restore holds no link,
// program or encrypted entry.
// fuzz-sources: platform/Zip.cpp
// fuzz-libs: zip
#include "larkvale/extras/BackupFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.zip"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    lv::ZipResult listed;
    if (lv::listBackupArchive(path, &listed) != 0)
        return 0;
    if (!lv::backupArchiveRefusal(path).isEmpty())
        return 0;
    for (const lv::ZipEntry &e : listed.entries)
        if (e.isLink || e.isExecutable || e.encrypted)
            abort();
    return 0;
}
