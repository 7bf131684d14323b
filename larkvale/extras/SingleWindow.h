#pragma once
// Windows of which there is one at a time (the statistics, the charts): the
// menu brings the open one to the front, or makes a new one over the main
// window. Such a window is an ordinary top-level window with a fixed border
// and no minimise or maximise button, centred on the screen.
#include "larkvale/shell/SharedServices.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

namespace lv {

inline constexpr Qt::WindowFlags SingleWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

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

inline void centreOnScreen(QWidget *w)
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

} // namespace lv
