#pragma once
// Writes a picture as a GIF file (Qt reads GIF but cannot write it). The
// picture is reduced to at most 256 colours; the pixels are stored as plain
// LZW codes with a clear code often enough that the code width never grows,
// which every GIF reader accepts.
#include <QImage>
#include <QString>

namespace demo {
QByteArray encodeGif(const QImage &picture);
bool saveGif(const QImage &picture, const QString &path);
}
