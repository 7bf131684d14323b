#pragma once
// The shipped pictures of the main window (the three toolbar icon sets, the
// menu bitmaps and the default wallpaper), decoded on a worker thread while
// the splash is being shown, so the main window's load does not wait for
// them one after the other.
#include <QPixmap>
#include <QString>

namespace lv {

class StartupPictures {
public:
    // Starts decoding the pictures of the current program folder.
    static void prefetch();
    // The picture of a file: the one decoded ahead (waiting for the worker
    // when it is still busy) when the file is one of them and has not changed
    // since, else the file loaded now.
    static QPixmap pixmap(const QString &file);
    // Forgets what was decoded ahead (the main window has taken its pictures).
    static void release();
};

// The files of the pictures, as the main window names them.
QString toolbarIconFile(int set, int image);
QString menuBitmapFile(int bitmap);
QString defaultWallpaperFile();

} // namespace lv
