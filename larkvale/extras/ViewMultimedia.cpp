/*
 * A browser that scans every country's song file for picture, sound and video entries and lists
 * one row per file, up to MaxRows, in a five-column tree. Each search clears the list and rebuilds
 * it from the kinds that are checked. Every row keeps its country, resolved file path, year and
 * kind in data roles. The open-file and open-entry commands read those roles back rather than the
 * visible texts. A double-click or the context menu either opens the file, in the player, the
 * picture viewer or the associated program, or opens the country card at the song's entry.
 */
#include "larkvale/extras/ViewMultimedia.h"

#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/RecordFile.h"
#include "database/EntryFiles.h"
#include "database/MediaNames.h"
#include "database/ProgramFolder.h"
#include "larkvale/media/PictureViewer.h"
#include "larkvale/media/PlayerHandOver.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>

#include <optional>

namespace lv {

namespace {
// Data roles on column 0 of each row, starting at Qt::UserRole so they stay clear of the display
// roles. The row accessors read them back.
enum RowRole { CountryRole = Qt::UserRole, FileRole, YearRole, KindRole };

const QString TotalResults = QStringLiteral("Total Results : ");

} // namespace

ViewMultimedia::ViewMultimedia(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ViewMultimedia"));
    // Sizes are in twips converted by twips(). The status bar is placed from this height, so the
    // size must be set first.
    setFixedSize(twips(9600), twips(6600));

    ViewPics = new QCheckBox(this);
    ViewPics->setObjectName(QStringLiteral("ViewPics"));
    ViewSounds = new QCheckBox(this);
    ViewSounds->setObjectName(QStringLiteral("ViewSounds"));
    ViewVideos = new QCheckBox(this);
    ViewVideos->setObjectName(QStringLiteral("ViewVideos"));
    // The check boxes run left to right, 1800 twips wide with 60 twips between them: x is 120,
    // 1980, then 3840. All start checked.
    int x = 120;
    for (QCheckBox *box : {ViewPics, ViewSounds, ViewVideos}) {
        box->setGeometry(twips(x), twips(120), twips(1800), twips(300));
        box->setChecked(true);
        x += 1860;
    }

    SearchButton = new QPushButton(this);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    SearchButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SearchButton->setGeometry(twips(6000), twips(60), twips(1620), twips(420));
    SearchButton->setDefault(true);
    SearchButton->setAutoDefault(true);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command1->setGeometry(twips(7800), twips(60), twips(1620), twips(420));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(120), twips(540), twips(9360), twips(255));

    List1 = new QTreeWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(120), twips(840), twips(9360), twips(5280));
    List1->setColumnCount(5);
    List1->setRootIsDecorated(false);
    List1->setUniformRowHeights(true);
    List1->setAllColumnsShowFocus(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are not edited in place: a row keeps its texts.
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setIconSize(QSize(16, 16));
    List1->header()->setSectionsClickable(true);
    List1->header()->setSortIndicatorShown(false);
    // The filter on the viewport catches the list's context-menu events; see eventFilter.
    List1->viewport()->installEventFilter(this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, height() - twips(360), width(), twips(360));

    // The context menu offers Open File and Open Entry. Their texts are set from the language file
    // below.
    vbChoices = new QMenu(this);
    vbChoices->setObjectName(QStringLiteral("vbChoices"));
    vbMultimedia = vbChoices->addAction(QString());
    vbMultimedia->setObjectName(QStringLiteral("vbMultimedia"));
    vbContest = vbChoices->addAction(QString());
    vbContest->setObjectName(QStringLiteral("vbContest"));

    connect(SearchButton, &QPushButton::clicked, this, &ViewMultimedia::onSearchClicked);
    // Cancel closes the MDI frame when there is one, so the frame and this widget go together; a
    // bare window closes itself.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    connect(vbMultimedia, &QAction::triggered, this, &ViewMultimedia::onOpenFile);
    connect(vbContest, &QAction::triggered, this, &ViewMultimedia::onOpenEntry);
    // The double-clicked item is not passed on: onOpenFile works on the list's current item.
    connect(List1, &QTreeWidget::itemDoubleClicked, this, [this] { onOpenFile(); });
    connect(List1->header(), &QHeaderView::sectionClicked, this, &ViewMultimedia::onHeaderClicked);

    // Load: the texts of the language file.
    const LanguageTexts texts;
    setWindowTitle(texts.text("SearchMultimedia", "Title"));
    ViewPics->setText(texts.text("SearchMultimedia", "Pictures"));
    ViewSounds->setText(texts.text("SearchMultimedia", "Sounds"));
    ViewVideos->setText(texts.text("SearchMultimedia", "Videos"));
    SearchButton->setText(texts.text("MainMenu", "MenuSearch"));
    vbMultimedia->setText(texts.text("New230", "OpenFile"));
    vbContest->setText(texts.text("New230", "OpenEntry"));
    Command1->setText(texts.text("Common", "Cancel"));
    Label1->setText(texts.text("SearchMultimedia", "Right"));
    List1->setHeaderLabels({texts.text("LVCard", "Country"), texts.text("Charts", "Year"),
                            texts.text("SearchMultimedia", "Type"), texts.text("Common", "SongTitle"),
                            texts.text("SearchMultimedia", "Description")});
    setColumnWidths();
}

ViewMultimedia *ViewMultimedia::showBrowser()
{
    QMdiArea *area = WindowRegistry::mdiArea();
    // The lambda makes a browser that deletes itself on close. When an MDI area exists, the
    // browser is wrapped in a fixed-size sub-window that also deletes itself on close.
    ViewMultimedia *w = singleWindowOrMake<ViewMultimedia>([area] {
        auto *made = new ViewMultimedia;
        made->setAttribute(Qt::WA_DeleteOnClose);
        if (area) {
            QMdiSubWindow *sub =
                area->addSubWindow(made, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
            sub->setAttribute(Qt::WA_DeleteOnClose);
        }
        return made;
    });
    // Shown again: it only comes forward, with its rows as they are.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        // showNormal restores a minimised frame before it is raised and made the active
        // sub-window.
        sub->showNormal();
        sub->raise();
        if (area)
            area->setActiveSubWindow(sub);
    } else {
        w->showNormal();
        w->raise();
        w->activateWindow();
    }
    return w;
}

// The accessors read column 0's data roles. rowYear gives 0 when the role is missing or not a
// number.
QString ViewMultimedia::rowCountry(const QTreeWidgetItem *row)
{
    return row->data(0, CountryRole).toString();
}
QString ViewMultimedia::rowFile(const QTreeWidgetItem *row)
{
    return row->data(0, FileRole).toString();
}
int ViewMultimedia::rowYear(const QTreeWidgetItem *row)
{
    return row->data(0, YearRole).toInt();
}
QString ViewMultimedia::rowKind(const QTreeWidgetItem *row)
{
    return row->data(0, KindRole).toString();
}

void ViewMultimedia::setColumnWidths()
{
    // The first column holds the kind's small icon beside the country.
    const int widths[3] = {1100, 700, 1000};
    // Worked example: the fixed columns are 1100, 700 and 1000 twips, and column 0 gains 24 pixels
    // for the 16-pixel icon plus 8. Columns 3 and 4 split equally what remains of the viewport
    // after 3150 twips and the icon. Neither goes below 600 twips.
    const int icon = List1->iconSize().width() + 8;
    for (int c = 0; c < 3; ++c)
        List1->setColumnWidth(c, twips(widths[c]) + (c == 0 ? icon : 0));
    const int rest = std::max(twips(600), (List1->viewport()->width() - twips(3150) - icon) / 2);
    List1->setColumnWidth(3, rest);
    List1->setColumnWidth(4, rest);
}

void ViewMultimedia::onSearchClicked()
{
    // With no kind checked nothing is scanned: the list is emptied and the count shows 0.
    if (!ViewPics->isChecked() && !ViewSounds->isChecked() && !ViewVideos->isChecked()) {
        List1->clear();
        StatusBar1->showMessage(TotalResults + QLatin1Char('0'));
        return;
    }
    {
        // The wait cursor lasts only for this block.
        const WaitCursor busy;
        List1->clear();
        // A new result is unsorted, so the indicator is hidden and sortColumn_ is reset. The next
        // header click therefore sorts ascending.
        List1->header()->setSortIndicatorShown(false);
        sortColumn_ = -1;
        SearchForMultimedia();
        StatusBar1->showMessage(TotalResults + QString::number(List1->topLevelItemCount()));
        // The first row becomes current, so Open File and Open Entry have a row without a click.
        if (List1->topLevelItemCount() > 0)
            List1->setCurrentItem(List1->topLevelItem(0));
        setColumnWidths();
    }
}

void ViewMultimedia::SearchForMultimedia()
{
    const bool pictures = ViewPics->isChecked(), sounds = ViewSounds->isChecked(), videos = ViewVideos->isChecked();
    // Icons are indexed by kind (0 picture, 1 sound, 2 video), the same order as kinds[] in
    // addRow.
    const QIcon icons[3] = {style()->standardIcon(QStyle::SP_FileDialogContentsView),
                            style()->standardIcon(QStyle::SP_MediaVolume), style()->standardIcon(QStyle::SP_MediaPlay)};
    ProgressBox progress(QStringLiteral("Please wait while Larkvale is scanning data files"), 50);
    bool missing = false;
    // If the country list is missing, the scan stops with a message and the list stays empty,
    // since the caller has already cleared it.
    const QStringList countries = readCountryLines(&missing);
    if (missing) {
        showMessage(this, QStringLiteral("The country list (countries.lvd) was not found in Larkvale's folder."),
                    MsgIcon::Critical);
        return;
    }
    QList<QTreeWidgetItem *> rows;
    // addRow drops every row once MaxRows is reached. Rows are collected in a local list and added
    // to the tree in one call at the end.
    const auto addRow = [&](const QString &country, const SongRecord &r, int kind, const QString &stored,
                            const QString &description) {
        if (rows.size() >= MaxRows)
            return;
        static const char *const kinds[3] = {"Picture", "Sound", "Video"};
        auto *item = new QTreeWidgetItem(
            QStringList{country, QString::number(r.year()), QString::fromLatin1(kinds[kind]), r.title(), description});
        item->setIcon(0, icons[kind]);
        item->setData(0, CountryRole, country);
        // Every name that is not a full path lies below the country folder
        // (the editor stores names with a subfolder there too).
        item->setData(0, FileRole, resolveMediaName(country, stored, MediaNameTest::Drive));
        item->setData(0, YearRole, int(r.year()));
        item->setData(0, KindRole, QString::fromLatin1(kinds[kind]));
        rows.append(item);
    };
    // One pass; reading stops as soon as the list is full.
    for (const QString &country : countries) {
        if (rows.size() >= MaxRows)
            break;
        progress.step();
        // Country names that fail isPlainCountryName are skipped before any path is built from
        // them.
        if (!isPlainCountryName(country))
            continue;
        const QString songs = songsPath(country);
        if (!QFileInfo(songs).isFile())
            continue;
        for (const SongRecord &r : SongFile::readAll(songs)) {
            if (rows.size() >= MaxRows)
                break;
            if (r.isEmpty())
                continue;
            // One record gives at most seven rows, in this order: five picture slots, then the
            // sound, then the video. A record with pictures in slots 1 and 3 and a sound gives
            // three rows.
            for (int slot = 1; pictures && slot <= 5; ++slot)
                if (!r.pictureFile(slot).isEmpty())
                    addRow(country, r, 0, r.pictureFile(slot), r.pictureDescription(slot));
            if (sounds && !r.soundFile().isEmpty())
                addRow(country, r, 1, r.soundFile(), r.soundDescription());
            if (videos && !r.videoFile().isEmpty())
                addRow(country, r, 2, r.videoFile(), r.videoDescription());
        }
    }
    List1->addTopLevelItems(rows);
}

void ViewMultimedia::onOpenFile()
{
    QTreeWidgetItem *row = List1->currentItem();
    // Nothing opens without a current row.
    if (!row || List1->topLevelItemCount() == 0)
        return;
    const QString file = rowFile(row);
    const QString kind = rowKind(row);
    // The kind is read from the stored role, not from the column text.
    if (kind != QLatin1String("Picture")) {
        // The player's calling sequence reports a missing file itself. A video
        // always shows the player, so it never plays unseen.
        const MediaKind media = kind == QLatin1String("Video") ? MediaKind::Video : MediaKind::Sound;
        MediaRequest request;
        request.kind = media;
        request.item.file = file;
        // The player title and lyrics label are built from the visible country, year and
        // song-title texts (columns 0, 1 and 3).
        request.item.title = playerTitle(row->text(0), row->text(1), row->text(3), media);
        request.item.lyrics = playerLyricsLabel(row->text(0), row->text(1), media);
        request.showPlayerForVideo = true;
        playMediaFile(this, request);
        return;
    }
    // A missing picture stops here with the FileNotFound message, before any viewer is tried.
    if (!QFileInfo(file).isFile()) {
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("FileNotFound")),
                    MsgIcon::Critical);
        return;
    }
    const WaitCursor busy;
    // The setting chooses the internal viewer over the associated program. Only the
    // associated-program path can report that no program was found.
    if (LV().UseInternalViewer) {
        ShowPictureInViewer(file);
        return;
    }
    if (OpenWithAssociatedProgram(this, file) == OpenNoProgram)
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("ProgramNotFound")),
                    MsgIcon::Critical);
}

void ViewMultimedia::onOpenEntry()
{
    QTreeWidgetItem *row = List1->currentItem();
    if (!row)
        return;
    // Held in an optional so the wait cursor can end before the card opens or focus returns,
    // rather than at the end of scope.
    std::optional<WaitCursor> busy(std::in_place);
    const QString country = rowCountry(row);
    const int year = rowYear(row);
    bool missing = false;
    // A name that is not plain gives no records, so the loop finds nothing and focus simply goes
    // back to the list.
    const QList<SongRecord> records =
        isPlainCountryName(country) ? SongFile::readAll(songsPath(country), &missing) : QList<SongRecord>();
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The first record whose year equals the row's year is chosen; year 0 never matches.
        // Example: with records for 1998, 2001 and 2001 and a row year of 2001, i is 1 and the
        // entry number is 2.
        if (records[i].year() != 0 && records[i].year() == year) {
            LV().CurrentCountry = country;
            LV().CountryAction = CountryAction::OpenAtEntry;
            LV().CurrentEntryNo = int(i + 1);
            busy.reset();
            // The country card reads the country, action and 1-based entry number set just above,
            // so they must be set before this call.
            WindowRegistry::OpenCountryCard();
            return;
        }
    }
    busy.reset();
    // No match: nothing opens and the list takes focus back.
    List1->setFocus();
}

void ViewMultimedia::onHeaderClicked(int column)
{
    // A click on a header sorts by that column; a second click on it turns
    // the order over.
    descending_ = column == sortColumn_ ? !descending_ : false;
    // Example: clicking Year twice sorts ascending, then descending. A click on Country after that
    // starts again at ascending.
    sortColumn_ = column;
    List1->header()->setSortIndicatorShown(true);
    List1->sortItems(column, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool ViewMultimedia::eventFilter(QObject *watched, QEvent *event)
{
    // Only the list viewport's context menu is handled. It pops up only when there are rows, and
    // the event is consumed either way, so no other menu appears.
    if (watched == List1->viewport() && event->type() == QEvent::ContextMenu) {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        if (List1->topLevelItemCount() > 0)
            vbChoices->popup(menu->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ViewMultimedia::keyPressEvent(QKeyEvent *event)
{
    // Enter runs the search, the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onSearchClicked();
        return;
    }
    // All other keys take the base class's handling.
    QWidget::keyPressEvent(event);
}

} // namespace lv
