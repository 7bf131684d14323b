// Record files of any content: every reader of the three record types, over
// the bytes and over a file holding them.
#include "database/RecordFile.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {
// Calls each field accessor so that every decoding path runs on the bytes; the sum keeps the calls
// from being dropped.
template <class R>
void readFields(const R &r, qsizetype *sink)
{
    *sink += r.title().size() + r.artist().size() + r.composer().size() + r.lyricist().size() + r.soundFile().size() +
             r.videoFile().size() + r.points() + r.place();
}

template <class R>
void readAllWays(const QByteArray &bytes, const QString &path, qsizetype *sink)
{
    const QList<R> records = lv::RecordFile<R>::fromBytes(bytes);
    // The record count is the bytes rounded up to whole records: with a Size of 100, 250 bytes
    // give 3 records, the last one partial.
    if (records.size() != (bytes.size() + R::Size - 1) / R::Size)
        std::abort();
    for (const R &r : records)
        readFields(r, sink);
    // Each entry must number a record from 1 to the count, and must be neither empty nor damaged.
    const auto entries = lv::RecordFile<R>::entriesOf(records);
    for (const auto &e : entries)
        if (e.number < 1 || e.number > records.size() || e.record.isEmpty() || lv::isDamagedRecord(e.record))
            std::abort();
    const QList<R> fromFile = lv::RecordFile<R>::readAll(path);
    if (fromFile.size() != records.size())
        std::abort();
    // The file reader must agree with the byte reader record by record.
    for (qsizetype i = 0; i < records.size(); ++i)
        if (!(fromFile[i] == records[i]))
            std::abort();
    // Asks for the record one past the last, so reading outside the file is tried too.
    readFields(lv::RecordFile<R>::read(path, static_cast<int>(records.size()) + 1), sink);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/lv-fuzz-records-%1.bin").arg(::getpid());
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    qsizetype sink = 0;
    readAllWays<lv::SongRecord>(bytes, path, &sink);
    readAllWays<lv::SemiSongRecord>(bytes, path, &sink);
    readAllWays<lv::LegacySongRecord>(bytes, path, &sink);
    QFile::remove(path);
    // The result depends on sink so that the reads count as used.
    return sink == -1;
}
