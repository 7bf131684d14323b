#pragma once
// A control of a window of fixed layout: made at its place and named as the
// window's documents name it, so that tests find it by that name.
#include <QRect>
#include <QString>
#include <QWidget>

namespace lv {
template <class W>
W *placedControl(QWidget *parent, const QString &name, const QRect &place)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(place);
    return w;
}
}
