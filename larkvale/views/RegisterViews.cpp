#include "larkvale/shell/WindowRegistry.h"

namespace lv {
// Each document window adds the line that installs its factory here.
void registerViews()
{
}
}
