/*
 * Paints two kinds of pictures with QPainter: a flag looked up by country name in a static design
 * table, and a logo for a contest year and city. drawFlag first fills the whole image with the
 * design's first colour, then the case for that design paints over it using further entries of the
 * same colour list. Countries not in the table are drawn as initials on a grey-blue ground.
 * drawLogo derives its colours from the year alone, so the same year always gets the same hues.
 * Both functions end their painter before returning the RGB32 image.
 */
#include "tools/make_demo_db/Pictures.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>

namespace demo {
namespace {
enum class Design { Horizontal, Vertical, NordicCross, CentreCross, Crescent, Disc, Union, Initials };

struct FlagDesign {
    Design design;
    // For Horizontal and Vertical, every entry is one equal stripe, so repeating a colour widens
    // that band: Spain's {Red, Yellow, Yellow, Red} gives a yellow band half the height. The other
    // designs index c[0], c[1] and c[2] directly, and NordicCross reads c[2] only when three
    // colours are given.
    QList<QRgb> colours; // stripes in order; for the others: ground, mark, border
};

const QRgb Red = qRgb(206, 17, 38), White = qRgb(255, 255, 255), Blue = qRgb(0, 56, 168), Navy = qRgb(1, 33, 105),
           Yellow = qRgb(252, 209, 22), Green = qRgb(0, 146, 70), Black = qRgb(0, 0, 0), Orange = qRgb(255, 136, 62),
           Sky = qRgb(0, 161, 222), Gold = qRgb(255, 206, 0), Carmine = qRgb(158, 48, 57), DarkGreen = qRgb(0, 106, 68);

// The function-local static is built once, on the first call, and returned by reference. Keys must
// match the country names passed to drawFlag exactly.
const QHash<QString, FlagDesign> &designs()
{
    static const QHash<QString, FlagDesign> d = {
        {"Albania", {Design::Initials, {Red, Black}}},
        {"Andorra", {Design::Vertical, {Blue, Yellow, Red}}},
        {"Austria", {Design::Horizontal, {Red, White, Red}}},
        {"Belarus", {Design::Horizontal, {Red, Red, DarkGreen}}},
        {"Belgium", {Design::Vertical, {Black, Gold, Red}}},
        {"Bosnia & Herzegovina", {Design::Initials, {Navy, Gold}}},
        {"Bulgaria", {Design::Horizontal, {White, DarkGreen, Red}}},
        {"Croatia", {Design::Horizontal, {Red, White, Navy}}},
        {"Cyprus", {Design::Initials, {White, qRgb(215, 120, 40)}}},
        {"Denmark", {Design::NordicCross, {Red, White}}},
        {"Estonia", {Design::Horizontal, {Sky, Black, White}}},
        {"Finland", {Design::NordicCross, {White, Navy}}},
        {"France", {Design::Vertical, {Navy, White, Red}}},
        {"Germany", {Design::Horizontal, {Black, Red, Gold}}},
        {"Greece", {Design::CentreCross, {Blue, White}}},
        {"Hungary", {Design::Horizontal, {Red, White, DarkGreen}}},
        {"Iceland", {Design::NordicCross, {Navy, Red, White}}},
        {"Ireland", {Design::Vertical, {Green, White, Orange}}},
        {"Israel", {Design::Horizontal, {White, Blue, White, White, White, Blue, White}}},
        {"Italy", {Design::Vertical, {Green, White, Red}}},
        {"Latvia", {Design::Horizontal, {Carmine, Carmine, White, Carmine, Carmine}}},
        {"Lithuania", {Design::Horizontal, {Yellow, DarkGreen, Red}}},
        {"Luxembourg", {Design::Horizontal, {Red, White, Sky}}},
        {"Malta", {Design::Vertical, {White, Red}}},
        {"Moldova", {Design::Vertical, {Blue, Yellow, Red}}},
        {"Monaco", {Design::Horizontal, {Red, White}}},
        {"Netherlands", {Design::Horizontal, {Red, White, Blue}}},
        {"North Macedonia", {Design::Disc, {Red, Yellow}}},
        {"Norway", {Design::NordicCross, {Red, Navy, White}}},
        {"Poland", {Design::Horizontal, {White, Red}}},
        {"Portugal", {Design::Vertical, {DarkGreen, DarkGreen, Red, Red, Red}}},
        {"Romania", {Design::Vertical, {Navy, Yellow, Red}}},
        {"Russia", {Design::Horizontal, {White, Blue, Red}}},
        {"Serbia & Montenegro", {Design::Horizontal, {Blue, White, Red}}},
        {"Slovenia", {Design::Horizontal, {White, Blue, Red}}},
        {"Spain", {Design::Horizontal, {Red, Yellow, Yellow, Red}}},
        {"Sweden", {Design::NordicCross, {qRgb(0, 106, 167), Gold}}},
        {"Switzerland", {Design::CentreCross, {Red, White}}},
        {"Turkey", {Design::Crescent, {Red, White}}},
        {"Ukraine", {Design::Horizontal, {qRgb(0, 87, 183), Yellow}}},
        {"United Kingdom", {Design::Union, {Navy, White, Red}}},
    };
    return d;
}

// Takes the upper-cased first character of each space-separated word that starts with a letter, so
// "Bosnia & Herzegovina" gives "BH" because '&' is skipped. With fewer than two letters, it falls
// back to the first two characters of the name: "Albania" gives "AL". The result is capped at
// three characters.
QString initialsOf(const QString &country)
{
    QString s;
    for (const QString &word : country.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (word.front().isLetter())
            s += word.front().toUpper();
    if (s.size() < 2)
        s = country.left(2).toUpper();
    return s.left(3);
}

// Draws two full-length bars of the given thickness, one horizontal through centre.y and one
// vertical through centre.x.
void drawCross(QPainter &p, QPointF centre, double thickness, int w, int h, QColor c)
{
    p.fillRect(QRectF(0, centre.y() - thickness / 2, w, thickness), c);
    p.fillRect(QRectF(centre.x() - thickness / 2, 0, thickness, h), c);
}
}

QImage drawFlag(const QString &country, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    const auto it = designs().constFind(country);
    // An unknown name falls back to the Initials design, so c[1] always exists for it.
    const FlagDesign d = it != designs().constEnd() ? *it : FlagDesign{Design::Initials, {qRgb(90, 90, 140), White}};
    const QList<QRgb> &c = d.colours;
    p.fillRect(img.rect(), QColor(c[0]));
    switch (d.design) {
    case Design::Horizontal:
        for (int i = 0; i < c.size(); ++i)
            p.fillRect(QRectF(0, h * i / double(c.size()), w, h / double(c.size()) + 1), QColor(c[i]));
        break;
    case Design::Vertical:
        for (int i = 0; i < c.size(); ++i)
            p.fillRect(QRectF(w * i / double(c.size()), 0, w / double(c.size()) + 1, h), QColor(c[i]));
        break;
    case Design::NordicCross: {
        // The cross centre sits at 36% of the width, toward the left edge.
        const QPointF centre(w * 0.36, h * 0.5);
        // With three colours, a wider 0.25h cross in c[2] goes down first and a 0.13h cross in
        // c[1] is drawn over it, leaving a border. With two colours, a single 0.18h cross is
        // drawn.
        if (c.size() > 2)
            drawCross(p, centre, h * 0.25, w, h, QColor(c[2]));
        drawCross(p, centre, h * (c.size() > 2 ? 0.13 : 0.18), w, h, QColor(c[1]));
        break;
    }
    case Design::CentreCross:
        // Both bars are 0.6h long. The vertical bar is 0.16w thick and the horizontal one 0.16h,
        // so the arms match in thickness only when w equals h.
        p.fillRect(QRectF(w * 0.42, h * 0.2, w * 0.16, h * 0.6), QColor(c[1]));
        p.fillRect(QRectF(w * 0.5 - h * 0.3, h * 0.42, h * 0.6, h * 0.16), QColor(c[1]));
        break;
    case Design::Crescent:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(c[1]));
        // A mark-coloured disc is drawn first. A smaller ground-coloured disc shifted right then
        // cuts into it, leaving the crescent. A small disc further right is added last.
        p.drawEllipse(QPointF(w * 0.38, h * 0.5), h * 0.25, h * 0.25);
        p.setBrush(QColor(c[0]));
        p.drawEllipse(QPointF(w * 0.42, h * 0.5), h * 0.2, h * 0.2);
        p.setBrush(QColor(c[1]));
        p.drawEllipse(QPointF(w * 0.58, h * 0.5), h * 0.08, h * 0.08);
        break;
    case Design::Disc:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(c[1]));
        p.drawEllipse(QPointF(w * 0.5, h * 0.5), h * 0.3, h * 0.3);
        break;
    case Design::Union: {
        const double t = h * 0.2;
        // Thick diagonals go down in c[1] and thinner ones in c[2] on top at a third of the width.
        // The cross is then layered the same way, at h/3 and then h/5.
        p.setPen(QPen(QColor(c[1]), t));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(QPen(QColor(c[2]), t / 3));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        drawCross(p, QPointF(w / 2.0, h / 2.0), h / 3.0, w, h, QColor(c[1]));
        drawCross(p, QPointF(w / 2.0, h / 2.0), h / 5.0, w, h, QColor(c[2]));
        break;
    }
    case Design::Initials: {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // The text is half the image height, but never below 6 pixels.
        f.setPixelSize(std::max(6, h / 2));
        p.setFont(f);
        p.setPen(QColor(c[1]));
        p.drawText(img.rect(), Qt::AlignCenter, initialsOf(country));
        break;
    }
    }
    p.end();
    return img;
}

QImage drawLogo(int year, const QString &city, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: year 2004 gives 94188 mod 360 = 228, and the second gradient stop is at
    // (228+60)%360 = 288.
    const int hue = (year * 47) % 360;
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor::fromHsv(hue, 200, 120));
    g.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 160, 230));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 90), h / 40.0));
    p.setBrush(Qt::NoBrush);
    // Three concentric ellipses are drawn at 1, 2 and 3 times the base radii, so the outermost
    // reaches 42% of the width from the centre.
    for (int i = 1; i <= 3; ++i)
        p.drawEllipse(QPointF(w * 0.5, h * 0.45), w * 0.14 * i, h * 0.12 * i);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(h / 4);
    p.setFont(f);
    // The year sits in the middle band, from 25% to 60% of the height, between the title band
    // above and the city band below.
    p.drawText(QRectF(0, h * 0.25, w, h * 0.35), Qt::AlignCenter, QString::number(year));
    f.setBold(false);
    f.setPixelSize(std::max(6, h / 12));
    p.setFont(f);
    p.drawText(QRectF(0, h * 0.04, w, h * 0.16), Qt::AlignCenter, QStringLiteral("Eurovision Song Contest"));
    f.setPixelSize(std::max(6, h / 10));
    p.setFont(f);
    p.drawText(QRectF(0, h * 0.72, w, h * 0.2), Qt::AlignCenter, city);
    p.end();
    return img;
}
}
