#pragma once
// Sizes and positions given in twips become pixels at 15 twips per pixel.
#include <QRect>

namespace lv {
inline constexpr int twips(int n)
{
    return n / 15;
}
// A place given in twips, in pixels.
inline QRect twipsRect(int x, int y, int w, int h)
{
    return QRect(twips(x), twips(y), twips(w), twips(h));
}
}
