#pragma once
// Walks a record file from record 1 to its last record in blocks of whole
// records, so that memory stays bounded however large the file is, and the
// walk can stop early. A file cut short inside its last record still yields
// that record, padded with zeros (as RecordFile reads it).
#include "database/RecordFile.h"

#include <vector>

namespace lv {

// fn(const R &record, int number) is called for every record in file order;
// returning false stops the walk. Returns false when the file is missing,
// cannot be opened or is unusable (not a regular file, or larger than the
// format allows; fn is then never called).
template <class R, class Fn>
bool forEachRecord(const QString &path, Fn fn)
{
    constexpr int Size = R::Size;
    constexpr qint64 BlockRecords = 64;
    int fd = -1;
    qint64 left = 0;
    detail::openRecordFile(path, Size, &fd, &left);
    if (fd < 0)
        return false;
    std::vector<char> block(static_cast<size_t>(Size * BlockRecords));
    int number = 0;
    while (left > 0) {
        const qint64 got = detail::readFully(fd, block.data(), std::min<qint64>(left, qint64(block.size())));
        if (got <= 0)
            break;
        left -= got;
        for (qint64 off = 0; off < got; off += Size) {
            const R record = RecordFile<R>::fromRaw(block.data() + off, std::min<qint64>(Size, got - off));
            if (!fn(record, ++number)) {
                detail::closeFile(fd);
                return true;
            }
        }
        if (got < std::min<qint64>(left + got, qint64(block.size())))
            break;
    }
    detail::closeFile(fd);
    return true;
}

} // namespace lv
