#include "larkvale/editor/RegisterEditor.h"

#include "larkvale/editor/vbAddASong.h"
#include "larkvale/shell/WindowRegistry.h"

namespace lv {
// Each window of this folder adds the line that installs its command here.
void registerEditor()
{
    WindowRegistry::setCommand(RegistryCommand::vbAddASong, [] { return vbAddASong::request() != nullptr; });
}
}
