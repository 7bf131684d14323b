/*
 * Collects media files (pictures, sounds, videos) that each belong to one contest entry, meaning a
 * country, a year and a final or semi-final, and packs them into a numbered package archive. The
 * two radio pairs decide whether Combo1 lists countries or years, with Combo2 listing the other.
 * Each change cascades through StartingCombo, onCombo1Clicked and onCombo2Clicked to refill the
 * choosers and show the entry's song details. Rows added to ListFiles record the current entry and
 * description. Create Package copies each listed file under a random number into a work folder,
 * writes one line per file, then zips the folder asynchronously; zipping_ locks the window until
 * onZipFinished or failed runs.
 */
#include "larkmend/LMMultimedia.h"

#include "larkmend/LetterCheck.h"
#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "database/Hosts.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "database/Records.h"
#include "database/StoredText.h"
#include "larkmend/CreatorFiles.h"
#include "larkmend/Mendmain.h"
#include "packages/PackageFormat.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "platform/Zip.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lv {

namespace {

// The most files of one extension a package folder can name (r is 1 to 1000).
constexpr int MaxNumberedFiles = 1000;

// Matched against the lowered extension, so "Photo.JPG" counts as a picture; a name outside all
// three lists gives an empty kind.
const QStringList PictureExtensions = {"bmp", "dib", "wmf", "emf", "gif", "jpg", "jpeg"};
const QStringList MusicExtensions = {"wav", "voc", "mid", "mod", "mp3", "aif", "wma", "rm", "amr"};
const QStringList VideoExtensions = {"avi", "asf", "mov", "mpg", "mpeg", "mp4", "wmv", "3gp"};

// Takes the text after the last dot of the file name only, so a dot in a folder name is ignored:
// "a.b/c.tar.gz" gives "gz", "README" gives an empty string and ".profile" gives "profile". Case
// is kept.
QString extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Rows number and sort their number and year as numbers, the rest as text.
class FileRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares by the list's current sort column, falling back to column 0 for a row outside a
    // tree. Number and year compare as integers, so "9" sorts before "10", which plain text order
    // would reverse.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == LMMultimedia::ColNo || column == LMMultimedia::ColYear)
            return text(column).toInt() < other.text(column).toInt();
        return text(column).localeAwareCompare(other.text(column)) < 0;
    }
};

// Picks a standard style icon per kind name from mediaKindOf; an unknown or empty kind gets no
// icon.
QIcon kindIcon(QStyle *style, const QString &kind)
{
    if (kind == QLatin1String("Picture"))
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    if (kind == QLatin1String("Music"))
        return style->standardIcon(QStyle::SP_MediaVolume);
    if (kind == QLatin1String("Video"))
        return style->standardIcon(QStyle::SP_MediaPlay);
    return QIcon();
}

// The years of a country's entries of the chosen round, as stored.
QStringList entryYears(const QString &country, bool final, bool *missing)
{
    QStringList years;
    auto add = [&](const auto &entries) {
        for (const auto &e : entries)
            years << QString::number(e.record.year());
    };
    // Finals and semi-finals are read from separate stores, and missing is set by that read. The
    // result has one string per entry, duplicates included, and fillSorted removes those.
    if (final)
        add(readSongEntries(country, missing));
    else
        add(readSemiSongEntries(country, missing));
    return years;
}

// Removes duplicates and sorts as text, then appends; because it appends, callers clear the combo
// first.
void fillSorted(QComboBox *combo, QStringList items)
{
    items.removeDuplicates();
    items.sort();
    combo->addItems(items);
}

} // namespace

// Maps a path to "Picture", "Music" or "Video" by extension, or to an empty string when none
// matches; addFile stores this in the row and still accepts the empty case.
QString mediaKindOf(const QString &path)
{
    const QString ext = extensionOf(path).toLower();
    if (PictureExtensions.contains(ext))
        return QStringLiteral("Picture");
    if (MusicExtensions.contains(ext))
        return QStringLiteral("Music");
    if (VideoExtensions.contains(ext))
        return QStringLiteral("Video");
    return QString();
}

LMMultimedia::LMMultimedia(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LMMultimedia"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Multimedia Package"));

    Frame4 = new QGroupBox(QStringLiteral("Select Type"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *typeLayout = new QHBoxLayout(Frame4);
    // The two type buttons share Frame4 as parent, so Qt keeps them mutually exclusive; each click
    // passes its index to onWhatTypeClicked.
    const char *types[] = {"Finals", "Semi-finals"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(types[i]), Frame4);
        b->setObjectName(QStringLiteral("WhatType_%1").arg(i));
        connect(b, &QRadioButton::clicked, this, [this, i] { onWhatTypeClicked(i); });
        typeLayout->addWidget(b);
        WhatType[static_cast<size_t>(i)] = b;
    }
    // Finals are the starting type. layoutChoosers and StartingCombo at the end of the constructor
    // read these checks, so they must be set before those calls.
    WhatType[0]->setChecked(true);

    Frame1 = new QGroupBox(QStringLiteral("Select Entry"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const char *orders[] = {"Add by Country", "Add by Contest"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(orders[i]), Frame1);
        b->setObjectName(QStringLiteral("Addby_%1").arg(i));
        connect(b, &QRadioButton::clicked, this, [this, i] { onAddbyClicked(i); });
        Addby[static_cast<size_t>(i)] = b;
    }
    Addby[0]->setChecked(true);
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("Select a country"));
    Combo1->setMaxVisibleItems(20);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setToolTip(QStringLiteral("Select a country"));
    Combo2->setMaxVisibleItems(20);
    connect(Combo1, &QComboBox::activated, this, &LMMultimedia::onCombo1Clicked);
    connect(Combo2, &QComboBox::activated, this, &LMMultimedia::onCombo2Clicked);
    Label2 = new QLabel(QStringLiteral("3. Write Description"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QComboBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Editable with NoInsert, so pressing Enter does not store typed descriptions; addFile adds
    // each used one to the drop-down so it can be picked again.
    Text2->setEditable(true);
    Text2->setInsertPolicy(QComboBox::NoInsert);

    Frame2 = new QGroupBox(QStringLiteral("Information"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Infos = new QTreeWidget(Frame2);
    Infos->setObjectName(QStringLiteral("Infos"));
    Infos->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Sep"), QStringLiteral("Value")});
    Infos->setRootIsDecorated(false);
    Infos->setFixedHeight(110);
    // Four rows in the fixed order title, artist, composer, lyricist; onCombo2Clicked writes
    // column 2 by these indexes.
    for (const char *field : {"Song Title", "Artist", "Composer", "Lyricist"})
        Infos->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(field), QStringLiteral(":"), QString()}));
    auto *infoLayout = new QVBoxLayout(Frame2);
    infoLayout->addWidget(Infos);
    // A third of the list for the field, two thirds for the value.
    constexpr int InfosWidth = 300;
    Infos->setFixedWidth(InfosWidth);
    // With a width of 300, integer division gives the columns 100 - 13 = 87, 20 and 200 - 13 = 187
    // pixels.
    Infos->setColumnWidth(0, InfosWidth / 3 - 200 / 15);
    Infos->setColumnWidth(1, 20);
    Infos->setColumnWidth(2, 2 * InfosWidth / 3 - 200 / 15);

    Command1 = new QPushButton(QStringLiteral("Add new multimedia file"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Edit selected entry"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &LMMultimedia::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &LMMultimedia::onCommand2Clicked);

    auto *entry = new QGridLayout(Frame1);
    entry->addWidget(Addby[0], 0, 0);
    entry->addWidget(Addby[1], 0, 1);
    entry->addWidget(Label7, 1, 0);
    entry->addWidget(Label1, 1, 1);
    entry->addWidget(Combo1, 2, 0);
    entry->addWidget(Combo2, 2, 1);
    entry->addWidget(Label2, 3, 0, 1, 2);
    entry->addWidget(Text2, 4, 0, 1, 2);
    entry->addWidget(Frame2, 5, 0, 1, 2);
    entry->addWidget(Command1, 6, 0);
    entry->addWidget(Command2, 6, 1);

    Frame3 = new QGroupBox(QStringLiteral("List of Multimedia Files (double click to preview)"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    ListFiles = new QTreeWidget(Frame3);
    ListFiles->setObjectName(QStringLiteral("ListFiles"));
    ListFiles->setHeaderLabels({QStringLiteral("No"), QStringLiteral("Type"), QStringLiteral("File URL"),
                                QStringLiteral("Country"), QStringLiteral("Year"), QStringLiteral("Description"),
                                QStringLiteral("Type")});
    ListFiles->setRootIsDecorated(false);
    // Several rows can be selected for removal, but editing, loading into the choosers and
    // previewing use only one.
    ListFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    ListFiles->setAllColumnsShowFocus(true);
    ListFiles->header()->setSectionsClickable(true);
    ListFiles->header()->setSortIndicatorShown(false);
    ListFiles->setColumnWidth(ColNo, 50);
    ListFiles->setColumnWidth(ColKind, 80);
    ListFiles->setColumnWidth(ColFile, 260);
    ListFiles->setColumnWidth(ColCountry, 120);
    ListFiles->setColumnWidth(ColYear, 60);
    ListFiles->setColumnWidth(ColDescription, 160);
    // Lets eventFilter turn the Delete key into a removal.
    ListFiles->installEventFilter(this);
    connect(ListFiles, &QTreeWidget::itemClicked, this, &LMMultimedia::onListFilesClicked);
    connect(ListFiles, &QTreeWidget::itemDoubleClicked, this, &LMMultimedia::onListFilesDoubleClicked);
    connect(ListFiles->header(), &QHeaderView::sectionClicked, this, &LMMultimedia::onHeaderClicked);
    auto *listLayout = new QVBoxLayout(Frame3);
    listLayout->addWidget(ListFiles);

    vbMenu = new QMenu(this);
    vbMenu->setObjectName(QStringLiteral("vbMenu"));
    QAction *vbAll = vbMenu->addAction(QStringLiteral("Select All"), this, &LMMultimedia::onVbAllClicked);
    vbAll->setObjectName(QStringLiteral("vbAll"));
    QAction *vbNone = vbMenu->addAction(QStringLiteral("Select None"), this, &LMMultimedia::onVbNoneClicked);
    vbNone->setObjectName(QStringLiteral("vbNone"));
    vbMenu->addSeparator();
    QAction *vbRemove = vbMenu->addAction(QStringLiteral("Remove Selected"), this, &LMMultimedia::onVbRemoveClicked);
    vbRemove->setObjectName(QStringLiteral("vbRemove"));
    // The signal reports a position in viewport coordinates, so it is mapped to the screen before
    // the menu pops up there.
    connect(ListFiles, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { vbMenu->popup(ListFiles->viewport()->mapToGlobal(at)); });

    Command8 = new QPushButton(QStringLiteral("Create Package"), this);
    Command8->setObjectName(QStringLiteral("Command8"));
    // Stays off until addFile adds the first row; renumber turns it off again when the list
    // empties.
    Command8->setEnabled(false);
    Command9 = new QPushButton(QStringLiteral("Cancel"), this);
    Command9->setObjectName(QStringLiteral("Command9"));
    Command11 = new QPushButton(QStringLiteral("Info"), this);
    Command11->setObjectName(QStringLiteral("Command11"));
    Command11->setToolTip(QStringLiteral("Info"));
    connect(Command8, &QPushButton::clicked, this, &LMMultimedia::onCommand8Clicked);
    connect(Command9, &QPushButton::clicked, this, &LMMultimedia::onCommand9Clicked);
    connect(Command11, &QPushButton::clicked, this, &LMMultimedia::onCommand11Clicked);

    auto *left = new QVBoxLayout;
    left->addWidget(Frame4);
    left->addWidget(Frame1);
    left->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(Frame3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command11);
    buttons->addStretch();
    buttons->addWidget(Command8);
    buttons->addWidget(Command9);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    setFixedSize(1160, 560);

    // The wait overlay, over the window while the package is made.
    Frame5 = new QWidget(this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setAutoFillBackground(true);
    QPalette black = Frame5->palette();
    black.setColor(QPalette::Window, Qt::black);
    Frame5->setPalette(black);
    Label3 = new QLabel(QStringLiteral("Please wait while Larkvale Update Program creates your Multimedia Package..."),
                        Frame5);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255)"));
    Label3->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(Frame5);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    auto *overlay = new QVBoxLayout(Frame5);
    overlay->addStretch();
    overlay->addWidget(Label3);
    overlay->addWidget(ProgressBar1);
    overlay->addStretch();
    // Kept out of every layout, so it floats over the other widgets. At the 1160 x 560 size it
    // sits 120 px in on each side and measures 920 x 320 pixels. It is placed again before each
    // use.
    Frame5->setGeometry(120, 120, width() - 240, height() - 240);
    Frame5->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &LMMultimedia::onTimer1);

    // Sets labels and widths for the current order, then fills the choosers; both need all the
    // widgets above to exist.
    layoutChoosers();
    StartingCombo();
}

// Swaps the captions and widths of the two choosers by order. The country chooser gets 2895/15 =
// 193 pixels and the year chooser 975/15 = 65, whichever combo holds which.
void LMMultimedia::layoutChoosers()
{
    const bool byCountry = Addby[0]->isChecked();
    Label7->setText(byCountry ? QStringLiteral("1. Select Country") : QStringLiteral("1. Select Year"));
    Label1->setText(byCountry ? QStringLiteral("2. Select Year") : QStringLiteral("2. Select Country"));
    Combo1->setFixedWidth(byCountry ? 2895 / 15 : 975 / 15);
    Combo2->setFixedWidth(byCountry ? 975 / 15 : 2895 / 15);
}

// Refills Combo1 for the current order and type. By country it lists country names; otherwise it
// lists the host years, limited for semi-finals to years that have one. Selecting the first item
// and calling onCombo1Clicked carries the choice down to Combo2 and the details; an empty Combo1
// leaves Combo2 empty.
void LMMultimedia::StartingCombo()
{
    Combo1->clear();
    Combo2->clear();
    if (Addby[0]->isChecked()) {
        fillSorted(Combo1, countryNames());
    } else {
        const bool semi = WhatType[1]->isChecked();
        QStringList years;
        for (const HostRecord &h : readHosts())
            if (!semi || hasSemiFinal(h.year))
                years << QString::number(h.year);
        fillSorted(Combo1, years);
    }
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        onCombo1Clicked();
    }
}

void LMMultimedia::onCombo1Clicked()
{
    // Clears Combo2 first, so nothing from the last choice remains, even on the early return
    // below.
    Combo2->clear();
    const bool final = WhatType[0]->isChecked();
    if (Addby[0]->isChecked()) {
        bool missing = false;
        const QStringList years = entryYears(Combo1->currentText(), final, &missing);
        // For a country with no stored entries, Combo2 stays empty after the message, and addFile
        // then refuses until another country is chosen.
        if (missing) {
            showMessage(this, QStringLiteral("There are no entries for this country. Please choose another one"),
                        MsgIcon::None, MsgButtons::Ok, larkmendTitle());
            return;
        }
        fillSorted(Combo2, years);
        if (Combo2->count() > 0) {
            // Selects the last sorted year, the country's latest entry.
            Combo2->setCurrentIndex(Combo2->count() - 1);
            onCombo2Clicked();
        }
    } else {
        const QString year = Combo1->currentText();
        QStringList countries;
        // By contest, reads the entries of every country to find those with an entry in the chosen
        // year, so the cost grows with the number of countries.
        for (const QString &country : countryNames()) {
            bool missing = false;
            if (entryYears(country, final, &missing).contains(year))
                countries << country;
        }
        fillSorted(Combo2, countries);
        if (Combo2->count() > 0) {
            Combo2->setCurrentIndex(0);
            onCombo2Clicked();
        }
    }
}

// Writes the song details of the chosen entry into the value column. If several entries share the
// year, the last one read stays shown; if none does, the values shown before are kept.
void LMMultimedia::onCombo2Clicked()
{
    const QString country = chosenCountry();
    const int year = chosenYear().toInt();
    auto show = [this](const auto &entries, int y) {
        for (const auto &e : entries) {
            if (e.record.year() != y)
                continue;
            const QString values[] = {e.record.title(), e.record.artist(), e.record.composer(), e.record.lyricist()};
            for (int i = 0; i < 4; ++i)
                Infos->topLevelItem(i)->setText(2, values[i].trimmed());
        }
    };
    if (WhatType[0]->isChecked())
        show(readSongEntries(country), year);
    else
        show(readSemiSongEntries(country), year);
}

void LMMultimedia::onAddbyClicked(int i)
{
    // Checks the button again because code calls this too; the choosers are then relabelled and
    // refilled in the new order.
    Addby[static_cast<size_t>(i)]->setChecked(true);
    layoutChoosers();
    StartingCombo();
}

void LMMultimedia::onWhatTypeClicked(int i)
{
    WhatType[static_cast<size_t>(i)]->setChecked(true);
    // Changing the type always returns to by-country order, so the chooser roles are known after
    // this call.
    Addby[0]->setChecked(true);
    layoutChoosers();
    StartingCombo();
}

// By country, Combo1 holds the country and Combo2 the year; by contest it is the reverse. These
// two getters hide that swap from callers.
QString LMMultimedia::chosenCountry() const
{
    return Addby[0]->isChecked() ? Combo1->currentText() : Combo2->currentText();
}

QString LMMultimedia::chosenYear() const
{
    return Addby[0]->isChecked() ? Combo2->currentText() : Combo1->currentText();
}

QString LMMultimedia::chosenContestType() const
{
    // Written into the last Type column and read back by onListFilesClicked, which compares it
    // exactly with "Final".
    return WhatType[0]->isChecked() ? QStringLiteral("Final") : QStringLiteral("Semi-final");
}

// Runs three checks on the description in order: no double quote, only storable letters, and a fit
// in StoredTextWidth. The first failure ends the check with false; the quote and width checks show
// their message here.
bool LMMultimedia::checkDescription()
{
    if (hasDoubleQuote(Text2->currentText())) {
        showMessage(this, doubleQuoteMessage(), MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        return false;
    }
    if (refuseUnstorableLetters(this, {{QStringLiteral("Description"), Text2}}, QStringLiteral("Error")))
        return false;
    const QString damaged = storedTextRefusal({{QStringLiteral("Description"), Text2->currentText(), StoredTextWidth}});
    if (damaged.isEmpty())
        return true;
    showMessage(this, damaged, MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
    return false;
}

void LMMultimedia::onCommand1Clicked()
{
    // The filter lists description and pattern pairs separated by bars; an empty result means the
    // user cancelled.
    const QString file = dialogs().openFile(
        this, QString(),
        QStringLiteral("Pictures (*.bmp,*.dib,*.wmf,*.emf,*.gif,*.jpg)|*.bmp;*.dib;*.wmf;*.emf;*.gif;*.jpg;*.jpeg|"
                       "Sounds (*.wav,*.voc,*.mid,*.mod,*.mp3,*.aif,*.wma,*.rm,*.amr)|*.wav;*.voc;*.mid;*.mod;*.mp3;"
                       "*.aif;*.wma;*.rm;*.amr|Videos (*.avi,*.asf,*.mov,*.mpg,*.mpeg,*.mp4,*.wmv,*.3gp)|*.avi;*.asf;"
                       "*.mov;*.mpg;*.mpeg;*.mp4;*.wmv;*.3gp"),
        QString());
    if (file.isEmpty())
        return;
    addFile(file);
}

void LMMultimedia::addFile(const QString &path)
{
    // An entry must be chosen, so an empty chooser, as after a country without entries, stops
    // here.
    if (chosenCountry().isEmpty() || chosenYear().isEmpty()) {
        showMessage(this, QStringLiteral("Please choose the entry of this file first."), MsgIcon::Critical,
                    MsgButtons::Ok, QStringLiteral("Error"));
        return;
    }
    if (!checkDescription())
        return;
    const QString kind = mediaKindOf(path);
    // A file of unknown kind gets a warning but is still added, with an empty Type and no icon.
    if (kind.isEmpty())
        showMessage(this,
                    QStringLiteral("The kind of the file %1 is not known (a picture, sound or video file is). It is "
                                   "added to the list, but the update program will not install it.")
                        .arg(QDir::toNativeSeparators(path)),
                    MsgIcon::Exclamation, MsgButtons::Ok, larkmendTitle());
    // Sorting is turned off so the new row lands at the end. Its number is the row count after
    // insertion, so it matches its place: the first row gets 1.
    ListFiles->setSortingEnabled(false);
    auto *row = new FileRow(ListFiles);
    row->setText(ColNo, QString::number(ListFiles->topLevelItemCount()));
    row->setText(ColKind, kind);
    row->setIcon(ColNo, kindIcon(style(), kind));
    row->setText(ColFile, path);
    row->setText(ColCountry, chosenCountry());
    row->setText(ColYear, chosenYear());
    row->setText(ColDescription, Text2->currentText());
    row->setText(ColContest, chosenContestType());
    Command8->setEnabled(true);
    // Keeps each used description once in the drop-down and leaves it in the edit field for the
    // next file.
    const QString description = Text2->currentText();
    if (!description.isEmpty() && Text2->findText(description) < 0)
        Text2->addItem(description);
    Text2->setEditText(description);
}

// Rewrites the entry, description and type of exactly one selected row; its file and kind stay as
// added.
void LMMultimedia::onCommand2Clicked()
{
    // With an empty list the button does nothing and shows no message.
    if (ListFiles->topLevelItemCount() == 0)
        return;
    const QList<QTreeWidgetItem *> selected = ListFiles->selectedItems();
    if (selected.isEmpty()) {
        showMessage(this, QStringLiteral("There is no selected entry!"), MsgIcon::Critical, MsgButtons::Ok,
                    QStringLiteral("No Selection"));
        return;
    }
    if (selected.size() > 1) {
        showMessage(this, QStringLiteral("There is more than one selected entry! Select one and try again"),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("One Selection Please"));
        return;
    }
    if (!checkDescription())
        return;
    QTreeWidgetItem *row = selected.first();
    row->setText(ColCountry, chosenCountry());
    row->setText(ColYear, chosenYear());
    row->setText(ColDescription, Text2->currentText());
    row->setText(ColContest, chosenContestType());
}

void LMMultimedia::onListFilesClicked()
{
    const QList<QTreeWidgetItem *> selected = ListFiles->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem *row = selected.first();
    // The row's type is matched first, because onWhatTypeClicked resets the order to by country
    // and refills both choosers. Reading byCountry afterwards gives the roles now in place.
    const bool final = row->text(ColContest) == QLatin1String("Final");
    if (final != WhatType[0]->isChecked())
        onWhatTypeClicked(final ? 0 : 1);
    // The row's entry is selected in the choosers in the roles they have now:
    // by country, Combo1 holds countries and Combo2 years; by contest the reverse.
    const bool byCountry = Addby[0]->isChecked();
    const QString first = byCountry ? row->text(ColCountry) : row->text(ColYear);
    const QString second = byCountry ? row->text(ColYear) : row->text(ColCountry);
    // Each value is selected only if present. onCombo1Clicked refills Combo2, so Combo2 is
    // searched after it.
    const int at1 = Combo1->findText(first);
    if (at1 >= 0) {
        Combo1->setCurrentIndex(at1);
        onCombo1Clicked();
    }
    const int at2 = Combo2->findText(second);
    if (at2 >= 0) {
        Combo2->setCurrentIndex(at2);
        onCombo2Clicked();
    }
    Text2->setEditText(row->text(ColDescription));
}

void LMMultimedia::onListFilesDoubleClicked()
{
    const QList<QTreeWidgetItem *> selected = ListFiles->selectedItems();
    if (selected.isEmpty())
        return;
    const QString file = selected.first()->text(ColFile);
    setCursor(Qt::WaitCursor);
    // Opens the file in the program the system associates with it; each of the three named results
    // gets a message, and any other result gets none.
    const int result = programs().openWithAssociatedProgram(file);
    unsetCursor();
    if (result == OpenNoProgram)
        showMessage(this,
                    QStringLiteral("The appropriate program for starting this file does not exist or cannot start."),
                    MsgIcon::Critical, MsgButtons::Ok, larkmendTitle());
    else if (result == OpenFileMissing)
        showMessage(this, QStringLiteral("The file %1 does not exist.").arg(QDir::toNativeSeparators(file)),
                    MsgIcon::Critical, MsgButtons::Ok, larkmendTitle());
    else if (result == OpenRefused)
        showMessage(
            this,
            QStringLiteral("The file %1 is not a data file and is not opened.").arg(QDir::toNativeSeparators(file)),
            MsgIcon::Critical, MsgButtons::Ok, larkmendTitle());
}

void LMMultimedia::onHeaderClicked(int column)
{
    // The order flips on every click, whichever column, so the first click on a new column may
    // sort it descending.
    sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ListFiles->sortItems(column, sortOrder_);
    ListFiles->header()->setSortIndicatorShown(true);
    ListFiles->header()->setSortIndicator(column, sortOrder_);
}

void LMMultimedia::onVbAllClicked()
{
    ListFiles->selectAll();
}

void LMMultimedia::onVbNoneClicked()
{
    ListFiles->clearSelection();
}

void LMMultimedia::onVbRemoveClicked()
{
    const QList<QTreeWidgetItem *> selected = ListFiles->selectedItems();
    // Deletes only after a yes; deleting a QTreeWidgetItem takes it out of the tree.
    if (ListFiles->topLevelItemCount() > 0 && !selected.isEmpty()) {
        const QString question =
            selected.size() == 1
                ? QStringLiteral("Are you sure you want to delete ") + selected.first()->text(ColFile).toUpper() +
                      QLatin1Char('?')
                : QStringLiteral("Are you sure you want to delete these %1 entries?").arg(selected.size());
        if (showMessage(this, question, MsgIcon::Question, MsgButtons::YesNo, QStringLiteral("Confirm")) ==
            MsgAnswer::Yes)
            qDeleteAll(selected);
    }
    // Runs even when nothing was removed.
    renumber();
}

// Numbers the rows 1 to n in display order, so after a sort the numbers follow the new order; an
// empty list turns Create Package off.
void LMMultimedia::renumber()
{
    const int n = ListFiles->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        ListFiles->topLevelItem(i)->setText(ColNo, QString::number(i + 1));
    if (n == 0)
        Command8->setEnabled(false);
}

bool LMMultimedia::eventFilter(QObject *watched, QEvent *event)
{
    // Takes and consumes only the Delete key released on the list; every other event goes on to
    // the default filter.
    if (watched == ListFiles && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        onVbRemoveClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LMMultimedia::onCommand11Clicked()
{
    showMessage(this,
                QStringLiteral("- You can add 5 images (Final entry) or 1 image (Semi-final entry), 1 sound file and 1 "
                               "video file per country in a contest. If you add more, the 5th picture or the old "
                               "sound and video will be overwritten.\r\r- You can create multiple Multimedia "
                               "Packages and share them over the Internet! Zip all packages (files and folders) but "
                               "don't forget to unzip your packages in Larkvale's folder and run the program to "
                               "apply the package."),
                MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Info"));
}

void LMMultimedia::onTimer1()
{
    // Loops the bar: it rises from 0 to 99, then 99 goes to 1 and on to 2. The bar keeps moving on
    // each 50 ms tick without showing real progress.
    if (ProgressBar1->value() >= 99)
        ProgressBar1->setValue(1);
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

// Undoes what onCommand8Clicked set up (timer, overlay, cursor, disabled window and zipping_) so
// the user can change the list and try again, then shows the error.
void LMMultimedia::failed(const QString &description)
{
    Timer1->stop();
    Frame5->hide();
    unsetCursor();
    setEnabled(true);
    zipping_ = false;
    showPackageError(this, description);
}

void LMMultimedia::onCommand8Clicked()
{
    // A second click while zipping, or a click on an empty list, does nothing.
    if (zipping_ || ListFiles->topLevelItemCount() == 0)
        return;
    setCursor(Qt::WaitCursor);
    // The work folder and the archive use the first free number in the program folder;
    // PackageNumber keeps it for onZipFinished.
    PackageNumber = firstFreeArchiveNumber(ProgramFolder::path());
    const int n = PackageNumber;
    const QString folder = workPackageFolder(n);
    if (!QDir().mkpath(folder)) {
        failed(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // Files left by an earlier try of this number belong to no line any more.
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::remove(fi.filePath());

    // Placed again in case the window size differs from the one in the constructor.
    Frame5->setGeometry(120, 120, width() - 240, height() - 240);
    Frame5->show();
    Frame5->raise();
    ProgressBar1->setValue(0);
    Timer1->start(50);
    zipping_ = true; // from here on the window takes no input
    setEnabled(false);

    QHash<QString, QSet<int>> used; // numbers taken per extension
    QByteArray lines;
    for (int i = 0; i < ListFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListFiles->topLevelItem(i);
        const QString source = row->text(ColFile);
        if (!QFileInfo(source).isFile()) {
            failed(QStringLiteral("The file %1 (row %2) does not exist any more.")
                       .arg(QDir::toNativeSeparators(source), row->text(ColNo)));
            return;
        }
        // Numbers are kept per lowercased extension, so "a.JPG" and "b.jpg" never get the same
        // number, even where file names ignore case. The copy keeps the source's extension as
        // written.
        const QString ext = extensionOf(source);
        QSet<int> &taken = used[ext.toLower()];
        // Each extension has 1000 numbers, so the 1001st file of one extension stops the package.
        if (taken.size() >= MaxNumberedFiles) {
            failed(QStringLiteral("A package can carry at most %1 files of the kind .%2; the file %3 (row %4) is one "
                                  "too many. Please make a second package for the rest.")
                       .arg(MaxNumberedFiles)
                       .arg(ext, QDir::toNativeSeparators(source), row->text(ColNo)));
            return;
        }
        QList<int> free;
        free.reserve(MaxNumberedFiles - taken.size());
        for (int r = 1; r <= MaxNumberedFiles; ++r)
            if (!taken.contains(r))
                free << r;
        // Picks a random unused number. With 1 and 2 taken, free holds 3 to 1000 (998 numbers),
        // and bounded(998) gives an index from 0 to 997.
        const int r = free[QRandomGenerator::global()->bounded(static_cast<int>(free.size()))];
        taken.insert(r);
        const QString name = ext.isEmpty() ? QString::number(r) : QString::number(r) + QLatin1Char('.') + ext;
        const QString target = folder + QLatin1Char('/') + name;
        // QFile::copy does not overwrite, so any file left at the target is removed first.
        QFile::remove(target);
        if (!QFile::copy(source, target)) {
            failed(QStringLiteral("The file %1 could not be copied to %2.")
                       .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target)));
            return;
        }
        // Gives the copy read and write for the owner and read for group and others, whatever
        // rights the source had.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Each row becomes one line that names the copy by its number, not by its source path.
        lines += formatMediaFile({row->text(ColKind), row->text(ColCountry), row->text(ColYear).toInt(), name,
                                  row->text(ColDescription), row->text(ColContest)});
    }
    // The lines are written only after every copy succeeded; an earlier failure returns through
    // failed, and the next try of this number empties the folder first.
    const FileResult written = writeWorkPackage(n, lines);
    if (!written) {
        failed(written.message);
        return;
    }
    // Zipping runs asynchronously; the window stays disabled until onZipFinished gets the result.
    startPackageZip(this, n, [this](const ZipResult &r) { onZipFinished(r); });
}

void LMMultimedia::onZipFinished(const ZipResult &result)
{
    const int n = PackageNumber;
    // A failed zip and a failed cleanup both reach the caller as packageFinished(false), after
    // failed has restored the window.
    if (!result.ok) {
        failed(result.message.isEmpty() ? QStringLiteral("The archive could not be made.") : result.message);
        emit packageFinished(false);
        return;
    }
    // After a good archive, the work files are cleaned and the folder is deleted; a failure of
    // either counts as a failed package.
    FileResult cleaned = cleanUpWorkPackage(n);
    if (cleaned && !QDir(workPackageFolder(n)).removeRecursively())
        cleaned = FileResult::failure(
            QStringLiteral("The folder %1 could not be deleted.").arg(QDir::toNativeSeparators(workPackageFolder(n))));
    if (!cleaned) {
        failed(cleaned.message);
        emit packageFinished(false);
        return;
    }
    Timer1->stop();
    Frame5->hide();
    zipping_ = false;
    // Marks success so closeEvent closes without asking.
    PackageCreated = true;
    unsetCursor();
    showPackageSuccess(QStringLiteral("A Multimedia Package is created! The file is located at:"), n);
    emit packageFinished(true);
}

void LMMultimedia::onCommand9Clicked()
{
    close();
}

// Escape also calls reject; routing it through close keeps closeEvent's checks.
void LMMultimedia::reject()
{
    close();
}

// Refuses to close while zipping and allows it at once after success. Otherwise it asks for
// confirmation when rows exist, and closing without a package brings the wizard back.
void LMMultimedia::closeEvent(QCloseEvent *event)
{
    if (zipping_) {
        event->ignore(); // the package is being made
        return;
    }
    if (PackageCreated) {
        event->accept();
        return;
    }
    if (ListFiles->topLevelItemCount() > 0 &&
        showMessage(this,
                    QStringLiteral("If you exit now, all added entries will be lost! Are you sure you want to abandom "
                                   "creating a multimedia package"),
                    MsgIcon::Question, MsgButtons::YesNo, QStringLiteral("Exit?")) != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    showWizard();
    event->accept();
}

} // namespace lv
