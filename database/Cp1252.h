#pragma once
// Windows-1252 text at the edge between stored bytes and QString.
// The mapping is lossless both ways for all 256 byte values: the five bytes
// that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 control characters of the same value and back. A character with no
// Windows-1252 byte is stored as '?'.
#include <QByteArray>
#include <QString>

namespace lv {
QString fromCp1252(const QByteArray &bytes);
QString fromCp1252(const char *data, qsizetype size);
QByteArray toCp1252(const QString &text);
char toCp1252Char(QChar c);
}
