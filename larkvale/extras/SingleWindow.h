#pragma once
// The dialogs of this folder of which only one is open at a time (options,
// tips, credits): made on first use over the main window, centred on the
// screen and brought to the front; once closed, the next opening makes a new
// one (a new load), also before the closed one is deleted.
#include "larkvale/shell/SharedServices.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

namespace lv {

// A fixed dialog: a title and a close box, no minimise or maximise button.
inline const Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                                Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

template <class W>
QPointer<W> &singleWindowSlot()
{
    static QPointer<W> window;
    return window;
}

template <class W>
W *showSingleWindow()
{
    QPointer<W> &w = singleWindowSlot<W>();
    if (!w) {
        w = new W(lockableMainWindow());
        if (QScreen *screen = QGuiApplication::primaryScreen())
            w->move(screen->availableGeometry().center() - w->rect().center());
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// Called by a closing window: the next opening makes a new one.
template <class W>
void forgetSingleWindow(W *closing)
{
    if (singleWindowSlot<W>() == closing)
        singleWindowSlot<W>() = nullptr;
}

} // namespace lv
