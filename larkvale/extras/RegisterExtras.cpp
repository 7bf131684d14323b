#include "larkvale/extras/RegisterExtras.h"

#include "larkvale/extras/BackupForm.h"
#include "larkvale/extras/Credits.h"
#include "larkvale/extras/DataRecovery.h"
#include "larkvale/extras/Export.h"
#include "larkvale/extras/GeneralStatistics.h"
#include "larkvale/extras/GraphR.h"
#include "larkvale/extras/Maintenance.h"
#include "larkvale/extras/OptionsForm.h"
#include "larkvale/extras/Playlist.h"
#include "larkvale/extras/Tips.h"
#include "larkvale/extras/ViewMultimedia.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"

#include <QMainWindow>

namespace lv {
// Each window of this folder adds the line that installs its command here.
void registerExtras()
{
    WindowRegistry::setCommand(QStringLiteral("Export"), [] { return Export::showWindow() != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("GeneralStatistics"),
                               [] { return GeneralStatistics::showWindow() != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("GraphR"), [] { return GraphR::showWindow() != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("UpdateDataFiles"), [] { return UpdateDataFilesCommand(); });
    WindowRegistry::setCommand(QStringLiteral("RecoverCountry"), [] { return RecoverCountry(); });
    WindowRegistry::setCommand(QStringLiteral("RecoverAllCountries"), [] { return RecoverAllCountries(); });
    WindowRegistry::setCommand(QStringLiteral("ViewMultimedia"),
                               [] { return ViewMultimedia::showBrowser() != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("Playlist"), [] {
        Playlist dialog(lockableMainWindow());
        dialog.exec();
        return true;
    });
    WindowRegistry::setCommand(QStringLiteral("Tips"), [] { return Tips::showTips() != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("Credits"), [] { return Credits::showCredits() != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("OptionsForm"), [] { return OptionsForm::showOptions() != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("Formats"), [] {
        showFormats(lockableMainWindow());
        return true;
    });
    WindowRegistry::setCommand(QStringLiteral("Translate"), [] {
        showTranslationHelp(lockableMainWindow());
        return true;
    });
    WindowRegistry::setCommand(QStringLiteral("Backup"), [] { return BackupForm::open(0) != nullptr; });
    WindowRegistry::setCommand(QStringLiteral("Restore"), [] { return BackupForm::open(1) != nullptr; });
}
}
