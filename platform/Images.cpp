#include "platform/Images.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>

namespace lv {

QImage loadPicture(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QImage();
    // Reading from the device with no format hint makes Qt look at the
    // content, whatever the file's extension says.
    QImageReader reader(&f);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

QPixmap loadPixmap(const QString &file)
{
    const QImage image = loadPicture(file);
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
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!picture.convertToFormat(QImage::Format_RGB32).save(&out, "BMP"))
        return false;
    return out.commit();
}

QIcon printerIcon()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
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

} // namespace lv
