#pragma once
// Walks a record file from record 1 to its last record in blocks of whole
// records, so that memory stays bounded however large the file is, and the
// walk can stop early. A file cut short inside its last record still yields
// that record, padded with zeros (as RecordFile reads it).
#include "database/RecordFile.h"

#include <QFile>

#include <vector>

namespace lv {

// fn(const R &record, int number) is called for every record in file order;
// returning false stops the walk. Returns false when the file is missing or
// cannot be opened (fn is then never called).
template <class R, class Fn>
bool forEachRecord(const QString &path, Fn fn)
{
    constexpr int Size = R::Size;
    constexpr qint64 BlockRecords = 64;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    std::vector<char> block(static_cast<size_t>(Size * BlockRecords));
    int number = 0;
    for (;;) {
        qint64 got = 0;
        while (got < qint64(block.size())) {
            const qint64 r = f.read(block.data() + got, qint64(block.size()) - got);
            if (r <= 0)
                break;
            got += r;
        }
        if (got == 0)
            return true;
        for (qint64 off = 0; off < got; off += Size) {
            const R record = RecordFile<R>::fromRaw(block.data() + off, std::min<qint64>(Size, got - off));
            if (!fn(record, ++number))
                return true;
        }
        if (got < qint64(block.size()))
            return true;
    }
}

} // namespace lv
