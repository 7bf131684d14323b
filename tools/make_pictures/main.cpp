// Draws the pictures that the program folder ships with the main program:
// the splash, the three toolbar icon sets, the menu pictures, the status
// pictures and the default wallpaper.
//
//   make_pictures <program folder>
//
// The status pictures and the wallpaper keep their GIF names and are GIF
// files; the program's own pictures under ICONS are PNG files.
#include "tools/make_demo_db/GifWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// The shapes drawSymbol draws; the toolbar and menu tables below pick from them by name, so the
// order of the list itself matters to no caller.
enum class Symbol {
    Plus,
    Note,
    Flag,
    Pencil,
    Cross,
    Microphone,
    Bars,
    Magnifier,
    Wrench,
    Info,
    Box,
    Film,
    ArrowBack,
    Disk,
    DiskArrow,
    Pie,
    Bulb,
    Page,
    Power,
    Play,
    ArrowUp,
    PageText,
    Globe,
    Speech,
    ArrowDown,
    List
};

// Draws one symbol into the square box (coordinates 0..1 scaled to the box).
void drawSymbol(QPainter &p, Symbol s, const QRectF &box, const QColor &ink, const QColor &fill)
{
    // save and restore bracket the whole drawing, so the painter's pen, brush and transform are
    // the same after the call as before.
    p.save();
    // After translate and scale, coordinate 0..1 covers the box, so a pen width of 0.08 is 8
    // percent of the box side.
    p.translate(box.topLeft());
    p.scale(box.width(), box.height());
    // The default pen is kept in pen so cases that change it, such as Wrench, can return to it.
    QPen pen(ink, 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(fill);
    switch (s) {
    case Symbol::Plus:
        // Plus and Cross use a thicker round-capped pen and draw only lines, so fill is unused.
        p.setPen(QPen(ink, 0.18, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.5, 0.18), QPointF(0.5, 0.82));
        p.drawLine(QPointF(0.18, 0.5), QPointF(0.82, 0.5));
        break;
    case Symbol::Note:
        // Two note heads with their stems and a heavier beam joining the stem tops.
        p.drawEllipse(QRectF(0.18, 0.62, 0.26, 0.2));
        p.drawEllipse(QRectF(0.56, 0.54, 0.26, 0.2));
        p.drawLine(QPointF(0.42, 0.72), QPointF(0.42, 0.2));
        p.drawLine(QPointF(0.8, 0.64), QPointF(0.8, 0.12));
        p.setPen(QPen(ink, 0.12));
        p.drawLine(QPointF(0.42, 0.22), QPointF(0.8, 0.14));
        break;
    case Symbol::Flag:
        p.drawLine(QPointF(0.2, 0.1), QPointF(0.2, 0.9));
        p.drawRect(QRectF(0.2, 0.14, 0.62, 0.42));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // An ink band across the middle of the flag; Qt::NoPen keeps it free of an outline.
        p.drawRect(QRectF(0.2, 0.28, 0.62, 0.14));
        break;
    case Symbol::Pencil: {
        QPainterPath path;
        path.moveTo(0.2, 0.8);
        path.lineTo(0.26, 0.6);
        path.lineTo(0.7, 0.16);
        path.lineTo(0.84, 0.3);
        path.lineTo(0.4, 0.74);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Symbol::Cross:
        p.setPen(QPen(ink, 0.18, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.22, 0.22), QPointF(0.78, 0.78));
        p.drawLine(QPointF(0.78, 0.22), QPointF(0.22, 0.78));
        break;
    case Symbol::Microphone:
        // The head is a rounded rectangle; the holder arc below is drawn without a brush so it
        // stays open.
        p.drawRoundedRect(QRectF(0.36, 0.1, 0.28, 0.46), 0.14, 0.14);
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree: the arc starts at 180 degrees and sweeps 180,
        // the lower half of the ellipse.
        p.drawArc(QRectF(0.24, 0.3, 0.52, 0.4), 180 * 16, 180 * 16);
        p.drawLine(QPointF(0.5, 0.7), QPointF(0.5, 0.86));
        p.drawLine(QPointF(0.34, 0.88), QPointF(0.66, 0.88));
        break;
    case Symbol::Bars:
        p.drawRect(QRectF(0.14, 0.5, 0.18, 0.36));
        p.drawRect(QRectF(0.41, 0.2, 0.18, 0.66));
        p.drawRect(QRectF(0.68, 0.38, 0.18, 0.48));
        break;
    case Symbol::Magnifier:
        p.drawEllipse(QRectF(0.14, 0.14, 0.46, 0.46));
        p.setPen(QPen(ink, 0.16, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.56, 0.56), QPointF(0.84, 0.84));
        break;
    case Symbol::Wrench:
        p.setPen(QPen(ink, 0.16, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.24, 0.8), QPointF(0.6, 0.42));
        // Back to the thin pen for the wrench head after the thick handle.
        p.setPen(pen);
        p.drawEllipse(QRectF(0.5, 0.14, 0.36, 0.36));
        break;
    case Symbol::Info:
        p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
        p.setPen(QPen(ink, 0.13, Qt::SolidLine, Qt::RoundCap));
        // With a round cap, drawPoint gives the dot of the i as a disc of the pen width.
        p.drawPoint(QPointF(0.5, 0.3));
        p.drawLine(QPointF(0.5, 0.46), QPointF(0.5, 0.72));
        break;
    case Symbol::Box:
        p.drawRect(QRectF(0.14, 0.34, 0.72, 0.52));
        p.drawLine(QPointF(0.14, 0.34), QPointF(0.3, 0.14));
        p.drawLine(QPointF(0.86, 0.34), QPointF(0.7, 0.14));
        p.drawLine(QPointF(0.3, 0.14), QPointF(0.7, 0.14));
        p.drawLine(QPointF(0.5, 0.34), QPointF(0.5, 0.6));
        break;
    case Symbol::Film:
        p.drawRect(QRectF(0.12, 0.2, 0.76, 0.6));
        p.setBrush(ink);
        // Four sprocket holes along the top and four along the bottom edge, 0.18 apart.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(0.18 + 0.18 * i, 0.24, 0.08, 0.08));
            p.drawRect(QRectF(0.18 + 0.18 * i, 0.68, 0.08, 0.08));
        }
        break;
    case Symbol::ArrowBack:
    case Symbol::ArrowUp:
    case Symbol::ArrowDown: {
        // The arrow is drawn once, pointing up around the centre, then rotated: -90 turns it left
        // for ArrowBack, 180 turns it down for ArrowDown.
        p.save();
        p.translate(0.5, 0.5);
        p.rotate(s == Symbol::ArrowBack ? -90 : s == Symbol::ArrowDown ? 180 : 0);
        QPainterPath path;
        path.moveTo(0, -0.38);
        path.lineTo(0.34, 0.02);
        path.lineTo(0.14, 0.02);
        path.lineTo(0.14, 0.38);
        path.lineTo(-0.14, 0.38);
        path.lineTo(-0.14, 0.02);
        path.lineTo(-0.34, 0.02);
        path.closeSubpath();
        p.drawPath(path);
        p.restore();
        break;
    }
    case Symbol::Disk:
    case Symbol::DiskArrow:
        p.drawRect(QRectF(0.14, 0.14, 0.72, 0.72));
        p.setBrush(ink);
        // The ink label on the upper edge; DiskArrow adds a filled disc on the lower half.
        p.drawRect(QRectF(0.3, 0.14, 0.4, 0.24));
        if (s == Symbol::DiskArrow) {
            p.setBrush(fill);
            p.drawEllipse(QRectF(0.36, 0.5, 0.28, 0.28));
        }
        break;
    case Symbol::Pie:
        p.drawEllipse(QRectF(0.12, 0.12, 0.76, 0.76));
        p.setBrush(ink);
        // A negative span sweeps clockwise: the slice starts at 12 o'clock and covers 110 degrees.
        p.drawPie(QRectF(0.12, 0.12, 0.76, 0.76), 90 * 16, -110 * 16);
        break;
    case Symbol::Bulb:
        p.drawEllipse(QRectF(0.24, 0.1, 0.52, 0.52));
        p.drawRect(QRectF(0.38, 0.62, 0.24, 0.22));
        break;
    case Symbol::Page:
    case Symbol::PageText:
        p.drawRect(QRectF(0.2, 0.1, 0.6, 0.8));
        p.setPen(QPen(ink, 0.06));
        // Page has four text lines; PageText has two and a T-shaped mark below them.
        for (int i = 0; i < (s == Symbol::Page ? 4 : 2); ++i)
            p.drawLine(QPointF(0.3, 0.28 + 0.14 * i), QPointF(0.7, 0.28 + 0.14 * i));
        if (s == Symbol::PageText) {
            p.setPen(QPen(ink, 0.1));
            p.drawLine(QPointF(0.36, 0.6), QPointF(0.64, 0.6));
            p.drawLine(QPointF(0.5, 0.6), QPointF(0.5, 0.82));
        }
        break;
    case Symbol::Power:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 0.12, Qt::SolidLine, Qt::RoundCap));
        // The arc starts at 120 degrees and sweeps 300, leaving a 60-degree gap at the top where
        // the vertical stroke stands.
        p.drawArc(QRectF(0.16, 0.18, 0.68, 0.68), 120 * 16, 300 * 16);
        p.drawLine(QPointF(0.5, 0.1), QPointF(0.5, 0.48));
        break;
    case Symbol::Play: {
        QPainterPath path;
        path.moveTo(0.26, 0.14);
        path.lineTo(0.84, 0.5);
        path.lineTo(0.26, 0.86);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Symbol::Globe:
        p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
        p.setBrush(Qt::NoBrush);
        // A narrower ellipse and the horizontal line give the meridian and equator; NoBrush keeps
        // them from covering the globe's fill.
        p.drawEllipse(QRectF(0.32, 0.1, 0.36, 0.8));
        p.drawLine(QPointF(0.1, 0.5), QPointF(0.9, 0.5));
        break;
    case Symbol::Speech: {
        QPainterPath path;
        path.addRoundedRect(QRectF(0.1, 0.12, 0.8, 0.56), 0.14, 0.14);
        path.moveTo(0.3, 0.66);
        path.lineTo(0.24, 0.9);
        path.lineTo(0.48, 0.68);
        // simplified() merges the tail with the rounded box so the outline is drawn as one shape
        // without an inner seam.
        p.drawPath(path.simplified());
        p.setPen(QPen(ink, 0.08));
        // Three strokes inside the bubble form a letter A.
        p.drawLine(QPointF(0.34, 0.58), QPointF(0.5, 0.22));
        p.drawLine(QPointF(0.5, 0.22), QPointF(0.66, 0.58));
        p.drawLine(QPointF(0.4, 0.46), QPointF(0.6, 0.46));
        break;
    }
    case Symbol::List:
        for (int i = 0; i < 3; ++i) {
            // Three rows, 0.26 apart, each a small square bullet and a line.
            p.drawRect(QRectF(0.12, 0.16 + 0.26 * i, 0.12, 0.12));
            p.drawLine(QPointF(0.34, 0.22 + 0.26 * i), QPointF(0.88, 0.22 + 0.26 * i));
        }
        break;
    }
    p.restore();
}

// Pixels left unpainted stay fully transparent in the saved PNG.
QImage transparent(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The parent folder is created first; if that fails, img.save fails and its false result reports
// it.
bool savePng(const QImage &img, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return img.save(path, "PNG");
}

// The 256 colours that occur most: pixels are counted in buckets of nearby
// colours and each bucket gives the mean of its pixels, so that smooth
// gradients keep their steps when the picture becomes a GIF.
QList<QRgb> frequentColours(const QImage &img)
{
    // Sums are 64-bit so a large picture cannot overflow the channel totals.
    struct Bucket {
        qint64 count = 0, r = 0, g = 0, b = 0;
    };
    QHash<QRgb, Bucket> buckets;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The mask clears the two lowest bits of each colour channel and the alpha byte, so
            // for example 0x818283 and 0x808080 share the bucket 0x808080.
            Bucket &bucket = buckets[line[x] & 0xFCFCFCu];
            ++bucket.count;
            bucket.r += qRed(line[x]);
            bucket.g += qGreen(line[x]);
            bucket.b += qBlue(line[x]);
        }
    }
    // Sorted by pixel count, most first; the order of buckets with equal counts follows the hash
    // and is not fixed.
    QList<Bucket> sorted = buckets.values();
    std::sort(sorted.begin(), sorted.end(), [](const Bucket &a, const Bucket &b) { return a.count > b.count; });
    QList<QRgb> table;
    // A picture with fewer than 256 buckets gives a shorter table, and an empty picture an empty
    // one.
    for (qsizetype i = 0; i < sorted.size() && i < 256; ++i) {
        const Bucket &b = sorted[i];
        // Each bucket holds at least one pixel, so count is never zero; the integer mean of the
        // pixels is used rather than the masked key.
        table.append(qRgb(int(b.r / b.count), int(b.g / b.count), int(b.b / b.count)));
    }
    return table;
}

// Converts to RGB32 first, dropping alpha, so the colour table and the indexed picture are built
// from the same opaque pixels.
bool saveGifFile(const QImage &picture, const QString &path)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // ThresholdDither maps each pixel to a nearby table colour without dithering noise; pixels
    // from buckets outside the 256 most frequent take the nearest colour in the table.
    return demo::saveGif(rgb.convertToFormat(QImage::Format_Indexed8, frequentColours(rgb), Qt::ThresholdDither), path);
}

// The toolbar images 1 to 9 (buttons Add, Edit, Delete, Countries, Contests,
// Charts, Search, Maintenance, Credits) in one of three styles: plain
// colours, white on blue discs, black on yellow road signs.
QImage toolbarImage(int set, int index)
{
    // index runs 0 to 8 and picks both the symbol and its colour, so the two tables must keep the
    // same order.
    static const Symbol symbols[9] = {Symbol::Plus, Symbol::Pencil,    Symbol::Cross,  Symbol::Flag, Symbol::Microphone,
                                      Symbol::Bars, Symbol::Magnifier, Symbol::Wrench, Symbol::Info};
    static const QColor colours[9] = {QColor(0x2e, 0x9d, 0x3c), QColor(0xd0, 0x8a, 0x10), QColor(0xc8, 0x28, 0x28),
                                      QColor(0x24, 0x5d, 0xc8), QColor(0x8a, 0x3c, 0xb4), QColor(0x1c, 0x8c, 0x9c),
                                      QColor(0x50, 0x50, 0x60), QColor(0x70, 0x60, 0x50), QColor(0x20, 0x70, 0xd0)};
    // A 32 by 32 picture on a transparent background.
    QImage img = transparent(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const Symbol s = symbols[index];
    // Set 1 draws the symbol in its own colours over almost the whole picture; set 2 puts it white
    // on a blue disc; any other set draws it black on a yellow diamond.
    switch (set) {
    // The ink is the button colour darkened and the fill the same colour lightened, so each button
    // keeps its own hue.
    case 1: drawSymbol(p, s, QRectF(2, 2, 28, 28), colours[index].darker(140), colours[index].lighter(130)); break;
    case 2:
        p.setPen(QPen(QColor(0x10, 0x28, 0x60), 1.5));
        p.setBrush(QColor(0x2a, 0x56, 0xb8));
        p.drawEllipse(QRectF(1, 1, 30, 30));
        // The symbol box is smaller than the disc so it sits inside it with a margin, and its fill
        // matches the disc.
        drawSymbol(p, s, QRectF(7, 7, 18, 18), Qt::white, QColor(0x2a, 0x56, 0xb8));
        break;
    default: {
        // The diamond's corners sit half a pixel in from the edges so the 1.5-pixel outline stays
        // inside the 32 by 32 picture.
        QPolygonF diamond({QPointF(16, 0.5), QPointF(31.5, 16), QPointF(16, 31.5), QPointF(0.5, 16)});
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(0xf5, 0xc4, 0x18));
        p.drawPolygon(diamond);
        drawSymbol(p, s, QRectF(9, 9, 14, 14), Qt::black, QColor(0xf5, 0xc4, 0x18));
        break;
    }
    }
    return img;
}

// The 26 menu pictures, 16 by 16 pixels, in the order of the menu items.
QImage menuImage(int index)
{
    // index runs 0 to 25; the same symbol may serve several menu items.
    static const Symbol symbols[26] = {Symbol::Note,      Symbol::Flag,       Symbol::Pencil,    Symbol::Cross,
                                       Symbol::Flag,      Symbol::Microphone, Symbol::Box,       Symbol::Magnifier,
                                       Symbol::Film,      Symbol::ArrowBack,  Symbol::ArrowBack, Symbol::Disk,
                                       Symbol::DiskArrow, Symbol::Pie,        Symbol::Bars,      Symbol::Info,
                                       Symbol::Bulb,      Symbol::Page,       Symbol::Power,     Symbol::Play,
                                       Symbol::ArrowUp,   Symbol::PageText,   Symbol::Globe,     Symbol::Speech,
                                       Symbol::ArrowDown, Symbol::List};
    // The hue steps by 47 degrees per item, so neighbouring items get distinct colours: item 3 has
    // hue 141, item 8 has hue 16.
    const QColor fill = QColor::fromHsv((index * 47) % 360, 120, 235);
    QImage img = transparent(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The ink is the fill darkened by 230 percent, so the outline always stays darker than the
    // fill.
    drawSymbol(p, symbols[index], QRectF(1, 1, 14, 14), fill.darker(230), fill);
    if (index == 0 || index == 1) { // the two Add items carry a small plus
        p.setPen(QPen(QColor(0x1a, 0x80, 0x2a), 2));
        // The plus sits in the lower right corner, over the symbol.
        p.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
        p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
    }
    return img;
}

// A black picture with a blue glow around centre that fades to black.
QImage glowOnBlack(const QSize &size, const QPointF &centre, qreal radius, const QColor &inner)
{
    QImage img(size, QImage::Format_RGB32);
    // The black fill is painted over completely by the gradient, whose outermost stop is black as
    // well.
    img.fill(Qt::black);
    QPainter p(&img);
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, inner);
    // The colour is already darkened at 70 percent of the radius, so most of the fade happens near
    // the centre.
    glow.setColorAt(0.7, inner.darker(280));
    glow.setColorAt(1, Qt::black);
    // Past the radius the gradient keeps its last colour, so everything outside the circle is
    // black.
    p.fillRect(img.rect(), glow);
    return img;
}

QImage splash()
{
    // 504 by 403 pixels with the glow centred above the middle, behind the star ring.
    QImage img = glowOnBlack(QSize(504, 403), QPointF(252, 170), 260, QColor(0x24, 0x2c, 0x80));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A ring of twelve stars around a microphone.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        // Twelve stars 30 degrees apart on a circle of radius 120 around (252, 150).
        const double a = i * M_PI / 6;
        const QPointF c(252 + 120 * std::cos(a), 150 + 120 * std::sin(a));
        QPainterPath star;
        for (int k = 0; k < 10; ++k) {
            // Ten corners alternate between radius 12 and radius 5, starting straight up at -90
            // degrees, which gives a five-pointed star.
            const double r = (k % 2) ? 5.0 : 12.0;
            const double b = -M_PI / 2 + k * M_PI / 5;
            const QPointF pt(c.x() + r * std::cos(b), c.y() + r * std::sin(b));
            k ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setBrush(QColor(0xff, 0xd8, 0x30));
        p.drawPath(star);
    }
    // The microphone is centred on the star ring: its 80-pixel box starts 40 pixels left of x 252.
    drawSymbol(p, Symbol::Microphone, QRectF(212, 110, 80, 80), QColor(0xe0, 0xe0, 0xf0), QColor(0x40, 0x48, 0xa0));
    QFont title(QStringLiteral("Sans Serif"), 34, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    // Title, subtitle and loading line each take a full-width band and are centred within it.
    p.drawText(QRectF(0, 285, 504, 50), Qt::AlignCenter, QStringLiteral("Larkvale"));
    QFont sub(QStringLiteral("Sans Serif"), 13);
    p.setFont(sub);
    p.setPen(QColor(0xc8, 0xcc, 0xe8));
    p.drawText(QRectF(0, 335, 504, 30), Qt::AlignCenter, QStringLiteral("Eurovision Song Contest Database"));
    p.setFont(QFont(QStringLiteral("Sans Serif"), 9));
    p.setPen(QColor(0x80, 0x84, 0xa0));
    p.drawText(QRectF(0, 372, 504, 20), Qt::AlignCenter, QStringLiteral("Loading..."));
    return img;
}

// The default wallpaper: a dark glow that fades into the black back colour
// of the main window, so the unscaled picture has no visible edge.
QImage wallpaper()
{
    // The centre lies left of and above the picture's middle, with a radius larger than half the
    // width so the glow reaches most of the picture.
    QImage img = glowOnBlack(QSize(1024, 768), QPointF(420, 300), 620, QColor(0x1a, 0x22, 0x5a));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Twelve dim dots 30 degrees apart on a circle of radius 170 around the glow centre.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        p.setBrush(QColor(0x50, 0x58, 0x98));
        p.drawEllipse(QPointF(420 + 170 * std::cos(a), 300 + 170 * std::sin(a)), 7, 7);
    }
    p.setFont(QFont(QStringLiteral("Sans Serif"), 40, QFont::Bold));
    p.setPen(QColor(0x34, 0x3c, 0x78));
    p.drawText(QRectF(120, 270, 600, 60), Qt::AlignCenter, QStringLiteral("Larkvale"));
    return img;
}

// A status picture (89 by 64 pixels): a symbol, crossed out when absent.
QImage statusPicture(Symbol s, bool present, const QString &caption)
{
    // An opaque light grey picture, since the result is saved as a GIF.
    QImage img(89, 64, QImage::Format_RGB32);
    img.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset places the one-pixel frame on the outermost pixel row and column.
    p.drawRect(QRectF(0.5, 0.5, 88, 63));
    const QColor ink = present ? QColor(0x1e, 0x78, 0x30) : QColor(0x80, 0x80, 0x80);
    const QColor fill = present ? QColor(0x7c, 0xd0, 0x8a) : QColor(0xd0, 0xd0, 0xd0);
    drawSymbol(p, s, QRectF(28, 4, 34, 34), ink, fill);
    if (!present) {
        p.setPen(QPen(QColor(0xc8, 0x28, 0x28), 3, Qt::SolidLine, Qt::RoundCap));
        // The red line runs corner to corner across the symbol box only, leaving the caption
        // readable.
        p.drawLine(QPointF(28, 6), QPointF(62, 38));
    }
    p.setFont(QFont(QStringLiteral("Sans Serif"), 7));
    p.setPen(QColor(0x40, 0x40, 0x40));
    // The caption is centred in the band below the symbol.
    p.drawText(QRectF(0, 42, 89, 18), Qt::AlignCenter, caption);
    return img;
}

QImage noFlag()
{
    // The same 27 by 18 size as the small flags the demo database tool draws.
    QImage img(27, 18, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(0x90, 0x90, 0x90));
    // drawRect with a one-pixel pen covers pixel columns 0 to 26 and rows 0 to 17, exactly the
    // picture's edge.
    p.drawRect(0, 0, 26, 17);
    p.setFont(QFont(QStringLiteral("Sans Serif"), 8, QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("?"));
    return img;
}
}

int main(int argc, char **argv)
{
    // The offscreen platform lets the tool paint and lay out text without a display; a platform
    // the caller sets is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Exit codes: 2 for wrong arguments, 1 when any picture fails, 0 when all are written.
    if (argc != 2) {
        err << "usage: make_pictures <program folder>\n";
        return 2;
    }
    // The argument is decoded with the local 8-bit encoding, the one the system passes
    // command-line arguments in.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // ok chains every step with &&, so after the first failure no further picture is drawn or
    // written.
    bool ok = QDir().mkpath(folder);
    // Names are joined with '/', and savePng creates the ICONS subfolders each name needs.
    auto file = [&folder](const QString &name) { return folder + QLatin1Char('/') + name; };

    ok = ok && savePng(splash(), file(QStringLiteral("ICONS/intro.png")));
    // Toolbar pictures are numbered 1 to 9 in their files while toolbarImage takes 0 to 8.
    for (int set = 1; set <= 3; ++set)
        for (int i = 0; i < 9; ++i)
            ok =
                ok && savePng(toolbarImage(set, i), file(QStringLiteral("ICONS/Toolbar%1/%2.png").arg(set).arg(i + 1)));
    // Menu pictures keep the 0-based index as their file name, 0 to 25.
    for (int i = 0; i < 26; ++i)
        ok = ok && savePng(menuImage(i), file(QStringLiteral("ICONS/Menu/%1.png").arg(i)));

    // The status pictures, missing flag and wallpaper go straight into the program folder, which
    // was created above.
    ok = ok && saveGifFile(statusPicture(Symbol::Page, false, QStringLiteral("No picture")),
                           file(QStringLiteral("nopic.gif")));
    ok = ok &&
         saveGifFile(statusPicture(Symbol::Note, true, QStringLiteral("Sound")), file(QStringLiteral("yessound.gif")));
    ok = ok && saveGifFile(statusPicture(Symbol::Note, false, QStringLiteral("No sound")),
                           file(QStringLiteral("nosound.gif")));
    ok = ok &&
         saveGifFile(statusPicture(Symbol::Film, true, QStringLiteral("Video")), file(QStringLiteral("yesvideos.gif")));
    ok = ok && saveGifFile(statusPicture(Symbol::Film, false, QStringLiteral("No video")),
                           file(QStringLiteral("novideos.gif")));
    ok = ok && saveGifFile(noFlag(), file(QStringLiteral("noflag.gif")));
    ok = ok && saveGifFile(wallpaper(), file(QStringLiteral("back.gif")));
    // A single message covers every failure, since ok does not record which picture failed.
    if (!ok) {
        err << "make_pictures: could not write the pictures into " << folder << "\n";
        return 1;
    }
    return 0;
}
