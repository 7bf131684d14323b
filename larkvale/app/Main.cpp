/*
 * Builds and runs the main window: a multiple-document area that paints its own colour and
 * wallpaper and reacts to clicks on its bare background, toolbar buttons that mirror menu
 * commands, and the Main window that wires menus, toolbar, language texts and the country and
 * contest lists together. Menu items are made without text and found later by object name, so
 * buildMenus must run before buildToolbar, and both before SetMenuBitmaps and LanguageTexts, which
 * look the items up. Most commands are handed to WindowRegistry, some under a lock on the main
 * window that is lifted again when the command reports it opened nothing. Database stamps are
 * taken at start and after each announced change, so that activating the window later reports only
 * changes made by other programs.
 */
#include "larkvale/app/Main.h"
#include "larkvale/app/StartupPictures.h"

#include "database/CountryList.h"
#include "database/Hosts.h"
#include "database/ProgramFolder.h"
#include "larkvale/media/MultimediaPlayer.h"
#include "larkvale/shell/LV.h"
#include "larkvale/extras/Maintenance.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/Countries.h"
#include "larkvale/views/Years.h"
#include "packages/PackageFormat.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"

#include <QAction>
#include <QPointer>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <map>

namespace lv {
namespace {
// One menu command: its control name, shortcut and menu bitmap (-1: none).
struct ItemSpec {
    // Null makes addItems put a separator; otherwise it is the action's object name, which item()
    // lookups depend on, so it must be unique among the window's actions.
    const char *name;
    QKeySequence shortcut;
    // Passed to menuBitmapFile by SetMenuBitmaps; any negative value leaves the item without an
    // icon.
    int bitmap;
};

// The buttons of the toolbar that carry images, in button order.
constexpr int ImageButtons[] = {1, 2, 3, 5, 6, 7, 9, 11, 12};

// A toolbar caption: the menu caption without its accelerator marks.
QString plainCaption(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // A doubled '&' stands for one literal '&': one copy is kept and the second skipped,
            // while a single '&' is dropped; "Tom && &Jerry" gives "Tom & Jerry", and a lone '&'
            // at the end vanishes.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

// A text shown as a menu item as it stands (an '&' is no accelerator).
QString literalMenuText(const QString &text)
{
    QString t = text;
    // Doubling each '&' makes the menu show it as text instead of taking it as an accelerator
    // mark, so "R&B" becomes "R&&B".
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
}

// ---------------------------------------------------------------------------
// MainClient

MainClient::MainClient(QWidget *parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("MainClient"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No brush: the viewport's painting is done entirely in viewportEvent, which fills backColor_
    // and draws the wallpaper over it.
    setBackground(Qt::NoBrush);
}

void MainClient::setWallpaper(const QPixmap &picture)
{
    // Both setters only store the value and schedule a repaint; the drawing itself happens in
    // viewportEvent.
    wallpaper_ = picture;
    viewport()->update();
}

void MainClient::setBackColor(const QColor &color)
{
    backColor_ = color;
    viewport()->update();
}

QList<QMdiSubWindow *> MainClient::shownWindows() const
{
    // Only windows that are visible and not minimized take part in tiling; minimized ones are left
    // to arrangeIcons.
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *w : subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            out << w;
    return out;
}

void MainClient::cascade()
{
    cascadeSubWindows();
}

void MainClient::tileOneAboveTheOther()
{
    tile(Qt::Vertical);
}

void MainClient::tileSideBySide()
{
    tile(Qt::Horizontal);
}

void MainClient::tile(Qt::Orientation stacking)
{
    // Nothing to lay out when no window is shown; this also keeps sharing from being used while no
    // window is counted.
    const auto windows = shownWindows();
    if (windows.isEmpty())
        return;
    const QRect area = viewport()->rect();
    const bool vertical = stacking == Qt::Vertical;
    auto along = [vertical](const QSize &s) { return vertical ? s.height() : s.width(); };
    auto isFixed = [](const QMdiSubWindow *w) { return w->minimumSize() == w->maximumSize(); };

    // Windows of fixed size take their own size; the others share what is
    // left along the stacking direction and fill the area across it. When
    // the fixed ones need more room than there is, the area scrolls.
    int fixedLength = 0, sharing = 0;
    for (QMdiSubWindow *w : windows) {
        // A maximized window is brought back to normal first, so that every window is laid out as
        // a normal window of its own size.
        if (w->isMaximized())
            w->showNormal();
        if (isFixed(w))
            fixedLength += along(w->size());
        else
            ++sharing;
    }
    const int length = vertical ? area.height() : area.width();
    // Clamped at zero when the fixed windows alone overflow the area; the sharing windows then get
    // zero length and are grown to their minimum size below.
    const int left = std::max(0, length - fixedLength);
    int at = 0, shared = 0;
    for (QMdiSubWindow *w : windows) {
        QSize size = w->size();
        if (!isFixed(w)) {
            // Each sharing window gets the slice between two integer boundaries, so the slices
            // always add up to left exactly: with left 401 and three sharers the cuts are 0, 133,
            // 267 and 401, giving 133, 134 and 134. Division happens only for a non-fixed window,
            // so sharing is at least 1 here.
            const int from = left * shared / sharing;
            const int to = left * (shared + 1) / sharing;
            ++shared;
            size = vertical ? QSize(area.width(), to - from) : QSize(to - from, area.height());
            // A window never gets smaller than its minimum size, so sharers may run past the area
            // and push the later windows on.
            size = size.expandedTo(w->minimumSize());
        }
        // Windows are placed one after the other along the stacking direction from the top-left
        // corner; fixed windows keep their size and are not stretched across it.
        w->setGeometry(vertical ? QRect(QPoint(0, at), size) : QRect(QPoint(at, 0), size));
        // The offset grows by the size actually given, so overflowing windows run past the edge
        // and the area scrolls.
        at += along(size);
    }
}

void MainClient::arrangeIcons()
{
    // Places the visible minimized windows in rows along the bottom edge, left to right in
    // creation order, starting a new row above when the next one would pass the right edge.
    const QRect area = viewport()->rect();
    int x = 0;
    int y = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow *w : subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible() || !w->isMinimized())
            continue;
        const QSize s = w->size();
        // The x > 0 test lets a window wider than the area still take a row of its own instead of
        // starting an empty row before it.
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            // The next row sits above the current one by the height of its tallest window.
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, s.height());
        // Moved so that its bottom edge lies on the row's baseline y.
        w->move(x, y - s.height());
        x += s.width();
    }
}

bool MainClient::onBackground(const QPoint &pos) const
{
    // A position counts as background only when no visible sub-window covers it; hidden windows do
    // not block it.
    for (QMdiSubWindow *w : subWindowList())
        if (w->isVisible() && w->geometry().contains(pos))
            return false;
    return true;
}

bool MainClient::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(viewport());
        // The colour is filled first and the wallpaper drawn over it at the top-left corner
        // without scaling, so a smaller picture leaves the colour showing around it.
        p.fillRect(viewport()->rect(), backColor_);
        if (!wallpaper_.isNull())
            p.drawPixmap(0, 0, wallpaper_);
        // Returning true keeps the area's own background painting from running over this picture.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        // A right-button release on the bare background closes the active sub-window and is
        // consumed; elsewhere the event goes on to the area as usual.
        if (me->button() == Qt::RightButton && onBackground(me->position().toPoint())) {
            if (QMdiSubWindow *active = activeSubWindow())
                active->close();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && onBackground(me->position().toPoint())) {
            // The dialog starts from the last colour chosen here; a cancelled dialog gives an
            // invalid colour, lastChosen_ then stays as it was and is applied again.
            const QColor chosen = dialogs().chooseColor(window(), lastChosen_);
            if (chosen.isValid())
                lastChosen_ = chosen;
            setBackColor(lastChosen_);
            return true;
        }
        break;
    }
    default: break;
    }
    return QMdiArea::viewportEvent(event);
}

// ---------------------------------------------------------------------------
// CommandButton

CommandButton::CommandButton(QAction *command, QWidget *parent) : QToolButton(parent), command_(command)
{
    // Clicking the button triggers the command action, so the button and its menu item always run
    // the same handler.
    connect(this, &QToolButton::clicked, command, &QAction::trigger);
    // Each change of the command, such as a change to its enabled state, is followed at once; the
    // call below copies the state the command has now.
    connect(command, &QAction::changed, this, &CommandButton::followCommand);
    followCommand();
}

void CommandButton::followCommand()
{
    // Does nothing while command_ is null, so the button keeps its last enabled state.
    if (command_)
        setEnabled(command_->isEnabled());
}

// ---------------------------------------------------------------------------
// Main

Main::Main(std::optional<QStringList> countryLines)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Larkvale: Main Window"));
    client_ = new MainClient(this);
    setCentralWidget(client_);
    // Sub-windows opened through the registry appear in this area; the destructor clears it again
    // only while it is still this window's area.
    WindowRegistry::setMdiArea(client_);
    setLockableMainWindow(this);
    // After a restore the toolbar's lists and the country count are read again.
    WindowRegistry::setCommand(RegistryCommand::ReloadDatabaseLists, [self = QPointer<Main>(this)] {
        if (!self)
            return false;
        self->FillCountriesContests();
        const qsizetype countries = nonEmptyLines(readCountryLines()).size();
        // The last country index is the count of non-empty lines minus one, held to the qint16
        // range: 40 countries give 39, none gives -1.
        LV().LastCountryIndex =
            static_cast<qint16>(std::min<qsizetype>(countries, std::numeric_limits<qint16>::max()) - 1);
        return true;
    });

    // Order matters: buildToolbar looks menu items up by name, so the menus must exist first, and
    // both must exist before the bitmaps, texts and icons below are set on them.
    buildMenus();
    buildToolbar();

    LV().PlayerLoaded = false;
    loadWallpaper();
    SetMenuBitmaps();
    LanguageTexts();
    ApplyToolbarIcons();
    // The startup pictures are released only after the toolbar, the menu bitmaps and the wallpaper
    // have taken theirs from the cache.
    StartupPictures::release();
    FillCountriesContests(std::move(countryLines));
    // What this program writes itself is announced; the stamps follow it, so
    // that only another program's changes are found on coming back.
    stamps_.takeAll();
    connect(WindowRegistry::notices(), &DatabaseNotices::databaseChanged, this,
            [this](const QString &country, int) { stamps_.take(country); });

    // The options dialog changes the toolbar, the wallpaper and the texts.
    MainWindowAppearance appearance;
    appearance.setToolbarIcons = [this](int set) { setToolbarIcons(set); };
    appearance.setWallpaper = [this](const QPixmap &picture) { client_->setWallpaper(picture); };
    appearance.refreshTexts = [this] { LanguageTexts(); };
    appearance.wallpaperSize = [this] { return client_->viewport()->size(); };
    setMainWindowAppearance(std::move(appearance));
}

Main::~Main()
{
    if (WindowRegistry::mdiArea() == client_)
        WindowRegistry::setMdiArea(nullptr);
    setMainWindowAppearance({});
}

QAction *Main::item(const char *name) const
{
    // Searches all child objects by name, the actions inside the menus included, since the menus
    // are children of this window; an unknown name gives null, which the callers here would
    // dereference, so every name used must exist.
    return findChild<QAction *>(QLatin1String(name));
}

QAction *Main::addCommandItem(QMenu *m, const QString &name, QAction *command)
{
    // The item gets no text here; LanguageTexts gives it one later by its position in the menu.
    QAction *a = m->addAction(QString());
    a->setObjectName(name);
    connect(a, &QAction::triggered, command, &QAction::trigger);
    auto follow = [a, command] { a->setEnabled(command->isEnabled()); };
    // The lambda is connected with the new item as context, so the link ends when that item is
    // deleted.
    connect(command, &QAction::changed, a, follow);
    follow();
    return a;
}

QMenu *Main::menu(const char *name) const
{
    return findChild<QMenu *>(QLatin1String(name));
}

void Main::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto addMenu = [this](QWidget *parentMenu, const char *name) {
        // Each menu is a child of the window, which lets menu() and item() find it by name; its
        // menu action is named with "Item" appended.
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Item"));
        if (auto *b = qobject_cast<QMenuBar *>(parentMenu))
            b->addMenu(m);
        else
            static_cast<QMenu *>(parentMenu)->addMenu(m);
        return m;
    };
    auto addItems = [](QMenu *m, std::initializer_list<ItemSpec> items) {
        for (const ItemSpec &spec : items) {
            if (!spec.name) {
                m->addSeparator();
                continue;
            }
            // Created without text: LanguageTexts fills in every caption from the language file,
            // and the bitmap number stays on the action as a property for SetMenuBitmaps.
            QAction *a = m->addAction(QString());
            a->setObjectName(QLatin1String(spec.name));
            a->setShortcut(spec.shortcut);
            a->setProperty("bitmap", spec.bitmap);
        }
    };

    QMenu *database = addMenu(bar, "vbDatabase");
    QMenu *add = addMenu(database, "vbAdd");
    addItems(add, {{"vbASong", Qt::Key_F2, 0}, {"vbACountry", {}, 1}});
    addItems(database, {{"vbEdit", Qt::Key_F3, 2}, {"vbDelete", Qt::Key_F4, 3}});
    QMenu *view = addMenu(database, "vbSearch");
    addItems(view, {{"vbByCountry", Qt::Key_F5, 4}, {"vbByYear", Qt::Key_F6, 5}});
    database->addSeparator();
    QMenu *exportMenu = addMenu(database, "vbExportMenu");
    addItems(exportMenu, {{"vbExportText", {}, 21}, {"vbExportHTML", {}, 22}});
    addItems(database, {{nullptr, {}, -1},
                        {"vbCreatePlaylist", {}, 25},
                        {nullptr, {}, -1},
                        {"vbLarkmend", {}, 6},
                        {"vbMultiPlayer", Qt::Key_F12, 19}});

    QMenu *search = addMenu(bar, "vbSearchEngine");
    addItems(search, {{"vbSearchMenu", Qt::Key_F7, 7}, {"vbMultimedia", Qt::Key_F8, 8}});

    QMenu *maintenance = addMenu(bar, "vbMaintenance");
    QMenu *recovery = addMenu(maintenance, "vbDataRec");
    addItems(recovery, {{"vbDataRecCountry", {}, 9}, {"vbDataRecAll", {}, 10}});
    addItems(maintenance, {{"vbBackup", QKeySequence(Qt::CTRL | Qt::Key_B), 11},
                           {"vbRestore", QKeySequence(Qt::CTRL | Qt::Key_R), 12},
                           {"vbUpdateDataFiles", {}, 20}});

    QMenu *statistics = addMenu(bar, "vbStatist");
    addItems(statistics, {{"vbGeneralStats", {}, 13}, {"vbGraphical", {}, 14}});

    windowMenu_ = addMenu(bar, "vbWindows");
    // The Windows menu and its four items take fixed English captions and are not given language
    // texts.
    windowMenu_->setTitle(QStringLiteral("Windows"));
    addItems(windowMenu_, {{"vbaCascade", QKeySequence(Qt::CTRL | Qt::Key_C), -1},
                           {"vbTile", QKeySequence(Qt::CTRL | Qt::Key_T), -1},
                           {"vbTiles2", {}, -1},
                           {"vbArrange", QKeySequence(Qt::CTRL | Qt::Key_A), -1}});
    item("vbaCascade")->setText(QStringLiteral("Cascade"));
    item("vbTile")->setText(QStringLiteral("Tile Vertically"));
    item("vbTiles2")->setText(QStringLiteral("Tile Horizontally"));
    item("vbArrange")->setText(QStringLiteral("Arrange"));
    // The list of open windows is built afresh each time just before the menu opens.
    connect(windowMenu_, &QMenu::aboutToShow, this, &Main::fillWindowList);

    QMenu *info = addMenu(bar, "vbInfo");
    addItems(info, {{"vbCredits", {}, 15},
                    {nullptr, {}, -1},
                    {"vbDidYou", {}, 16},
                    {"vbTranslate", {}, 23},
                    {"vbFormats", {}, 17},
                    {nullptr, {}, -1},
                    {"vbDownload", {}, 24},
                    {nullptr, {}, -1},
                    {"vbExit", QKeySequence(Qt::CTRL | Qt::Key_X), 18}});
    // The HTML export item keeps this fixed caption; LanguageTexts sets a language text only for
    // the text export item.
    item("vbExportHTML")->setText(QStringLiteral("...HTML"));

    // Connects the named item's trigger with this window as context, so no handler runs after the
    // window is gone.
    auto on = [this](const char *name, auto handler) { connect(item(name), &QAction::triggered, this, handler); };
    on("vbASong", [this] { startLarkmend({QStringLiteral("AddEntry")}); });
    on("vbACountry", [this] { startLarkmend({QStringLiteral("AddCountry")}); });
    on("vbEdit", [this] { showCountries(CountryAction::Edit, false); });
    on("vbDelete", [this] { showCountries(CountryAction::Delete, false); });
    on("vbByCountry", [this] { showCountries(CountryAction::View, true); });
    on("vbByYear", [this] { showYears(); });
    on("vbExportText", [this] {
        // The shared flag is set before the export command runs, so one command serves both
        // formats.
        LV().ExportAsText = true;
        openWithLock(RegistryCommand::Export);
    });
    on("vbExportHTML", [this] {
        LV().ExportAsText = false;
        openWithLock(RegistryCommand::Export);
    });
    on("vbCreatePlaylist", [] { WindowRegistry::runCommand(RegistryCommand::Playlist); });
    on("vbLarkmend", [this] { onOpenUpdateDatabase(); });
    on("vbMultiPlayer", [this] { onShowPlayer(); });
    on("vbSearchMenu", [] { WindowRegistry::runCommand(RegistryCommand::SearchForm); });
    on("vbMultimedia", [] { WindowRegistry::runCommand(RegistryCommand::ViewMultimedia); });
    on("vbDataRecCountry", [this] { showCountries(CountryAction::DataRecovery, false); });
    on("vbDataRecAll", [] { WindowRegistry::runCommand(RegistryCommand::RecoverAllCountries); });
    on("vbBackup", [this] { openWithLock(RegistryCommand::Backup); });
    on("vbRestore", [this] { openWithLock(RegistryCommand::Restore); });
    on("vbUpdateDataFiles", [] { WindowRegistry::runCommand(RegistryCommand::UpdateDataFiles); });
    on("vbGeneralStats", [] { WindowRegistry::runCommand(RegistryCommand::GeneralStatistics); });
    on("vbGraphical", [] {
        // The wait cursor lasts only while the command runs, since it ends with the handler.
        WaitCursor wait;
        WindowRegistry::runCommand(RegistryCommand::GraphR);
    });
    on("vbaCascade", [this] { client_->cascade(); });
    on("vbTile", [this] { client_->tileOneAboveTheOther(); });
    on("vbTiles2", [this] { client_->tileSideBySide(); });
    on("vbArrange", [this] { client_->arrangeIcons(); });
    on("vbCredits", [this] { openWithLock(RegistryCommand::Credits); });
    on("vbDidYou", [this] {
        WaitCursor wait;
        openWithLock(RegistryCommand::Tips);
    });
    on("vbTranslate", [] { WindowRegistry::runCommand(RegistryCommand::Translate); });
    on("vbFormats", [] { WindowRegistry::runCommand(RegistryCommand::Formats); });
    on("vbDownload", [this] { onDownload(); });
    on("vbExit", [this] { close(); });
}

void Main::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    // The options dialog has no item in the main menu: its command is made
    // here and shown as the first item of button 11's menu.
    optionsCommand_ = new QAction(this);
    optionsCommand_->setObjectName(QStringLiteral("ButtonMenu_11_1"));
    connect(optionsCommand_, &QAction::triggered, this,
            [] { WindowRegistry::runCommand(RegistryCommand::OptionsForm); });

    // Each button runs the command of its menu item; buttons 4, 8 and 10 are
    // separators.
    const std::map<int, QAction *> commands = {
        {1, item("vbASong")},      {2, item("vbEdit")},   {3, item("vbDelete")},
        {5, item("vbByCountry")},  {6, item("vbByYear")}, {7, item("vbGraphical")},
        {9, item("vbSearchMenu")}, {11, optionsCommand_}, {12, item("vbCredits")},
    };
    for (int n = 1; n <= 12; ++n) {
        const auto command = commands.find(n);
        if (command == commands.end()) {
            Toolbar1->addSeparator();
            continue;
        }
        auto *b = new CommandButton(command->second, Toolbar1);
        b->setObjectName(QStringLiteral("Button_%1").arg(n));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        Toolbar1->addWidget(b);
        // Button[n] is set only for button numbers present in the map; LanguageTexts skips entries
        // that hold no button.
        Button[n] = b;
    }

    auto dropDown = [this](int n, QMenu *&m) {
        m = new QMenu(this);
        m->setObjectName(QStringLiteral("ButtonMenu_%1").arg(n));
        Button[n]->setMenu(m);
        // With this popup mode, a click on the button's main part still runs its command and only
        // the arrow opens the menu.
        Button[n]->setPopupMode(QToolButton::MenuButtonPopup);
    };
    dropDown(5, countryMenu_);
    dropDown(6, contestMenu_);
    dropDown(9, searchMenu_);
    dropDown(11, maintenanceMenu_);

    addCommandItem(searchMenu_, QStringLiteral("ButtonMenu_9_1"), item("vbSearchMenu"));
    addCommandItem(searchMenu_, QStringLiteral("ButtonMenu_9_2"), item("vbMultimedia"));
    // The options command itself is the first item, so the maintenance menu's items are, by index,
    // options, country recovery, full recovery, backup and restore, which is the order
    // LanguageTexts relies on.
    maintenanceMenu_->addAction(optionsCommand_);
    addCommandItem(maintenanceMenu_, QStringLiteral("ButtonMenu_11_2"), item("vbDataRecCountry"));
    addCommandItem(maintenanceMenu_, QStringLiteral("ButtonMenu_11_3"), item("vbDataRecAll"));
    addCommandItem(maintenanceMenu_, QStringLiteral("ButtonMenu_11_4"), item("vbBackup"));
    addCommandItem(maintenanceMenu_, QStringLiteral("ButtonMenu_11_5"), item("vbRestore"));

    // The three icon sets: files of the program folder.
    for (int set = 0; set < 3; ++set)
        for (int i = 1; i <= 9; ++i)
            ImageList[set].append(QIcon(StartupPictures::pixmap(toolbarIconFile(set + 1, i))));
}

void Main::SetMenuBitmaps()
{
    for (QAction *a : findChildren<QAction *>()) {
        const QVariant bitmap = a->property("bitmap");
        // Actions without the bitmap property, such as those made outside addItems, are skipped,
        // and so are those marked with a negative number.
        if (!bitmap.isValid() || bitmap.toInt() < 0)
            continue;
        const QPixmap picture = StartupPictures::pixmap(menuBitmapFile(bitmap.toInt()));
        // A picture that cannot be read leaves the action as it was, without an icon.
        if (!picture.isNull())
            a->setIcon(QIcon(picture));
    }
}

void Main::ApplyToolbarIcons()
{
    setToolbarIcons(toolbarIconSetNumber(LV().ToolbarIconSet));
}

void Main::setToolbarIcons(int iconSet)
{
    // The set number is clamped to 1..3 and turned into an index: 0 gives index 0, 5 gives index
    // 2. value() returns an empty icon for a missing image instead of failing.
    const int set = qBound(1, iconSet, 3) - 1;
    int image = 0;
    for (int n : ImageButtons)
        Button[n]->setIcon(ImageList[set].value(image++));
}

void Main::loadWallpaper()
{
    if (!LV().UseWallpaper) {
        client_->setWallpaper(QPixmap());
        return;
    }
    // A reference into the shared state, so the default file chosen below is written back to the
    // setting.
    QString &file = LV().WallpaperFile;
    // An empty or missing file name is replaced by the shipped wallpaper before any picture is
    // read.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        file = defaultWallpaperFile();
    // A picture that cannot be read gives way to the shipped one, and when
    // that is missing too, to no wallpaper.
    QPixmap picture = StartupPictures::pixmap(file);
    if (picture.isNull())
        picture = StartupPictures::pixmap(defaultWallpaperFile());
    client_->setWallpaper(picture);
}

void Main::LanguageTexts()
{
    // The language texts are read once for the whole refresh and shared by every caption below.
    const lv::LanguageTexts lang;
    auto setItem = [this](const char *name, const QString &caption) { item(name)->setText(caption); };
    auto setMenu = [this](const char *name, const QString &caption) { menu(name)->setTitle(caption); };

    setMenu("vbDatabase", lang.text("MainMenu", "MenuDatabase"));
    setMenu("vbAdd", lang.text("MainMenu", "SubMenuAdd"));
    setItem("vbASong", lang.text("MainMenu", "SubMenuAdd1"));
    setItem("vbACountry", lang.text("MainMenu", "SubMenuAdd2"));
    setItem("vbEdit", lang.text("MainMenu", "SubMenuEdit"));
    setItem("vbDelete", lang.text("MainMenu", "SubMenuDelete"));
    setMenu("vbSearch", lang.text("MainMenu", "SubMenuView"));
    setItem("vbCreatePlaylist", lang.text("SearchMultimedia", "Create"));
    setItem("vbByCountry", lang.text("MainMenu", "SubMenuView1"));
    setItem("vbByYear", lang.text("MainMenu", "SubMenuView2"));
    setMenu("vbExportMenu", lang.text("MainMenu", "SubMenuExport") + QStringLiteral("..."));
    setItem("vbExportText", QStringLiteral("...") + lang.text("MainMenu", "SubMenuExport1"));
    setItem("vbLarkmend", lang.text("MainMenu", "SubMenuUpdate"));
    setItem("vbMultiPlayer", lang.text("MainMenu", "SubMenuMultimedia"));
    setMenu("vbSearchEngine", lang.text("MainMenu", "MenuSearch"));
    setItem("vbSearchMenu", lang.text("MainMenu", "SubMenuSearchData"));
    setItem("vbMultimedia", lang.text("MainMenu", "SubMenuSearchMultimedia"));
    setMenu("vbMaintenance", lang.text("MainMenu", "MenuMaintenance"));
    setMenu("vbDataRec", lang.text("MainMenu", "SubMenuDataRecovery"));
    setItem("vbDataRecCountry", lang.text("MainMenu", "SubMenuDataRecovery1"));
    setItem("vbDataRecAll", lang.text("MainMenu", "SubMenuDataRecovery2"));
    setItem("vbBackup", lang.text("MainMenu", "SubMenuBackup"));
    setItem("vbRestore", lang.text("MainMenu", "SubMenuRestore"));
    setItem("vbUpdateDataFiles", lang.text("MainMenu", "SubMenuUpdateData"));
    setMenu("vbStatist", lang.text("MainMenu", "MenuStatistics"));
    setItem("vbGeneralStats", lang.text("MainMenu", "SubMenuGeneral"));
    setItem("vbGraphical", lang.text("MainMenu", "SubMenuCharts"));
    setMenu("vbInfo", lang.text("MainMenu", "MenuInfo"));
    setItem("vbCredits", lang.text("MainMenu", "SubMenuCredits"));
    setItem("vbDidYou", lang.text("MainMenu", "SubMenuInfo"));
    setItem("vbFormats", lang.text("MainMenu", "SubMenuFormats"));
    setItem("vbTranslate", lang.text("MainMenu", "SubMenuTranslate"));
    setItem("vbDownload", lang.text("MainMenu", "SubMenuDownload"));
    setItem("vbExit", lang.text("MainMenu", "SubMenuExit"));

    auto menuCaption = [this](const char *name) { return menu(name)->title(); };
    auto itemCaption = [this](const char *name) { return item(name)->text(); };
    const QString view = menuCaption("vbSearch");
    // Indexed by button number: entry 0 is unused, and the separators 4, 8 and 10 stay empty.
    // Buttons 9 and 11 take the titles of whole menus, and the view buttons prefix the view menu's
    // title.
    const QString captions[13] = {
        QString(),
        menuCaption("vbAdd"),
        itemCaption("vbEdit"),
        itemCaption("vbDelete"),
        QString(),
        view + QLatin1Char(' ') + itemCaption("vbByCountry"),
        view + QLatin1Char(' ') + itemCaption("vbByYear"),
        view + QLatin1Char(' ') + itemCaption("vbGraphical"),
        QString(),
        menuCaption("vbSearchEngine"),
        QString(),
        menuCaption("vbMaintenance"),
        itemCaption("vbCredits"),
    };
    for (int n = 1; n <= 12; ++n) {
        if (!Button[n])
            continue;
        // Accelerator marks are taken out, since a toolbar button has no use for them.
        const QString caption = plainCaption(captions[n]);
        if (n <= 10) {
            Button[n]->setToolTip(caption);
            // Long captions are cut for the button text while the tooltip keeps them whole: a
            // caption longer than 12 characters shows its first 10 characters and "...", 13
            // characters in all.
            Button[n]->setText(caption.size() > 12 ? caption.left(10) + QStringLiteral("...") : caption);
        } else {
            Button[n]->setText(caption);
        }
    }
    // Buttons 11 and 12 show the full caption as text and take fixed English tooltips.
    Button[11]->setToolTip(QStringLiteral("Maintenance"));
    Button[12]->setToolTip(QStringLiteral("About"));

    const QList<QAction *> search = searchMenu_->actions();
    // The indices follow the order in which buildToolbar added the items.
    search[0]->setText(itemCaption("vbSearchMenu"));
    search[1]->setText(itemCaption("vbMultimedia"));
    const QList<QAction *> maintenance = maintenanceMenu_->actions();
    const QString recovery = menuCaption("vbDataRec");
    // Index 0 is the options command, captioned from its own text; the two recovery items are
    // prefixed with the recovery menu's title.
    maintenance[0]->setText(lang.text("MainMenu", "MenuOptions"));
    maintenance[1]->setText(recovery + QStringLiteral(": ") + itemCaption("vbDataRecCountry"));
    maintenance[2]->setText(recovery + QStringLiteral(": ") + itemCaption("vbDataRecAll"));
    maintenance[3]->setText(itemCaption("vbBackup"));
    maintenance[4]->setText(itemCaption("vbRestore"));
}

void Main::FillCountriesContests(std::optional<QStringList> countryLines)
{
    // Both menus are emptied first, so calling this again after a restore or a conversion does not
    // list anything twice.
    countryMenu_->clear();
    contestMenu_->clear();
    // At start the lines already read by the splash are passed in and not read again; any later
    // call reads the country file afresh.
    const QStringList countries = countryLines ? *countryLines : readCountryLines();
    for (const QString &country : countries) {
        QAction *a = countryMenu_->addAction(literalMenuText(country));
        // Each action keeps its own copy of the country line, so the handler does not depend on
        // the list lasting.
        connect(a, &QAction::triggered, this, [this, country] { onCountryItem(country); });
    }
    for (const HostRecord &host : readHostsInYearOrder()) {
        // Items read "year, city" in year order; onContestItem takes the year back from the first
        // four characters.
        const QString text = QString::number(host.year) + QStringLiteral(", ") + host.city;
        QAction *a = contestMenu_->addAction(literalMenuText(text));
        connect(a, &QAction::triggered, this, [this, text] { onContestItem(text); });
    }
}

void Main::fillWindowList()
{
    // The list items of the last showing, the separator included, are removed and deleted later,
    // since a menu may still be handling one of them.
    for (QAction *a : windowListActions_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow *> windows = client_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    windowListActions_ << windowMenu_->addSeparator();
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        ++n;
        // Windows 1 to 9 get the digit as an accelerator; from 10 on the number is plain text, and
        // window titles are escaped so an '&' in them is shown.
        QAction *a = windowMenu_->addAction((n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) +
                                            literalMenuText(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == client_->activeSubWindow());
        // The guarded pointer keeps a window closed after the menu was filled from being
        // activated.
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(w)] {
            // A window closed since the menu was filled is simply skipped.
            if (sub)
                client_->setActiveSubWindow(sub);
        });
        windowListActions_ << a;
    }
}

void Main::startLarkmend(const QStringList &arguments)
{
    StartSiblingProgramOrTell(this, QStringLiteral("Larkmend"), arguments);
}

void Main::showCountries(CountryAction action, bool modal)
{
    LV().CountryAction = action;
    Countries::choose(modal);
}

void Main::showYears()
{
    Years::choose();
}

void Main::openWithLock(RegistryCommand command)
{
    if (!WindowRegistry::hasCommand(command))
        return;
    // The main window stays locked while the opened window runs; when the command reports it
    // opened nothing, the lock is lifted again at once.
    lockMainWindow();
    if (!WindowRegistry::runCommand(command))
        unlockMainWindow();
}

void Main::onOpenUpdateDatabase()
{
    // When the update program cannot start, StartSiblingProgramOrTell has already told the user
    // and this program goes on.
    if (!StartSiblingProgramOrTell(this, QStringLiteral("Larkmend")))
        return;
    // Larkmend installs at once when a package waits: then this program ends.
    if (countPendingPackages(ProgramFolder::path()).count > 0)
        endProgram();
}

void Main::onShowPlayer()
{
    // A player is looked up only when the shared flag says one was loaded.
    MultimediaPlayer *player = LV().PlayerLoaded ? MultimediaPlayer::loaded() : nullptr;
    if (!player) {
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoMultimedia")),
                    MsgIcon::Information, MsgButtons::Ok, QStringLiteral("No file"));
        return;
    }
    player->show();
    player->raise();
    player->activateWindow();
    player->setFocus();
}

void Main::onDownload()
{
    const MsgAnswer answer =
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("Download")),
                    MsgIcon::Information, MsgButtons::YesNo, QStringLiteral("Download Packages"));
    if (answer != MsgAnswer::Yes)
        return;
    if (StartSiblingProgramOrTell(this, QStringLiteral("Larkfetch")))
        endProgram();
}

void Main::onCountryItem(const QString &country)
{
    LV().CurrentCountry = country;
    // The current country is set even when the check fails and no card opens.
    if (!countryHasEntriesFile(this, country))
        return;
    LV().CountryAction = CountryAction::View;
    WindowRegistry::OpenCountryCard();
}

void Main::onContestItem(const QString &text)
{
    // The year is taken from the first four characters of the item text: "1998, <city>" gives
    // 1998, and text that does not parse gives 0, which the check below ignores together with any
    // year before 1955.
    const int year = text.left(4).trimmed().toInt();
    if (year < 1955)
        return;
    WaitCursor wait;
    // The year is stored as exactly four characters, padded with spaces and cut at four.
    LV().CurrentYear = QString::number(year).leftJustified(4, QLatin1Char(' '), true);
    WindowRegistry::OpenContestWindow();
}

void Main::ConvertPendingFiles()
{
    // The marker file asks for a conversion of old data files; it is removed only when the
    // conversion succeeds, so a failed one is tried again on the next start.
    const QString marker = ProgramFolder::file(QStringLiteral("deleteme.txt"));
    if (!QFileInfo(marker).isFile())
        return;
    if (ConvertVersion1Files())
        QFile::remove(marker);
    // The converted files are read afresh by the lists and any window.
    FillCountriesContests();
    WindowRegistry::AnnounceDatabaseChange(QString(), 0);
}

void Main::ReadChangesFromOutside()
{
    const QList<DatabaseStamps::Change> changes = stamps_.changesSinceTaken();
    if (changes.isEmpty())
        return;
    // A change with an empty country at the front makes the toolbar lists and the country count be
    // read again before each change is announced to the open windows.
    if (changes.first().first.isEmpty())
        WindowRegistry::runCommand(RegistryCommand::ReloadDatabaseLists);
    for (const DatabaseStamps::Change &c : changes)
        WindowRegistry::AnnounceDatabaseChange(c.first, c.second);
}

void Main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Runs whenever the window becomes active, so changes made by another program meanwhile are
    // read on coming back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ReadChangesFromOutside();
}

void Main::closeEvent(QCloseEvent *event)
{
    // Closing is always accepted and ends the program through endProgram.
    event->accept();
    endProgram();
}

} // namespace lv
