/*
 * Decodes the main window's shipped pictures ahead of time and hands them out later. prefetch
 * builds the list of file names and starts one asynchronous task. That task reads each existing
 * file into a hash keyed by path, storing its modification time and size with it. pixmap waits on
 * that shared result and uses an entry only while the file's time and size still match. Otherwise
 * it loads the file directly. After release drops the shared result, every lookup loads from disk.
 */
#include "larkvale/app/StartupPictures.h"

#include "database/ProgramFolder.h"
#include "platform/Images.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>

#include <future>
#include <optional>

namespace lv {
namespace {

struct Decoded {
    QDateTime modified;
    qint64 size = -1;
    QImage image;
};
using DecodedFiles = QHash<QString, Decoded>;

// A function-local static, empty before prefetch and after release.
std::optional<std::shared_future<DecodedFiles>> &pending()
{
    static std::optional<std::shared_future<DecodedFiles>> p;
    return p;
}

// Decoded in the pixel format a pixmap uses, so that turning it into one on
// the interface thread is a plain copy.
QImage readyForScreen(QImage image)
{
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

QString toolbarIconFile(int set, int image)
{
    return ProgramFolder::file(QStringLiteral("ICONS\\Toolbar%1\\%2.png").arg(set).arg(image));
}

QString menuBitmapFile(int bitmap)
{
    return ProgramFolder::file(QStringLiteral("ICONS\\Menu\\%1.png").arg(bitmap));
}

QString defaultWallpaperFile()
{
    return ProgramFolder::file(QStringLiteral("back.gif"));
}

void StartupPictures::prefetch()
{
    // The names are resolved here, on the interface thread; the worker only
    // reads the files.
    QStringList files;
    files << defaultWallpaperFile();
    // Three sets of nine images each, 27 files.
    for (int set = 1; set <= 3; ++set)
        for (int i = 1; i <= 9; ++i)
            files << toolbarIconFile(set, i);
    // Menu bitmaps 0 to 25, 26 files.
    for (int b = 0; b <= 25; ++b)
        files << menuBitmapFile(b);
    // The launch::async policy forces a separate thread, and share lets get be called more than
    // once.
    pending() = std::async(std::launch::async, [files] {
                    DecodedFiles out;
                    for (const QString &f : files) {
                        const QFileInfo fi(f);
                        // A missing file gets no entry, so pixmap later loads it itself.
                        if (!fi.isFile())
                            continue;
                        out.insert(f, {fi.lastModified(), fi.size(), readyForScreen(loadPicture(f))});
                    }
                    return out;
                }).share();
}

QPixmap StartupPictures::pixmap(const QString &file)
{
    if (pending()) {
        const DecodedFiles &decoded = pending()->get();
        const auto it = decoded.constFind(file);
        if (it != decoded.constEnd()) {
            const QFileInfo fi(file);
            // A file that changed since the worker read it is loaded again rather than served from
            // the stale decode.
            if (fi.lastModified() == it->modified && fi.size() == it->size)
                return it->image.isNull() ? QPixmap() : QPixmap::fromImage(it->image);
        }
    }
    return loadPixmap(file);
}

void StartupPictures::release()
{
    pending().reset();
}

} // namespace lv
