#pragma once
// Writing a whole buffer to a file or other device. QIODevice::write may
// write only part of a buffer without reporting an error (a disk that fills
// up midway); the rest is written again, so that a full disk is reported with
// the system's own text ("No space left on device") and never as an unknown
// error or, worse, as success.
#include <QByteArray>
#include <QString>

class QIODevice;
class QFileDevice;

namespace lv {

// Writes size bytes; false with *error set to the device's error text when
// not every byte could be written.
bool writeWhole(QIODevice &device, const char *data, qint64 size, QString *error);
inline bool writeWhole(QIODevice &device, const QByteArray &data, QString *error)
{
    return writeWhole(device, data.constData(), data.size(), error);
}
// Flushes a file's buffer and closes it; false with *error set when the
// buffered bytes could not be written.
bool flushAndClose(QFileDevice &file, QString *error);
// Copies a file block by block to a new file (replacing one of that name);
// false with *error set when it could not be read or written. A partial copy
// is removed.
bool copyWholeFile(const QString &from, const QString &to, QString *error);

} // namespace lv
