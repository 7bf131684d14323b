/*
 * Builds a modal dialog that turns chosen songs into an m3u playlist. SearchForAllMusic fills
 * AvailableSongs with every Final and Semi-Final entry that has a sound file, one row per song
 * with its full path. Rows move to AddedSongs by the arrow buttons, or by picking a country or
 * year, which first resets both lists. Each list keeps its own sort column and order as Qt
 * properties and is sorted again after every move, and updateButtons keeps the arrows and OK in
 * line with the list counts. OK writes AddedSongs' paths as CP-1252 lines through replaceFile,
 * then may open the file with the desktop's playlist program or its media player.
 */
#include "larkvale/extras/Playlist.h"

#include "database/CountryList.h"
#include "database/CountryName.h"
#include "database/Cp1252.h"
#include "database/EntryFiles.h"
#include "database/MediaNames.h"
#include "database/SafeReplace.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeWidget>

namespace lv {

namespace {
// The column order matches the header labels and the strings each row is built from in
// SearchForAllMusic.
enum Column { CountryColumn = 0, YearColumn = 1, PathColumn = 2, ContestColumn = 3 };

// Sort state of a list: column and order, kept on the list itself.
const char *const SortColumnProperty = "sortColumn";
const char *const SortOrderProperty = "sortOrder";

// A read-only, multi-select list of four columns, sorted by year ascending at first; the widths
// are given in twips.
QTreeWidget *songList(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = placedControl<QTreeWidget>(parent, name);
    list->setColumnCount(4);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(true);
    list->setProperty(SortColumnProperty, int(YearColumn));
    list->setProperty(SortOrderProperty, int(Qt::AscendingOrder));
    list->header()->setSortIndicator(YearColumn, Qt::AscendingOrder);
    const int widths[4] = {1350, 750, 3300, 1200};
    for (int c = 0; c < 4; ++c)
        list->setColumnWidth(c, twips(widths[c]));
    return list;
}
} // namespace

Playlist::Playlist(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Playlist"));
    // The dialog is modal and has a fixed size.
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(10680), twips(7200));

    const LanguageTexts texts;
    const QStringList headers = {texts.text("LVCard", "Country"), texts.text("Charts", "Year"),
                                 texts.text("BackupForm", "Filename"), texts.text("New230", "ContestFrameName")};

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(120), twips(60), twips(4800), twips(255));
    AvailableSongs = songList(this, "AvailableSongs", headers);
    AvailableSongs->setGeometry(twips(120), twips(360), twips(4800), twips(4440));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips(5760), twips(60), twips(4800), twips(255));
    AddedSongs = songList(this, "AddedSongs", headers);
    AddedSongs->setGeometry(twips(5760), twips(360), twips(4800), twips(4440));

    // Button 0 (right arrow) adds the selection to the playlist, button 1 (left arrow) takes it
    // back out.
    const QStyle::StandardPixmap arrows[2] = {QStyle::SP_ArrowRight, QStyle::SP_ArrowLeft};
    for (int i = 0; i < 2; ++i) {
        TransferSong[i] = new QPushButton(this);
        TransferSong[i]->setObjectName(QStringLiteral("TransferSong_%1").arg(i));
        TransferSong[i]->setIcon(style()->standardIcon(arrows[i]));
        TransferSong[i]->setGeometry(twips(5055), twips(1920) + i * twips(600), twips(570), twips(480));
        TransferSong[i]->setAutoDefault(false);
        connect(TransferSong[i], &QPushButton::clicked, this, [this, i] { onTransferSongClicked(i); });
    }

    vbOptions = new QGroupBox(this);
    vbOptions->setObjectName(QStringLiteral("vbOptions"));
    vbOptions->setGeometry(twips(120), twips(4920), twips(6240), twips(1200));
    // The radio buttons use indexes 1 (country) and 2 (year); element 0 is not created here.
    for (int i = 1; i <= 2; ++i) {
        PlaylistOptions[i] = new QRadioButton(vbOptions);
        PlaylistOptions[i]->setObjectName(QStringLiteral("PlaylistOptions_%1").arg(i));
        PlaylistOptions[i]->setGeometry(twips(120), twips(300) + (i - 1) * twips(420), twips(2900), twips(330));
    }
    Combo1 = new QComboBox(vbOptions);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips(3120), twips(280), twips(3000), twips(330));
    Combo2 = new QComboBox(vbOptions);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setGeometry(twips(3120), twips(700), twips(3000), twips(330));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(6480), twips(4920), twips(4080), twips(1200));
    for (int i = 0; i < 2; ++i) {
        UsingChoice[i] = new QRadioButton(Frame1);
        UsingChoice[i]->setObjectName(QStringLiteral("UsingChoice_%1").arg(i));
        UsingChoice[i]->setGeometry(twips(120), twips(300) + i * twips(420), twips(3840), twips(330));
    }

    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    OKButton->setText(QStringLiteral("OK"));
    OKButton->setGeometry(twips(7080), twips(6360), twips(1620), twips(480));
    OKButton->setDefault(true);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    Command1->setGeometry(twips(8880), twips(6360), twips(1620), twips(480));
    Command1->setAutoDefault(false);

    connect(OKButton, &QPushButton::clicked, this, &Playlist::onOKButtonClicked);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user choice, so filling and preselecting the combos below runs no
    // search.
    connect(Combo1, &QComboBox::activated, this, &Playlist::onCountryChosen);
    connect(Combo2, &QComboBox::activated, this, &Playlist::onYearChosen);
    // A header click sorts only the list it belongs to.
    for (QTreeWidget *list : {AvailableSongs, AddedSongs})
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [this, list](int column) { onHeaderClicked(list, column); });

    // Load: the texts, the choices, then every song of the database.
    setWindowTitle(QStringLiteral("Larkvale: ") + texts.text("Playlist", "Title"));
    PlaylistOptions[1]->setText(texts.text("Playlist", "Country"));
    PlaylistOptions[2]->setText(texts.text("Playlist", "Contest"));
    Frame1->setTitle(texts.text("Playlist", "Open"));
    UsingChoice[0]->setText(texts.text("Playlist", "Default"));
    UsingChoice[1]->setText(QString::fromLatin1(MediaPlayerCaption));
    Command1->setText(texts.text("Common", "Cancel"));
    vbOptions->setTitle(texts.text("Options", "Title"));
    Label1->setText(QStringLiteral("1. ") + texts.text("New230", "AvailableSongs"));
    Label2->setText(QStringLiteral("2. ") + texts.text("New230", "AddedSongs"));
    TransferSong[0]->setToolTip(texts.text("New230", "AddPlaylist"));
    TransferSong[1]->setToolTip(texts.text("New230", "RemovePlaylist"));

    Combo1->addItems(countryNames());
    // The empty first year entry matches no row, since every year cell holds a number, so choosing
    // it just empties the playlist.
    Combo2->addItem(QString());
    // Years run from 1956 through the current year.
    for (int year = 1956; year <= QDate::currentDate().year(); ++year)
        Combo2->addItem(QString::number(year));
    // Choosing the first entry of each list while both lists are empty leaves
    // only the year choice selected.
    Combo1->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    PlaylistOptions[2]->setChecked(true);
    UsingChoice[0]->setChecked(true);

    SearchForAllMusic();
}

void Playlist::SearchForAllMusic()
{
    setCursor(Qt::WaitCursor);
    {
        // The progress box lives only in this block and is gone before the buttons are updated.
        ProgressBox progress(LookupLanguageText(QStringLiteral("Common"), QStringLiteral("Scan")), 50);
        AvailableSongs->clear();
        AddedSongs->clear();
        // Rows are collected first and added in one call, then sorted once.
        QList<QTreeWidgetItem *> rows;
        const auto addRow = [&rows](const QString &country, int year, const QString &stored, const char *contest) {
            // Every name that is not a full path lies below the country
            // folder, so each line of the playlist is a full path.
            rows.append(new QTreeWidgetItem(QStringList{country, QString::number(year),
                                                        resolveMediaName(country, stored, MediaNameTest::Drive),
                                                        QString::fromLatin1(contest)}));
        };
        for (const QString &country : readCountryLines()) {
            // The progress steps once for each country line, including lines skipped below.
            progress.step();
            // Lines that are not plain country names are not read at all.
            if (!isPlainCountryName(country))
                continue;
            // Entries without a sound file are left out; the Contest column tells Final rows from
            // Semi-Final rows.
            for (const auto &entry : readSongEntries(country))
                if (!entry.record.soundFile().isEmpty())
                    addRow(country, entry.record.year(), entry.record.soundFile(), "Final");
            for (const auto &entry : readSemiSongEntries(country))
                if (!entry.record.soundFile().isEmpty())
                    addRow(country, entry.record.year(), entry.record.soundFile(), "Semi-Final");
        }
        AvailableSongs->addTopLevelItems(rows);
        sortList(AvailableSongs);
    }
    updateButtons();
    unsetCursor();
}

// Applies the column and order kept on the list itself, so each list keeps its own order.
void Playlist::sortList(QTreeWidget *list)
{
    list->sortItems(list->property(SortColumnProperty).toInt(),
                    Qt::SortOrder(list->property(SortOrderProperty).toInt()));
}

void Playlist::onHeaderClicked(QTreeWidget *list, int column)
{
    // The order turns over at every click, whichever column was sorted before.
    const auto order = Qt::SortOrder(list->property(SortOrderProperty).toInt()) == Qt::AscendingOrder
                           ? Qt::DescendingOrder
                           : Qt::AscendingOrder;
    // For example, Year ascending, then a click on Country, gives Country descending.
    list->setProperty(SortColumnProperty, column);
    list->setProperty(SortOrderProperty, int(order));
    list->header()->setSortIndicator(column, order);
    sortList(list);
}

// takeTopLevelItem removes the item without deleting it, and the target list then owns it.
void Playlist::moveRow(QTreeWidget *from, int row, QTreeWidget *to)
{
    QTreeWidgetItem *item = from->takeTopLevelItem(row);
    to->addTopLevelItem(item);
}

void Playlist::moveSelected(QTreeWidget *from, QTreeWidget *to)
{
    // After a take the next item slides into the same row, so the row advances only past
    // unselected items: with rows 0 and 1 of three selected, row 0 is taken twice, then the loop
    // checks row 0 (the old row 2) and ends.
    for (int row = 0; row < from->topLevelItemCount();) {
        if (from->topLevelItem(row)->isSelected())
            moveRow(from, row, to);
        else
            ++row;
    }
    // Moved items may still carry their selection, so it is cleared in the target list.
    to->clearSelection();
    sortList(to);
}

void Playlist::onTransferSongClicked(int index)
{
    QTreeWidget *from = index == 0 ? AvailableSongs : AddedSongs;
    QTreeWidget *to = index == 0 ? AddedSongs : AvailableSongs;
    moveSelected(from, to);
    // The source list's focus goes to its first remaining row, so the keyboard can continue there.
    if (from->topLevelItemCount() > 0) {
        from->clearSelection();
        from->setCurrentItem(from->topLevelItem(0));
        from->setFocus();
    }
    updateButtons();
}

void Playlist::updateButtons()
{
    TransferSong[0]->setEnabled(AvailableSongs->topLevelItemCount() > 0);
    TransferSong[1]->setEnabled(AddedSongs->topLevelItemCount() > 0);
    // OK needs at least one song in the playlist.
    OKButton->setEnabled(AddedSongs->topLevelItemCount() > 0);
}

// Moves every added row back, always taking row 0 until the list is empty.
void Playlist::ResetLists()
{
    while (AddedSongs->topLevelItemCount() > 0)
        moveRow(AddedSongs, 0, AvailableSongs);
    sortList(AvailableSongs);
    // Afterwards moveMatching calls updateButtons for the new counts.
    OKButton->setEnabled(false);
}

// The match is exact and case-sensitive on the cell text; each match leaves AvailableSongs, so a
// second run finds nothing more.
void Playlist::moveMatching(int column, const QString &value)
{
    for (int row = 0; row < AvailableSongs->topLevelItemCount();) {
        if (AvailableSongs->topLevelItem(row)->text(column) == value)
            moveRow(AvailableSongs, row, AddedSongs);
        else
            ++row;
    }
    sortList(AddedSongs);
    updateButtons();
}

void Playlist::SearchCountry(const QString &whatCountry)
{
    moveMatching(CountryColumn, whatCountry);
}

void Playlist::SearchYear(const QString &whatYear)
{
    moveMatching(YearColumn, whatYear);
}

// A country choice replaces the playlist rather than adding to it.
void Playlist::onCountryChosen(int index)
{
    PlaylistOptions[1]->setChecked(true);
    ResetLists();
    SearchCountry(Combo1->itemText(index));
}

void Playlist::onYearChosen(int index)
{
    PlaylistOptions[2]->setChecked(true);
    ResetLists();
    SearchYear(Combo2->itemText(index));
}

// One CP-1252 line per added row, each ended by CR LF, in the order shown.
FileResult Playlist::writePlaylist(const QString &file)
{
    QByteArray content;
    for (int i = 0; i < AddedSongs->topLevelItemCount(); ++i)
        content += toCp1252(AddedSongs->topLevelItem(i)->text(PathColumn)) + "\r\n";
    // A folder at the target path is refused before any writing.
    if (QFileInfo(file).isDir())
        return FileResult::failure(QStringLiteral("A folder of that name exists."));
    // Written beside the target and renamed over it at the end, so a failure
    // leaves an existing file as it was.
    return replaceFile(file, content);
}

void Playlist::onOKButtonClicked()
{
    // Defensive: OK is disabled while the playlist is empty.
    if (AddedSongs->topLevelItemCount() == 0)
        return;
    // The music folder is proposed, or the home folder when there is none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString file =
        dialogs().saveFile(this, QString(), QStringLiteral("Playlists (*.m3u)|*.m3u|All Files (*.*)|*.*"),
                           folder + QLatin1Char('/') + QString::fromLatin1(ProposedName), false);
    if (file.isEmpty())
        return;
    // The replace question comes only for an existing file that is not a folder; a folder is
    // refused later by writePlaylist.
    if (!QFileInfo(file).isDir() && QFileInfo::exists(file) &&
        showMessage(
            this, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(file)),
            MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Replace file?"), 1) != MsgAnswer::Yes)
        return;
    FileResult written;
    {
        const WaitCursor busy;
        written = writePlaylist(file);
    }
    // After a failure the dialog stays open with its lists unchanged, so the user can try another
    // name.
    if (!written) {
        showMessage(this,
                    QStringLiteral("The playlist could not be written:\n%1\n\n%2")
                        .arg(QDir::toNativeSeparators(file), written.message),
                    MsgIcon::Critical);
        return;
    }
    // Declining to open the file also leaves the dialog open; it is accepted only after an attempt
    // to open the playlist.
    if (showMessage(this, QStringLiteral("Playlist file created! Do you want to open it?"), MsgIcon::Question,
                    MsgButtons::YesNo, QStringLiteral("Open playlist?")) != MsgAnswer::Yes)
        return;
    if (UsingChoice[0]->isChecked()) {
        // The playlist goes to the desktop's program for playlists.
        int result = OpenNoProgram;
        {
            const WaitCursor busy;
            result = OpenWithAssociatedProgram(this, file);
        }
        // Only the no-program result gets a message here; other results pass silently.
        if (result == OpenNoProgram)
            showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("NoPlaylist")),
                        MsgIcon::Critical);
    } else {
        bool started = false;
        {
            const WaitCursor busy;
            started = programs().openWithMediaPlayer(file);
        }
        if (!started)
            showMessage(this,
                        QStringLiteral("The desktop's media player could not be started with the playlist:\n%1")
                            .arg(QDir::toNativeSeparators(file)),
                        MsgIcon::Critical);
    }
    // The dialog closes even when opening failed, because the playlist was written.
    accept();
}

} // namespace lv
