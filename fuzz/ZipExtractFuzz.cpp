// Fuzz target: the safe extraction takes any archive without crashing, never
// writes beside its destination folder, stays within its size limits, and
// leaves the destination empty whenever it refuses or fails.
#include "platform/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
qint64 bytesBelow(const QString &folder, int *count)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++*count;
        if (it.fileInfo().isSymLink())
            abort(); // a link was made
        if (it.fileInfo().isFile())
            total += it.fileInfo().size();
    }
    return total;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir work;
    if (!work.isValid())
        return 0;
    const QString archive = work.filePath(QStringLiteral("archive.zip"));
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            return 0;
    }
    const QString dest = work.filePath(QStringLiteral("dest"));
    const lv::ZipLimits limits{100, 0};
    const lv::ZipResult r = lv::zipExtractAll(archive, dest, {}, nullptr, limits);

    // Nothing but the archive and the destination beside it.
    const QStringList beside =
        QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : beside)
        if (name != QLatin1String("archive.zip") && name != QLatin1String("dest"))
            abort();
    int entries = 0;
    const qint64 written = QFileInfo(dest).isDir() ? bytesBelow(dest, &entries) : 0;
    if (written > qint64(size) * limits.maxRatio)
        abort();
    if (!r.ok && entries != 0)
        abort();
    if (r.ok && r.written.size() > 0 && entries == 0)
        abort();
    (void)lv::zipList(archive);
    return 0;
}
