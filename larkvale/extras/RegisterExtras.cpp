#include "larkvale/extras/RegisterExtras.h"

#include "larkvale/extras/Playlist.h"
#include "larkvale/extras/ViewMultimedia.h"
#include "larkvale/shell/SharedServices.h"

#include <QMainWindow>
#include "larkvale/shell/WindowRegistry.h"

namespace lv {
// Each window of this folder adds the line that installs its command here.
void registerExtras()
{
    WindowRegistry::setCommand(QStringLiteral("ViewMultimedia"), [] { return ViewMultimedia::showBrowser() != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("Playlist"), [] {
        Playlist dialog(lockableMainWindow());
        dialog.exec();
        return true;
    });
}
}
