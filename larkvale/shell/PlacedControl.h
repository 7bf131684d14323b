#pragma once
// Makes a control of a window of fixed layout: a child of `parent` at the
// given place (pixels) whose object name is the control's name (`vbPic`,
// `Command1`), the name by which tests and the rest of the program find it.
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
