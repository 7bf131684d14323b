#pragma once
// Makes a control of a window of fixed layout: a child of `parent` at the
// given place (pixels) whose object name is the control's name (`vbPic`,
// `Command1`), the name by which tests and the rest of the program find it.
// A control that a layout places is given no place. The look sets what many
// windows set on a new label, frame or button: its caption, its icon, a bold
// font, a text colour, a filled background and the text's alignment.
#include <QAnyStringView>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

namespace lv {

struct ControlLook {
    QString text = {};            // the caption (a frame's title), when not empty
    QIcon icon = {};              // a button's icon, when not null
    bool bold = false;            // a bold font
    QColor color = {};            // the text's colour, when valid
    QColor background = {};       // the area filled with this colour, when valid
    Qt::Alignment alignment = {}; // where the text stands, when set
};

template <class W>
W *placedControl(QWidget *parent, QAnyStringView name, const QRect &place = QRect(), const ControlLook &look = {})
{
    auto *w = new W(parent);
    w->setObjectName(name);
    if (!place.isNull())
        w->setGeometry(place);
    if (!look.text.isEmpty()) {
        if constexpr (requires { w->setTitle(look.text); })
            w->setTitle(look.text);
        else if constexpr (requires { w->setText(look.text); })
            w->setText(look.text);
    }
    if constexpr (requires { w->setIcon(look.icon); })
        if (!look.icon.isNull())
            w->setIcon(look.icon);
    if constexpr (requires { w->setAlignment(look.alignment); })
        if (look.alignment)
            w->setAlignment(look.alignment);
    if (look.bold) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
    if (look.color.isValid()) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, look.color);
        w->setPalette(p);
    }
    if (look.background.isValid()) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, look.background);
        w->setPalette(p);
    }
    return w;
}

} // namespace lv
