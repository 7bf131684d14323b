#pragma once
// The picture viewer: one modeless top-level window, opened maximised, that
// shows one picture file centred on black. Zoom from 25 % to 800 % by halving
// and doubling; a picture larger than the visible area can be dragged.
#include <QLabel>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>

class QToolBar;
class QAction;

namespace lv {

class PictureViewer : public QMainWindow {
    Q_OBJECT
public:
    // The viewer while it is open, else nullptr.
    static PictureViewer *loaded();
    ~PictureViewer() override;

    // Shows the picture at its natural size, centred, zoom 100 %.
    void showPicture(const QString &fileName, const QPixmap &picture);
    void zoomIn();
    void zoomOut();

    QToolBar *Toolbar1;
    QAction *zoomInButton;
    QAction *zoomOutButton;
    QAction *exitButton;
    QStatusBar *InfoBar;
    QLabel *panel1;
    QLabel *panel2;
    QWidget *PictureFrame;
    QLabel *MainImage = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend bool ShowPictureInViewer(const QString &);
    PictureViewer();
    void layOut();
    void zoom(bool in);
    // Moves the picture so that it is centred in the frame.
    void CenterIt();
    bool overflows() const;
    void applyPointerRule();
    void showZoomRatio();
    void dragTo(const QPoint &pointer);

    bool dragging_ = false;
    QPoint pressPointer_;
    QPoint pressPicture_;
};

// Shows the picture file in the viewer, opening the viewer when it is closed:
// caption "Larkvale Image Viewer - [<FILE IN UPPER CASE>]", the path in upper
// case in the status bar, ViewerZoomPercent 100. When the file holds no
// picture that can be read, a message names the file and says why, the viewer
// is left as it was, and the result is false.
bool ShowPictureInViewer(const QString &fileName);

} // namespace lv
