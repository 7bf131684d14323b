#include "database/RecordFile.h"

#include "database/DeviceWrite.h"

#include <QFile>

#include <cerrno>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {
static_assert(sizeof(SongRecord) == SongRecord::Size);
static_assert(sizeof(SemiSongRecord) == SemiSongRecord::Size);
static_assert(sizeof(LegacySongRecord) == LegacySongRecord::Size);

namespace detail {
bool holdsControlCharacters(const unsigned char *p, int size)
{
    const auto isControl = [](unsigned char c) { return c != 0 && c < 0x20 && c != '\t' && c != '\r' && c != '\n'; };
#if defined(__SSE2__)
    if (size >= 16) {
        const __m128i flip = _mm_set1_epi8(char(0x80));
        const __m128i blank = _mm_set1_epi8(char(0x20 ^ 0x80));
        const auto load = [p](int at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + at)); };
        // The bytes of a block below a blank (signed compare of the bytes
        // shifted by 0x80, which orders them as unsigned).
        const auto belowBlank = [&](__m128i v) { return _mm_cmplt_epi8(_mm_xor_si128(v, flip), blank); };
        // Whether a block holds a control character: below a blank, and none
        // of 0x00, tab, LF and CR.
        const auto controlIn = [&](int at) {
            const __m128i v = load(at);
            const __m128i allowed = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
            return _mm_movemask_epi8(_mm_andnot_si128(allowed, belowBlank(v))) != 0;
        };
        // Most text holds no byte below a blank: 64 bytes are passed over
        // after one test; a run that holds one is looked at closely.
        int i = 0;
        for (; i + 64 <= size; i += 64) {
            const __m128i below = _mm_or_si128(_mm_or_si128(belowBlank(load(i)), belowBlank(load(i + 16))),
                                               _mm_or_si128(belowBlank(load(i + 32)), belowBlank(load(i + 48))));
            if (_mm_movemask_epi8(below) != 0 &&
                (controlIn(i) || controlIn(i + 16) || controlIn(i + 32) || controlIn(i + 48)))
                return true;
        }
        for (; i + 16 <= size; i += 16)
            if (controlIn(i))
                return true;
        // The last bytes in a block that ends with the span (it overlaps
        // bytes already judged, which changes nothing).
        return i < size && controlIn(size - 16);
    }
#endif
    for (int i = 0; i < size; ++i)
        if (isControl(p[i]))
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

RecordFileState openRecordFile(const QString &path, int recordSize, int *fd, qint64 *size)
{
    *fd = -1;
    *size = 0;
    if (path.isEmpty())
        return RecordFileState::Missing;
    // Non-blocking, so that a FIFO never makes the reader wait for a writer.
    const int d = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (d < 0)
        return errno == ENXIO ? RecordFileState::Unusable : RecordFileState::Missing;
    struct stat st {};
    if (::fstat(d, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxRecordsPerFile * recordSize) {
        ::close(d);
        return RecordFileState::Unusable;
    }
    *fd = d;
    *size = st.st_size;
    return st.st_size % recordSize == 0 ? RecordFileState::Whole : RecordFileState::Partial;
}

qint64 readFully(int fd, char *dst, qint64 size)
{
    qint64 got = 0;
    while (got < size) {
        const ssize_t r = ::read(fd, dst + got, static_cast<size_t>(size - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

bool seekTo(int fd, qint64 offset)
{
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

void closeFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

RecordFileState readWholeRecords(const QString &path, int recordSize, qsizetype *count,
                                 const std::function<char *(qsizetype)> &storage)
{
    *count = 0;
    int fd = -1;
    qint64 size = 0;
    const RecordFileState state = openRecordFile(path, recordSize, &fd, &size);
    if (fd < 0)
        return state;
    const qint64 n = (size + recordSize - 1) / recordSize;
    if (n > 0) {
        // A file that shrank while being read: the records not read stay empty.
        readFully(fd, storage(n), size);
        *count = n;
    }
    closeFile(fd);
    return state;
}

FileResult writeBytesAt(const QString &path, qint64 offset, const char *data, qint64 size)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadWrite))
        return FileResult::failure(QStringLiteral("Could not open \"%1\" for writing: %2").arg(path, f.errorString()));
    if (f.size() < offset && !f.resize(offset))
        return FileResult::failure(QStringLiteral("Could not extend \"%1\": %2").arg(path, f.errorString()));
    FileResult written;
    if (!f.seek(offset) || !(written = writeWhole(f, data, size)) || !f.flush())
        return FileResult::failure(QStringLiteral("Could not write \"%1\": %2")
                                       .arg(path, written.message.isEmpty() ? f.errorString() : written.message));
    return FileResult::success();
}
} // namespace detail
} // namespace lv
