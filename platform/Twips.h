#pragma once
// Sizes and positions given in twips become pixels at 15 twips per pixel.
namespace lv {
inline constexpr int twips(int n)
{
    return n / 15;
}
}
