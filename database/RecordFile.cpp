#include "database/RecordFile.h"

#include "database/DeviceWrite.h"

#include <QFile>

namespace lv {
static_assert(sizeof(SongRecord) == SongRecord::Size);
static_assert(sizeof(SemiSongRecord) == SemiSongRecord::Size);
static_assert(sizeof(LegacySongRecord) == LegacySongRecord::Size);

namespace detail {
bool holdsControlCharacters(const unsigned char *p, int size)
{
    for (int i = 0; i < size; ++i)
        if (p[i] != 0 && p[i] < 0x20 && p[i] != '\t' && p[i] != '\r' && p[i] != '\n')
            return true;
    return false;
}

QByteArray readWholeFile(const QString &path, bool *missing)
{
    QFile f(path);
    const bool open = !path.isEmpty() && f.open(QIODevice::ReadOnly);
    if (missing)
        *missing = !open;
    return open ? f.readAll() : QByteArray();
}

bool readWholeRecords(const QString &path, int recordSize, qsizetype *count, const std::function<char *(qsizetype)> &storage)
{
    *count = 0;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    const qint64 n = (size + recordSize - 1) / recordSize;
    if (n == 0)
        return true;
    char *dst = storage(n);
    const qint64 want = size;
    qint64 got = 0;
    while (got < want) {
        const qint64 r = f.read(dst + got, want - got);
        if (r <= 0)
            break;
        got += r;
    }
    // A file that shrank while being read: the records not read stay empty.
    *count = n;
    return true;
}

FileResult writeBytesAt(const QString &path, qint64 offset, const char *data, qint64 size)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadWrite))
        return FileResult::failure(QStringLiteral("Could not open \"%1\" for writing: %2").arg(path, f.errorString()));
    if (f.size() < offset && !f.resize(offset))
        return FileResult::failure(QStringLiteral("Could not extend \"%1\": %2").arg(path, f.errorString()));
    QString why;
    if (!f.seek(offset) || !writeWhole(f, data, size, &why) || !f.flush())
        return FileResult::failure(
            QStringLiteral("Could not write \"%1\": %2").arg(path, why.isEmpty() ? f.errorString() : why));
    return FileResult::success();
}
} // namespace detail
} // namespace lv
