#pragma once
// The fixed-length records of the entry files. A record keeps its raw bytes,
// so a record read and written back unchanged is byte-identical; the accessors
// decode a field (trimmed of blanks, never of 0x00) and the setters store a
// text left-aligned, padded with blanks and cut to the field's width.
//
// Each record type has one table of its fields (offset, width, slots); the
// getters, the setters, raw access and the damage check all go through it.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>

namespace lv {

// The fields a record type may have; each table gives every one of them.
enum class Field : int {
    Year,
    Title,
    Artist,
    Composer,
    Lyricist,
    PictureFile,
    PictureDescription,
    SoundFile,
    SoundDescription,
    VideoFile,
    VideoDescription,
    Points,
    Place,
};
constexpr int FieldCount = 13;

enum class FieldKind : quint8 { Int16, UInt8, Text };

// Where a field lies in its record. A field of several slots holds slot k at
// offset + width x k; slot 0 of such a field is reserved (never shown, edited
// or judged).
struct FieldLayout {
    Field field;
    int offset;
    int width;
    int slotCount;
    FieldKind kind;
    const char *name; // the name that messages about the field use
    constexpr int at(int slot) const { return offset + width * slot; }
    constexpr int firstSlot() const { return slotCount > 1 ? 1 : 0; }
};
using FieldTable = std::array<FieldLayout, FieldCount>;

// The fields of one final entry: <country>\songs.lv2 (also backup.lvd), 2485 bytes.
struct SongLayout {
    static constexpr int Size = 2485;
    static constexpr FieldTable Fields = {{
        {Field::Year, 0, 2, 1, FieldKind::Int16, "Year"},
        {Field::Title, 2, 40, 1, FieldKind::Text, "Title"},
        {Field::Artist, 42, 40, 1, FieldKind::Text, "Artist"},
        {Field::Composer, 82, 40, 1, FieldKind::Text, "Composer"},
        {Field::Lyricist, 122, 40, 1, FieldKind::Text, "Lyricist"},
        {Field::PictureFile, 162, 250, 6, FieldKind::Text, "Picture"},
        {Field::PictureDescription, 1662, 40, 6, FieldKind::Text, "Picture description"},
        {Field::SoundFile, 1902, 250, 1, FieldKind::Text, "Sound file"},
        {Field::SoundDescription, 2152, 40, 1, FieldKind::Text, "Sound description"},
        {Field::VideoFile, 2192, 250, 1, FieldKind::Text, "Video file"},
        {Field::VideoDescription, 2442, 40, 1, FieldKind::Text, "Video description"},
        {Field::Points, 2482, 2, 1, FieldKind::Int16, "Points"},
        {Field::Place, 2484, 1, 1, FieldKind::UInt8, "Place"},
    }};
};

// The fields of one semi-final entry: <country>\semisongs.lv2 (also semibackup.lvd), 565 bytes.
struct SemiSongLayout {
    static constexpr int Size = 565;
    static constexpr FieldTable Fields = {{
        {Field::Year, 0, 2, 1, FieldKind::Int16, "Year"},
        {Field::Title, 2, 40, 1, FieldKind::Text, "Title"},
        {Field::Artist, 42, 40, 1, FieldKind::Text, "Artist"},
        {Field::Composer, 82, 40, 1, FieldKind::Text, "Composer"},
        {Field::Lyricist, 122, 40, 1, FieldKind::Text, "Lyricist"},
        {Field::PictureFile, 162, 200, 1, FieldKind::Text, "Picture"},
        {Field::PictureDescription, 362, 40, 1, FieldKind::Text, "Picture description"},
        {Field::SoundFile, 402, 40, 1, FieldKind::Text, "Sound file"},
        {Field::SoundDescription, 442, 40, 1, FieldKind::Text, "Sound description"},
        {Field::VideoFile, 482, 40, 1, FieldKind::Text, "Video file"},
        {Field::VideoDescription, 522, 40, 1, FieldKind::Text, "Video description"},
        {Field::Points, 562, 2, 1, FieldKind::Int16, "Points"},
        {Field::Place, 564, 1, 1, FieldKind::UInt8, "Place"},
    }};
};

// The fields of one version-1 entry: <country>\songs.lvd, 1045 bytes; read only by the conversion.
struct LegacySongLayout {
    static constexpr int Size = 1045;
    static constexpr FieldTable Fields = {{
        {Field::Year, 0, 2, 1, FieldKind::Int16, "Year"},
        {Field::Title, 2, 40, 1, FieldKind::Text, "Title"},
        {Field::Artist, 42, 40, 1, FieldKind::Text, "Artist"},
        {Field::Composer, 82, 40, 1, FieldKind::Text, "Composer"},
        {Field::Lyricist, 122, 40, 1, FieldKind::Text, "Lyricist"},
        {Field::PictureFile, 162, 70, 6, FieldKind::Text, "Picture"},
        {Field::PictureDescription, 582, 40, 6, FieldKind::Text, "Picture description"},
        {Field::SoundFile, 822, 70, 1, FieldKind::Text, "Sound file"},
        {Field::SoundDescription, 892, 40, 1, FieldKind::Text, "Sound description"},
        {Field::VideoFile, 932, 70, 1, FieldKind::Text, "Video file"},
        {Field::VideoDescription, 1002, 40, 1, FieldKind::Text, "Video description"},
        {Field::Points, 1042, 2, 1, FieldKind::Int16, "Points"},
        {Field::Place, 1044, 1, 1, FieldKind::UInt8, "Place"},
    }};
};

namespace detail {
// The stored text of a field of `width` bytes without its surrounding
// blanks: the bytes from *begin to *end, as the getters read them.
inline void storedTextBounds(const unsigned char *p, int width, int *begin, int *end)
{
    int b = 0;
    int e = width;
    while (b < e && p[b] == ' ')
        ++b;
    while (e > b && p[e - 1] == ' ')
        --e;
    *begin = b;
    *end = e;
}
QString readTextField(const unsigned char *p, int width);
void writeTextField(unsigned char *p, int width, const QString &text);
// True when the bytes hold a control character that no writer stores in a
// text field (anything below 0x20 but tab, CR, LF and the 0x00 of a field
// that was never written).
bool holdsControlCharacters(const unsigned char *p, int size);

// Each table lists the fields in the order of the enum, so a field's layout
// is found by its number; the tables must lie in record order, inside the
// record, without overlapping.
template <class Layout>
constexpr bool isWellFormed()
{
    int end = 0;
    for (int i = 0; i < FieldCount; ++i) {
        const FieldLayout &f = Layout::Fields[i];
        if (static_cast<int>(f.field) != i || f.offset != end || f.slotCount < 1)
            return false;
        end = f.offset + f.width * f.slotCount;
    }
    return end == Layout::Size;
}
static_assert(isWellFormed<SongLayout>());
static_assert(isWellFormed<SemiSongLayout>());
static_assert(isWellFormed<LegacySongLayout>());
}

template <class Layout>
class FixedRecord {
public:
    static constexpr int Size = Layout::Size;
    static constexpr const FieldTable &Fields = Layout::Fields;
    static constexpr const FieldLayout &layout(Field f) { return Layout::Fields[static_cast<int>(f)]; }

    FixedRecord() { bytes_.fill(0); }
    static FixedRecord fromBytes(const char *data, qsizetype size)
    {
        FixedRecord r;
        std::memcpy(r.bytes_.data(), data, static_cast<size_t>(std::min<qsizetype>(size, Size)));
        return r;
    }
    const unsigned char *data() const { return bytes_.data(); }
    unsigned char *data() { return bytes_.data(); }
    bool operator==(const FixedRecord &o) const { return bytes_ == o.bytes_; }

    qint16 year() const { return static_cast<qint16>(number(Field::Year)); }
    void setYear(qint16 y) { setNumber(Field::Year, y); }
    bool isEmpty() const { return year() == 0; }
    qint16 points() const { return static_cast<qint16>(number(Field::Points)); }
    void setPoints(qint16 p) { setNumber(Field::Points, p); }
    quint8 place() const { return static_cast<quint8>(number(Field::Place)); }
    void setPlace(quint8 p) { setNumber(Field::Place, p); }
    QString title() const { return text(Field::Title); }
    QString artist() const { return text(Field::Artist); }
    QString composer() const { return text(Field::Composer); }
    QString lyricist() const { return text(Field::Lyricist); }
    QString soundFile() const { return text(Field::SoundFile); }
    QString soundDescription() const { return text(Field::SoundDescription); }
    QString videoFile() const { return text(Field::VideoFile); }
    QString videoDescription() const { return text(Field::VideoDescription); }
    void setTitle(const QString &t) { setText(Field::Title, t); }
    void setArtist(const QString &t) { setText(Field::Artist, t); }
    void setComposer(const QString &t) { setText(Field::Composer, t); }
    void setLyricist(const QString &t) { setText(Field::Lyricist, t); }
    void setSoundFile(const QString &t) { setText(Field::SoundFile, t); }
    void setSoundDescription(const QString &t) { setText(Field::SoundDescription, t); }
    void setVideoFile(const QString &t) { setText(Field::VideoFile, t); }
    void setVideoDescription(const QString &t) { setText(Field::VideoDescription, t); }

    // A text field, trimmed of blanks (slot k of a field of several slots).
    QString text(Field f, int slot = 0) const
    {
        const FieldLayout &l = layout(f);
        return detail::readTextField(bytes_.data() + l.at(slot), l.width);
    }
    // Stores a text left-aligned, padded with blanks and cut to the width.
    void setText(Field f, int slot, const QString &t)
    {
        const FieldLayout &l = layout(f);
        detail::writeTextField(bytes_.data() + l.at(slot), l.width, t);
    }
    void setText(Field f, const QString &t) { setText(f, 0, t); }
    // A number field: Year and Points are 16-bit signed, Place 8-bit unsigned,
    // little-endian.
    int number(Field f) const
    {
        const FieldLayout &l = layout(f);
        if (l.kind == FieldKind::UInt8)
            return bytes_[l.offset];
        return static_cast<qint16>(static_cast<uint16_t>(bytes_[l.offset]) |
                                   (static_cast<uint16_t>(bytes_[l.offset + 1]) << 8));
    }
    void setNumber(Field f, int v)
    {
        const FieldLayout &l = layout(f);
        bytes_[l.offset] = static_cast<unsigned char>(static_cast<uint16_t>(v) & 0xFF);
        if (l.kind == FieldKind::Int16)
            bytes_[l.offset + 1] = static_cast<unsigned char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    }
    // The stored bytes of a field, blanks and all.
    QByteArray raw(Field f, int slot = 0) const
    {
        const FieldLayout &l = layout(f);
        return QByteArray(reinterpret_cast<const char *>(bytes_.data() + l.at(slot)), l.width);
    }
    // Stores bytes as they are; fewer than the width are followed by blanks,
    // more are cut.
    void setRaw(Field f, int slot, const QByteArray &b)
    {
        const FieldLayout &l = layout(f);
        const int n = static_cast<int>(std::min<qsizetype>(b.size(), l.width));
        std::memcpy(bytes_.data() + l.at(slot), b.constData(), static_cast<size_t>(n));
        std::memset(bytes_.data() + l.at(slot) + n, ' ', static_cast<size_t>(l.width - n));
    }

protected:
    std::array<unsigned char, Size> bytes_;
};

// One final entry: <country>\songs.lv2 (also backup.lvd and a rewrite's temporary file), 2485 bytes.
class SongRecord : public FixedRecord<SongLayout> {
public:
    enum : int {
        TextWidth = SongLayout::Fields[int(Field::Title)].width,
        FileWidth = SongLayout::Fields[int(Field::SoundFile)].width,
        Slots = SongLayout::Fields[int(Field::PictureFile)].slotCount,
    };
    // slot 0 is reserved; slots 1 to 5 are the entry's pictures
    QString pictureFile(int slot) const { return text(Field::PictureFile, slot); }
    QString pictureDescription(int slot) const { return text(Field::PictureDescription, slot); }
    void setPictureFile(int slot, const QString &t) { setText(Field::PictureFile, slot, t); }
    void setPictureDescription(int slot, const QString &t) { setText(Field::PictureDescription, slot, t); }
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
class SemiSongRecord : public FixedRecord<SemiSongLayout> {
public:
    QString pictureFile() const { return text(Field::PictureFile); }
    QString pictureDescription() const { return text(Field::PictureDescription); }
    void setPictureFile(const QString &t) { setText(Field::PictureFile, t); }
    void setPictureDescription(const QString &t) { setText(Field::PictureDescription, t); }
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
class LegacySongRecord : public FixedRecord<LegacySongLayout> {
public:
    QString pictureFile(int slot) const { return text(Field::PictureFile, slot); }
    QString pictureDescription(int slot) const { return text(Field::PictureDescription, slot); }
    void setPictureFile(int slot, const QString &t) { setText(Field::PictureFile, slot, t); }
    void setPictureDescription(int slot, const QString &t) { setText(Field::PictureDescription, slot, t); }
};

// Record conventions shared by every reader and writer.
constexpr int FirstContestYear = 1956;
constexpr int FirstSemiFinalYear = 2004;
constexpr int Year1956FirstEntry = 1955;
constexpr int LastEntryYear = 2100;
constexpr int PlaceNotPlaced = 99;
inline bool hasSemiFinal(int year)
{
    return year > 2003;
}
inline bool semiQualified(int place)
{
    return place < 11;
}
// The year a stored Year stands for in displays (1955 shows as 1956).
inline int shownYear(int storedYear)
{
    return storedYear == Year1956FirstEntry ? 1956 : storedYear;
}

// Damaged records. No writer of the database stores a Year other than 0 (an
// empty record) or 1955 to 2100, nor a control character other than tab, CR
// and LF in a text field (zero bytes of a never-written field are not
// damage). A record that does holds bytes that were never an entry (a file
// overwritten with other data, a disk error): readers show only the valid
// records of a file, tell the user that the file is damaged, and writers
// keep a damaged record's bytes as they are. Writers refuse to store a
// record that this rule would judge damaged (damagedFieldOf names the field).
inline bool isPossibleStoredYear(int year)
{
    return year == 0 || (year >= Year1956FirstEntry && year <= LastEntryYear);
}

// Where a record breaks the rule: the field (nullptr when none) and its slot.
struct DamagedField {
    const FieldLayout *field = nullptr;
    int slot = 0;
    explicit operator bool() const { return field != nullptr; }
    // "Title", or "Picture 3" for slot 3 of a field of several slots.
    QString name() const;
};

// The first field of a record that the readers would judge damaged: the
// Year out of range, or a text field (the reserved slots 0 left aside) with
// a control character. Text fields of an empty record are not judged.
template <class Layout>
DamagedField damagedFieldOf(const FixedRecord<Layout> &r)
{
    if (!isPossibleStoredYear(r.year()))
        return {&FixedRecord<Layout>::layout(Field::Year), 0};
    if (r.isEmpty())
        return {};
    for (const FieldLayout &f : Layout::Fields) {
        if (f.kind != FieldKind::Text)
            continue;
        for (int slot = f.firstSlot(); slot < f.slotCount; ++slot)
            if (detail::holdsControlCharacters(r.data() + f.at(slot), f.width))
                return {&f, slot};
    }
    return {};
}

namespace detail {
// The bytes of a record that the damage rule judges: its text fields without
// their reserved slots, as spans of the record, neighbouring fields joined
// into one span (a final entry has three).
struct ByteSpan {
    int begin;
    int end;
};
struct JudgedSpans {
    std::array<ByteSpan, FieldCount> spans{};
    int count = 0;
};
template <class Layout>
constexpr JudgedSpans judgedSpansOf()
{
    JudgedSpans s;
    for (const FieldLayout &f : Layout::Fields) {
        if (f.kind != FieldKind::Text)
            continue;
        const int begin = f.at(f.firstSlot());
        const int end = f.at(f.slotCount);
        if (s.count > 0 && s.spans[s.count - 1].end == begin)
            s.spans[s.count - 1].end = end;
        else
            s.spans[s.count++] = {begin, end};
    }
    return s;
}

// damagedFieldOf's judgement without naming the field: each span is checked
// in one pass instead of field by field.
template <class Layout>
bool holdsDamage(const FixedRecord<Layout> &r)
{
    if (!isPossibleStoredYear(r.year()))
        return true;
    if (r.isEmpty())
        return false;
    static constexpr JudgedSpans judged = judgedSpansOf<Layout>();
    for (int i = 0; i < judged.count; ++i)
        if (holdsControlCharacters(r.data() + judged.spans[i].begin, judged.spans[i].end - judged.spans[i].begin))
            return true;
    return false;
}
} // namespace detail

inline bool isDamagedRecord(const SongRecord &r)
{
    return detail::holdsDamage(r);
}
inline bool isDamagedRecord(const SemiSongRecord &r)
{
    return detail::holdsDamage(r);
}
// A version-1 record is judged by its Year only: the conversion judges what
// it makes of it as a final entry.
inline bool isDamagedRecord(const LegacySongRecord &r)
{
    return !isPossibleStoredYear(r.year());
}

} // namespace lv
