/*
 * Writes buffers to Qt devices so that a short write is retried and a device that stops taking
 * bytes is reported as a failure with a reason. writeWhole loops until every byte is taken.
 * flushAndClose keeps the flush error text from before the close. copyWholeFile chains both over 1
 * MiB blocks and deletes the destination after any failure that follows its opening.
 */
#include "database/DeviceWrite.h"

#include <QFile>
#include <QFileDevice>
#include <QIODevice>

#include <cerrno>
#include <cstring>

namespace lv {

FileResult writeWhole(QIODevice &device, const char *data, qint64 size)
{
    qint64 done = 0;
    // Counts the writes in a row that took zero bytes. Any progress resets it, so only a second
    // zero in a row fails.
    int stalled = 0;
    while (done < size) {
        const qint64 n = device.write(data + done, size - done);
        if (n < 0 || (n == 0 && ++stalled > 1)) {
            // A device that takes nothing twice without an error of its own
            // is full.
            return FileResult::failure(n < 0 ? device.errorString() : QString::fromLocal8Bit(std::strerror(ENOSPC)));
        }
        if (n > 0)
            stalled = 0;
        // A zero-byte write adds nothing here and simply retries the same remaining range.
        done += n;
    }
    return FileResult::success();
}

FileResult flushAndClose(QFileDevice &file)
{
    const bool flushed = file.flush();
    // The reason is taken before close, so the close cannot change what is reported.
    const QString why = file.errorString();
    file.close();
    return flushed ? FileResult::success() : FileResult::failure(why);
}

FileResult copyWholeFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return FileResult::failure(in.errorString());
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return FileResult::failure(out.errorString());
    // Reading 1 MiB at a time keeps memory bounded for a file of any size.
    constexpr qint64 Block = 1 << 20;
    FileResult result;
    while (result && !in.atEnd()) {
        const QByteArray block = in.read(Block);
        // An empty block without an error can occur at the end. writeWhole with zero bytes skips
        // its loop and succeeds.
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            result = FileResult::failure(in.errorString());
        else
            result = writeWhole(out, block);
    }
    // The first reason is the one told; closing is still tried after a failure.
    const FileResult closed = flushAndClose(out);
    if (result && !closed)
        result = closed;
    // The destination was truncated when it was opened, so after any failure it holds a partial or
    // empty copy.
    if (!result)
        QFile::remove(to);
    return result;
}

} // namespace lv
