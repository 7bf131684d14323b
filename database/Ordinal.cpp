/*
 * Formats an integer with its English ordinal suffix.
 */
#include "database/Ordinal.h"

#include <cstdlib>

namespace lv {

QString englishOrdinal(int n)
{
    const int last2 = std::abs(n) % 100;
    const char *suffix = "th";
    // Endings 11, 12 and 13 (as in 111 or 212) take "th"; otherwise the last digit decides. For
    // example, 22 gives "22nd", and -3 gives "-3rd" because abs is used.
    if (last2 < 11 || last2 > 13) {
        switch (std::abs(n) % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

} // namespace lv
