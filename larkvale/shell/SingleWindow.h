#pragma once
// Windows of which there is one at a time (the choosers, the entry editor,
// the search, the statistics, charts, options, tips, credits, the player, the
// picture viewer, the wait window, ...). Each kind keeps its open window in
// one place here: asked for again, the same window comes to the front; once
// it is closed (or deleted) the next request makes a new one.
#include "larkvale/shell/SharedServices.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

namespace lv {

// A fixed dialog: a title and a close box, no minimise or maximise button.
inline const Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                                Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

inline void centreOnScreen(QWidget *w)
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

// Shows a top-level window over the others and gives it the focus.
inline void bringToFront(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

namespace detail {
template <class W>
QPointer<W> &singleWindowSlot()
{
    static QPointer<W> window;
    return window;
}
} // namespace detail

// The open window of kind W, or nullptr.
template <class W>
W *singleWindow()
{
    return detail::singleWindowSlot<W>();
}

// The open window of kind W; when there is none, `make()` makes it, and
// `made` (when given) tells so.
template <class W, class Make>
W *singleWindowOrMake(Make &&make, bool *made = nullptr)
{
    QPointer<W> &slot = detail::singleWindowSlot<W>();
    const bool fresh = !slot;
    if (fresh)
        slot = make();
    if (made)
        *made = fresh;
    return slot;
}

// Deletes the open window of kind W, if any, and keeps `fresh` instead.
template <class W>
W *replaceSingleWindow(W *fresh)
{
    QPointer<W> &slot = detail::singleWindowSlot<W>();
    delete slot.data();
    slot = fresh;
    return fresh;
}

// Called by a closing window: the next opening makes a new one, also before
// the closed one is deleted.
template <class W>
void forgetSingleWindow(const W *closing)
{
    QPointer<W> &slot = detail::singleWindowSlot<W>();
    if (slot == closing)
        slot = nullptr;
}

// The window of kind W over the main window: made and centred on the screen
// on first use, then brought to the front whenever it is asked for again.
template <class W>
W *showSingleWindow()
{
    bool made = false;
    W *w = singleWindowOrMake<W>([] { return new W(lockableMainWindow()); }, &made);
    if (made)
        centreOnScreen(w);
    bringToFront(w);
    return w;
}

} // namespace lv
