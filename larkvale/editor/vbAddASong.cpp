/*
 * Provides the single non-modal window that edits or deletes one entry of a country's entries
 * file. request() finds or makes the one editor, which copies country, mode and starting entry
 * from LV() when built. showRecord fills 21 boxes from a record and keeps it as shown_. Previous,
 * Next and Search reread the file each time. save and deleteEntry validate the boxes, check the
 * shown entry is still stored, and rewrite the file through changeShownEntry before announcing the
 * change. Lyrics from LyricsForm wait in the hidden LyricsText, tied to lyricsYear_, until a save
 * of that year or a settle writes them.
 */
#include "larkvale/editor/vbAddASong.h"

#include "database/CountryLock.h"
#include "database/CountryName.h"
#include "database/StoredText.h"
#include "database/EntryFiles.h"
#include "database/Lyrics.h"
#include "database/MediaNames.h"
#include "database/RecordFile.h"
#include "larkvale/editor/EntryEdit.h"
#include "larkvale/editor/LyricsForm.h"
#include "larkvale/shell/LV.h"
#include "platform/PlacedControl.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace lv {

namespace {

// A description box starts with this text. recordFromBoxes and save treat a box holding exactly
// this text as empty, so the text itself is never stored.
const QString Placeholder = QStringLiteral("Write a description");

// The record field a text box of EntryText (1 to 18) fills, by its name in
// messages ("Title", "Picture 2", "Picture description 2", ...).
QString boxFieldName(int box)
{
    Field field = Field::Title;
    int slot = 0;
    // Boxes 1–4 are the four fields from Title on, in Field order. Boxes 5–14 alternate picture
    // file and description for slots 1–5, and boxes 15–18 are the four fields from SoundFile on.
    // Box 8 gives (8-5)%2 = 1, so PictureDescription, and slot 3/2+1 = 2. Any other box falls back
    // to Title with slot 0.
    if (box >= 1 && box <= 4) {
        field = static_cast<Field>(static_cast<int>(Field::Title) + box - 1);
    } else if (box >= 5 && box <= 14) {
        field = (box - 5) % 2 == 0 ? Field::PictureFile : Field::PictureDescription;
        slot = (box - 5) / 2 + 1;
    } else if (box >= 15 && box <= 18) {
        field = static_cast<Field>(static_cast<int>(Field::SoundFile) + box - 15);
    }
    return DamagedField{&SongRecord::layout(field), slot}.name();
}
const QString LongFileTitle = QStringLiteral("Up to 250 characters");
// onBrowseClicked refuses a stored name longer than this.
constexpr int MaxStoredName = 249;
// Record numbers are 16-bit: a larger file is no entries file.
constexpr qint64 MaxEntryRecords = 32767;

// The widths the user may type into each box; the record's own value is
// always shown whole.
constexpr std::array<int, 21> BoxWidths = {4,   40, 40,  40, 40,  250, 40,  250, 40, 250, 40,
                                           250, 40, 250, 40, 250, 40,  250, 40,  3,  2};

// Indexed by onBrowseClicked: 0 for picture rows, 1 for sound, 2 for video. Each string is pairs
// of description and patterns, separated by '|'.
const char *const Filters[3] = {
    "Pictures (*.bmp,*.dib,*.wmf,*.emf,*.gif,*.jpg)|*.bmp;*.dib;*.wmf;*.emf;*.gif;*.jpg|All Files (*.*)|*.*",
    "Sounds (*.wav,*.voc,*.mid,*.mod,*.mp3,*.aif,*.wma,*.rm,*.amr)|*.wav;*.voc;*.mid;*.mod;*.mp3;*.aif;*.wma;"
    "*.rm;*.amr|CD Track|*.cda|All Files (*.*)|*.*",
    "Videos (*.avi,*.asf,*.mov,*.mpg,*.mpeg,*.mp4,*.wmv,*.3gp)|*.avi;*.asf;*.mov;*.mpg;*.mpeg;*.mp4;*.wmv;*.3gp|"
    "All Files (*.*)|*.*",
};

QString withColon(const QString &text)
{
    return text + QLatin1Char(':');
}

} // namespace

vbAddASong *vbAddASong::current()
{
    return singleWindow<vbAddASong>();
}

vbAddASong *vbAddASong::request()
{
    // The open editor is looked up before singleWindowOrMake. Only an editor that was already open
    // can count as working on another country or mode; a new one takes the current LV() state
    // itself.
    vbAddASong *editor = singleWindow<vbAddASong>();
    // One editor at a time: a request for another country is told why it
    // finds the open editor instead.
    const bool another = editor && (editor->country_.compare(LV().EditCountry, Qt::CaseInsensitive) != 0 ||
                                    editor->mode_ != LV().CountryAction);
    bool made = false;
    // made is true only when the editor was just built, so an editor already open keeps its place
    // on screen.
    editor = singleWindowOrMake<vbAddASong>([] { return new vbAddASong(lockableMainWindow()); }, &made);
    if (made)
        centreOnScreen(editor);
    // A request while the editor is open brings it to the front as it is:
    // it goes on working on the country, mode and entry it shows.
    editor->show();
    editor->raise();
    editor->activateWindow();
    // While its lyrics window is open, that window is the one to use.
    if (LyricsForm *lyrics = editor->lyricsWindow()) {
        // The editor is disabled while its lyrics window is open, so that window is brought above
        // it.
        lyrics->raise();
        lyrics->activateWindow();
    }
    // The message names the country the open editor keeps working on, not the one just requested.
    if (another)
        showMessage(editor,
                    QStringLiteral("An entry of %1 is being edited. Save or close it before you edit or delete "
                                   "another entry.")
                        .arg(editor->country_),
                    MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Entry Being Edited"));
    return editor;
}

vbAddASong::vbAddASong(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("vbAddASong"));
    // Closing deletes the window. The destructor then frees any lyrics window still open.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // Country, mode and starting record are copied once. Later changes to LV() do not retarget
    // this editor; request() reports them instead.
    const LVState &lv = LV();
    country_ = lv.EditCountry;
    mode_ = lv.CountryAction;
    const int start = lv.EditEntryNo;

    buildControls();
    Label1->setText(country_);
    Label2->setText(country_);
    vbWhat->setText(QStringLiteral("th"));
    // Runs after buildControls because it sets the texts of the controls built there.
    LanguageText();

    // Only Edit and Delete read the file and offer search and stepping. In any other mode the
    // boxes keep the texts buildControls gave them.
    if (mode_ == CountryAction::Edit || mode_ == CountryAction::Delete) {
        vbSearch->show();
        vbPrevious->show();
        vbNext->show();
        // In these modes Enter presses Search rather than OK.
        Command1->setDefault(false);
        vbSearch->setDefault(true);
        const QList<SongRecord> records = readRecords();
        entryCount_ = countEntries(records);
        // The count of non-empty records is published for the rest of the program.
        LV().EditEntryCount = entryCount_;
        // Shows the first entry at or after the requested number, or else the last entry.
        showEntryNear(start, records);
        if (mode_ == CountryAction::Delete)
            Command1->setText(LookupLanguageText(QStringLiteral("MainMenu"), QStringLiteral("SubMenuDelete")));
        EntryText[0]->setFocus();
        // Selects the four year characters so that typing a new year replaces the shown one.
        EntryText[0]->setSelection(0, 4);
    }
    // Also runs in the other modes, where no record was shown, so the picture buttons match the
    // empty name boxes.
    OpenByOne();
}

vbAddASong::~vbAddASong()
{
    // releaseOwner comes first, so the lyrics window's destructor does not re-enable an editor
    // that is being destroyed.
    if (lyricsForm_) {
        lyricsForm_->releaseOwner();
        delete lyricsForm_.data();
    }
}

void vbAddASong::buildControls()
{
    // Sizes are in pixels. The controls below are placed absolutely inside this fixed area.
    setFixedSize(880, 524);

    // A shadowed title: the yellow name drawn over the black one.
    Label2 = placedControl<QLabel>(this, QStringLiteral("Label2"), QRect(22 + twips(40), 8 + twips(30), 600, 36));
    // Label1 is created after Label2, so it is stacked above it. The yellow name covers the black
    // one, which is offset by twips(40), twips(30).
    Label1 = placedControl<QLabel>(this, QStringLiteral("Label1"), QRect(22, 8, 600, 36));
    {
        QFont f = font();
        f.setPointSize(18);
        f.setBold(true);
        Label1->setFont(f);
        Label2->setFont(f);
        QPalette p1 = Label1->palette();
        p1.setColor(QPalette::WindowText, QColor(255, 255, 0));
        Label1->setPalette(p1);
        QPalette p2 = Label2->palette();
        p2.setColor(QPalette::WindowText, Qt::black);
        Label2->setPalette(p2);
    }

    // Box index 0 is the year, 1–4 the text details, 5–14 picture name and description pairs,
    // 15–18 sound and video name and description, 19 points and 20 place. BoxWidths only limits
    // typing; setBox raises the limit for stored values.
    for (int i = 0; i < 21; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("EntryText_%1").arg(i));
        box->setMaxLength(BoxWidths[i]);
        EntryText[i] = box;
    }

    // Year, title, artist, composer, lyricist.
    vbSongDetails = placedControl<QGroupBox>(this, QStringLiteral("vbSongDetails"), QRect(8, 52, 400, 192));
    QLabel **detailLabels[5] = {&vbYear, &vbSong, &vbArtist, &vbComposer, &vbLyrics};
    const char *detailNames[5] = {"vbYear", "vbSong", "vbArtist", "vbComposer", "vbLyrics"};
    for (int i = 0; i < 5; ++i) {
        // Detail rows sit 32 pixels apart, starting 26 pixels into the group.
        const int y = 26 + 32 * i;
        *detailLabels[i] = placedControl<QLabel>(vbSongDetails, QLatin1String(detailNames[i]), QRect(10, y, 90, 24));
        // The boxes were created with the dialog as parent; each is moved into the group it
        // belongs to.
        EntryText[i]->setParent(vbSongDetails);
        EntryText[i]->setGeometry(i == 0 ? QRect(104, y, 60, 24) : QRect(104, y, 284, 24));
    }
    // Search sits beside the year box and stays hidden unless the mode is Edit or Delete.
    vbSearch = placedControl<QPushButton>(vbSongDetails, "vbSearch", QRect(172, 25, 100, 26));
    vbSearch->hide();

    // Points and place.
    vbNumericSong = placedControl<QGroupBox>(this, QStringLiteral("vbNumericSong"), QRect(8, 252, 400, 64));
    vbPoints = placedControl<QLabel>(vbNumericSong, QStringLiteral("vbPoints"), QRect(10, 28, 70, 24));
    EntryText[19]->setParent(vbNumericSong);
    EntryText[19]->setGeometry(84, 28, 60, 24);
    vbPlace = placedControl<QLabel>(vbNumericSong, QStringLiteral("vbPlace"), QRect(176, 28, 70, 24));
    EntryText[20]->setParent(vbNumericSong);
    EntryText[20]->setGeometry(250, 28, 44, 24);
    vbWhat = placedControl<QLabel>(vbNumericSong, QStringLiteral("vbWhat"), QRect(298, 28, 30, 24));

    vbLyricsButton = placedControl<QPushButton>(this, "vbLyricsButton", QRect(8, 328, 180, 30));

    // Pictures, sound and video: a name box with its three buttons and a
    // description box under it.
    vbMultimedia = placedControl<QGroupBox>(this, QStringLiteral("vbMultimedia"), QRect(416, 52, 456, 420));
    const QIcon browseIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon removeIcon = style()->standardIcon(QStyle::SP_DialogDiscardButton);
    const QIcon copyIcon = style()->standardIcon(QStyle::SP_DialogSaveButton);
    // Each media row takes its name box and the box after it, which holds the description. Rows
    // are 56 pixels apart, so the description fits under the name.
    for (int row = 0; row < RowCount; ++row) {
        const int y = 24 + 56 * row;
        QString labelName, browse, remove, copy;
        if (isPictureRow(row)) {
            // Picture buttons are named by the name box index, and picture labels by the row
            // counted from 1.
            const QString index = QString::number(nameBoxOf(row));
            labelName = QStringLiteral("vbPic%1").arg(row + 1);
            browse = QStringLiteral("vbPicB_") + index;
            remove = QStringLiteral("vbPicBDel_") + index;
            copy = QStringLiteral("vbPicBCopy_") + index;
        } else {
            const QString kind = row == SoundRow ? QStringLiteral("Sound") : QStringLiteral("Video");
            labelName = QStringLiteral("vb") + kind;
            browse = QStringLiteral("vb") + kind + QStringLiteral("B");
            remove = QStringLiteral("vb") + kind + QStringLiteral("BDel");
            copy = QStringLiteral("vb") + kind + QStringLiteral("BCopy");
        }
        rowLabels[row] = placedControl<QLabel>(vbMultimedia, labelName, QRect(10, y, 90, 24));
        QLineEdit *name = EntryText[nameBoxOf(row)];
        QLineEdit *description = EntryText[nameBoxOf(row) + 1];
        name->setParent(vbMultimedia);
        name->setGeometry(104, y, 252, 24);
        // Names are set by the buttons only: picture names stay selectable,
        // the sound and video names are disabled.
        if (isPictureRow(row))
            name->setReadOnly(true);
        else
            name->setEnabled(false);
        description->setParent(vbMultimedia);
        description->setGeometry(104, y + 26, 252, 24);
        // The description shows Placeholder until showRecord puts a stored value in.
        description->setText(Placeholder);
        browseButtons[row] =
            placedControl<QToolButton>(vbMultimedia, browse, QRect(362, y, 28, 24), {.icon = browseIcon});
        removeButtons[row] =
            placedControl<QToolButton>(vbMultimedia, remove, QRect(392, y, 28, 24), {.icon = removeIcon});
        copyButtons[row] = placedControl<QToolButton>(vbMultimedia, copy, QRect(422, y, 28, 24), {.icon = copyIcon});
        for (QToolButton *button : {browseButtons[row], removeButtons[row], copyButtons[row]})
            button->setIconSize(QSize(16, 16));
        // row is captured by value, so each button reports its own row.
        connect(browseButtons[row], &QToolButton::clicked, this, [this, row] { onBrowseClicked(row); });
        connect(removeButtons[row], &QToolButton::clicked, this, [this, row] { onRemoveClicked(row); });
        connect(copyButtons[row], &QToolButton::clicked, this, [this, row] { onCopyClicked(row); });
    }

    vbPrevious = placedControl<QPushButton>(this, "vbPrevious", QRect(416, 484, 100, 30));
    vbNext = placedControl<QPushButton>(this, "vbNext", QRect(520, 484, 100, 30));
    Command1 = placedControl<QPushButton>(this, "Command1", QRect(668, 484, 100, 30));
    Command1->setText(QStringLiteral("OK"));
    vbCancel = placedControl<QPushButton>(this, "vbCancel", QRect(772, 484, 100, 30));
    // Enter presses only the button that the mode makes the default.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // Previous and Next appear only in Edit and Delete modes, which show them in the constructor.
    vbPrevious->hide();
    vbNext->hide();

    // Never shown. It holds lyrics accepted in the lyrics window until they are written or
    // dropped; pendingLyrics reads it.
    LyricsText = new QPlainTextEdit(this);
    LyricsText->setObjectName(QStringLiteral("LyricsText"));
    LyricsText->hide();

    // The tab order follows the boxes as they are read.
    setTabOrder(EntryText[0], vbSearch);
    setTabOrder(vbSearch, EntryText[1]);
    for (int i = 1; i < 4; ++i)
        setTabOrder(EntryText[i], EntryText[i + 1]);
    // Tab from the lyricist box goes to Points and then to Place.
    setTabOrder(EntryText[4], EntryText[19]);
    setTabOrder(EntryText[19], EntryText[20]);

    connect(Command1, &QPushButton::clicked, this, &vbAddASong::onCommand1Clicked);
    // Cancel closes the window the same way the close box does, so closeEvent runs.
    connect(vbCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(vbSearch, &QPushButton::clicked, this, &vbAddASong::onSearchClicked);
    connect(vbPrevious, &QPushButton::clicked, this, &vbAddASong::onPreviousClicked);
    connect(vbNext, &QPushButton::clicked, this, &vbAddASong::onNextClicked);
    connect(vbLyricsButton, &QPushButton::clicked, this, &vbAddASong::onLyricsClicked);
}

void vbAddASong::LanguageText()
{
    // Texts come from the language tables by section and key. Labels in front of a box get a
    // trailing colon.
    const LanguageTexts lang;
    setWindowTitle(QStringLiteral("Larkvale: ") + lang.text("Edit", "Title"));
    vbSongDetails->setTitle(lang.text("MainMenu", "MenuInfo"));
    vbYear->setText(lang.text("Charts", "Year"));
    vbSearch->setText(lang.text("SearchEngine", "Search"));
    vbSong->setText(withColon(lang.text("Common", "SongTitle")));
    vbArtist->setText(withColon(lang.text("Common", "Artist")));
    vbComposer->setText(withColon(lang.text("Common", "Composer")));
    vbLyrics->setText(withColon(lang.text("Common", "Lyricist")));
    vbNumericSong->setTitle(lang.text("CountryCard", "Points"));
    vbPoints->setText(withColon(lang.text("CountryCard", "Points")));
    vbPlace->setText(withColon(lang.text("CountryCard", "Place")));
    vbMultimedia->setTitle(lang.text("CountryCard", "Multimedia"));
    const QString picture = lang.text("Edit", "Picture");
    // Picture rows are labelled with their number counted from 1.
    for (int row = 0; row < SoundRow; ++row)
        rowLabels[row]->setText(picture + QStringLiteral(" #%1:").arg(row + 1));
    rowLabels[SoundRow]->setText(withColon(lang.text("Edit", "Sound")));
    rowLabels[VideoRow]->setText(withColon(lang.text("Edit", "Video")));
    const QString browse = lang.text("Common", "Browse"), remove = lang.text("Edit", "Delete"),
                  copy = lang.text("Edit", "Copy");
    for (int row = 0; row < RowCount; ++row) {
        browseButtons[row]->setToolTip(browse);
        removeButtons[row]->setToolTip(remove);
        copyButtons[row]->setToolTip(copy);
    }
    vbLyricsButton->setText(lang.text("CountryCard", "Lyrics"));
    vbCancel->setText(lang.text("Common", "Cancel"));
    vbPrevious->setText(lang.text("CountryCard", "Previous"));
    vbNext->setText(lang.text("CountryCard", "Next"));
}

QList<SongRecord> vbAddASong::readRecords(bool *missing)
{
    // A country name that is not plain gives no path, so nothing is read and the file counts as
    // missing.
    const QString path = isPlainCountryName(country_) ? songsPath(country_) : QString();
    if (path.isEmpty()) {
        if (missing)
            *missing = true;
        return {};
    }
    // At most 32767 records of SongRecord::Size bytes each. A larger file is refused before
    // reading, and missing is set to false because the file is there.
    if (QFileInfo(path).size() > MaxEntryRecords * SongRecord::Size) {
        showMessage(this,
                    QStringLiteral("The entries file of %1 is too large to be an entries file (more than %2 "
                                   "records); it was not read.")
                        .arg(country_)
                        .arg(MaxEntryRecords),
                    MsgIcon::Critical);
        if (missing)
            *missing = false;
        return {};
    }
    // readAll reports missing itself.
    return SongFile::readAll(path, missing);
}

void vbAddASong::showEntryNear(int number, const QList<SongRecord> &records)
{
    const QList<int> entries = entryNumbers(records);
    int pick = 0;
    // Picks the first entry at or after number, else the last entry. With entries 2, 5 and 9,
    // number 6 gives 9, number 10 gives 9 and number 1 gives 2.
    for (int n : entries) {
        if (n >= number) {
            pick = n;
            break;
        }
    }
    if (pick == 0 && !entries.isEmpty())
        pick = entries.last();
    if (pick > 0)
        showRecord(pick, records[pick - 1]);
    else
        recordNo_ = 0; // no entry: the boxes keep what they show
    updateStepButtons(records);
}

void vbAddASong::showRecord(int number, const SongRecord &r)
{
    // Lyrics pending for one entry never follow the window to another.
    if (number != recordNo_ || r.year() != shown_.year())
        dropPendingLyrics();
    // The number and the bytes are kept so that a save or delete can check the file still holds
    // this entry. The shared LV().EditEntryNo follows along.
    recordNo_ = number;
    shown_ = r;
    LV().EditEntryNo = number;
    setBox(0, QString::number(r.year()));
    setBox(1, editorFieldText(r.title()));
    setBox(2, editorFieldText(r.artist()));
    setBox(3, editorFieldText(r.composer()));
    setBox(4, editorFieldText(r.lyricist()));
    for (int slot = 1; slot <= 5; ++slot) {
        // Picture slot s (1–5) goes to row s-1, the name into its name box and the description
        // into the box after it.
        setBox(nameBoxOf(slot - 1), editorFieldText(r.pictureFile(slot)));
        setBox(nameBoxOf(slot - 1) + 1, editorFieldText(r.pictureDescription(slot)));
    }
    setBox(15, editorFieldText(r.soundFile()));
    setBox(16, editorFieldText(r.soundDescription()));
    setBox(17, editorFieldText(r.videoFile()));
    setBox(18, editorFieldText(r.videoDescription()));
    setBox(19, QString::number(r.points()));
    setBox(20, QString::number(r.place()));
    // Picture names have changed, so the picture buttons are recomputed.
    OpenByOne();
}

void vbAddASong::setBox(int index, const QString &text)
{
    // What the record holds is shown whole even where the user may type less
    // (a Points value of 1000 in a box for three characters).
    QLineEdit *box = EntryText[index];
    // Example: the Points box allows 3 characters, but a stored "1000" raises the limit to 4 so it
    // is not cut.
    box->setMaxLength(std::max<int>(BoxWidths[index], static_cast<int>(text.size())));
    box->setText(text);
}

void vbAddASong::updateStepButtons(const QList<SongRecord> &records)
{
    bool before = false, after = false;
    for (int n : entryNumbers(records)) {
        // Both flags stay false while no record is shown (recordNo_ 0).
        if (recordNo_ > 0 && n < recordNo_)
            before = true;
        if (recordNo_ > 0 && n > recordNo_)
            after = true;
    }
    vbPrevious->setEnabled(before);
    vbNext->setEnabled(after);
}

void vbAddASong::OpenByOne()
{
    // A picture row's buttons are enabled only when the row before it holds a name, so pictures
    // fill in order. With picture 1 named, row 1 (picture 2) becomes usable. Row 0 and the sound
    // and video rows are not changed here.
    for (int row = 1; row < SoundRow; ++row) {
        const bool on = !EntryText[nameBoxOf(row - 1)]->text().isEmpty();
        browseButtons[row]->setEnabled(on);
        removeButtons[row]->setEnabled(on);
        copyButtons[row]->setEnabled(on);
    }
}

bool vbAddASong::settlePendingLyrics()
{
    const QString lyrics = pendingLyrics();
    // Nothing is pending, or the lyrics belong to no year, so the caller may move on at once.
    if (lyrics.isEmpty() || lyricsYear_ == 0)
        return true;
    const MsgAnswer answer =
        showMessage(this,
                    QStringLiteral("The lyrics of %1 have not been saved yet. Save them before going to another "
                                   "entry?")
                        .arg(lyricsYear_),
                    MsgIcon::Question, MsgButtons::YesNoCancel, QStringLiteral("Lyrics Not Saved"));
    // Cancel keeps the window on the current entry and the lyrics pending.
    if (answer == MsgAnswer::Cancel)
        return false;
    if (answer == MsgAnswer::Yes) {
        FileResult written;
        {
            // The wait cursor is scoped to the write, so it is gone before any error message
            // appears.
            WaitCursor wait;
            written = writeLyrics(lyricsPath(country_, lyricsYear_), lyrics);
        }
        if (!written) {
            showMessage(this, QStringLiteral("The lyrics were not saved.\r") + written.message, MsgIcon::Critical);
            return false;
        }
        // Other windows are told that this year's data has changed.
        WindowRegistry::AnnounceDatabaseChange(country_, lyricsYear_);
    }
    // After No, or after a successful write, the lyrics no longer follow the window.
    dropPendingLyrics();
    return true;
}

void vbAddASong::onNextClicked()
{
    if (!settlePendingLyrics())
        return;
    WaitCursor wait;
    // The file is reread on every step, so entries written elsewhere since the last read are seen.
    const QList<SongRecord> records = readRecords();
    for (int n : entryNumbers(records)) {
        // Moves to the first entry after the current one. If there is none, the window stays where
        // it is.
        if (n > recordNo_) {
            showRecord(n, records[n - 1]);
            break;
        }
    }
    // The step buttons are recomputed from the fresh read, even when no move was made.
    updateStepButtons(records);
}

void vbAddASong::onPreviousClicked()
{
    if (!settlePendingLyrics())
        return;
    WaitCursor wait;
    const QList<SongRecord> records = readRecords();
    const QList<int> entries = entryNumbers(records);
    // Walks backwards to find the nearest entry before the current one.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (*it < recordNo_) {
            showRecord(*it, records[*it - 1]);
            break;
        }
    }
    updateStepButtons(records);
}

void vbAddASong::onSearchClicked()
{
    // Search works only on a file that was read, which happens in Edit and Delete modes.
    if (mode_ != CountryAction::Edit && mode_ != CountryAction::Delete)
        return;
    const std::optional<int> year = parseEditorYear(EntryText[0]->text());
    if (!year)
        return;
    const QList<SongRecord> records = readRecords();
    // With preferred 0, this returns the first record holding the typed year.
    const int n = findEntryRecord(records, *year, 0);
    // An unknown or unparsable year leaves the window as it is, with no message.
    if (n == 0)
        return;
    showRecord(n, records[n - 1]);
    updateStepButtons(records);
}

void vbAddASong::onCommand1Clicked()
{
    // OK acts by mode. In any other mode it does nothing.
    if (mode_ == CountryAction::Edit)
        save();
    else if (mode_ == CountryAction::Delete)
        deleteEntry();
}

SongRecord vbAddASong::recordFromBoxes(int year, int points, int place) const
{
    auto box = [this](int i) {
        const QString t = EntryText[i]->text();
        // A box still showing Placeholder stores as empty.
        return t == Placeholder ? QString() : t;
    };
    // The record starts from shown_, so any field without a box keeps its stored bytes.
    SongRecord r = shown_;
    // save passes only values that have been range-checked, so these casts keep them whole.
    r.setYear(static_cast<qint16>(year));
    r.setTitle(box(1));
    r.setArtist(box(2));
    r.setComposer(box(3));
    r.setLyricist(box(4));
    for (int slot = 1; slot <= 5; ++slot) {
        r.setPictureFile(slot, box(nameBoxOf(slot - 1)));
        r.setPictureDescription(slot, box(nameBoxOf(slot - 1) + 1));
    }
    r.setSoundFile(box(15));
    r.setSoundDescription(box(16));
    r.setVideoFile(box(17));
    r.setVideoDescription(box(18));
    r.setPoints(static_cast<qint16>(points));
    r.setPlace(static_cast<quint8>(place));
    return r;
}

void vbAddASong::save()
{
    // The year and the four text details must each hold more than blanks.
    for (int i = 0; i <= 4; ++i) {
        if (EntryText[i]->text().trimmed().isEmpty()) {
            showMessage(this, LookupLanguageText("Messages", "CriticalInfo"), MsgIcon::Critical);
            EntryText[i]->setFocus();
            return;
        }
    }
    const std::optional<int> year = parseEditorYear(EntryText[0]->text());
    if (!year) {
        showMessage(this, LookupLanguageText("Messages", "BadYear"), MsgIcon::Critical);
        EntryText[0]->setFocus();
        return;
    }
    // The ranges are those of the stored types: Points in 16 bits, Place in one unsigned byte.
    // "12.5" gives 12.
    const std::optional<int> points = parseRoundedNumber(EntryText[19]->text(), -32768, 32767);
    const std::optional<int> place = parseRoundedNumber(EntryText[20]->text(), 0, 255);
    if (!points || !place) {
        showMessage(this, LookupLanguageText("Messages", "NoPoints"), MsgIcon::Critical);
        EntryText[19]->setFocus();
        return;
    }
    // A file name with characters the record cannot hold would name no file.
    for (int row = 0; row < RowCount; ++row) {
        // Names are checked on their own first, so the message can explain how to get a storable
        // file name.
        QLineEdit *name = EntryText[nameBoxOf(row)];
        if (!isStorableText(name->text())) {
            showMessage(this,
                        QStringLiteral("The file name \"%1\" has characters that the entries file cannot hold. "
                                       "Copy the file into the country's folder under another name, or choose "
                                       "another file.")
                            .arg(name->text()),
                        MsgIcon::Critical);
            name->setFocus();
            return;
        }
    }
    // Every text the record stores must be one the readers take as it is:
    // letters of Windows-1252 only, and no control characters.
    for (int i = 1; i <= 18; ++i) {
        QLineEdit *box = EntryText[i];
        // A description still showing Placeholder is checked as empty.
        const QString refusal =
            storedTextRefusal(boxFieldName(i), box->text() == Placeholder ? QString() : box->text());
        if (!refusal.isEmpty()) {
            showMessage(this, refusal, MsgIcon::Critical);
            box->setFocus();
            const TextFault fault = firstTextFault(box->text());
            // Selects the characters of the first fault so the user sees what to replace.
            box->setSelection(static_cast<int>(fault.position), static_cast<int>(fault.character.size()));
            return;
        }
    }
    const SongRecord changed = recordFromBoxes(*year, *points, *place);
    // The record actually built is checked, not the box texts.
    if (const DamagedField bad = damagedFieldOf(changed)) {
        showMessage(this, damagedFieldRefusal(bad.name()), MsgIcon::Critical);
        return;
    }
    // The file must still hold the shown entry before the user is asked to confirm.
    if (!shownEntryStillStored(*year, false))
        return;
    if (showMessage(this, LookupLanguageText("Messages", "Replace"), MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;

    FileResult written;
    // The lambda runs only when the entry is found in the file read at that moment. It receives
    // those records and the entry's number.
    const bool found = changeShownEntry(*year, false, [&](const QList<SongRecord> &records, int n) {
        written = rewriteSongs(country_, recordsAfterSave(records, n, changed));
    });
    // When the entry is not found, the file is left alone and this method adds no message.
    if (!found)
        return;
    if (!written) {
        showMessage(this,
                    QStringLiteral("The entry was not saved; the entries file was left as it was.\r") + written.message,
                    MsgIcon::Critical);
        return;
    }
    // The lyrics go with the entry they were opened for, once it is saved.
    const QString lyrics = pendingLyrics();
    // Only lyrics opened for this same year are written. Lyrics opened for 1975 stay unwritten if
    // the year was changed to 1976.
    if (!lyrics.isEmpty() && lyricsYear_ == *year) {
        FileResult lyricsWritten;
        {
            WaitCursor wait;
            lyricsWritten = writeLyrics(lyricsPath(country_, *year), lyrics);
        }
        if (!lyricsWritten) {
            showMessage(this, QStringLiteral("The entry was saved, but its lyrics were not.\r") + lyricsWritten.message,
                        MsgIcon::Critical);
            // The window stays open with the lyrics still pending.
            return;
        }
    }
    // Announced only after the entry, and any lyrics, were written.
    WindowRegistry::AnnounceDatabaseChange(country_, *year);
    showMessage(this, LookupLanguageText("Messages", "ReplaceDone"), MsgIcon::Information);
    close();
}

void vbAddASong::deleteEntry()
{
    const QString yearText = EntryText[0]->text();
    // A blank year gets the missing-data message rather than the bad-year one.
    if (yearText.trimmed().isEmpty()) {
        showMessage(this, LookupLanguageText("Messages", "CriticalInfo"), MsgIcon::Critical);
        EntryText[0]->setFocus();
        return;
    }
    const std::optional<int> year = parseEditorYear(yearText);
    if (!year) {
        showMessage(this, LookupLanguageText("Messages", "BadYear"), MsgIcon::Critical);
        EntryText[0]->setFocus();
        return;
    }
    if (!shownEntryStillStored(*year, true))
        return;
    // The confirmation names the year that is about to go.
    if (showMessage(this, LookupLanguageText("Messages", "Delete") + QLatin1Char(' ') + QString::number(*year),
                    MsgIcon::Information, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;

    int deleted = 0; // the record number the deleted entry had
    int remaining = 0;
    QList<SongRecord> after;
    FileResult done;
    QString leftOver; // what a finished delete could not tidy up
    const bool found = changeShownEntry(*year, true, [&](const QList<SongRecord> &records, int n) {
        // Kept so that showEntryNear can show whatever takes this number after the shift.
        deleted = n;
        after = recordsAfterDelete(records, n);
        remaining = countEntries(after);
        // The previous file always becomes backup.lvd, also when the
        // last entry goes: then the emptied file is removed.
        done = rewriteSongs(country_, after);
        // The emptied file is removed only after a successful rewrite that left no entries.
        if (done && remaining == 0) {
            QFile emptied(songsPath(country_));
            if (emptied.exists() && !emptied.remove())
                leftOver = QStringLiteral("The entry was deleted, but its emptied entries file could not be "
                                          "removed.\r") +
                           emptied.errorString();
        }
        if (done) {
            QFile lyrics(lyricsPath(country_, *year));
            // An empty fileName means lyricsPath gave no path for this year, so nothing is
            // removed.
            if (!lyrics.fileName().isEmpty() && lyrics.exists() && !lyrics.remove())
                leftOver = QStringLiteral("The entry was deleted, but its lyrics file could not be removed.\r") +
                           lyrics.errorString();
        }
    });
    if (!found)
        return;
    if (!done) {
        showMessage(this,
                    QStringLiteral("The entry was not deleted; the entries file was left as it was.\r") + done.message,
                    MsgIcon::Critical);
        return;
    }
    WindowRegistry::AnnounceDatabaseChange(country_, *year);
    if (!leftOver.isEmpty())
        showMessage(this, leftOver, MsgIcon::Critical);
    // With no entries left there is nothing to show, so the editor closes.
    if (remaining == 0) {
        close();
        return;
    }
    entryCount_ = remaining;
    LV().EditEntryCount = remaining;
    // The entry that took the deleted one's number, or the new last entry.
    dropPendingLyrics();
    // No record counts as shown until showEntryNear picks one from the rewritten list.
    recordNo_ = 0;
    // Example: records [A, gap, B, C] with record 3 deleted become [A, gap, C]. Number 3 then
    // shows C, formerly record 4.
    showEntryNear(deleted, after);
    showMessage(this, LookupLanguageText("Messages", "DeleteDone"), MsgIcon::Information);
}

QString vbAddASong::pendingLyrics() const
{
    // toPlainText only tests for emptiness. The raw text keeps every character, with block breaks
    // turned into '\n'.
    return LyricsText->toPlainText().isEmpty()
               ? QString()
               : LyricsText->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void vbAddASong::dropPendingLyrics()
{
    LyricsText->clear();
    // Zero means the lyrics belong to no year, which settlePendingLyrics and save both check.
    lyricsYear_ = 0;
}

void vbAddASong::onLyricsClicked()
{
    // Lyrics files are named by year, so a valid year is needed first.
    const std::optional<int> year = parseEditorYear(EntryText[0]->text());
    if (!year) {
        showMessage(this, LookupLanguageText("Messages", "BadYear"), MsgIcon::Critical);
        EntryText[0]->setFocus();
        return;
    }
    QString text;
    // Only Edit loads the stored lyrics. Other modes open an empty box, and a missing file also
    // gives an empty box.
    if (mode_ == CountryAction::Edit) {
        const QString path = lyricsPath(country_, *year);
        const QFileInfo file(path);
        if (!path.isEmpty() && file.isFile()) {
            if (file.size() > MaxEditedLyricsBytes) {
                showMessage(this,
                            QStringLiteral("The lyrics file \"%1\" is too large to be edited here (more than %2 "
                                           "bytes).")
                                .arg(path)
                                .arg(MaxEditedLyricsBytes),
                            MsgIcon::Critical);
                return;
            }
            text = readLyricsLinesJoined(path);
        }
    }
    // The lyrics are tied to the year typed when the window opened, even if the year box changes
    // later.
    const int forYear = *year;
    // If the editor is gone by the time OK is pressed, the callback does nothing.
    QPointer<vbAddASong> self(this);
    lyricsForm_ = new LyricsForm(this, QStringLiteral("Larkvale: Year ") + QString::number(forYear), text,
                                 [self, forYear](const QString &lyrics) {
                                     if (!self)
                                         return;
                                     self->LyricsText->setPlainText(lyrics);
                                     self->lyricsYear_ = forYear;
                                 });
    // Stays disabled until the lyrics window closes and re-enables this editor as its owner.
    setEnabled(false);
    lyricsForm_->show();
    lyricsForm_->raise();
    lyricsForm_->activateWindow();
}

void vbAddASong::onBrowseClicked(int row)
{
    // Picks the Filters entry for the row's kind.
    const int kind = isPictureRow(row) ? 0 : (row == SoundRow ? 1 : 2);
    const QString chosen = dialogs().openFile(this, QString(), QLatin1String(Filters[kind]), QString());
    if (chosen.isEmpty())
        return;
    // A file inside the country folder is stored by its name relative to it.
    QString name = chosen;
    const QString folder = countryFolder(country_);
    const QString prefix = folder + QLatin1Char('/');
    // Example: with folder "/x/C", choosing "/x/C/pics/a.jpg" stores "pics\a.jpg". Choosing the
    // folder itself keeps the full path, because the length test fails.
    if (!folder.isEmpty() && chosen.size() > prefix.size() && chosen.startsWith(prefix))
        name = chosen.mid(prefix.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The length is checked after the cut to a relative name.
    if (name.size() > MaxStoredName) {
        showMessage(this, LookupLanguageText("Messages", "LongFile"), MsgIcon::Critical, MsgButtons::Ok, LongFileTitle);
        return;
    }
    EntryText[nameBoxOf(row)]->setText(name);
    // A new picture name can enable the next picture row.
    if (isPictureRow(row))
        OpenByOne();
}

void vbAddASong::onCopyClicked(int row)
{
    QLineEdit *box = EntryText[nameBoxOf(row)];
    const QString name = box->text();
    // A picture named by a full path that does not exist is reported; a name
    // inside the country folder is already where a copy would put it.
    if (isPictureRow(row) && !name.isEmpty() && isFullMediaPath(name) && !QFileInfo(name).isFile()) {
        // A picture named by a full path that is no file gets its own message before the copy
        // question.
        showMessage(this, LookupLanguageText("Messages", "FileNotFound"), MsgIcon::Critical);
        return;
    }
    // Only full paths are copied. A relative name already lies inside the country folder.
    if (name.isEmpty() || !isFullMediaPath(name))
        return;
    const QString cr = QStringLiteral("\r");
    QString question;
    if (isPictureRow(row))
        question = LookupLanguageText(QStringLiteral("Edit"), QStringLiteral("Copy1")) + QLatin1Char(' ') + cr + name +
                   cr + QLatin1Char(' ') + LookupLanguageText(QStringLiteral("Edit"), QStringLiteral("Copy2")) +
                   QLatin1Char(' ') + country_ + QLatin1Char('?');
    else
        question = QStringLiteral("Do you want to copy ") + cr + name + cr + QStringLiteral(" to the directory of ") +
                   country_ + QLatin1Char('?');
    if (showMessage(this, question, MsgIcon::Information, MsgButtons::YesNo, QStringLiteral("Confirmation")) !=
        MsgAnswer::Yes)
        return;

    auto failed = [this] {
        showMessage(this, QStringLiteral("Error Occurs!"), MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
    };
    const QString folder = countryFolder(country_);
    // Only a regular file is copied (not a folder, a device or a pipe).
    if (folder.isEmpty() || !QFileInfo(name).isFile()) {
        failed();
        return;
    }
    // The copy keeps the source's own name unless that name is refused or already taken.
    const QString fileName = mediaFileNamePart(name);
    // A candidate counts as taken when the country folder already holds a file of that name.
    auto taken = [this](const QString &candidate) { return QFileInfo::exists(countryFile(country_, candidate)); };
    QString newName = fileName;
    if (!isAcceptableCopyName(fileName) || taken(fileName)) {
        // Ask until the answer is one plain file name that the folder does
        // not hold yet; Cancel ends the copy.
        const QString prompt =
            LookupLanguageText("Messages", "WriteFile") + QLatin1Char(' ') + fileName + QLatin1Char('.');
        for (;;) {
            const std::optional<QString> answer =
                dialogs().askText(this, prompt, QStringLiteral("Rename File"), QString());
            if (!answer)
                return;
            // An empty answer asks again. Only Cancel, which gives no answer, leaves the loop.
            if (answer->isEmpty())
                continue;
            // The source's extension is added when the answer does not already end in it.
            const QString candidate = renamedCopyName(*answer, fileName);
            if (!isAcceptableCopyName(candidate) || taken(candidate))
                continue;
            newName = candidate;
            break;
        }
    }
    bool copied = false;
    {
        WaitCursor wait;
        // QFile::copy does not overwrite, so a file that appeared since the check makes the copy
        // fail.
        copied = QFile::copy(name, folder + QLatin1Char('/') + newName);
    }
    if (!copied) {
        failed();
        return;
    }
    // The box now names the copy by its name inside the country folder.
    box->setText(newName);
    showMessage(this, LookupLanguageText("Messages", "CopyDone"), MsgIcon::Information, MsgButtons::Ok,
                QStringLiteral("Done"));
}

void vbAddASong::onRemoveClicked(int row)
{
    // Only the last filled picture row can be removed, so that the filled
    // rows stay contiguous from picture 1.
    if (row < SoundRow - 1 && !EntryText[nameBoxOf(row + 1)]->text().isEmpty())
        return;
    // Sound and video rows, and the last picture row, always pass the guard above.
    QLineEdit *name = EntryText[nameBoxOf(row)];
    QLineEdit *description = EntryText[nameBoxOf(row) + 1];
    const QString stored = name->text();
    if (!stored.isEmpty()) {
        const MsgAnswer answer =
            showMessage(this,
                        LookupLanguageText("Messages", "DelActualFile") + QLatin1Char(' ') + stored + QLatin1Char('?'),
                        MsgIcon::Information, MsgButtons::YesNoCancel, QStringLiteral("Confirmation"));
        // Cancel leaves both boxes as they are.
        if (answer == MsgAnswer::Cancel)
            return;
        // Yes also deletes the file on disk, while No only clears the boxes.
        if (answer == MsgAnswer::Yes) {
            const QString path = resolveMediaName(country_, stored, MediaNameTest::Drive);
            QFile file(path);
            if (path.isEmpty() || !QFileInfo::exists(path))
                showMessage(this, LookupLanguageText("Messages", "FileNotFound2"), MsgIcon::Critical, MsgButtons::Ok,
                            QStringLiteral("Error"));
            else if (!file.remove())
                showMessage(this, LookupLanguageText("Messages", "NoDelete"), MsgIcon::Critical, MsgButtons::Ok,
                            QStringLiteral("Error"));
        }
        // The boxes are cleared whether or not the file could be removed. The description becomes
        // empty, not Placeholder.
        name->clear();
        description->clear();
    }
    // Clearing a picture name can disable the picture row after it.
    if (isPictureRow(row))
        OpenByOne();
}

void vbAddASong::closeEvent(QCloseEvent *e)
{
    // The lyrics window closes with the editor, and any lyrics it holds are not handed over.
    if (lyricsForm_)
        lyricsForm_->close();
    // A closed editor goes (its deletion is deferred): the next request opens
    // a new one.
    forgetSingleWindow(this);
    // The editor never locks the main window, so it leaves the lock to the
    // dialog that set it.
    e->accept();
}

void vbAddASong::keyPressEvent(QKeyEvent *e)
{
    // Esc closes the window like Cancel.
    if (e->key() == Qt::Key_Escape) {
        // Goes through close(), so closeEvent runs as it does for Cancel.
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace lv
