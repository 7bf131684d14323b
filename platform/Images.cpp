#include "platform/Images.h"
#include "database/SafeReplace.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QBuffer>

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
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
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
