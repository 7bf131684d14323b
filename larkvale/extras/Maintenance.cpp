#include "larkvale/extras/Maintenance.h"

namespace lv {
bool ConvertVersion1Files()
{
    // The conversion of version-1 song files is not part of this program yet:
    // nothing is converted, so the marker stays for the start that can.
    return false;
}
}
