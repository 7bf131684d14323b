#pragma once
// Windows of this folder of which there is one at a time (statistics, charts,
// options, tips, credits): made on first use over the main window, centred on
// the screen, and brought to the front when asked for again. Each is an
// ordinary top-level window with a fixed border and no minimise or maximise
// button.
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

// Shows the window held by `open`, making it first when there is none.
template <class W>
W *showSingleWindow(QPointer<W> &open)
{
    if (!open)
        open = new W(lockableMainWindow());
    W *w = open;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// The one window of a kind that forgets itself when it closes (a new load
// at every opening).
template <class W>
QPointer<W> &singleWindowSlot()
{
    static QPointer<W> window;
    return window;
}

template <class W>
W *showSingleWindow()
{
    QPointer<W> &slot = singleWindowSlot<W>();
    const bool made = !slot;
    W *w = showSingleWindow(slot);
    if (made)
        centreOnScreen(w);
    return w;
}

// Called by a closing window: the next opening makes a new one, also before
// the closed one is deleted.
template <class W>
void forgetSingleWindow(W *closing)
{
    if (singleWindowSlot<W>() == closing)
        singleWindowSlot<W>() = nullptr;
}

} // namespace lv
