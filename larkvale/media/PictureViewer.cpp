/*
 * Shows one picture at a time in a maximised viewer window. ShowPictureInViewer loads the file,
 * makes or reuses the window, and showPicture puts the picture at its own size into MainImage,
 * centred in the black PictureFrame. Zooming doubles or halves the label's size together with
 * LV().ViewerZoomPercent, from 25 up to 800 per cent, and ZoomedPicture scales only the visible
 * part while painting. Whenever the picture overflows the frame, an open-hand cursor marks it and
 * dragging pans it. A right click on the picture, a left click on the bare window, Escape or Exit
 * close the window.
 */
#include "larkvale/media/PictureViewer.h"

#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace lv {

namespace {
// The picture, stretched to the label's size. Only the part that can be seen
// inside the frame around it is scaled, while painting: a zoomed picture is
// never held as a scaled copy of the whole (at 800 % a camera picture would
// need gigabytes, and the frame would stay black).
class ZoomedPicture : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Each visible label pixel is mapped back to picture pixels. A 4000-pixel-wide picture in a
    // 1000-pixel-wide label gives sx 4, so a visible strip at x 100, 200 wide, draws from picture
    // x 400, 800 wide; smoothing is used only when the picture is shrunk.
    void paintEvent(QPaintEvent *event) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull() || width() <= 0 || height() <= 0)
            return;
        QRect visible = event->rect() & rect();
        // The frame's rectangle, in the label's own coordinates, limits painting to the part
        // inside the frame.
        if (const QWidget *frame = parentWidget())
            visible &= QRect(mapFrom(frame, QPoint(0, 0)), frame->size());
        if (visible.isEmpty())
            return;
        const qreal sx = qreal(picture.width()) / width();
        const qreal sy = qreal(picture.height()) / height();
        const QRectF source(visible.x() * sx, visible.y() * sy, visible.width() * sx, visible.height() * sy);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1.0 || sy > 1.0);
        painter.drawPixmap(QRectF(visible), picture, source);
    }
};
} // namespace

PictureViewer *PictureViewer::loaded()
{
    return singleWindow<PictureViewer>();
}

// The frame is filtered for resizes, which relay the picture out, and the picture for the mouse
// presses, moves and releases of panning.
PictureViewer::PictureViewer()
{
    setObjectName(QStringLiteral("PictureViewer"));
    setAttribute(Qt::WA_DeleteOnClose);

    Toolbar1 = addToolBar(QString());
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const LanguageTexts language;
    zoomInButton = Toolbar1->addAction(style()->standardIcon(QStyle::SP_ArrowUp),
                                       language.text(QStringLiteral("Common"), QStringLiteral("ZoomIn")));
    zoomOutButton = Toolbar1->addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                                        language.text(QStringLiteral("Common"), QStringLiteral("ZoomOut")));
    Toolbar1->addSeparator();
    exitButton = Toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                     language.text(QStringLiteral("Common"), QStringLiteral("Exit")));
    connect(zoomInButton, &QAction::triggered, this, &PictureViewer::zoomIn);
    connect(zoomOutButton, &QAction::triggered, this, &PictureViewer::zoomOut);
    connect(exitButton, &QAction::triggered, this, &QWidget::close);

    InfoBar = new QStatusBar(this);
    InfoBar->setObjectName(QStringLiteral("InfoBar"));
    InfoBar->setSizeGripEnabled(false);
    panel1 = new QLabel(InfoBar);
    panel2 = new QLabel(InfoBar);
    InfoBar->addWidget(panel1);
    InfoBar->addWidget(panel2);
    setStatusBar(InfoBar);

    PictureFrame = new QWidget(this);
    PictureFrame->setObjectName(QStringLiteral("PictureFrame"));
    PictureFrame->setAutoFillBackground(true);
    QPalette black = PictureFrame->palette();
    black.setColor(QPalette::Window, Qt::black);
    PictureFrame->setPalette(black);
    PictureFrame->installEventFilter(this);
    setCentralWidget(PictureFrame);

    MainImage = new ZoomedPicture(PictureFrame);
    MainImage->setObjectName(QStringLiteral("MainImage"));
    MainImage->installEventFilter(this);
}

PictureViewer::~PictureViewer() = default;

// The file is loaded before any window is made, so an unreadable file gives a message and false,
// with no viewer shown.
bool ShowPictureInViewer(const QString &fileName)
{
    QString problem;
    const QPixmap picture = loadPixmap(fileName, &problem);
    if (picture.isNull()) {
        showMessage(QApplication::activeWindow(),
                    QStringLiteral("This picture cannot be shown:\n") + fileName + QStringLiteral("\n\n") + problem,
                    MsgIcon::Critical);
        return false;
    }
    bool made = false;
    PictureViewer *viewer = singleWindowOrMake<PictureViewer>([] { return new PictureViewer(); }, &made);
    QScreen *screen = QApplication::primaryScreen();
    // Only a newly made window is sized to the screen's available area before it is maximised.
    if (made && screen)
        viewer->setGeometry(screen->availableGeometry());
    viewer->showPicture(fileName, picture);
    viewer->showMaximized();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

// Scaled contents are off so the picture shows at its own size, and the zoom starts again at 100
// per cent.
void PictureViewer::showPicture(const QString &fileName, const QPixmap &picture)
{
    setWindowTitle(QStringLiteral("Larkvale Image Viewer - [") + fileName.toUpper() + QStringLiteral("]"));
    MainImage->setScaledContents(false);
    MainImage->setPixmap(picture);
    MainImage->resize(picture.size());
    MainImage->show();
    panel1->setText(fileName.toUpper());
    LV().ViewerZoomPercent = 100;
    layOut();
}

// Beyond a fixed reserve, the status bar's width is split 9 to 1 between the file name and the
// zoom ratio. Each layout recentres the picture, resets its cursor and ends any drag.
void PictureViewer::layOut()
{
    // A window too small for the picture area keeps its previous layout.
    if (PictureFrame->height() < twips(150))
        return;
    const int free = width() - twips(2000);
    panel1->setFixedWidth(qMax(0, int(free * 0.9)));
    panel2->setFixedWidth(qMax(0, int(free * 0.1)));
    showZoomRatio();
    CenterIt();
    applyPointerRule();
    dragging_ = false;
}

// A picture larger than the frame gets negative offsets and overflows equally on both sides: a
// 1600-pixel-wide picture in a 1000-pixel frame sits at x -300.
void PictureViewer::CenterIt()
{
    MainImage->move((PictureFrame->width() - MainImage->width()) / 2,
                    (PictureFrame->height() - MainImage->height()) / 2);
}

bool PictureViewer::overflows() const
{
    return MainImage->width() > PictureFrame->width() || MainImage->height() > PictureFrame->height();
}

void PictureViewer::applyPointerRule()
{
    MainImage->setCursor(overflows() ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void PictureViewer::showZoomRatio()
{
    panel2->setText(QStringLiteral("Zoom Ratio: %1%").arg(LV().ViewerZoomPercent));
}

void PictureViewer::zoomIn()
{
    zoom(true);
}

void PictureViewer::zoomOut()
{
    zoom(false);
}

// From 100 per cent, zooming in gives 200, 400 and 800, and zooming out gives 50 and 25; past
// these limits nothing changes but the cursor and ratio are refreshed. The new size comes from the
// label's current size, so halving drops a pixel from an odd size.
void PictureViewer::zoom(bool in)
{
    int &percent = LV().ViewerZoomPercent;
    const bool step = in ? percent < 800 : percent > 25;
    if (step) {
        percent = in ? percent * 2 : percent / 2;
        const QSize size = in ? MainImage->size() * 2 : MainImage->size() / 2;
        MainImage->hide();
        MainImage->resize(size);
        MainImage->setScaledContents(true);
        MainImage->show();
        CenterIt();
    }
    applyPointerRule();
    showZoomRatio();
    dragging_ = false;
}

// Each overflowing axis follows the pointer's travel since the press, from where the picture was
// at the press, and only in the direction that brings a hidden edge into view. With the top at
// -300, dragging down moves it; with the top at 0, it does not.
void PictureViewer::dragTo(const QPoint &pointer)
{
    const QRect pic = MainImage->geometry();
    const int frameW = PictureFrame->width(), frameH = PictureFrame->height();
    QPoint pos = pic.topLeft();
    if (pic.top() < 0 || pic.top() + pic.height() > frameH) {
        const int dy = pointer.y() - pressPointer_.y();
        if ((dy > 0 && pic.top() < 0) || (dy < 0 && pic.top() + pic.height() > frameH))
            pos.setY(pressPicture_.y() + dy);
    }
    if (pic.left() < 0 || pic.left() + pic.width() > frameW) {
        const int dx = pointer.x() - pressPointer_.x();
        if ((dx > 0 && pic.left() < 0) || (dx < 0 && pic.left() + pic.width() > frameW))
            pos.setX(pressPicture_.x() + dx);
    }
    if (pos != pic.topLeft()) {
        MainImage->move(pos);
        MainImage->update();
    }
}

// Pointer positions are mapped to the frame because the picture moves under the pointer while
// dragging, which would shift its own coordinates. All press, move and release events on the
// picture are consumed, so they never reach mouseReleaseEvent.
bool PictureViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PictureFrame && event->type() == QEvent::Resize) {
        layOut();
        return false;
    }
    if (watched != MainImage)
        return QMainWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QMainWindow::eventFilter(watched, event);
    // Only mouse events are taken as such.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        // The cursor set by applyPointerRule decides whether a press starts a drag.
        if (MainImage->cursor().shape() == Qt::OpenHandCursor) {
            pressPointer_ = MainImage->mapTo(PictureFrame, mouse->position().toPoint());
            pressPicture_ = MainImage->pos();
            dragging_ = true;
        }
        return true;
    case QEvent::MouseMove:
        if (dragging_)
            dragTo(MainImage->mapTo(PictureFrame, mouse->position().toPoint()));
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::RightButton) {
            close();
        } else if (MainImage->cursor().shape() == Qt::OpenHandCursor) {
            dragging_ = false;
        }
        return true;
    default: return QMainWindow::eventFilter(watched, event);
    }
}

// A left release on the window's own background, where childAt finds no widget, closes it.
void PictureViewer::mouseReleaseEvent(QMouseEvent *event)
{
    // A click on the window's own background (not on one of its parts, whose
    // clicks pass up to here) closes it.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        close();
}

void PictureViewer::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the viewer, like the Exit button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace lv
