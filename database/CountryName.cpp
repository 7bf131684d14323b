/*
 * Checks that names taken from files, packages or the user are single path components. A country
 * name follows exactly the file-name rules.
 */
#include "database/CountryName.h"

namespace lv {
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.front().isSpace() || name.back().isSpace())
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // This rejects C0 controls, DEL and the C1 range 0x80 to 0x9F, along with the three
        // separators.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || c == QLatin1Char('\\') || c == QLatin1Char('/') ||
            c == QLatin1Char(':'))
            return false;
    }
    return true;
}

bool isPlainCountryName(const QString &name)
{
    return isPlainFileName(name);
}

QString refusedCountryNameMessage(const QString &name)
{
    return QStringLiteral("\"%1\" is not a valid country name: a country name must be a single "
                          "folder name without \\, /, : or control characters.")
        .arg(name);
}
}
