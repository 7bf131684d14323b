#include "larkvale/extras/RegisterExtras.h"

#include "larkvale/extras/BackupForm.h"
#include "larkvale/shell/WindowRegistry.h"

namespace lv {
// Each window of this folder adds the line that installs its command here.
void registerExtras()
{
    WindowRegistry::setCommand(QStringLiteral("Backup"), [] { return BackupForm::open(0) != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("Restore"), [] { return BackupForm::open(1) != nullptr; });
}
}
