/*
 * Finds X11 windows of other programs, at any depth of the tree, by exact title and optionally by
 * the executable of the owning process, then reads their icon or sends them a key. libX11 is
 * opened with dlopen on first use and kept in one static table. When the library, any symbol or
 * the display is missing, the public functions return false or an empty image instead of failing.
 * Each public call opens its own Connection, searches the window tree with findWindow and closes
 * the display when it returns.
 */
#include "tests/support/ForeignWindows.h"
#include "tests/support/Wait.h"

#include <QFileInfo>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>

namespace lvtest {

namespace {
// Holds pointers to the Xlib calls used, looked up by name; any of them may stay null.
struct Xlib {
    void *handle = nullptr;
    Display *(*openDisplay)(const char *) = nullptr;
    int (*closeDisplay)(Display *) = nullptr;
    Status (*queryTree)(Display *, Window, Window *, Window *, Window **, unsigned int *) = nullptr;
    Status (*fetchName)(Display *, Window, char **) = nullptr;
    int (*freeMemory)(void *) = nullptr;
    Status (*getWindowAttributes)(Display *, Window, XWindowAttributes *) = nullptr;
    KeyCode (*keysymToKeycode)(Display *, KeySym) = nullptr;
    int (*setInputFocus)(Display *, Window, int, Time) = nullptr;
    Status (*sendEvent)(Display *, Window, Bool, long, XEvent *) = nullptr;
    int (*flush)(Display *) = nullptr;
    int (*sync)(Display *, Bool) = nullptr;
    Window (*defaultRootWindow)(Display *) = nullptr;
    Atom (*internAtom)(Display *, const char *, Bool) = nullptr;
    int (*getWindowProperty)(Display *, Window, Atom, long, long, Bool, Atom, Atom *, int *, unsigned long *,
                             unsigned long *, unsigned char **) = nullptr;
    int (*getInputFocus)(Display *, Window *, int *) = nullptr;

    Xlib()
    {
        handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        // get casts each looked-up symbol to the exact pointer type of the field it fills.
        auto get = [this](auto &fn, const char *name) {
            fn = reinterpret_cast<std::decay_t<decltype(fn)>>(dlsym(handle, name));
        };
        get(openDisplay, "XOpenDisplay");
        get(closeDisplay, "XCloseDisplay");
        get(queryTree, "XQueryTree");
        get(fetchName, "XFetchName");
        get(freeMemory, "XFree");
        get(getWindowAttributes, "XGetWindowAttributes");
        get(keysymToKeycode, "XKeysymToKeycode");
        get(setInputFocus, "XSetInputFocus");
        get(sendEvent, "XSendEvent");
        get(flush, "XFlush");
        get(sync, "XSync");
        get(defaultRootWindow, "XDefaultRootWindow");
        get(internAtom, "XInternAtom");
        get(getWindowProperty, "XGetWindowProperty");
        get(getInputFocus, "XGetInputFocus");
    }
    bool ok() const
    {
        // Every pointer is required, so a libX11 that lacks any one of these symbols counts as
        // absent.
        return handle && openDisplay && closeDisplay && queryTree && fetchName && freeMemory && getWindowAttributes &&
               keysymToKeycode && setInputFocus && sendEvent && flush && sync && defaultRootWindow && internAtom &&
               getWindowProperty && getInputFocus;
    }
};

Xlib &xlib()
{
    // Built once, on the first call, and shared by every Connection.
    static Xlib x;
    return x;
}

// The executable of the process that owns the window (_NET_WM_PID).
QString ownerExecutable(Display *d, Window w)
{
    Xlib &x = xlib();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString exe;
    // Asks for one 32-bit item of any type. Xlib returns format-32 data as an array of C long, so
    // the pid is read as an unsigned long.
    if (x.getWindowProperty(d, w, x.internAtom(d, "_NET_WM_PID", False), 0, 1, False, AnyPropertyType, &type, &format,
                            &count, &after, &data) == Success &&
        data && count == 1 && format == 32) {
        const unsigned long pid = *reinterpret_cast<unsigned long *>(data);
        // The link target is empty when the process is gone or cannot be inspected, so such a
        // window then matches no program.
        exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    }
    if (data)
        x.freeMemory(data);
    return exe;
}

// Searches the tree below `parent` for a mapped window titled `title` (of the
// program `exe` when given).
Window findWindow(Display *d, Window parent, const QByteArray &title, const QString &exe = QString())
{
    Xlib &x = xlib();
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    // A failed XQueryTree ends this branch without a match.
    if (!x.queryTree(d, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char *name = nullptr;
        if (x.fetchName(d, children[i], &name) && name) {
            XWindowAttributes a;
            // The title must equal the window name byte for byte, and only viewable windows count.
            if (title == name && x.getWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                (exe.isEmpty() || ownerExecutable(d, children[i]) == exe))
                found = children[i];
            x.freeMemory(name);
        }
        // The search is depth-first: each child's subtree is searched before the next sibling, and
        // the loop stops at the first match.
        if (!found)
            found = findWindow(d, children[i], title, exe);
    }
    if (children)
        x.freeMemory(children);
    return found;
}
// A connection to the display of DISPLAY, closed at the end of the scope;
// null when Xlib or the display cannot be reached.
struct Connection {
    Display *d = nullptr;
    // Passing nullptr makes XOpenDisplay use the DISPLAY environment variable.
    Connection() { d = xlib().ok() ? xlib().openDisplay(nullptr) : nullptr; }
    ~Connection()
    {
        if (d)
            xlib().closeDisplay(d);
    }
};
} // namespace

bool windowExists(const QString &title, const QString &program)
{
    Connection c;
    // Looks once, without waiting for the window to appear.
    return c.d && findWindow(c.d, xlib().defaultRootWindow(c.d), title.toUtf8(), program) != 0;
}

QImage foreignWindowIcon(const QString &title, const QString &program, int timeoutMs)
{
    Xlib &x = xlib();
    Connection c;
    Display *d = c.d;
    if (!d)
        return QImage();
    Window w = 0;
    // Returns an empty image when no matching window shows up within timeoutMs.
    if (!waitUntil([&] { return (w = findWindow(d, x.defaultRootWindow(d), title.toUtf8(), program)) != 0; }, timeoutMs,
                   100))
        return QImage();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QImage best;
    // The program may set its icon just after it shows the window: the
    // property is read until it is there (or the time is up).
    const auto readIcon = [&] {
        if (data)
            x.freeMemory(data);
        data = nullptr;
        // Frees the previous attempt's data before each retry. It asks for up to 1 << 22 longs,
        // about four pictures of the largest accepted size, 1024 × 1024.
        return x.getWindowProperty(d, w, x.internAtom(d, "_NET_WM_ICON", False), 0, 1 << 22, False, AnyPropertyType,
                                   &type, &format, &count, &after, &data) == Success &&
               data && format == 32;
    };
    if (waitUntil(readIcon, 3000, 50)) {
        // Pictures one after the other: width, height, then ARGB pixels, each
        // in a long.
        const auto *v = reinterpret_cast<const unsigned long *>(data);
        unsigned long i = 0;
        while (i + 2 <= count) {
            const unsigned long width = v[i], height = v[i + 1];
            // A zero or over-1024 size, or a pixel block that would run past count, ends the
            // parsing; the best picture found so far is kept.
            if (width == 0 || height == 0 || width > 1024 || height > 1024 || i + 2 + width * height > count)
                break;
            // Only a wider picture replaces best, which starts null with width 0. For a 16 × 16
            // picture followed by a 32 × 32 one, i goes 0, 258, 1284, and the 32 × 32 picture is
            // kept.
            if (int(width) > best.width()) {
                best = QImage(int(width), int(height), QImage::Format_ARGB32);
                for (unsigned long y = 0; y < height; ++y)
                    for (unsigned long xx = 0; xx < width; ++xx)
                        best.setPixel(int(xx), int(y), static_cast<QRgb>(v[i + 2 + y * width + xx]));
            }
            i += 2 + width * height;
        }
    }
    if (data)
        x.freeMemory(data);
    return best;
}

bool pressKeyInWindow(const QString &title, ForeignKey key, const QString &program, int timeoutMs)
{
    Xlib &x = xlib();
    Connection c;
    Display *d = c.d;
    if (!d)
        return false;
    Window w = 0;
    waitUntil([&] { return (w = findWindow(d, x.defaultRootWindow(d), title.toUtf8(), program)) != 0; }, timeoutMs,
              100);
    // Without a window, nothing is sent and false is returned.
    if (w) {
        // The key goes to the window once it has the input focus.
        const auto focused = [&] {
            x.setInputFocus(d, w, RevertToParent, CurrentTime);
            x.sync(d, False);
            Window has = 0;
            int revert = 0;
            x.getInputFocus(d, &has, &revert);
            return has == w;
        };
        // The key is sent even when the focus was not confirmed within 3000 ms.
        waitUntil(focused, 3000, 50);
        XEvent e{};
        e.xkey.display = d;
        e.xkey.window = w;
        e.xkey.root = x.defaultRootWindow(d);
        e.xkey.same_screen = True;
        // Any key other than Return and Escape maps to the letter a; SelectAll adds Control, which
        // gives Ctrl+A.
        const KeySym symbol = key == ForeignKey::Return ? XK_Return : key == ForeignKey::Escape ? XK_Escape : XK_a;
        e.xkey.keycode = x.keysymToKeycode(d, symbol);
        e.xkey.state = key == ForeignKey::SelectAll ? ControlMask : 0;
        e.xkey.type = KeyPress;
        // A press and then a release are sent from the same event, with only its type and mask
        // changed; the final sync waits until the server has handled both.
        x.sendEvent(d, w, True, KeyPressMask, &e);
        e.xkey.type = KeyRelease;
        x.sendEvent(d, w, True, KeyReleaseMask, &e);
        x.sync(d, False);
    }
    // The result tells whether the window was found, not whether the program acted on the key.
    return w != 0;
}

}
