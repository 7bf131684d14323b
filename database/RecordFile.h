#pragma once
// Files of fixed-length records (songs.lv2, semisongs.lv2, backup.lvd, songs.lvd).
// A file is a plain sequence of records with no header; record n (numbered
// from 1) lies at byte offset (n - 1) x record size. A record beyond the end
// of the file reads as an empty record (all zero bytes, Year 0). A file cut
// short inside its last record still holds that record's bytes: it reads as
// those bytes followed by zeros, so an entry whose file was cut is not lost
// (nor dropped by a rewrite of the file).
#include "database/FileResult.h"
#include "database/Records.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>

namespace lv {

// The most records an entries file can hold: record numbers are 16-bit.
constexpr qint64 MaxRecordsPerFile = 32767;

// What a reader found at an entries file's path.
enum class RecordFileState {
    Missing,  // no such file (or it cannot be opened)
    Whole,    // a regular file of whole records
    Partial,  // a regular file whose last record is cut short
    Unusable, // not a regular file, or larger than MaxRecordsPerFile records
};

// One record together with its number in the file.
template <class R>
struct NumberedRecord {
    int number = 0;
    R record;
};

namespace detail {
// Reads a whole file in one read. *missing is set when it does not exist
// (or cannot be opened); an empty array is returned then.
QByteArray readWholeFile(const QString &path, bool *missing);
// Opens an entries file for reading without blocking: a regular file of at
// most MaxRecordsPerFile records of recordSize bytes gives Whole or Partial
// and *fd (to be closed by the caller) and *size; anything else gives
// Missing or Unusable and no descriptor.
RecordFileState openRecordFile(const QString &path, int recordSize, int *fd, qint64 *size);
// Reads up to size bytes of an open descriptor into dst; the bytes read (a
// file that shrank meanwhile gives fewer).
qint64 readFully(int fd, char *dst, qint64 size);
bool seekTo(int fd, qint64 offset);
void closeFile(int fd);
// Reads the records of a file straight into the memory that storage(n) gives
// for n zeroed records (a short last record keeps its zeros after its bytes).
// The state tells what was found; only Whole and Partial call storage.
RecordFileState readWholeRecords(const QString &path, int recordSize, qsizetype *count,
                                 const std::function<char *(qsizetype)> &storage);
// Writes size bytes at offset; a file shorter than offset is first extended
// with zeros.
FileResult writeBytesAt(const QString &path, qint64 offset, const char *data, qint64 size);
}

template <class R>
class RecordFile {
public:
    static constexpr int RecordSize = R::Size;

    // Every record of the file, record 1 first, in one read (a short last
    // record padded with zeros). A missing file gives no records and sets
    // *missing.
    // *missing is set when it does not exist; an unusable file (not a
    // regular file, or too large) gives no records and is not missing; *state
    // tells which.
    static QList<R> readAll(const QString &path, bool *missing = nullptr, RecordFileState *state = nullptr)
    {
        QList<R> out;
        qsizetype n = 0;
        const RecordFileState found = detail::readWholeRecords(path, RecordSize, &n, [&out](qsizetype count) {
            out.resize(count);
            return reinterpret_cast<char *>(out.data());
        });
        if (missing)
            *missing = found == RecordFileState::Missing;
        if (state)
            *state = found;
        return out;
    }
    // The records held in a file's bytes (a short last record padded with zeros).
    static QList<R> fromBytes(const QByteArray &bytes)
    {
        QList<R> out;
        const qsizetype n = (bytes.size() + RecordSize - 1) / RecordSize;
        out.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            out.append(fromRaw(bytes.constData() + i * RecordSize,
                               std::min<qsizetype>(RecordSize, bytes.size() - i * RecordSize)));
        return out;
    }
    // The entries (records whose Year is not 0) with their record numbers.
    // Damaged records (isDamagedRecord) are left out and counted in *damaged;
    // a last record cut short and an unusable file count as one damaged
    // record each.
    static QList<NumberedRecord<R>> entries(const QString &path, bool *missing = nullptr, int *damaged = nullptr)
    {
        RecordFileState state = RecordFileState::Missing;
        QList<R> records = readAll(path, missing, &state);
        const bool cut = state == RecordFileState::Partial || state == RecordFileState::Unusable;
        if (state == RecordFileState::Partial)
            records.removeLast();
        QList<NumberedRecord<R>> out = entriesOf(records, damaged);
        if (damaged && cut)
            ++*damaged;
        return out;
    }
    static QList<NumberedRecord<R>> entriesOf(const QList<R> &records, int *damaged = nullptr)
    {
        QList<NumberedRecord<R>> out;
        int bad = 0;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (isDamagedRecord(records[i]))
                ++bad;
            else if (!records[i].isEmpty())
                out.append({static_cast<int>(i + 1), records[i]});
        }
        if (damaged)
            *damaged = bad;
        return out;
    }
    // Record n (from 1); beyond the end of the file, or a missing file, gives
    // an empty record; a short last record is padded with zeros.
    static R read(const QString &path, int n)
    {
        if (n < 1 || n > MaxRecordsPerFile)
            return R();
        int fd = -1;
        qint64 size = 0;
        const RecordFileState state = detail::openRecordFile(path, RecordSize, &fd, &size);
        if (state != RecordFileState::Whole && state != RecordFileState::Partial)
            return R();
        R r;
        const qint64 at = qint64(n - 1) * RecordSize;
        if (at < size && detail::seekTo(fd, at))
            detail::readFully(fd, reinterpret_cast<char *>(r.data()), std::min<qint64>(RecordSize, size - at));
        detail::closeFile(fd);
        return r;
    }
    // The number of records in the file, a short last one included (0 when
    // missing).
    static int count(const QString &path)
    {
        const qint64 size = QFile(path).size();
        return static_cast<int>((size + RecordSize - 1) / RecordSize);
    }
    // Writes record n (from 1) in place, creating the file when missing. Any
    // gap before it is filled with zeros so that its records read as empty;
    // a short last record before it is completed with zeros.
    static FileResult write(const QString &path, int n, const R &record)
    {
        if (n < 1)
            return FileResult::failure(QStringLiteral("Bad record number %1.").arg(n));
        return detail::writeBytesAt(path, qint64(n - 1) * RecordSize, reinterpret_cast<const char *>(record.data()),
                                    RecordSize);
    }
    // A record from its bytes; fewer than RecordSize are followed by zeros.
    static R fromRaw(const char *bytes, qsizetype size = RecordSize)
    {
        R r;
        std::memcpy(r.data(), bytes, static_cast<size_t>(std::clamp<qsizetype>(size, 0, RecordSize)));
        return r;
    }
    // The bytes of a file holding these records as records 1, 2, ...
    static QByteArray toBytes(const QList<R> &records)
    {
        QByteArray out;
        out.reserve(records.size() * RecordSize);
        for (const R &r : records)
            out.append(reinterpret_cast<const char *>(r.data()), RecordSize);
        return out;
    }
};

using SongFile = RecordFile<SongRecord>;
using SemiSongFile = RecordFile<SemiSongRecord>;
using LegacySongFile = RecordFile<LegacySongRecord>;

} // namespace lv
