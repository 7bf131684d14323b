#pragma once
// Simple pictures of the demo database: country flags drawn from a few
// stripes, crosses and emblems, and contest logos.
#include <QImage>
#include <QString>

namespace demo {
// The flag of a country at the given size; countries without a design get a
// plain flag with their initials.
QImage drawFlag(const QString &country, int width, int height);
// The logo of a contest year with its host city.
QImage drawLogo(int year, const QString &city, int width, int height);
}
