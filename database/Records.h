#pragma once
// The fixed-length records of the entry files. A record keeps its raw bytes,
// so a record read and written back unchanged is byte-identical; the accessors
// decode a field (trimmed of blanks, never of 0x00) and the setters store a
// text left-aligned, padded with blanks and cut to the field's width.
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>

namespace lv {

namespace detail {
QString readTextField(const unsigned char *p, int width);
void writeTextField(unsigned char *p, int width, const QString &text);
}

template <int N>
class FixedRecord {
public:
    static constexpr int Size = N;
    FixedRecord() { bytes_.fill(0); }
    static FixedRecord fromBytes(const char *data, qsizetype size)
    {
        FixedRecord r;
        std::memcpy(r.bytes_.data(), data, static_cast<size_t>(std::min<qsizetype>(size, N)));
        return r;
    }
    const unsigned char *data() const { return bytes_.data(); }
    unsigned char *data() { return bytes_.data(); }
    bool operator==(const FixedRecord &o) const { return bytes_ == o.bytes_; }

    qint16 year() const { return i16(0); }
    void setYear(qint16 y) { setI16(0, y); }
    bool isEmpty() const { return year() == 0; }

protected:
    qint16 i16(int off) const
    {
        return static_cast<qint16>(static_cast<uint16_t>(bytes_[off]) |
                                   (static_cast<uint16_t>(bytes_[off + 1]) << 8));
    }
    void setI16(int off, qint16 v)
    {
        bytes_[off] = static_cast<unsigned char>(static_cast<uint16_t>(v) & 0xFF);
        bytes_[off + 1] = static_cast<unsigned char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    }
    QString text(int off, int width) const { return detail::readTextField(bytes_.data() + off, width); }
    void setText(int off, int width, const QString &t) { detail::writeTextField(bytes_.data() + off, width, t); }

    std::array<unsigned char, N> bytes_;
};

// One final entry: <country>\songs.lv2 (also backup.lvd, temp.lvd), 2485 bytes.
class SongRecord : public FixedRecord<2485> {
public:
    enum : int { TextWidth = 40, FileWidth = 250, Slots = 6 };
    QString title() const { return text(2, 40); }
    QString artist() const { return text(42, 40); }
    QString composer() const { return text(82, 40); }
    QString lyricist() const { return text(122, 40); }
    // slot 0 is reserved; slots 1 to 5 are the entry's pictures
    QString pictureFile(int slot) const { return text(162 + 250 * slot, 250); }
    QString pictureDescription(int slot) const { return text(1662 + 40 * slot, 40); }
    QString soundFile() const { return text(1902, 250); }
    QString soundDescription() const { return text(2152, 40); }
    QString videoFile() const { return text(2192, 250); }
    QString videoDescription() const { return text(2442, 40); }
    qint16 points() const { return i16(2482); }
    quint8 place() const { return bytes_[2484]; }

    void setTitle(const QString &t) { setText(2, 40, t); }
    void setArtist(const QString &t) { setText(42, 40, t); }
    void setComposer(const QString &t) { setText(82, 40, t); }
    void setLyricist(const QString &t) { setText(122, 40, t); }
    void setPictureFile(int slot, const QString &t) { setText(162 + 250 * slot, 250, t); }
    void setPictureDescription(int slot, const QString &t) { setText(1662 + 40 * slot, 40, t); }
    void setSoundFile(const QString &t) { setText(1902, 250, t); }
    void setSoundDescription(const QString &t) { setText(2152, 40, t); }
    void setVideoFile(const QString &t) { setText(2192, 250, t); }
    void setVideoDescription(const QString &t) { setText(2442, 40, t); }
    void setPoints(qint16 p) { setI16(2482, p); }
    void setPlace(quint8 p) { bytes_[2484] = p; }
    // Blanks the pictures 1 to 5, the sound and the video with their descriptions.
    void clearMedia()
    {
        for (int slot = 1; slot < Slots; ++slot) {
            setPictureFile(slot, QString());
            setPictureDescription(slot, QString());
        }
        setSoundFile(QString());
        setSoundDescription(QString());
        setVideoFile(QString());
        setVideoDescription(QString());
    }
};

// One semi-final entry: <country>\semisongs.lv2 (also semibackup.lvd), 565 bytes.
class SemiSongRecord : public FixedRecord<565> {
public:
    QString title() const { return text(2, 40); }
    QString artist() const { return text(42, 40); }
    QString composer() const { return text(82, 40); }
    QString lyricist() const { return text(122, 40); }
    QString pictureFile() const { return text(162, 200); }
    QString pictureDescription() const { return text(362, 40); }
    QString soundFile() const { return text(402, 40); }
    QString soundDescription() const { return text(442, 40); }
    QString videoFile() const { return text(482, 40); }
    QString videoDescription() const { return text(522, 40); }
    qint16 points() const { return i16(562); }
    quint8 place() const { return bytes_[564]; }

    void setTitle(const QString &t) { setText(2, 40, t); }
    void setArtist(const QString &t) { setText(42, 40, t); }
    void setComposer(const QString &t) { setText(82, 40, t); }
    void setLyricist(const QString &t) { setText(122, 40, t); }
    void setPictureFile(const QString &t) { setText(162, 200, t); }
    void setPictureDescription(const QString &t) { setText(362, 40, t); }
    void setSoundFile(const QString &t) { setText(402, 40, t); }
    void setSoundDescription(const QString &t) { setText(442, 40, t); }
    void setVideoFile(const QString &t) { setText(482, 40, t); }
    void setVideoDescription(const QString &t) { setText(522, 40, t); }
    void setPoints(qint16 p) { setI16(562, p); }
    void setPlace(quint8 p) { bytes_[564] = p; }
    // Blanks the picture, the sound and the video with their descriptions.
    void clearMedia()
    {
        setPictureFile(QString());
        setPictureDescription(QString());
        setSoundFile(QString());
        setSoundDescription(QString());
        setVideoFile(QString());
        setVideoDescription(QString());
    }
};

// One version-1 entry: <country>\songs.lvd, 1045 bytes; read only by the conversion.
class LegacySongRecord : public FixedRecord<1045> {
public:
    QString title() const { return text(2, 40); }
    QString artist() const { return text(42, 40); }
    QString composer() const { return text(82, 40); }
    QString lyricist() const { return text(122, 40); }
    QString pictureFile(int slot) const { return text(162 + 70 * slot, 70); }
    QString pictureDescription(int slot) const { return text(582 + 40 * slot, 40); }
    QString soundFile() const { return text(822, 70); }
    QString soundDescription() const { return text(892, 40); }
    QString videoFile() const { return text(932, 70); }
    QString videoDescription() const { return text(1002, 40); }
    qint16 points() const { return i16(1042); }
    quint8 place() const { return bytes_[1044]; }

    void setTitle(const QString &t) { setText(2, 40, t); }
    void setArtist(const QString &t) { setText(42, 40, t); }
    void setComposer(const QString &t) { setText(82, 40, t); }
    void setLyricist(const QString &t) { setText(122, 40, t); }
    void setPictureFile(int slot, const QString &t) { setText(162 + 70 * slot, 70, t); }
    void setPictureDescription(int slot, const QString &t) { setText(582 + 40 * slot, 40, t); }
    void setSoundFile(const QString &t) { setText(822, 70, t); }
    void setSoundDescription(const QString &t) { setText(892, 40, t); }
    void setVideoFile(const QString &t) { setText(932, 70, t); }
    void setVideoDescription(const QString &t) { setText(1002, 40, t); }
    void setPoints(qint16 p) { setI16(1042, p); }
    void setPlace(quint8 p) { bytes_[1044] = p; }
};

// Record conventions shared by every reader and writer.
constexpr int FirstContestYear = 1956;
constexpr int FirstSemiFinalYear = 2004;
constexpr int Year1956FirstEntry = 1955;
constexpr int LastEntryYear = 2100;
constexpr int PlaceNotPlaced = 99;
inline bool hasSemiFinal(int year) { return year > 2003; }
inline bool semiQualified(int place) { return place < 11; }
// The year a stored Year stands for in displays (1955 shows as 1956).
inline int shownYear(int storedYear) { return storedYear == Year1956FirstEntry ? 1956 : storedYear; }

// Damaged records. No writer of the database stores a Year other than 0 (an
// empty record) or 1955 to 2100, nor a control character other than tab, CR
// and LF in a text field (zero bytes of a never-written field are not
// damage). A record that does holds bytes that were never an entry (a file
// overwritten with other data, a disk error): readers show only the valid
// records of a file, tell the user that the file is damaged, and writers
// keep a damaged record's bytes as they are.
namespace detail {
bool holdsControlCharacters(const unsigned char *p, int size);
}
inline bool isPossibleStoredYear(int year)
{
    return year == 0 || (year >= Year1956FirstEntry && year <= LastEntryYear);
}
inline bool isDamagedRecord(const SongRecord &r)
{
    if (!isPossibleStoredYear(r.year()))
        return true;
    if (r.isEmpty())
        return false;
    // Texts 2..162, picture slots 1 to 5 at 412..1662, descriptions 1 to 5 at
    // 1702..1902, sound and video with their descriptions 1902..2482; the
    // reserved slot 0 holds whatever a writer's buffer held and is not read.
    const unsigned char *d = r.data();
    return detail::holdsControlCharacters(d + 2, 160) || detail::holdsControlCharacters(d + 412, 1250) ||
           detail::holdsControlCharacters(d + 1702, 780);
}
inline bool isDamagedRecord(const SemiSongRecord &r)
{
    if (!isPossibleStoredYear(r.year()))
        return true;
    return !r.isEmpty() && detail::holdsControlCharacters(r.data() + 2, 560);
}
inline bool isDamagedRecord(const LegacySongRecord &r)
{
    return !isPossibleStoredYear(r.year());
}

} // namespace lv
