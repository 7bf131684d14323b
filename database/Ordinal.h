#pragma once
// Ordinal numbers as English writes them: 1st, 2nd, 3rd, 4th, 11th, 12th,
// 13th, 21st, 22nd, 101st, 111th, ...
#include <QString>

namespace lv {
QString englishOrdinal(int n);
}
