#include "larkvale/extras/RegisterExtras.h"

#include "larkvale/extras/Credits.h"
#include "larkvale/extras/OptionsForm.h"
#include "larkvale/extras/Tips.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"

#include <QMainWindow>

namespace lv {
// Each window of this folder adds the line that installs its command here.
void registerExtras()
{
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
}
}
