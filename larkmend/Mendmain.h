#pragma once
// The shared module of Larkmend: the wizard state that its windows share, the
// command line word, and the plain procedures several windows use.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace lv {

struct MendmainState {
    // Index + 1 of the option of the wizard last clicked (1 to 6); 0 = none yet.
    int WizardChoice = 0;
    // Country chosen for the entry being added.
    QString EntryCountry;
    // Start folder of the entry window's file browsing.
    QString LastBrowsePath;
    // The whole command line after the program name.
    QString UpdateProgramArgument;
};

MendmainState &Mendmain();
void resetMendmain();

// The command line text after the program name: the arguments joined by one
// blank, so that "update" matches only when it is the one word given.
QString commandLineText(const QStringList &argumentsAfterProgram);

// What the wizard offers when it loads.
enum class WizardStartMode { Update, AddCountry, AddEntry, FreeChoice };
// Any pending package means "update"; otherwise the command line word is
// compared exactly ("update", "AddCountry", "AddEntry").
WizardStartMode wizardStartMode(const QString &commandLine, const QString &programFolder);

// The text without its trailing blanks ("" for an empty or all-blank text).
QString TrimFixedField(const QString &text);

// Larkmend's title in its messages.
QString larkmendTitle();

// The wizard window: shows the one that exists (hidden or not), else loads a
// new one.
void showWizard();
// Ends Larkmend: every window closes and the event loop stops.
void endLarkmend();

// The windows of the creating and adding tasks register here how they are
// opened (choice 1 to 6 as WizardChoice; year is the answer of the year
// question for the contest creators). A choice with no window does nothing.
using TaskWindowFactory = std::function<QWidget *(const QString &year)>;
void setTaskWindowFactory(int wizardChoice, TaskWindowFactory factory);
// The factory set for the choice, else the program's own window of that task.
TaskWindowFactory taskWindowFactory(int wizardChoice);
// The program's own window of a task (nullptr when it cannot open, for
// instance a contest year that is refused with a message).
QWidget *openTaskWindow(int wizardChoice, const QString &year);

} // namespace lv
