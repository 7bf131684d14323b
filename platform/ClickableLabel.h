#pragma once
// A label that reports clicks: picture buttons and thumbnails of the document
// windows. A disabled label reports nothing.
#include <QLabel>
#include <QMouseEvent>

namespace lv {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(e);
    }
};

} // namespace lv
