#pragma once
// Drives the windows of another program on the same X display (the programs
// the end-to-end tests start): finds a top-level window by its title and
// sends it a key press, as a user at the keyboard would. Xlib is loaded at run
// time, so the tests need no X development files.
#include <QImage>
#include <QString>

namespace lvtest {

// SelectAll is Ctrl+A.
enum class ForeignKey { Return, Escape, SelectAll };

// Waits up to timeoutMs for a mapped top-level window whose title is `title`
// and which belongs to a process running the executable `program` (full
// path; any process when empty), gives it the input focus and sends the key.
// False when no such window appeared or X could not be reached.
bool pressKeyInWindow(const QString &title, ForeignKey key, const QString &program, int timeoutMs = 20000);

// True while such a window exists.
bool windowExists(const QString &title, const QString &program);

// The largest picture of the window's icon as the program set it for the
// desktop (_NET_WM_ICON), waiting up to timeoutMs for the window; a null
// image when the window has no icon of its own or did not appear.
QImage foreignWindowIcon(const QString &title, const QString &program, int timeoutMs = 20000);

}
