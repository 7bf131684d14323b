/*
 * Converts record text fields to and from Windows-1252: reading trims surrounding blanks through
 * storedTextBounds, and writing cuts the text to the field width and pads it with blanks.
 */
#include "database/Records.h"
#include "database/Cp1252.h"

namespace lv::detail {
QString readTextField(const unsigned char *p, int width)
{
    int begin = 0;
    int end = 0;
    storedTextBounds(p, width, &begin, &end);
    return fromCp1252(reinterpret_cast<const char *>(p + begin), end - begin);
}

void writeTextField(unsigned char *p, int width, const QString &text)
{
    const int n = static_cast<int>(std::min<qsizetype>(text.size(), width));
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(toCp1252Char(text.at(i)));
    std::memset(p + n, ' ', static_cast<size_t>(width - n));
}
}

namespace lv {
QString DamagedField::name() const
{
    if (!field)
        return QString();
    const QString base = QString::fromLatin1(field->name);
    return field->slotCount > 1 ? base + QLatin1Char(' ') + QString::number(slot) : base;
}
}
