/*
 * Installs one command per window of this folder into the window registry. Each command is a
 * lambda that returns whether its window was shown. Non-modal windows report whether their show
 * function returned a window. The playlist, formats and translation-help commands run modally and
 * return true once they are done. Backup and Restore share one form and differ only in the
 * argument they pass to it.
 */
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
    WindowRegistry::setCommand(RegistryCommand::Export, [] { return Export::showWindow() != nullptr; });
    WindowRegistry::setCommand(RegistryCommand::GeneralStatistics,
                               [] { return GeneralStatistics::showWindow() != nullptr; });
    WindowRegistry::setCommand(RegistryCommand::GraphR, [] { return GraphR::showWindow() != nullptr; });
    WindowRegistry::setCommand(RegistryCommand::UpdateDataFiles, [] { return UpdateDataFilesCommand(); });
    WindowRegistry::setCommand(RegistryCommand::RecoverCountry, [] { return RecoverCountry(); });
    WindowRegistry::setCommand(RegistryCommand::RecoverAllCountries, [] { return RecoverAllCountries(); });
    WindowRegistry::setCommand(RegistryCommand::ViewMultimedia,
                               [] { return ViewMultimedia::showBrowser() != nullptr; });
    // The playlist dialog lives on this lambda's stack, and exec() blocks until the user closes
    // it. The dialog is destroyed on return, so the command reports true whatever the user chose.
    WindowRegistry::setCommand(RegistryCommand::Playlist, [] {
        Playlist dialog(lockableMainWindow());
        dialog.exec();
        return true;
    });
    WindowRegistry::setCommand(RegistryCommand::Tips, [] { return Tips::showTips() != nullptr; });
    WindowRegistry::setCommand(RegistryCommand::Credits, [] { return Credits::showCredits() != nullptr; });
    WindowRegistry::setCommand(RegistryCommand::OptionsForm, [] { return OptionsForm::showOptions() != nullptr; });
    WindowRegistry::setCommand(RegistryCommand::Formats, [] {
        showFormats(lockableMainWindow());
        return true;
    });
    WindowRegistry::setCommand(RegistryCommand::Translate, [] {
        showTranslationHelp(lockableMainWindow());
        return true;
    });
    // Backup passes 0 and Restore passes 1 to the same BackupForm::open.
    WindowRegistry::setCommand(RegistryCommand::Backup, [] { return BackupForm::open(0) != nullptr; });
    WindowRegistry::setCommand(RegistryCommand::Restore, [] { return BackupForm::open(1) != nullptr; });
}
}
