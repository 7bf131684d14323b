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
    // reach, installed by the folder that holds each of them. A command
    // returns true when it did its work (for a window: it was shown).
    // Names in use:
    //   "Tips", "Credits", "Translate", "Formats"         info menu
    //   "Export"                                          export dialog (reads ExportAsText)
    //   "Backup", "Restore"                               backup dialog on its first or second tab
    //   "Playlist", "SearchForm", "ViewMultimedia"        database and search menus
    //   "GeneralStatistics", "GraphR"                     statistics menu
    //   "OptionsForm"                                     options dialog
    //   "MultimediaPlayer"                                show the internal player
    //   "vbAddASong"                                      entry editor (reads EditCountry, EditEntryNo, CountryAction)
    //   "RecoverCountry"                                  data recovery of CurrentCountry (true when restored)
    //   "RecoverAllCountries", "UpdateDataFiles"          maintenance menu
    //   "ReloadDatabaseLists"                             the main window reads its country and
    //                                                     contest lists again (after a restore)
    // "Tips", "Credits", "Export", "Backup" and "Restore" are run with the
    // main window locked (SharedServices.h); their windows unlock it when
    // they close. A command that returns false leaves it unlocked.
    using Command = std::function<bool()>;
    static void setCommand(const QString &name, Command command);
    static bool hasCommand(const QString &name);
    // Runs the command; false when none is installed or it did not complete.
    static bool runCommand(const QString &name);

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
