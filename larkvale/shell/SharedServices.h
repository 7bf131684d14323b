#pragma once
// Services that many windows of the main program share: the wait window of
// long operations, the lock of the main window while certain dialogs are
// open, handing a file to another program, and ending the program.
// The picture viewer's opener, ShowPictureInViewer, lives with the viewer in
// larkvale/media/PictureViewer.h.
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "platform/Pacer.h"

class QMainWindow;

namespace lv {

// The borderless wait window: a text and a progress bar. One at a time.
class ProgressForm : public QWidget {
    Q_OBJECT
public:
    ProgressForm();
    QLabel *vbWait;
    QProgressBar *ProBar;
};

// Shows the wait window for a long operation and unloads it when the
// operation ends, also when it ends early (the object goes out of scope).
//   ProgressBox box(text, steps);  ...  box.step();
class ProgressBox {
public:
    ProgressBox(const QString &text, int steps);
    ~ProgressBox();
    ProgressBox(const ProgressBox &) = delete;
    ProgressBox &operator=(const ProgressBox &) = delete;
    // One step done; a step past the maximum leaves the bar full.
    void step();
    void setText(const QString &text);
    // The wait window on screen, or nullptr.
    static ProgressForm *current();

private:
    QPointer<ProgressForm> form_;
    int shownPercent_ = 0;
    Pacer pacer_;
    Pacer textPacer_;
};

// The main window's lock: commands that open certain dialogs lock the main
// window (its menus, toolbar and document area take no input), and those
// dialogs unlock it when they close. The dialogs themselves stay usable.
void setLockableMainWindow(QMainWindow *window);
// The main window while it is open, else nullptr (the parent of its dialogs).
QMainWindow *lockableMainWindow();
void lockMainWindow();
void unlockMainWindow();
bool mainWindowLocked();

// What the options dialog changes in the main window, installed by the main
// window while it is open (every part may be empty).
struct MainWindowAppearance {
    std::function<void(int iconSet)> setToolbarIcons;  // icon set 1 to 3
    std::function<void(const QPixmap &)> setWallpaper; // a null picture: none
    std::function<void()> refreshTexts;                // menus and toolbar from the language file
    std::function<QSize()> wallpaperSize;              // the area the wallpaper covers
};
void setMainWindowAppearance(MainWindowAppearance appearance);
const MainWindowAppearance &mainWindowAppearance();

// Ends the main program at once (all its windows close). Tests install their
// own ender to see that the program would end.
void endProgram();
void setProgramEnder(std::function<void()> ender);

// The hourglass pointer for the lifetime of the object (long operations).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// True when the country's entry file songs.lv2 exists. Otherwise the user is
// told ([Messages]NoData; or, for a name that cannot be a folder name, why)
// and false is returned.
bool countryHasEntriesFile(QWidget *owner, const QString &country);
// Tells the user, in one message, which of these countries' entries files
// (songs.lv2) hold damaged records: only their valid entries are shown and
// the files are left as they are. Each damaged file is told once while it
// stays as it is; countries already told are passed over, and nothing is
// shown when none is left.
void tellDamagedEntryFiles(QWidget *owner, const QStringList &countries);
// The title of that message.
inline const QString DamagedFileTitle = QStringLiteral("Damaged File");

// Starts the sibling program `name` of the program folder with the arguments.
// When it cannot start (missing or not executable), the user is told and
// false is returned; the caller goes on.
bool StartSiblingProgramOrTell(QWidget *owner, const QString &name, const QStringList &arguments = {});

// Opens a data file with the program the desktop associates with it. Returns
// the result of the start: OpenNoProgram (31) when the desktop has none, which
// the caller reports with its own message. A file that is not a plain data
// file (a program, a script, a desktop entry) is never handed on: the user is
// told, and the result is OpenRefused.
int OpenWithAssociatedProgram(QWidget *owner, const QString &file, const QStringList &parameters = {});

// Opens a text file in the desktop's text editor; when no editor can be
// started the user is told. Returns whether an editor started.
bool OpenInTextEditor(QWidget *owner, const QString &file);

} // namespace lv
