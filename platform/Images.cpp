/*
 * Loads pictures through QImageReader, which decides the format from the bytes and applies the
 * turn the file records, and draws the program's small icons with QPainter. loadPicture refuses or
 * shrinks pictures beyond the reader's allocation limit, and loadPictureForBox decodes at the
 * smallest size that covers a box. loadPixmap and StretchBitmapIntoPicture build on loadPicture,
 * and saveAsBmp encodes into memory before handing the bytes to replaceFile.
 */
#include "platform/Images.h"
#include "database/SafeReplace.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QBuffer>

namespace lv {

namespace {
// The box a picture too large for the reader is read into: the screen's size.
QSize screenBox()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->size();
    // Used when no primary screen is known.
    return {1920, 1080};
}

// True when the picture, read at full size, would take more memory than the
// image reader allows for one picture.
bool aboveReaderLimit(const QSize &size)
{
    // allocationLimit is in megabytes, and zero or less means no limit; 4 bytes per pixel are
    // assumed, so 8000 x 6000 needs 192,000,000 bytes, above a 128 MB limit of 134,217,728.
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0 || !size.isValid())
        return false;
    // Counted in qint64 because 50000 x 50000 x 4 is far past the int range.
    return qint64(size.width()) * size.height() * 4 > qint64(limitMb) * 1024 * 1024;
}
} // namespace

QImage loadPicture(const QString &file, QString *problem)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = f.errorString();
        return QImage();
    }
    // Reading from the device with no format hint makes Qt look at the
    // content, whatever the file's extension says.
    QImageReader reader(&f);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // A picture larger than the reader's limit is read scaled down to the
    // screen, by readers that decode at a smaller size (JPEG): the full
    // picture is never held in memory.
    const QSize full = reader.size();
    if (aboveReaderLimit(full)) {
        // A reader without ScaledSize would decode at full size, so the picture is refused
        // instead.
        if (!reader.supportsOption(QImageIOHandler::ScaledSize)) {
            if (problem)
                *problem = QStringLiteral("The picture is too large to be read (%1 x %2 pixels).")
                               .arg(full.width())
                               .arg(full.height());
            return QImage();
        }
        // The aspect is kept: 12000 x 9000 into a 1920 x 1080 screen gives 1440 x 1080.
        reader.setScaledSize(full.scaled(screenBox(), Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull() && problem)
        *problem = f.size() == 0 ? QStringLiteral("The file is empty.") : reader.errorString();
    return image;
}

QImage loadPictureForBox(const QString &file, const QSize &box, QSize *naturalSize)
{
    // Cleared first, so any failure leaves an invalid size.
    if (naturalSize)
        *naturalSize = QSize();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&f);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // The size the file states, turned as the picture is shown.
    QSize natural = reader.size();
    // A turn of 90 degrees swaps width and height, so the size is compared with the box as shown.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (turned)
        natural.transpose();
    // Shrunk only when larger than the box in both directions; by expanding, 4000 x 3000 into 400
    // x 400 becomes 533 x 400, which still covers the box.
    if (natural.isValid() && !box.isEmpty() && natural.width() > box.width() && natural.height() > box.height()) {
        QSize target = natural.scaled(box, Qt::KeepAspectRatioByExpanding);
        // The scaled size applies to the picture as stored, before the turn, so it is turned back.
        if (turned)
            target.transpose();
        reader.setScaledSize(target);
    }
    const QImage image = reader.read();
    if (naturalSize && !image.isNull())
        *naturalSize = natural.isValid() ? natural : image.size();
    return image;
}

QPixmap loadPixmap(const QString &file, QString *problem)
{
    const QImage image = loadPicture(file, problem);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QImage scaleIntoBox(const QImage &picture, const QSize &box)
{
    if (picture.isNull() || box.isEmpty())
        return QImage();
    return picture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool StretchBitmapIntoPicture(QLabel *pictureBox, const QString &file)
{
    if (!pictureBox)
        return false;
    const QImage scaled = scaleIntoBox(loadPicture(file), pictureBox->size());
    if (scaled.isNull()) {
        // Cleared, so a picture from an earlier file does not stay in the label.
        pictureBox->setPixmap(QPixmap());
        return false;
    }
    pictureBox->setPixmap(QPixmap::fromImage(scaled));
    return true;
}

bool saveAsBmp(const QImage &picture, const QString &file)
{
    if (picture.isNull())
        return false;
    QByteArray bytes;
    // The BMP is built in memory first, so the file is handed to replaceFile only once the whole
    // encoding has succeeded.
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // RGB32 drops any alpha channel before saving as BMP.
    if (!picture.convertToFormat(QImage::Format_RGB32).save(&out, "BMP"))
        return false;
    return replaceFile(file, bytes).ok;
}

QIcon printerIcon()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    // Coordinates ending in .5 put the 1-pixel pen on pixel centres, so the edges stay sharp.
    p.drawRect(QRectF(6.5, 1.5, 11, 8));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(1.5, 8.5, 21, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 8));
    p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
    p.drawLine(QPointF(8.5, 19.5), QPointF(15.5, 19.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 170, 60));
    p.drawEllipse(QRectF(18, 10.5, 2.5, 2.5));
    return QIcon(pm);
}

namespace {
// Draws one play-button picture at 16 x 16 pixels; `enabled` chooses the
// coloured or the faint grey look.
using ButtonPainter = void (*)(QPainter &p, bool enabled);

QIcon buttonIcon(ButtonPainter paint)
{
    QIcon icon;
    for (bool enabled : {true, false}) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, enabled);
        // Painting is ended before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pm, enabled ? QIcon::Normal : QIcon::Disabled);
    }
    return icon;
}

const QColor FaintGrey(190, 190, 190);

void paintSpeaker(QPainter &p, bool enabled)
{
    const QColor body = enabled ? QColor(30, 90, 200) : FaintGrey;
    p.setPen(QPen(enabled ? QColor(20, 40, 100) : FaintGrey, 1));
    p.setBrush(enabled ? body : Qt::NoBrush);
    QPolygonF cone;
    cone << QPointF(1.5, 5.5) << QPointF(4.5, 5.5) << QPointF(8.5, 2) << QPointF(8.5, 14) << QPointF(4.5, 10.5)
         << QPointF(1.5, 10.5);
    p.drawPolygon(cone);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(enabled ? QColor(220, 120, 0) : FaintGrey, 1.4));
    // Angles are in sixteenths of a degree: arcs from -60 to +60 degrees, the sound waves on the
    // speaker's right.
    p.drawArc(QRectF(6, 4.5, 6, 7), -60 * 16, 120 * 16);
    p.drawArc(QRectF(5, 2, 10, 12), -60 * 16, 120 * 16);
}

void paintFilm(QPainter &p, bool enabled)
{
    p.setPen(QPen(enabled ? QColor(40, 40, 40) : FaintGrey, 1));
    p.setBrush(enabled ? QColor(60, 60, 70) : Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(enabled ? QColor(60, 200, 80) : FaintGrey);
    QPolygonF play;
    play << QPointF(6, 5) << QPointF(11.5, 8) << QPointF(6, 11);
    p.drawPolygon(play);
}
} // namespace

QIcon soundButtonIcon()
{
    return buttonIcon(paintSpeaker);
}

QIcon videoButtonIcon()
{
    return buttonIcon(paintFilm);
}

} // namespace lv
