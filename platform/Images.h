#pragma once
// Pictures from files: bmp, gif, jpg and png are recognised by their content,
// so a file whose name does not match its format still loads. Scaling a
// picture into a box of given pixels and saving a picture as BMP.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;

namespace lv {

// The picture of a file, or a null image when the file is missing or holds no
// picture that can be read; then `problem` (when given) says why. A picture
// larger than the image reader's memory limit is read scaled down to fit the
// screen where its format can be decoded at a smaller size, and is refused
// as too large where it cannot.
QImage loadPicture(const QString &file, QString *problem = nullptr);
// The same as a pixmap (needs a GUI application).
QPixmap loadPixmap(const QString &file, QString *problem = nullptr);

// The picture of a file for a box of the given pixels, and the picture's
// natural size (upright, as loadPicture gives it): a picture larger than the
// box is decoded at the smallest size that still covers the box in both
// directions (a JPEG is then decoded at a fraction of its size, several times
// faster than whole), a smaller one whole. A null image when the file is
// missing or holds no picture that can be read.
QImage loadPictureForBox(const QString &file, const QSize &box, QSize *naturalSize = nullptr);

// The picture scaled to exactly the given size in pixels (no aspect kept), as
// a picture box shows a bitmap stretched into it. A null picture stays null.
QImage scaleIntoBox(const QImage &picture, const QSize &box);

// Draws the picture of a file scaled to the label's size in pixels into it and
// makes the result the label's picture. False (and the label's picture
// cleared) when the file cannot be read.
bool StretchBitmapIntoPicture(QLabel *pictureBox, const QString &file);

// Saves the picture as a Windows BMP file; false when it cannot be written.
bool saveAsBmp(const QImage &picture, const QString &file);

// The print buttons' picture: a printer with a sheet coming out, drawn so
// that it shows without an icon theme.
QIcon printerIcon();

// The play buttons' pictures: a speaker for a song and a film strip with a
// play mark for a video, in colour while the button can be pressed and as a
// faint grey outline while it is disabled, so that the two are told apart
// at a glance.
QIcon soundButtonIcon();
QIcon videoButtonIcon();

} // namespace lv
