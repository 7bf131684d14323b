#include "larkvale/shell/Maintenance.h"

namespace lv {
void ConvertVersion1Files()
{
    // The conversion of version-1 song files comes later.
}
}
