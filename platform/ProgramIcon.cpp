/*
 * Draws each program's icon with QPainter at several pixel sizes and installs it as the icon of
 * every window. coloursOf turns a program name into a pair of gradient colours and a letter.
 * drawIcon paints one square pixmap from those. programIcon collects one pixmap per size into a
 * QIcon, so the platform can pick the size closest to what it needs.
 */
#include "platform/ProgramIcon.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lv {
namespace {

struct Colours {
    QColor top, bottom;
    QChar letter;
};

// Any name other than the two matched here, including the main program's, gets the blue pair and
// the letter 'V'.
Colours coloursOf(const QString &program)
{
    if (program == QLatin1String("Larkmend"))
        return {QColor(60, 170, 90), QColor(20, 100, 50), QLatin1Char('M')};
    if (program == QLatin1String("Larkfetch"))
        return {QColor(240, 150, 40), QColor(180, 80, 10), QLatin1Char('F')};
    return {QColor(70, 120, 220), QColor(30, 50, 140), QLatin1Char('V')};
}

// A rounded square in the program's colours with a white note on it and the
// program's letter in the lower right corner.
QPixmap drawIcon(const Colours &c, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // All drawing below uses a 64-unit grid. Scaling by size/64 lets one set of coordinates serve
    // every size; at size 16 everything is drawn at a quarter of its grid size.
    p.scale(size / 64.0, size / 64.0);

    QLinearGradient fill(0, 0, 0, 64);
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    p.setPen(QPen(c.bottom.darker(130), 2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // The note: a head, a stem and a flag.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // save and restore keep the translation and rotation to the note head alone, so the stem and
    // flag are drawn on the unrotated grid.
    p.save();
    p.translate(22, 44);
    p.rotate(-20);
    p.drawEllipse(QRectF(-9, -6, 18, 12));
    p.restore();
    p.drawRect(QRectF(28, 12, 4.5, 32));
    QPainterPath flag;
    flag.moveTo(32.5, 12);
    flag.cubicTo(40, 18, 46, 20, 44, 32);
    flag.cubicTo(42, 26, 38, 24, 32.5, 22);
    flag.closeSubpath();
    p.drawPath(flag);

    // The 20-unit letter is scaled like everything else, so at 16 pixels it would be only 5 pixels
    // tall; sizes below 32 show the note alone.
    if (size >= 32) {
        QFont f = QApplication::font();
        f.setBold(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(38, 36, 22, 24), Qt::AlignCenter, QString(c.letter));
    }
    return pm;
}

} // namespace

QIcon programIcon(const QString &program)
{
    const Colours c = coloursOf(program);
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(drawIcon(c, size));
    return icon;
}

void installProgramIcon(const QString &program)
{
    // Becomes the default icon of every window of the application that sets none of its own.
    QApplication::setWindowIcon(programIcon(program));
}

} // namespace lv
