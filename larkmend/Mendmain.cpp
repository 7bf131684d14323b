/*
 * Function-local statics hold the shared wizard state and the map of task factories; both are
 * created on first use and last for the whole program. wizardStartMode picks the wizard's offer,
 * and showWizard and endLarkmend bring the wizard back or end the program. taskWindowFactory
 * returns a registered factory, else a function that calls openTaskWindow.
 */
#include "larkmend/Mendmain.h"

#include "larkmend/LMOptions.h"
#include "packages/PackageFormat.h"

#include <QApplication>
#include <QMap>
#include <QWidget>

namespace lv {

namespace {
MendmainState &state()
{
    static MendmainState s;
    return s;
}

QMap<int, TaskWindowFactory> &factories()
{
    static QMap<int, TaskWindowFactory> f;
    return f;
}
}

MendmainState &Mendmain()
{
    return state();
}

void resetMendmain()
{
    // Only the state goes back to its defaults; registered factories stay.
    state() = MendmainState();
}

QString commandLineText(const QStringList &argumentsAfterProgram)
{
    return argumentsAfterProgram.join(QLatin1Char(' '));
}

WizardStartMode wizardStartMode(const QString &commandLine, const QString &programFolder)
{
    // A pending package takes precedence over the command word; "AddCountry" with a package
    // waiting still gives Update.
    if (hasPendingPackage(programFolder) || commandLine == QLatin1String("update"))
        return WizardStartMode::Update;
    if (commandLine == QLatin1String("AddCountry"))
        return WizardStartMode::AddCountry;
    if (commandLine == QLatin1String("AddEntry"))
        return WizardStartMode::AddEntry;
    return WizardStartMode::FreeChoice;
}

QString TrimFixedField(const QString &text)
{
    qsizetype end = text.size();
    // Only spaces are removed; a trailing tab stays.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString larkmendTitle()
{
    return QStringLiteral("Larkmend");
}

void showWizard()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *options = qobject_cast<LMOptions *>(w);
        // A wizard that was closed but not yet deleted is skipped, so a new one is created.
        if (options && !options->isUnloaded()) {
            options->setEnabled(true);
            options->show();
            options->raise();
            return;
        }
    }
    auto *options = new LMOptions;
    options->show();
}

void endLarkmend()
{
    // A window that ignores its close (LMUpdate while it runs) stays open, but the event loop
    // still stops.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void setTaskWindowFactory(int wizardChoice, TaskWindowFactory factory)
{
    // A later registration for the same choice replaces the earlier one.
    factories()[wizardChoice] = std::move(factory);
}

TaskWindowFactory taskWindowFactory(int wizardChoice)
{
    const TaskWindowFactory set = factories().value(wizardChoice);
    if (set)
        return set;
    // The fallback calls openTaskWindow only when the factory is called, with that call's year.
    return [wizardChoice](const QString &year) { return openTaskWindow(wizardChoice, year); };
}

} // namespace lv
