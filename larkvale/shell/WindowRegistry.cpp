#include "larkvale/shell/WindowRegistry.h"

#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "platform/DialogHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <map>

namespace lv {
namespace {
struct Registry {
    WindowRegistry::Factory countryCard, contestWindow, semiFinalWindow;
    QList<QPointer<QWidget>> countryCards, contestWindows, semiFinalWindows;
    QPointer<QMdiArea> mdi;
    std::map<RegistryCommand, WindowRegistry::Command> commands;
};

Registry &reg()
{
    static Registry r;
    return r;
}

// Shows a new document window as a child of the main window's MDI area.
void showAsChild(QWidget *w)
{
    QMdiArea *area = reg().mdi;
    if (area) {
        QMdiSubWindow *sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // A window of fixed size keeps it in its frame too: the frame cannot
        // be resized and offers no maximise button.
        if (w->minimumSize() == w->maximumSize()) {
            sub->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
            sub->setFixedSize(sub->sizeHint());
        }
        sub->show();
        area->setActiveSubWindow(sub);
        // The new window also takes the keyboard focus of the main window:
        // when the desktop activates the main window afterwards (the click
        // that opened it, a closed wait window), the main window gives the
        // focus back to its focus widget, and so activates the window that
        // holds it. Without this that is the window the user clicked in,
        // which then covers the new one.
        sub->raise();
        sub->setFocus(Qt::OtherFocusReason);
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

// Appends a new window made by the factory to the list and returns its
// position; a year without entries is reported and its window unloaded.
int openDocument(const WindowRegistry::Factory &factory, QList<QPointer<QWidget>> &list, bool reportsEmpty)
{
    if (!factory)
        return 0;
    bool hasEntries = true;
    QWidget *w = factory(hasEntries);
    list.append(QPointer<QWidget>(w));
    const int position = static_cast<int>(list.size());
    if (!w)
        return position;
    if (reportsEmpty && !hasEntries) {
        showMessage(nullptr,
                    LookupLanguageText(QStringLiteral("New230"), QStringLiteral("NoEntries")) + QLatin1Char(' ') +
                        LV().CurrentYear,
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("No Entries"));
        w->close();
        delete w;
        return position;
    }
    showAsChild(w);
    return position;
}

// Closes a document window as the user would (its own unload steps run).
void closeDocument(const QPointer<QWidget> &w)
{
    if (!w)
        return;
    QWidget *frame = w->parentWidget();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
        sub->close();
    else
        w->close();
}
}

void WindowRegistry::setCountryCardFactory(Factory f)
{
    reg().countryCard = std::move(f);
}
void WindowRegistry::setContestWindowFactory(Factory f)
{
    reg().contestWindow = std::move(f);
}
void WindowRegistry::setSemiFinalWindowFactory(Factory f)
{
    reg().semiFinalWindow = std::move(f);
}

void WindowRegistry::setMdiArea(QMdiArea *area)
{
    reg().mdi = area;
}
QMdiArea *WindowRegistry::mdiArea()
{
    return reg().mdi;
}

int WindowRegistry::OpenCountryCard()
{
    return openDocument(reg().countryCard, reg().countryCards, false);
}

int WindowRegistry::OpenContestWindow()
{
    return openDocument(reg().contestWindow, reg().contestWindows, true);
}

int WindowRegistry::OpenSemiFinalWindow()
{
    return openDocument(reg().semiFinalWindow, reg().semiFinalWindows, true);
}

void WindowRegistry::DeleteAllWindows()
{
    // Copies: a window's unload may open or close others.
    for (const auto &list : {reg().countryCards, reg().contestWindows, reg().semiFinalWindows})
        for (const QPointer<QWidget> &w : list)
            closeDocument(w);
}

const QList<QPointer<QWidget>> &WindowRegistry::CountryCards()
{
    return reg().countryCards;
}
const QList<QPointer<QWidget>> &WindowRegistry::ContestWindows()
{
    return reg().contestWindows;
}
const QList<QPointer<QWidget>> &WindowRegistry::SemiFinalWindows()
{
    return reg().semiFinalWindows;
}

void WindowRegistry::setCommand(RegistryCommand which, Command command)
{
    if (command)
        reg().commands[which] = std::move(command);
    else
        reg().commands.erase(which);
}

bool WindowRegistry::hasCommand(RegistryCommand which)
{
    return reg().commands.count(which) > 0;
}

bool WindowRegistry::runCommand(RegistryCommand which)
{
    const auto it = reg().commands.find(which);
    if (it == reg().commands.end())
        return false;
    const Command command = it->second; // a copy: the command may replace itself
    return command();
}

bool DatabaseNotices::concernsCountry(const QString &noticeCountry, const QString &country)
{
    return noticeCountry.isEmpty() || noticeCountry.compare(country, Qt::CaseInsensitive) == 0;
}

bool DatabaseNotices::concernsYear(int noticeYear, int year)
{
    return noticeYear == 0 || noticeYear == year;
}

DatabaseNotices *WindowRegistry::notices()
{
    static DatabaseNotices *n = new DatabaseNotices;
    return n;
}

void WindowRegistry::AnnounceDatabaseChange(const QString &country, int year)
{
    emit notices()->databaseChanged(country, year);
}

void WindowRegistry::reset()
{
    for (const auto &list : {reg().countryCards, reg().contestWindows, reg().semiFinalWindows})
        for (const QPointer<QWidget> &w : list)
            if (w) {
                QWidget *top = qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w.data();
                delete top;
            }
    reg() = Registry{};
}

} // namespace lv
