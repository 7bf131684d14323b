#pragma once
// The main window: an MDI parent with the menu bar, the toolbar whose two
// list buttons name every country and every contest, and the wallpaper.
// Closing it ends the program.
#include "larkvale/shell/DatabaseStamps.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/WindowRegistry.h"
#include <QColor>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <optional>

class QAction;
class QMenu;
class QToolBar;

namespace lv {

class IniFile;

// The document area: draws the wallpaper unscaled at its top left corner over
// the back colour; a right click on the background closes the active document
// window and a double click chooses the back colour.
class MainClient : public QMdiArea {
    Q_OBJECT
public:
    explicit MainClient(QWidget *parent = nullptr);
    void setWallpaper(const QPixmap &picture);
    const QPixmap &wallpaper() const { return wallpaper_; }
    void setBackColor(const QColor &color);
    QColor backColor() const { return backColor_; }

    // The window commands of the Windows menu.
    void cascade();
    void tileOneAboveTheOther();
    void tileSideBySide();
    void arrangeIcons();

protected:
    bool viewportEvent(QEvent *event) override;

private:
    bool onBackground(const QPoint &pos) const;
    // Vertical: one above the other, each as wide as the area; horizontal:
    // side by side, each as high as the area.
    void tile(Qt::Orientation stacking);
    QList<class QMdiSubWindow *> shownWindows() const;
    QPixmap wallpaper_;
    QColor backColor_ = Qt::black;
    QColor lastChosen_ = Qt::black;
};

// A toolbar button that stands for a command: a click runs the command's
// action, and the button is enabled exactly while the action is, so the menu
// and the toolbar always agree. Its caption and picture are the toolbar's
// own (shortened captions, the chosen icon set).
class CommandButton : public QToolButton {
    Q_OBJECT
public:
    CommandButton(QAction *command, QWidget *parent);
    QAction *command() const { return command_; }

private:
    void followCommand();
    QPointer<QAction> command_;
};

class Main : public QMainWindow {
    Q_OBJECT
public:
    // The load. countryLines: the lines of countries.lvd when the caller has
    // read them already (the start-up has), so the file is read only once.
    explicit Main(std::optional<QStringList> countryLines = std::nullopt);
    ~Main() override;

    // Sets the captions of the menus and toolbar from the language file.
    void LanguageTexts();
    // Fills the drop-down menus of the country and contest buttons.
    void FillCountriesContests(std::optional<QStringList> countryLines = std::nullopt);
    // Gives the toolbar the image list of ToolbarIconSet and the buttons their
    // images in order (repeated by the options dialog after a change).
    void ApplyToolbarIcons();
    // Gives the toolbar buttons the pictures of icon set 1 to 3.
    void setToolbarIcons(int iconSet);

    MainClient *client() const { return client_; }
    QToolBar *Toolbar1 = nullptr;
    // Toolbar buttons 1 to 12 (index 0 unused; separators are null).
    std::array<QToolButton *, 13> Button{};
    // The three toolbar icon sets; each holds the images 1 to 9.
    std::array<QList<QIcon>, 3> ImageList;

    // Converts version-1 song files when the marker file asks for it, then
    // reads the lists again. Called once the window is shown, so that the
    // conversion's messages stand over it.
    void ConvertPendingFiles();
    // Compares the database files with what the program last read; the
    // countries that another program (the update program) changed are
    // announced to the open windows, and a changed country or contest list
    // fills the toolbar's lists again. Runs when the main window becomes
    // active again, that is when the user comes back from the other program.
    void ReadChangesFromOutside();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QAction *item(const char *name) const;
    // A drop-down item of a toolbar button with a caption of its own that
    // runs the command and is enabled exactly while the command is.
    QAction *addCommandItem(QMenu *m, const QString &name, QAction *command);
    QMenu *menu(const char *name) const;
    void buildMenus();
    void buildToolbar();
    void SetMenuBitmaps();
    void loadWallpaper();
    void fillWindowList();

    // Commands.
    void startLarkmend(const QStringList &arguments);
    void showCountries(CountryAction action, bool modal);
    void showYears();
    void openWithLock(RegistryCommand command);
    void onOpenUpdateDatabase();
    void onShowPlayer();
    void onDownload();
    void onCountryItem(const QString &country);
    void onContestItem(const QString &text);

    MainClient *client_ = nullptr;
    DatabaseStamps stamps_;
    QMenu *windowMenu_ = nullptr;
    QList<QAction *> windowListActions_;
    QMenu *countryMenu_ = nullptr;
    QMenu *contestMenu_ = nullptr;
    QMenu *searchMenu_ = nullptr;
    QMenu *maintenanceMenu_ = nullptr;
    // The options dialog: a command of the toolbar only (button 11 and the
    // first item of its menu).
    QAction *optionsCommand_ = nullptr;
};

} // namespace lv
