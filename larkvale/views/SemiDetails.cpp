/*
 * Shows one year's semi-final: a sortable list of the entries above an editor for the selected
 * entry's texts, picture, sound and video. ShowEntries rebuilds table_ and the list. Each change
 * of current row calls ShowDetails, which rereads the record and fills the editor while filling_
 * keeps Save off. Mouse releases on the media boxes and the header reach handlers through
 * eventFilter. Each box's Tag property holds its file, and a MediaBox's state tells the save what
 * to store. A save checks the texts, takes the country lock, copies picked files in, rewrites the
 * record at its number and announces the change.
 */
#include "larkvale/views/SemiDetails.h"

#include "larkvale/model/CountryRecords.h"

#include "database/CountryList.h"
#include "database/CountryLock.h"
#include "database/SafeReplace.h"
#include "database/StoredText.h"
#include "database/EntryFiles.h"
#include "database/MediaNames.h"
#include "database/ProgramFolder.h"
#include "larkvale/media/PictureViewer.h"
#include "larkvale/media/PlayerHandOver.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/ListSorting.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"
#include "platform/Programs.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace lv {
namespace {

// Shown as the description of a borrowed sound or video. The save recognises this exact text and
// stores an empty description instead.
const QString FromFinalEntry = QStringLiteral("FROM FINAL ENTRY");
const QString PictureAdded = QStringLiteral("Image Added. Right click to delete");
const QString NoPicture = QStringLiteral("No picture found. Click to add");
// Name of the dynamic property that holds a box's file path; an empty value means no file is
// attached.
const char *const TagProperty = "Tag";
// The build order of a row of SongList, which the user may sort.
constexpr int RowRole = Qt::UserRole;

// Each filter is written as pairs of a description and its patterns, separated by '|'.
const QString PictureFilter = QStringLiteral(
    "Pictures (*.bmp,*.dib,*.wmf,*.emf,*.gif,*.jpg)|*.bmp;*.dib;*.wmf;*.emf;*.gif;*.jpg|All Files (*.*)|*.*");
const QString SoundFilter = QStringLiteral(
    "Sounds (*.wav,*.voc,*.mid,*.mod,*.mp3,*.aif,*.wma,*.rm,*.amr)|*.wav;*.voc;*.mid;*.mod;*.mp3;*.aif;*.wma;"
    "*.rm;*.amr|CD Track|*.cda|All Files (*.*)|*.*");
const QString VideoFilter = QStringLiteral(
    "Videos (*.avi,*.asf,*.mov,*.mpg,*.mpeg,*.mp4,*.wmv,*.3gp)|*.avi;*.asf;*.mov;*.mpg;*.mpeg;*.mp4;*.wmv;*.3gp|"
    "All Files (*.*)|*.*");

// Loads the picture from the program folder anew on every call, with no cache.
QPixmap statusPicture(const char *name)
{
    return loadPixmap(ProgramFolder::file(QLatin1String(name)));
}

void setTag(QWidget *box, const QString &tag)
{
    box->setProperty(TagProperty, tag);
}

// A multi-line text box whose text stands centred.
QTextEdit *centredBox(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *t = placedControl<QTextEdit>(parent, name, twipsRect(x, y, w, h));
    t->setAcceptRichText(false);
    // Every line stands centred, also one the user types into an emptied box.
    QTextOption centred = t->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignCenter);
    t->document()->setDefaultTextOption(centred);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

void setCentredText(QTextEdit *box, const QString &value)
{
    // setPlainText rebuilds the document's blocks, so the centred block format is merged over all
    // of them again afterwards.
    box->setPlainText(value);
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    all.mergeBlockFormat(centred);
}

// A description as the record stores it: line breaks as CR LF.
QString boxText(const QTextEdit *box)
{
    QString t = box->toPlainText();
    // QTextEdit returns line breaks as LF; each becomes CR LF, so "a\nb" is stored as "a\r\nb".
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// True when the two names lead to one file: the same file on disk, or, for
// files that do not exist, the same path apart from case.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    // Existing files are compared after their canonical paths are resolved. Otherwise the cleaned
    // absolute paths are compared ignoring case, so "/x/a.jpg" and "/X/A.JPG" count as one file.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath())
               .compare(QDir::cleanPath(fb.absoluteFilePath()), Qt::CaseInsensitive) == 0;
}

} // namespace

SemiDetails::SemiDetails(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SemiDetails"));
    setFixedSize(twips(8685), twips(7890));
    createControls();

    const LanguageTexts texts;
    loadTexts(texts);
    header_.setUpHostRows(texts);
    FillScreen();
    ShowEntries();
    // From here on, every database change announced by any window reaches onDatabaseChanged.
    connect(WindowRegistry::notices(), &DatabaseNotices::databaseChanged, this, &SemiDetails::onDatabaseChanged);
}

QString SemiDetails::year() const
{
    return year_;
}

bool SemiDetails::hasRows() const
{
    return SongList->topLevelItemCount() > 0;
}

QString SemiDetails::tagOf(const QWidget *box)
{
    return box->property(TagProperty).toString();
}

void SemiDetails::createControls()
{
    Shape3 = placedControl<QFrame>(this, "Shape3", twipsRect(0, 0, 8895, 975));
    Shape3->setAutoFillBackground(true);
    QPalette red = Shape3->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    Shape3->setPalette(red);

    // Label1 and RecordsNo are hidden holders: Label1 keeps the year's text, and RecordsNo the
    // record number of each row in build order.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();

    SongList = placedControl<QTreeWidget>(this, "SongList", twipsRect(120, 1080, 8415, 2535));
    SongList->setColumnCount(5);
    SongList->setRootIsDecorated(false);
    SongList->setAllColumnsShowFocus(true);
    SongList->setUniformRowHeights(true);
    SongList->setIconSize(QSize(twips(405), twips(270)));
    const int widths[5] = {750, 1900, 2500, 2150, 700};
    for (int c = 0; c < 5; ++c)
        SongList->setColumnWidth(c, twips(widths[c]));
    // Rows stand by place; a click on a heading sorts by that column.
    sortOnHeadingClick(SongList);
    // Moving the current row by mouse or keyboard shows its details. Code that sets the current
    // item itself blocks SongList's signals and calls ShowDetails directly.
    connect(SongList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { onSongListItemClicked(current); });
    RecordsNo = new QListWidget(this);
    RecordsNo->setObjectName(QStringLiteral("RecordsNo"));
    RecordsNo->hide();

    header_ = ContestHeader::create(this, QRect(1800, 0, 6855, 2295), QRect(360, 0, 1275, 855), QColor(255, 0, 0),
                                    QColor(255, 255, 255));
    Frame1 = header_.Frame1;
    Label2 = header_.Label2;
    vbHeader = header_.vbHeader;
    ListDetails = header_.ListDetails;
    Image1 = header_.Image1;
    Image1->setFrameShape(QFrame::Box);
    // Mouse releases on the logo and the header labels come to eventFilter below, which compares
    // the watched object against these members.
    for (QWidget *w : std::initializer_list<QWidget *>{Image1, Frame1, Label2, vbHeader})
        w->installEventFilter(this);

    FrameDetails = placedControl<QGroupBox>(this, "FrameDetails", twipsRect(120, 3720, 6855, 4095));
    FlagImage = placedControl<QLabel>(FrameDetails, "FlagImage", twipsRect(120, 300, 1935, 1290));
    FlagImage->setScaledContents(true);

    vbInfo = placedControl<QGroupBox>(FrameDetails, "vbInfo", twipsRect(2160, 180, 4575, 1740));
    QLabel **labels[4] = {&vbTitle, &vbArtist, &vbComposer, &vbLyrics};
    QLineEdit **boxes[4] = {&vbTitleb, &vbArtistb, &vbComposerb, &vbLyricsb};
    const char *labelNames[4] = {"vbTitle", "vbArtist", "vbComposer", "vbLyrics"};
    const char *boxNames[4] = {"vbTitleb", "vbArtistb", "vbComposerb", "vbLyricsb"};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = placedControl<QLabel>(vbInfo, labelNames[i], twipsRect(60, 300 + 345 * i, 1080, 315));
        (*labels[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *boxes[i] = placedControl<QLineEdit>(vbInfo, boxNames[i], twipsRect(1200, 300 + 345 * i, 3255, 315));
        // Any edit enables Save, except while ShowDetails fills the boxes with filling_ set.
        connect(*boxes[i], &QLineEdit::textChanged, this, &SemiDetails::setSaveEnabled);
    }

    vbMultimedia = placedControl<QGroupBox>(FrameDetails, "vbMultimedia", twipsRect(120, 1980, 5160, 2010));
    vbMultimedia->setTitle(QStringLiteral("Multimedia"));
    vbPic = placedControl<QLabel>(vbMultimedia, "vbPic", twipsRect(240, 240, 1335, 975));
    vbPic->setScaledContents(true);
    vbPic->setFrameShape(QFrame::Box);
    vbPicLabel = centredBox(vbMultimedia, "vbPicLabel", 240, 1260, 1335, 615);
    Picture1 = placedControl<QLabel>(vbMultimedia, "Picture1", twipsRect(1920, 240, 1335, 975));
    vbSoundb = centredBox(vbMultimedia, "vbSoundb", 1920, 1260, 1335, 615);
    Picture2 = placedControl<QLabel>(vbMultimedia, "Picture2", twipsRect(3600, 240, 1335, 975));
    vbVideob = centredBox(vbMultimedia, "vbVideob", 3600, 1260, 1335, 615);
    // The three media labels take their clicks through eventFilter. An empty Tag means nothing is
    // attached yet, so a click offers a file dialog.
    for (QLabel *box : {vbPic, Picture1, Picture2}) {
        box->setCursor(Qt::PointingHandCursor);
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        setTag(box, QString());
    }
    for (QTextEdit *t : {vbPicLabel, vbSoundb, vbVideob})
        connect(t, &QTextEdit::textChanged, this, &SemiDetails::setSaveEnabled);

    SaveButton = placedControl<QToolButton>(FrameDetails, "SaveButton", twipsRect(5460, 2760, 1215, 975));
    SaveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SaveButton->setIconSize(QSize(32, 32));
    SaveButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SaveButton->setEnabled(false);
    connect(SaveButton, &QToolButton::clicked, this, &SemiDetails::onSaveButtonClicked);
    Command4 = placedControl<QToolButton>(this, "Command4", twipsRect(7200, 6720, 1215, 975));
    Command4->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    Command4->setIconSize(QSize(32, 32));
    Command4->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(Command4, &QToolButton::clicked, this, &SemiDetails::onCommand4Clicked);
    // The captions under the pictures fit the buttons' width.
    for (QToolButton *b : {SaveButton, Command4}) {
        QFont f = b->font();
        // The font is lowered to at most 7.5 points and never made larger than it was.
        f.setPointSizeF(std::min(f.pointSizeF(), 7.5));
        b->setFont(f);
    }

    // Each MediaBox pairs the status label and its description box with the present and absent
    // status pictures and the tooltip texts. setMediaBox and mediaMouseUp choose among these
    // tooltips.
    sound_ = {Picture1,
              vbSoundb,
              "yessound.gif",
              "nosound.gif",
              QStringLiteral("Sound Added. Right click to delete"),
              QStringLiteral("No music file found. Click to add"),
              QStringLiteral("No sound found. Click to add"),
              QStringLiteral("No music file found. Click to add")};
    video_ = {Picture2,
              vbVideob,
              "yesvideos.gif",
              "novideos.gif",
              QStringLiteral("Video Added. Right click to delete"),
              QStringLiteral("No video found. Click to add"),
              QStringLiteral("No video found. Click to add"),
              QStringLiteral("Video found in entry of the Finals. Click to add a new video for semifinal")};

    // The unfolded header panel lies over the top of the list.
    Frame1->raise();
}

void SemiDetails::loadTexts(const LanguageTexts &texts)
{
    // Every caption comes from the language texts by section and key; the four info labels get a
    // colon appended.
    vbInfo->setTitle(texts.text("MainMenu", "MenuInfo"));
    vbTitle->setText(texts.text("Common", "SongTitle") + QLatin1Char(':'));
    vbArtist->setText(texts.text("Common", "Artist") + QLatin1Char(':'));
    vbComposer->setText(texts.text("Common", "Composer") + QLatin1Char(':'));
    vbLyrics->setText(texts.text("Common", "Lyricist") + QLatin1Char(':'));
    SongList->setHeaderLabels({QStringLiteral("No"), texts.text("LVCard", "Country"), texts.text("Common", "SongTitle"),
                               texts.text("Common", "Artist"), texts.text("CountryCard", "Points")});
    FrameDetails->setTitle(texts.text("New230", "Details"));
    SaveButton->setText(texts.text("New230", "Save"));
    Command4->setText(texts.text("New230", "GoFinals"));
}

void SemiDetails::FillScreen()
{
    // year_ is taken once from the shared CurrentYear and stays the window's year; later changes
    // to CurrentYear by other windows do not move it.
    year_ = LV().CurrentYear;
    Label1->setText(year_);
    setWindowTitle(QStringLiteral("Larkvale: Semifinal: ") +
                   LookupLanguageText(QStringLiteral("LVCard"), QStringLiteral("Title")) + QLatin1Char(' ') + year());
    header_.fillHostData(year(), QStringLiteral(" Eurovision Song Contest: Semi-final"));
    header_.loadLogo(year());
}

void SemiDetails::ShowEntries()
{
    // Signals stay blocked while the list is cleared and refilled, so ShowDetails does not run for
    // each interim current item; it runs once at the end.
    const QSignalBlocker block(SongList);
    RecordsNo->clear();
    SongList->clear();
    // A rebuilt list shows the rows in the order semiFinalOfYear returns them, with no heading
    // sort.
    clearHeadingSort(SongList);
    {
        // The progress box lives only for the scope of the build, and each step the builder
        // reports advances it.
        ProgressBox progress(LookupLanguageText(QStringLiteral("Common"), QStringLiteral("Wait2")), 100);
        // The window's own year: another window may have changed CurrentYear.
        table_ = semiFinalOfYear(year().toInt(), readCountryLines(), [&progress] { progress.step(); }).table;
    }

    // One flag per row; a country without a small flag shows noflag.gif.
    QHash<QString, QIcon> flags;
    QIcon noFlag;
    QList<QTreeWidgetItem *> items;
    for (size_t k = 0; k < table_.rows.size(); ++k) {
        const ContestRow &r = table_.rows[k];
        auto *item = new SortableItem(
            QStringList{placeLabel(r, PlaceStyle::Bare), r.country, r.title, r.artist, QString::number(r.points)});
        // Each item stores its index into table_. The index stays right however the user sorts the
        // list, and selectedRow and selectEntry rely on it.
        item->setData(0, RowRole, static_cast<int>(k));
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        // Flags are loaded once per country: a later row of the same country reuses the icon.
        // noflag.gif is loaded only the first time a country has no flag.
        auto flag = flags.constFind(r.country);
        if (flag == flags.constEnd()) {
            const QString file = smallFlagFile(r.country);
            const QPixmap pm = file.isEmpty() ? QPixmap() : loadPixmap(file);
            if (pm.isNull() && noFlag.isNull())
                noFlag = QIcon(statusPicture("noflag.gif"));
            flag = flags.insert(r.country, pm.isNull() ? noFlag : QIcon(pm));
        }
        item->setIcon(0, *flag);
        items << item;
        RecordsNo->addItem(QString::number(r.recordNo));
    }
    SongList->addTopLevelItems(items);
    // The number columns (place with its flag, points) show their widest
    // value whole: they grow past their design width when it needs more.
    for (int c : {0, 4}) {
        const int design = SongList->columnWidth(c);
        SongList->resizeColumnToContents(c);
        // A column designed at 50 pixels whose contents need 64 becomes 64; one whose contents
        // need 30 stays at 50.
        SongList->setColumnWidth(c, std::max(design, SongList->columnWidth(c)));
    }
    // The first row becomes current while signals are still blocked, so the explicit ShowDetails
    // below is what shows it.
    if (!items.isEmpty())
        SongList->setCurrentItem(items.first());
    ShowDetails();
}

int SemiDetails::selectedRow() const
{
    const QTreeWidgetItem *item = SongList->currentItem();
    if (!item)
        return -1;
    const int k = item->data(0, RowRole).toInt();
    // No current item, or an index outside table_, gives -1.
    return k >= 0 && size_t(k) < table_.rows.size() ? k : -1;
}

QString SemiDetails::selectedCountry() const
{
    const int k = selectedRow();
    return k < 0 ? QString() : table_.rows[size_t(k)].country;
}

void SemiDetails::clearEditor()
{
    const QSignalBlocker b1(vbPicLabel), b2(vbSoundb), b3(vbVideob);
    for (QLineEdit *e : {vbTitleb, vbArtistb, vbComposerb, vbLyricsb})
        e->clear();
    for (QLabel *box : {vbPic, Picture1, Picture2}) {
        box->clear();
        box->setToolTip(QString());
        setTag(box, QString());
    }
    for (QTextEdit *t : {vbPicLabel, vbSoundb, vbVideob}) {
        t->clear();
        t->hide();
    }
    sound_.state = MediaState::None;
    video_.state = MediaState::None;
}

void SemiDetails::ShowDetails()
{
    // While holdEditor_ is set, the editor keeps what it shows and the new row is not loaded.
    if (holdEditor_)
        return;
    // Save stays hidden until a record has been shown in full; each early return below leaves it
    // hidden.
    SaveButton->hide();
    shownRecord_ = SemiSongRecord();
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString country = table_.rows[size_t(row)].country;
    const int recordNo = table_.rows[size_t(row)].recordNo;

    const QString flag = largeFlagFile(country);
    FlagImage->setPixmap(flag.isEmpty() ? QPixmap() : loadPixmap(flag));

    // filling_ keeps the boxes' change signals from enabling Save while they are filled. It is
    // cleared on both exits below.
    filling_ = true;
    clearEditor();
    // The record as it is now; one that became damaged since the list was
    // built is not shown.
    const CountrySemiSongs file = CountrySemiSongs::read(country);
    // recordNo is 1-based, so record n is read at index n - 1. A record whose year is 0, or one
    // that fails isValid, leaves the editor empty.
    if (recordNo < 1 || recordNo > file.count() || file.yearAt(recordNo - 1) == 0 || !file.isValid(recordNo - 1)) {
        filling_ = false;
        return;
    }
    const SemiSongRecord rec = file.at(recordNo - 1);
    shownRecord_ = rec;
    vbTitleb->setText(rec.title());
    vbArtistb->setText(rec.artist());
    vbComposerb->setText(rec.composer());
    vbLyricsb->setText(rec.lyricist());

    // A stored picture is resolved within the country's files and shown with its description.
    // Without one, the nopic status picture stands and the description box stays hidden.
    const QString picture = storedMediaName(rec.pictureFile());
    if (!picture.isEmpty()) {
        showPicture(resolveMediaName(country, picture, MediaNameTest::Drive));
        setCentredText(vbPicLabel, storedMediaName(rec.pictureDescription()));
        vbPicLabel->show();
    } else {
        vbPic->resize(twips(1335), twips(965));
        vbPic->setPixmap(statusPicture("nopic.gif"));
        vbPic->setToolTip(NoPicture);
        setTag(vbPic, QString());
    }

    const QString sound = storedMediaName(rec.soundFile());
    const QString video = storedMediaName(rec.videoFile());
    // Both media boxes are set even when empty. The resolved file becomes the Tag only when a name
    // is stored, so an absent medium keeps an empty Tag.
    setMediaBox(sound_, !sound.isEmpty(), resolveMediaName(country, sound, MediaNameTest::Drive),
                sound.isEmpty() ? sound_.missingTip : sound_.addedTip);
    setMediaBox(video_, !video.isEmpty(), resolveMediaName(country, video, MediaNameTest::Drive),
                video.isEmpty() ? video_.missingTip : video_.addedTip);
    if (!sound.isEmpty()) {
        sound_.state = MediaState::Own;
        setCentredText(vbSoundb, storedMediaName(rec.soundDescription()));
        vbSoundb->show();
    }
    if (!video.isEmpty()) {
        video_.state = MediaState::Own;
        setCentredText(vbVideob, storedMediaName(rec.videoDescription()));
        vbVideob->show();
    }
    // The final entry is searched only when a sound or video is missing. borrowFinalMedia leaves
    // any box already in state Own untouched.
    if (sound.isEmpty() || video.isEmpty())
        borrowFinalMedia(country, rec.year());

    filling_ = false;
    SaveButton->show();
    // Save starts disabled because the boxes now match the record.
    SaveButton->setEnabled(false);
}

void SemiDetails::showPicture(const QString &file)
{
    vbPic->setToolTip(PictureAdded);
    setTag(vbPic, file);
    vbPic->resize(twips(1335), twips(975));
    vbPic->clear();
    // Without ShowThumbnails the box stays blank but still holds the file in its Tag. A picture
    // taller than wide narrows the box to 855 wide.
    if (LV().ShowThumbnails) {
        const QPixmap pm = loadPixmap(file);
        if (!pm.isNull()) {
            if (pm.height() > pm.width())
                vbPic->resize(twips(855), twips(975));
            vbPic->setPixmap(pm);
        }
    }
    vbPic->setEnabled(true);
    vbPic->show();
}

void SemiDetails::setMediaBox(MediaBox &m, bool present, const QString &tag, const QString &tip)
{
    if (present) {
        m.box->setPixmap(statusPicture(m.yes));
    } else {
        m.box->resize(twips(1335), twips(965));
        m.box->setPixmap(statusPicture(m.no));
    }
    m.box->setToolTip(tip);
    // An absent medium gets an empty Tag, so a later left click opens the file dialog instead of
    // playing.
    setTag(m.box, present ? tag : QString());
    m.box->setEnabled(true);
    m.box->show();
}

// An entry without a sound or video of its own plays the one of the
// country's final entry of the same year (the last such record wins). The
// semi-final record is not changed by it.
void SemiDetails::borrowFinalMedia(const QString &country, int year)
{
    QString sound, video;
    for (const auto &entry : entriesOfCountry<SongRecord>(country)) {
        const SongRecord &r = entry.record;
        if (r.year() != year)
            continue;
        if (const QString s = storedMediaName(r.soundFile()); !s.isEmpty())
            sound = s;
        if (const QString v = storedMediaName(r.videoFile()); !v.isEmpty())
            video = v;
    }
    struct Borrow {
        MediaBox &box;
        QString name;
    };
    // Only boxes still in state None take the borrowed file; a box with its own medium is left as
    // it is.
    for (const Borrow &b : {Borrow{sound_, sound}, Borrow{video_, video}}) {
        if (b.box.state != MediaState::None || b.name.isEmpty())
            continue;
        setMediaBox(b.box, true, resolveMediaName(country, b.name, MediaNameTest::Drive), b.box.borrowedTip);
        setCentredText(b.box.text, FromFinalEntry);
        b.box.text->show();
        // Borrowed tells the save to store nothing for this box, and the marker text is dropped as
        // a description.
        b.box.state = MediaState::Borrowed;
    }
}

void SemiDetails::setSaveEnabled()
{
    if (!filling_)
        SaveButton->setEnabled(true);
}

bool SemiDetails::selectEntry(const QString &country, int recordNo)
{
    // The table index for the country and record number is found first, then the list item
    // carrying that index, since the user may have sorted the rows.
    for (size_t k = 0; k < table_.rows.size(); ++k) {
        const ContestRow &r = table_.rows[k];
        if (r.country != country || r.recordNo != recordNo)
            continue;
        for (int i = 0; i < SongList->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = SongList->topLevelItem(i);
            if (item->data(0, RowRole).toInt() != int(k))
                continue;
            {
                // The current item is changed quietly and ShowDetails is called directly. This way
                // the details are reloaded even when the item was already current and no signal
                // would fire.
                const QSignalBlocker quiet(SongList);
                SongList->setCurrentItem(item);
            }
            SongList->scrollToItem(item);
            ShowDetails();
            return true;
        }
    }
    // False when the entry is not in this year's list.
    return false;
}

void SemiDetails::onSongListItemClicked(QTreeWidgetItem *item)
{
    if (item)
        ShowDetails();
}

void SemiDetails::onPicMouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        // The picture leaves the entry at the next save; its file stays.
        vbPic->resize(twips(1335), twips(965));
        vbPic->setPixmap(statusPicture("nopic.gif"));
        vbPic->setToolTip(NoPicture);
        setTag(vbPic, QString());
        SaveButton->setEnabled(true);
        return;
    }
    // A picture with a file opens it, either in the internal viewer or with its associated
    // program. An empty Tag offers a file dialog instead.
    const QString tag = tagOf(vbPic);
    if (!tag.isEmpty()) {
        // A file gone since it was attached is reported and not opened.
        if (!QFileInfo(tag).isFile()) {
            showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("FileNotFound")),
                        MsgIcon::Critical);
            return;
        }
        const WaitCursor busy;
        if (LV().UseInternalViewer)
            ShowPictureInViewer(tag);
        else if (OpenWithAssociatedProgram(this, tag) == OpenNoProgram)
            showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("ProgramNotFound")),
                        MsgIcon::Critical);
        return;
    }
    // A cancelled dialog returns an empty name and changes nothing.
    const QString file = dialogs().openFile(this, QString(), PictureFilter, QString());
    if (file.isEmpty())
        return;
    SaveButton->setEnabled(true);
    // The picked file is copied into the country's folder only at save time; until then the Tag
    // holds its original path.
    showPicture(file);
    vbPicLabel->show();
}

void SemiDetails::onSoundMouseUp(Qt::MouseButton button)
{
    mediaMouseUp(sound_, false, button);
}

void SemiDetails::onVideoMouseUp(Qt::MouseButton button)
{
    mediaMouseUp(video_, true, button);
}

void SemiDetails::mediaMouseUp(MediaBox &m, bool video, Qt::MouseButton button)
{
    // A right click takes the medium out of the editor. The description is cleared with signals
    // blocked, and state Removed makes the save blank both fields of the record.
    if (button == Qt::RightButton) {
        m.box->resize(twips(1335), twips(965));
        m.box->setPixmap(statusPicture(m.no));
        m.box->setToolTip(m.removedTip);
        setTag(m.box, QString());
        {
            const QSignalBlocker block(m.text);
            m.text->clear();
        }
        m.text->hide();
        m.state = MediaState::Removed;
        SaveButton->setEnabled(true);
        return;
    }
    const QString tag = tagOf(m.box);
    if (!tag.isEmpty()) {
        // A medium with a file is played. The request carries the file, plus a title and a lyrics
        // label built from the country, the window's year and the typed title.
        const QString country = selectedCountry();
        const MediaKind kind = video ? MediaKind::Video : MediaKind::Sound;
        MediaRequest request;
        request.kind = kind;
        request.item.file = tag;
        request.item.title = playerTitle(country, year(), vbTitleb->text().trimmed(), kind);
        request.item.lyrics = playerLyricsLabel(country, year(), kind);
        // Video requests go without the hourglass and carry the external parameter /add.
        if (video) {
            request.hourglass = false;
            request.externalParameters = {QStringLiteral("/add")};
        }
        playMediaFile(this, request);
        return;
    }
    const QString file = dialogs().openFile(this, QString(), video ? VideoFilter : SoundFilter, QString());
    if (file.isEmpty())
        return;
    SaveButton->setEnabled(true);
    m.box->setToolTip(m.addedTip);
    setTag(m.box, file);
    m.box->resize(twips(1335), m.box->height());
    m.box->setPixmap(statusPicture(m.yes));
    m.box->setEnabled(true);
    m.text->show();
    // Picked makes the save copy the file in and store its generated name with the typed
    // description.
    m.state = MediaState::Picked;
}

void SemiDetails::onSaveButtonClicked()
{
    // Without a current row there is nothing to save.
    const int row = selectedRow();
    if (row < 0)
        return;
    const ContestRow &shown = table_.rows[size_t(row)];
    const QString country = shown.country;
    const int recordNo = shown.recordNo;
    const QString path = semiSongsPath(country);
    // Every text the record stores must be one the readers take as it is.
    {
        struct Box {
            QString field;
            QString text;
            QWidget *widget;
        };
        auto descriptionOf = [](const MediaBox &m) {
            // The borrowed marker text counts as an empty description, both in this check and when
            // the record is filled below.
            return boxText(m.text) == FromFinalEntry ? QString() : boxText(m.text);
        };
        const Box boxes[] = {{QStringLiteral("Title"), vbTitleb->text(), vbTitleb},
                             {QStringLiteral("Artist"), vbArtistb->text(), vbArtistb},
                             {QStringLiteral("Composer"), vbComposerb->text(), vbComposerb},
                             {QStringLiteral("Lyricist"), vbLyricsb->text(), vbLyricsb},
                             {QStringLiteral("Picture description"), boxText(vbPicLabel), vbPicLabel},
                             {QStringLiteral("Sound description"), descriptionOf(sound_), sound_.text},
                             {QStringLiteral("Video description"), descriptionOf(video_), video_.text}};
        // The first text that storedTextRefusal refuses is reported and its box gets focus;
        // nothing is written.
        for (const Box &b : boxes) {
            const QString refusal = storedTextRefusal(b.field, b.text);
            if (!refusal.isEmpty()) {
                showMessage(this, refusal, MsgIcon::Critical);
                b.widget->setFocus();
                return;
            }
        }
    }

    // No other writer changes the country's files from here until the
    // record is in place.
    const CountryLock lock(countryFolder(country));
    // When the lock cannot be held, the save stops with the lock's own message.
    if (!lock.isHeld()) {
        showMessage(this, lock.refusal(), MsgIcon::Critical);
        return;
    }
    // The record is read afresh under the lock (only the fields of this
    // window change), and only when no other save changed it since it was
    // shown.
    SemiSongRecord rec = SemiSongFile::read(path, recordNo);
    // storedYear is the year the record had when the list was built. A missing file, an empty
    // record or a different year stops the save.
    if (path.isEmpty() || !QFileInfo(path).isFile() || rec.year() == 0 || rec.year() != shown.storedYear) {
        showMessage(this,
                    QStringLiteral("The semi-final entry of %1 is no longer where it was in its file; another "
                                   "program may have changed it. Nothing was saved.")
                        .arg(country),
                    MsgIcon::Critical);
        return;
    }
    // When the record has changed since it was shown, the save stops here without writing.
    if (!recordUnchangedSinceShown(country, recordNo, rec))
        return;
    const int windowYear = year().toInt();

    // Every file to copy is put in place first (each one whole or not at
    // all); the record is written only when all of them are.
    auto prepare = [&](const QString &source, QString *storedName) -> bool {
        // Each file gets a generated name for the window's year inside the country's folder. That
        // name is stored even when source and target are already the same file, which is then not
        // copied again.
        const QString target = generatedSemiMediaName(windowYear, source);
        *storedName = target;
        const QString targetPath = countryFile(country, target);
        if (sameFile(source, targetPath))
            return true;
        if (!QFileInfo(source).isFile()) {
            // The message speaks of a picture when the missing file is the picture's Tag, and of
            // media otherwise.
            const bool isPicture = source == tagOf(vbPic);
            showMessage(this,
                        QStringLiteral("The %1 file \"%2\" of the entry of %3 is missing. Nothing was saved.\r\r"
                                       "Remove the %1 (click it with the right mouse button) and save again to "
                                       "save the entry without it.")
                            .arg(isPicture ? QStringLiteral("picture") : QStringLiteral("media"),
                                 QDir::toNativeSeparators(source), country),
                        MsgIcon::Critical);
            return false;
        }
        const FileResult copied = replaceFileWithFile(targetPath, source);
        if (!copied) {
            showMessage(this,
                        QStringLiteral("The file \"%1\" could not be copied into the folder of %2 (%3). Nothing "
                                       "was saved.")
                            .arg(QDir::toNativeSeparators(source), country, copied.message),
                        MsgIcon::Critical);
            return false;
        }
        return true;
    };

    rec.setTitle(vbTitleb->text());
    rec.setArtist(vbArtistb->text());
    rec.setComposer(vbComposerb->text());
    rec.setLyricist(vbLyricsb->text());
    QString pictureName;
    const QString pictureTag = tagOf(vbPic);
    // With no picture Tag the stored picture name becomes empty, so a picture removed by right
    // click leaves the record.
    if (!pictureTag.isEmpty() && !prepare(pictureTag, &pictureName))
        return;
    rec.setPictureFile(pictureName);
    rec.setPictureDescription(boxText(vbPicLabel));

    struct Media {
        MediaBox &box;
        void (SemiSongRecord::*setFile)(const QString &);
        void (SemiSongRecord::*setDescription)(const QString &);
    };
    for (const Media &m : {Media{sound_, &SemiSongRecord::setSoundFile, &SemiSongRecord::setSoundDescription},
                           Media{video_, &SemiSongRecord::setVideoFile, &SemiSongRecord::setVideoDescription}}) {
        // A borrowed file of the final entry is never stored.
        const QString description = boxText(m.box.text) == FromFinalEntry ? QString() : boxText(m.box.text);
        // Own keeps the stored file and updates only its description. None and Borrowed leave both
        // fields as read from the file.
        switch (m.box.state) {
        case MediaState::Picked: {
            QString name;
            if (!prepare(tagOf(m.box.box), &name))
                return;
            (rec.*m.setFile)(name);
            (rec.*m.setDescription)(description);
            break;
        }
        case MediaState::Removed:
            (rec.*m.setFile)(QString());
            (rec.*m.setDescription)(QString());
            break;
        case MediaState::Own: (rec.*m.setDescription)(description); break;
        case MediaState::None:
        case MediaState::Borrowed: break;
        }
    }

    // A record in which damagedFieldOf finds a bad field is refused, naming that field, before the
    // file is written.
    if (const DamagedField bad = damagedFieldOf(rec)) {
        showMessage(this, damagedFieldRefusal(bad.name()), MsgIcon::Critical);
        return;
    }
    // At its number: the file keeps its length and its other records, and it
    // is replaced whole, so that a stop at any moment leaves the old file or
    // the new one.
    QFile current(path);
    // A file that cannot be opened is taken as empty bytes; the padding below then builds it up.
    QByteArray bytes;
    if (current.open(QIODevice::ReadOnly)) {
        bytes = current.readAll();
        current.close();
    }
    // Record n starts at (n - 1) × Size; if Size were 100, record 3 would start at byte 200.
    const qsizetype at = qsizetype(recordNo - 1) * SemiSongRecord::Size;
    // A file shorter than the record's start is padded with zero bytes up to that start. The
    // replace then writes the full record. Example: a 150-byte file with a 100-byte record at 100
    // has its 50 tail bytes replaced by 100, ending at 200 bytes.
    if (bytes.size() < at + SemiSongRecord::Size)
        bytes.resize(std::max<qsizetype>(bytes.size(), at), '\0');
    bytes.replace(at, std::min<qsizetype>(SemiSongRecord::Size, bytes.size() - at),
                  QByteArray(reinterpret_cast<const char *>(rec.data()), SemiSongRecord::Size));
    const FileResult written =
        replaceFileSafely(countryFolder(country), SemiSongsFileName, EntryTempFileName, QString(), bytes);
    if (!written.ok) {
        showMessage(this, written.message, MsgIcon::Critical);
        return;
    }

    // The rebuilt list stands by place again; the row of the same index in
    // that order is shown.
    const int index = row;
    // ShowEntries rereads the year from the files, so the list and the editor show the record as
    // saved.
    ShowEntries();
    if (QTreeWidgetItem *again = SongList->topLevelItem(index)) {
        {
            const QSignalBlocker block(SongList);
            SongList->setCurrentItem(again);
        }
        SongList->scrollToItem(again);
        ShowDetails();
    }
    // The other windows of the year and of the country show the new entry.
    announcing_ = true;
    WindowRegistry::AnnounceDatabaseChange(country, windowYear);
    announcing_ = false;
}

void SemiDetails::onCommand4Clicked()
{
    const WaitCursor busy;
    // The window's own year, whatever another window has made CurrentYear.
    LV().CurrentYear = year();
    WindowRegistry::OpenContestWindow();
}

void SemiDetails::onImage1Clicked()
{
    header_.openLogo(this);
}

void SemiDetails::onHeaderClicked()
{
    header_.toggle();
}

void SemiDetails::writeYear()
{
    // year_ passes through toInt, so CurrentYear gets the plain number: "01999" becomes "1999",
    // and text that is not a number becomes "0".
    LV().CurrentYear = QString::number(year().toInt());
}

bool SemiDetails::event(QEvent *e)
{
    // Activation as a top-level window makes this window's year current. Inside an MDI area, the
    // sub-window's state change set up in showEvent does this instead.
    if (e->type() == QEvent::WindowActivate && isWindow())
        writeYear();
    return QWidget::event(e);
}

void SemiDetails::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The sub-window is connected only once; showing the window again under the same sub-window
    // adds no second connection.
    if (sub && subWindow_ != sub) {
        subWindow_ = sub;
        // A fixed-size window: its frame offers no maximise button.
        sub->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                writeYear();
        });
        // A sub-window that is already active when first shown sends no state change, so the year
        // is written directly.
        if (sub->windowState() & Qt::WindowActive)
            writeYear();
    }
}

bool SemiDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    // Only a release inside the widget counts as a click, so pressing and dragging out before
    // releasing does nothing.
    if (!w || !w->rect().contains(me->position().toPoint()))
        return QWidget::eventFilter(watched, event);
    if (watched == vbPic || watched == Picture1 || watched == Picture2) {
        // A disabled media box swallows the release without acting.
        if (!w->isEnabled())
            return true;
        if (watched == vbPic)
            onPicMouseUp(me->button());
        else if (watched == Picture1)
            onSoundMouseUp(me->button());
        else
            onVideoMouseUp(me->button());
        return true;
    }
    // Releases of buttons other than the left one on the header and logo pass on unhandled.
    if (me->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    // A handled click is not passed on: the header's labels lie in Frame1,
    // which would fold the panel back.
    if (header_.isHeaderControl(watched)) {
        onHeaderClicked();
        return true;
    }
    if (watched == Image1) {
        onImage1Clicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lv
