#pragma once
// The window registry of the main program: the growable lists of open
// document windows (country cards, contest windows, semi-final windows) and
// their openers. Each opening appends one new window; no element is reused
// or removed. The document windows live in other folders and register how
// they are made through the factories below (installed by the folders above, see larkvale/views/RegisterViews.h).
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QMdiArea;

namespace lv {

// Tells the open windows that the database changed. A window that shows the
// country or the year of a notice reads its data again. An empty country
// stands for every country, year 0 for every year: ("", 0) after a restore or
// an install, (country, 0) after a recovery of one country.
class DatabaseNotices : public QObject {
    Q_OBJECT
public:
    // True when the notice may change what a window of that country shows.
    static bool concernsCountry(const QString &noticeCountry, const QString &country);
    // True when the notice may change what a window of that year shows
    // (a change of one country in every year may touch any contest).
    static bool concernsYear(int noticeYear, int year);

signals:
    void databaseChanged(const QString &country, int year);
};

// The windows and commands of the folders above the registry that other
// windows reach through it.
enum class RegistryCommand {
    // The info menu.
    Tips,
    Credits,
    Translate,
    Formats,
    // The export dialog (reads ExportAsText).
    Export,
    // The backup dialog on its first or its second tab.
    Backup,
    Restore,
    // The database and search menus.
    Playlist,
    SearchForm,
    ViewMultimedia,
    // The statistics menu.
    GeneralStatistics,
    GraphR,
    // The options dialog.
    OptionsForm,
    // The entry editor (reads EditCountry, EditEntryNo, CountryAction).
    vbAddASong,
    // Data recovery of CurrentCountry (true when restored).
    RecoverCountry,
    // The maintenance menu.
    RecoverAllCountries,
    UpdateDataFiles,
    // The main window reads its country and contest lists again (after a
    // restore).
    ReloadDatabaseLists,
};

class WindowRegistry {
public:
    // Makes a new document window and loads it from the shared selection.
    // hasEntries is set by contest and semi-final windows: false when the
    // window found nothing to show (the opener then reports and unloads it).
    using Factory = std::function<QWidget *(bool &hasEntries)>;

    static void setCountryCardFactory(Factory f);
    static void setContestWindowFactory(Factory f);
    static void setSemiFinalWindowFactory(Factory f);

    // The MDI area that document windows open in (set by the main window).
    static void setMdiArea(QMdiArea *area);
    static QMdiArea *mdiArea();

    // Openers: return the new window's position (from 1) in its list, or 0
    // when no window of that kind can be made yet.
    static int OpenCountryCard();
    static int OpenContestWindow();
    static int OpenSemiFinalWindow();
    // Closes every window of the three lists (after a change of language).
    static void DeleteAllWindows();

    static const QList<QPointer<QWidget>> &CountryCards();
    static const QList<QPointer<QWidget>> &ContestWindows();
    static const QList<QPointer<QWidget>> &SemiFinalWindows();

    // The other windows and commands that the main window and the choosers
    // reach (RegistryCommand), installed by the folder that holds each of
    // them. A command returns true when it did its work (for a window: it
    // was shown). Tips, Credits, Export, Backup and Restore are run with the
    // main window locked (SharedServices.h); their windows unlock it when
    // they close. A command that returns false leaves it unlocked.
    using Command = std::function<bool()>;
    static void setCommand(RegistryCommand which, Command command);
    static bool hasCommand(RegistryCommand which);
    // Runs the command; false when none is installed or it did not complete.
    static bool runCommand(RegistryCommand which);

    // The database changed (a save, a delete, an install, a restore): every
    // open window that shows the country or the year reads it again at once.
    static void AnnounceDatabaseChange(const QString &country, int year);
    // Where windows listen for those notices (connect with the window as the
    // context, so that a closed window hears nothing).
    static DatabaseNotices *notices();

    // For tests: forget every window, factory and command.
    static void reset();
};

} // namespace lv
