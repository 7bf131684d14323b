#include "database/DeviceWrite.h"

#include <QFile>
#include <QFileDevice>
#include <QIODevice>

#include <cerrno>
#include <cstring>

namespace lv {

bool writeWhole(QIODevice &device, const char *data, qint64 size, QString *error)
{
    qint64 done = 0;
    int stalled = 0;
    while (done < size) {
        const qint64 n = device.write(data + done, size - done);
        if (n < 0 || (n == 0 && ++stalled > 1)) {
            if (error) {
                // A device that takes nothing twice without an error of its
                // own is full.
                *error = n < 0 ? device.errorString() : QString::fromLocal8Bit(std::strerror(ENOSPC));
            }
            return false;
        }
        if (n > 0)
            stalled = 0;
        done += n;
    }
    return true;
}

bool flushAndClose(QFileDevice &file, QString *error)
{
    const bool flushed = file.flush();
    const QString why = file.errorString();
    file.close();
    if (!flushed && error)
        *error = why;
    return flushed;
}

bool copyWholeFile(const QString &from, const QString &to, QString *error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    constexpr qint64 Block = 1 << 20;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(Block);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            if (error)
                *error = in.errorString();
            ok = false;
        } else {
            ok = writeWhole(out, block, error);
        }
    }
    ok = flushAndClose(out, ok ? error : nullptr) && ok;
    if (!ok)
        QFile::remove(to);
    return ok;
}

} // namespace lv
