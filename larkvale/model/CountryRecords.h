#pragma once
// One read of a country's entries file (songs.lv2 or semisongs.lv2) and the
// questions every window asks of it: its records in file order, its entries,
// and whether it is damaged. The bytes are read once, as they lie on disk;
// a record is judged (isDamagedRecord) only when it is asked for, so a
// window that uses a few records of a file judges only those. A file cut
// inside its last record, or one that is not a regular file or is larger
// than the format allows, counts as damaged; its cut record is never shown.
#include "database/EntryFiles.h"
#include "database/RecordFile.h"
#include "database/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>
#include <utility>

namespace lv {

// The real path of a country's entries file of the record type's kind.
template <class R>
QString entriesPathOf(const QString &country)
{
    if constexpr (std::is_same_v<R, SemiSongRecord>)
        return semiSongsPath(country);
    else
        return songsPath(country);
}

namespace detail {
// The memory of the last file a thread let go, kept for the next read: a
// scan reads one country's file after another, and taking fresh memory for
// each (and giving it back) made the allocator return pages to the system
// and fault them in again, so a scan of 600 countries took twice its read.
struct SpareRecordBytes {
    std::unique_ptr<unsigned char[]> bytes;
    size_t capacity = 0;
};
inline SpareRecordBytes &spareRecordBytes()
{
    thread_local SpareRecordBytes spare;
    return spare;
}
} // namespace detail

template <class R>
class CountryRecords {
public:
    CountryRecords() = default;
    CountryRecords(CountryRecords &&) noexcept = default;
    CountryRecords &operator=(CountryRecords &&) noexcept = default;
    ~CountryRecords()
    {
        detail::SpareRecordBytes &spare = detail::spareRecordBytes();
        if (bytes_ && capacity_ > spare.capacity) {
            spare.bytes = std::move(bytes_);
            spare.capacity = capacity_;
        }
    }

    // Reads the country's file of the kind once (nothing for a name that is
    // no plain country name: it is missing).
    static CountryRecords read(const QString &country) { return readPath(country, entriesPathOf<R>(country)); }
    static CountryRecords readPath(const QString &country, const QString &path)
    {
        CountryRecords c;
        c.country_ = country;
        int fd = -1;
        qint64 size = 0;
        c.state_ = detail::openRecordFile(path, R::Size, &fd, &size);
        if (fd < 0)
            return c;
        const size_t needed = static_cast<size_t>(std::max<qint64>(size, 1));
        detail::SpareRecordBytes &spare = detail::spareRecordBytes();
        if (spare.capacity >= needed) {
            c.bytes_ = std::move(spare.bytes);
            c.capacity_ = std::exchange(spare.capacity, 0);
        } else {
            c.bytes_ = std::make_unique_for_overwrite<unsigned char[]>(needed);
            c.capacity_ = needed;
        }
        const qint64 got = detail::readFully(fd, reinterpret_cast<char *>(c.bytes_.get()), size);
        detail::closeFile(fd);
        // Only whole records count; a file that shrank while being read keeps
        // the records that arrived whole.
        c.count_ = static_cast<qsizetype>(got / R::Size);
        if (got % R::Size != 0)
            c.state_ = RecordFileState::Partial;
        return c;
    }

    const QString &country() const { return country_; }
    RecordFileState state() const { return state_; }
    bool exists() const { return state_ != RecordFileState::Missing; }
    // A cut last record or an unusable file: damaged whatever its records hold.
    bool fileDamaged() const { return state_ == RecordFileState::Partial || state_ == RecordFileState::Unusable; }

    // The whole records, record 1 at index 0 (a cut last record is not among them).
    qsizetype count() const { return count_; }
    const R &at(qsizetype i) const
    {
        // The bytes were read straight into storage that holds records of
        // one-byte alignment and no padding.
        static_assert(sizeof(R) == R::Size && alignof(R) == 1 && std::is_trivially_copyable_v<R>);
        return *std::launder(reinterpret_cast<const R *>(bytes_.get() + i * R::Size));
    }
    // The stored Year of record i, read without touching the rest of it.
    int yearAt(qsizetype i) const
    {
        const unsigned char *p = bytes_.get() + i * R::Size;
        return static_cast<qint16>(static_cast<quint16>(p[0] | (p[1] << 8)));
    }
    // False for a record that holds what no writer stores (judged now).
    bool isValid(qsizetype i) const { return !isDamagedRecord(at(i)); }

    // The entries (valid records whose Year is not 0) with their numbers;
    // *damaged counts the damaged records, and one more for a cut last
    // record or an unusable file, as RecordFile::entries counts them.
    QList<NumberedRecord<R>> entries(int *damaged = nullptr) const
    {
        QList<NumberedRecord<R>> out;
        const int bad = forEachEntry([&out](int number, const R &r) { out.append({number, r}); });
        if (damaged)
            *damaged = bad;
        return out;
    }
    // fn(int number, const R &record) for every entry in file order, the
    // record read where it lies (no copy); returns the damaged count as
    // entries() counts it.
    template <class Fn>
    int forEachEntry(Fn fn) const
    {
        int bad = fileDamaged() ? 1 : 0;
        for (qsizetype i = 0; i < count_; ++i) {
            const int year = yearAt(i);
            if (year == 0)
                continue;
            if (!isPossibleStoredYear(year) || !isValid(i))
                ++bad;
            else
                fn(static_cast<int>(i + 1), at(i));
        }
        return bad;
    }

private:
    QString country_;
    RecordFileState state_ = RecordFileState::Missing;
    std::unique_ptr<unsigned char[]> bytes_;
    size_t capacity_ = 0;
    qsizetype count_ = 0;
};

using CountrySongs = CountryRecords<SongRecord>;
using CountrySemiSongs = CountryRecords<SemiSongRecord>;

// The entries of one country (its songs.lv2 or semisongs.lv2 read once);
// *missing when it has no such file, *damaged as CountryRecords::entries.
template <class R>
QList<NumberedRecord<R>> entriesOfCountry(const QString &country, bool *missing = nullptr, int *damaged = nullptr)
{
    const CountryRecords<R> file = CountryRecords<R>::read(country);
    if (missing)
        *missing = !file.exists();
    return file.entries(damaged);
}

} // namespace lv
