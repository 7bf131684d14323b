/*
 * Converts between Windows-1252 bytes and QString, one byte to one UTF-16 unit each way. Bytes
 * below 0x80 and from 0xA0 up equal their code points, and 0x80..0x9F go through kHigh.
 * cp1252Utf8Table builds the UTF-8 bytes of all 256 values from that same rule, so it agrees with
 * fromCp1252 followed by UTF-8 encoding. toCp1252Char reverses the table by a linear search and
 * falls back to '?'.
 */
#include "database/Cp1252.h"

#include <array>

namespace lv {
namespace {
// 0x80..0x9F; unassigned bytes map to the control character of the same value.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

QString fromCp1252(const char *data, qsizetype size)
{
    // Every byte gives exactly one QChar, so the string has size characters; the loop overwrites
    // each one, so leaving them uninitialized is enough.
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        // The cast makes bytes 0x80 and up compare as 128..255 instead of as negative chars.
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

const std::array<Utf8OfByte, 256> &cp1252Utf8Table()
{
    // Built once, on the first call, by the lambda; later calls return the same table by
    // reference.
    static const std::array<Utf8OfByte, 256> table = [] {
        std::array<Utf8OfByte, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char16_t u = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
            Utf8OfByte &e = t[b];
            // Every value is below 0x10000, so three UTF-8 bytes are the most. For example, byte
            // 0xE9 gives u = 0xE9 and takes the two-byte branch: 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
            // 0xA9.
            if (u < 0x80) {
                e = {1, {char(u), 0, 0}};
            } else if (u < 0x800) {
                e = {2, {char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F)), 0}};
            } else {
                e = {3, {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))}};
            }
        }
        return t;
    }();
    return table;
}

QString fromCp1252(const QByteArray &bytes)
{
    return fromCp1252(bytes.constData(), bytes.size());
}

char toCp1252Char(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII and 0xA0..0xFF are their own byte; a code point in 0x80..0x9F only gets its byte back
    // if kHigh holds it.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    // Any character not found, including a surrogate half of a character outside the BMP, is
    // stored as '?'.
    return '?';
}

QByteArray toCp1252(const QString &text)
{
    // One byte per QChar, so the output is exactly text.size() bytes long.
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = toCp1252Char(text.at(i));
    return out;
}
} // namespace lv
