#pragma once
// Writing a whole buffer to a file or other device. QIODevice::write may
// write only part of a buffer without reporting an error (a disk that fills
// up midway); the rest is written again, so that a full disk is reported with
// the system's own text ("No space left on device") and never as an unknown
// error or, worse, as success.
#include "database/FileResult.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class QFileDevice;

namespace lv {

// Writes size bytes; a failure carries the device's error text when not
// every byte could be written.
FileResult writeWhole(QIODevice &device, const char *data, qint64 size);
inline FileResult writeWhole(QIODevice &device, const QByteArray &data)
{
    return writeWhole(device, data.constData(), data.size());
}
// Flushes a file's buffer and closes it; a failure carries the reason when
// the buffered bytes could not be written.
FileResult flushAndClose(QFileDevice &file);
// Copies a file block by block to a new file (replacing one of that name);
// a failure carries the reason when it could not be read or written. A
// partial copy is removed.
FileResult copyWholeFile(const QString &from, const QString &to);

} // namespace lv
