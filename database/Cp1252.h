#pragma once
// Windows-1252 text at the edge between stored bytes and QString.
// The mapping is lossless both ways for all 256 byte values: the five bytes
// that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 control characters of the same value and back. A character with no
// Windows-1252 byte is stored as '?'.
#include <QByteArray>
#include <QString>

#include <array>

namespace lv {
QString fromCp1252(const QByteArray &bytes);
QString fromCp1252(const char *data, qsizetype size);
QByteArray toCp1252(const QString &text);
char toCp1252Char(QChar c);

// The UTF-8 form of one Windows-1252 byte (one to three bytes): the bytes
// that fromCp1252 and then QString::toUtf8 give for it.
struct Utf8OfByte {
    quint8 size;
    char bytes[3];
};
// The form of every byte value, indexed by the byte.
const std::array<Utf8OfByte, 256> &cp1252Utf8Table();
}
