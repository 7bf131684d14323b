/*
 * Builds zip archives for tests in two ways. writeZip goes through libzip, while rawZipBytes lays
 * out stored entries by hand, so names, the UTF-8 flag and duplicates land exactly as given.
 * corruptFirstEntryData and setFirstEntryDeclaredSize edit an existing archive's bytes in place,
 * keeping its length, for tests of damaged or lying archives.
 */
#include "tests/support/ZipFixture.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

#include <zip.h>

namespace lvtest {

namespace {
// Bitwise CRC-32 with the reflected polynomial zip uses. The mask 0u - (crc & 1) is all ones when
// the low bit is set and zero otherwise, so the polynomial is XORed in without a branch.
quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
// Every zip field is little-endian; for example, put32 of 0x04034b50 appends the bytes
// "PK\x03\x04".
void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
} // namespace

QByteArray rawZipBytes(const QList<RawZipEntry> &entries)
{
    QByteArray out, directory;
    for (const RawZipEntry &e : entries) {
        // Where this entry's local header starts; the central directory entry records it so that a
        // reader can find the entry.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32Of(e.data);
        // Bit 11 declares the name to be UTF-8; without it, a reader may decode the name's bytes
        // in another code page.
        const quint32 flags = e.utf8Flag ? 0x0800 : 0;
        // local header
        put32(out, 0x04034b50);
        put16(out, 10);
        put16(out, flags);
        put16(out, 0); // stored
        put16(out, 0);
        put16(out, 0x21); // 1980-01-01
        put32(out, crc);
        // The compressed and uncompressed sizes are equal because the data is stored as is.
        put32(out, quint32(e.data.size()));
        put32(out, quint32(e.data.size()));
        put16(out, quint32(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;
        // its central directory entry
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 10);
        put16(directory, flags);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, quint32(e.data.size()));
        put32(directory, quint32(e.data.size()));
        put16(directory, quint32(e.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += e.name;
    }
    // The directory's offset is taken before the directory is appended; the end record points back
    // to it.
    const quint32 start = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The entry counts are 16-bit fields, so they wrap above 65535 entries.
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

bool writeZip(const QString &zipFile, const QList<ZipFixtureEntry> &entries)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    for (const ZipFixtureEntry &e : entries) {
        zip_int64_t idx;
        const QByteArray name = e.name.toUtf8();
        if (e.name.endsWith(QLatin1Char('/'))) {
            // A name ending in '/' becomes a folder entry, and its data is not written.
            idx = zip_dir_add(za, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip keeps the buffer until zip_close: give it its own copy.
            void *copy = malloc(size_t(qMax<qsizetype>(e.data.size(), 1)));
            memcpy(copy, e.data.constData(), size_t(e.data.size()));
            // The last argument hands copy to libzip, which frees it with the source. When the add
            // fails, the source is still ours and is freed here.
            zip_source_t *src = zip_source_buffer(za, copy, zip_uint64_t(e.data.size()), 1);
            idx = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (idx < 0)
                zip_source_free(src);
        }
        if (idx < 0) {
            // Nothing is written to the archive path when the archive is discarded.
            zip_discard(za);
            return false;
        }
        if (e.unixMode)
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, zip_uint32_t(e.unixMode) << 16);
    }
    return zip_close(za) == 0;
}

bool corruptFirstEntryData(const QString &zipFile)
{
    QFile f(zipFile);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    // More than the 30-byte local header is required, so that the name length (bytes 26–27) and
    // extra length (bytes 28–29) can be read.
    if (bytes.size() < 40 || !bytes.startsWith("PK\x03\x04"))
        return false;
    const int nameLength = quint8(bytes[26]) | (quint8(bytes[27]) << 8);
    const int extraLength = quint8(bytes[28]) | (quint8(bytes[29]) << 8);
    // For example, the name "a.txt" with no extra field puts the data at 30 + 5 + 0 = 35.
    const int dataStart = 30 + nameLength + extraLength;
    if (dataStart >= bytes.size())
        return false;
    // A nonzero XOR always changes the byte, so the data no longer matches its stored CRC.
    bytes[dataStart] = char(bytes[dataStart] ^ 0x5A);
    f.seek(0);
    return f.write(bytes) == bytes.size();
}

bool setFirstEntryDeclaredSize(const QString &zipFile, quint32 size)
{
    QFile f(zipFile);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    // The first central directory signature is taken as the first entry's record; the check makes
    // sure its size field at offset 24 is inside the buffer.
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    if (!bytes.startsWith("PK\x03\x04") || central < 0 || central + 28 > bytes.size())
        return false;
    auto put32 = [&bytes](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xff);
    };
    // The uncompressed size sits at offset 22 of the local header and at offset 24 of the central
    // record; the data and the compressed size stay unchanged.
    put32(22, size);
    put32(central + 24, size);
    f.seek(0);
    return f.write(bytes) == bytes.size();
}

}
