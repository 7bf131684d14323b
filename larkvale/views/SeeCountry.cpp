/*
 * Shows one country's card: its flag and name, one entry's details, pictures, sound, video and
 * lyrics, and statistics over all its entries. The card also offers steps between entries, a list
 * of all entries, and printing. The constructor reads the country's file once, for the statistics
 * and the first entry shown. Later moves go through ReadLarkData, which rereads one record and
 * falls back to a fresh entry list when that record is gone, and through showRecord, which fills
 * the entry area. stats_.entryRecords holds the entries' record numbers and drives neighbourEntry
 * and the step buttons. The card writes its country, year and entry number into the shared LV
 * state when it gains focus or activation, and reads them when it is made and when it refreshes.
 */
#include "larkvale/views/SeeCountry.h"
#include "larkvale/views/LyricsView.h"
#include "platform/Twips.h"

#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/Lyrics.h"
#include "database/MediaNames.h"
#include "database/PathResolver.h"
#include "database/ProgramFolder.h"
#include "larkvale/media/PictureViewer.h"
#include "larkvale/media/PlayerHandOver.h"
#include "larkvale/shell/LV.h"
#include "platform/PlacedControl.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/ChooseYear.h"
#include "larkvale/views/ClickableLabel.h"
#include "larkvale/views/SeeCountryPictures.h"
#include "larkvale/views/SeeCountryPrint.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"
#include "platform/Programs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStyle>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace lv {

namespace {

// Outer size of the card: 12600 x 8010 twips.
const QSize OuterSize(twips(12600), twips(8010));
// The card's own area when it is not inside a frame of the document area.
const QSize ClientSize(OuterSize.width() - 8, OuterSize.height() - 30);
// The size of a picture slot that holds a picture. A portrait picture narrows it to 855 twips in
// showRecord.
const QSize ThumbSize(twips(1335), twips(975));
// The size of a slot without a picture, and of the sound and video buttons.
const QSize NoMediaSize(twips(1335), twips(965));

QString withColon(const QString &text)
{
    return text + QLatin1Char(':');
}

// A media field of a record that was never written holds zero bytes, which
// name no file.
QString mediaName(const QString &field)
{
    // A field of only NULs and blanks gives an empty name. Any other character keeps the whole
    // field as it stands, blanks included.
    for (QChar c : field)
        if (c != QChar(0) && c != QLatin1Char(' '))
            return field;
    return QString();
}

bool isExistingFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A directory of that name does not count as a file.
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

} // namespace

SeeCountry::SeeCountry(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SeeCountry"));
    // The order matters: the controls must exist before their texts, the statistics and the first
    // record are set. country_ must be taken from LV before loadFlag reads it.
    buildControls();
    setOuterSize();

    LVState &lv = LV();
    country_ = lv.CurrentCountry;
    // false: a missing or unreadable flag leaves the flag box empty.
    loadFlag(false);
    Country1->setText(country_);
    Country2->setText(country_);
    vbLyricsText->setFontFamily(lv.LyricsFontName);
    LanguageText();

    // One read of the file serves the statistics and the first entry shown.
    // Damaged records are neither shown nor counted.
    int damaged = 0;
    // A name that is not plain gets no file read, which gives an empty entry list, empty
    // statistics and an empty card.
    const QList<NumberedSong> entries = isPlainCountryName(country_)
                                            ? SongFile::entries(songsPath(country_), nullptr, &damaged)
                                            : QList<NumberedSong>();
    if (damaged > 0)
        tellDamagedEntryFiles(this, {country_});
    stats_ = computeCountryStatistics(country_, entries, QDate::currentDate().year());
    showStatistics();

    // View with no year to go to starts at the first entry; every other case starts at LV's
    // CurrentEntryNo.
    int start = lv.CurrentEntryNo;
    if (lv.CountryAction == CountryAction::View && lv.GoToYear == 0)
        start = 1;
    // Only entries are shown: a start on an empty record moves to the next
    // entry after it, else to the last one before it.
    const NumberedSong *shown = nullptr;
    // For example, with entries at records 2, 5 and 9: a start of 6 shows 9, a start of 12 shows 9
    // as the last, and a start of 1 shows 2.
    for (const NumberedSong &n : entries) {
        if (n.number >= start) {
            shown = &n;
            break;
        }
    }
    if (!shown && !entries.isEmpty())
        shown = &entries.last();
    if (shown)
        showRecord(shown->number, shown->record);
    else
        showRecord(0, SongRecord());

    // When the focus moves into the card from outside it, the shared country and year are written,
    // but not the entry number.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now && (now == this || isAncestorOf(now)) && !(old && (old == this || isAncestorOf(old))))
            writeIdentity(false);
    });
}

SeeCountry::~SeeCountry()
{
    // A year chooser that is still open is deleted later by the event loop.
    if (chooser_)
        chooser_->deleteLater();
}

void SeeCountry::buildControls()
{
    // Title block.
    FlagImage = placedControl<QLabel>(this, "FlagImage", QRect(8, 8, 150, 100));
    FlagImage->setScaledContents(true);
    // Country2 lies 2 pixels right of and below Country1 and is made first, so the black name sits
    // under the yellow one as a shadow.
    Country2 = placedControl<QLabel>(this, "Country2", QRect(172, 8, 330, 44));
    Country1 = placedControl<QLabel>(this, "Country1", QRect(170, 6, 330, 44));
    {
        QFont f(QStringLiteral("Times New Roman"));
        f.setPointSize(24);
        f.setBold(true);
        Country1->setFont(f);
        Country2->setFont(f);
        QPalette p1 = Country1->palette();
        p1.setColor(QPalette::WindowText, QColor(255, 255, 0));
        Country1->setPalette(p1);
        QPalette p2 = Country2->palette();
        p2.setColor(QPalette::WindowText, Qt::black);
        Country2->setPalette(p2);
    }
    vbYear2 = placedControl<QLabel>(this, "vbYear2", QRect(172, 58, 200, 44));
    {
        QFont f(QStringLiteral("Times New Roman"));
        f.setPointSize(20);
        f.setBold(true);
        f.setItalic(true);
        vbYear2->setFont(f);
    }
    // vbYear holds the stored year as text, which writeIdentity and onSoundClicked read.
    // StoreEntry holds the record number. Neither is shown.
    vbYear = placedControl<QLabel>(this, "vbYear", QRect(0, 0, 40, 16));
    vbYear->hide();
    StoreEntry = placedControl<QLabel>(this, "StoreEntry", QRect(0, 0, 40, 16));
    StoreEntry->hide();

    // Buttons, in two rows right of the title.
    const int bw = 124, bh = 28, bx = 444;
    Command1 = placedControl<QPushButton>(this, "Command1", QRect(bx, 6, bw, bh));
    // Starts disabled; updateStepButtons sets both step buttons once a record is shown.
    Command1->setEnabled(false);
    Command2 = placedControl<QPushButton>(this, "Command2", QRect(bx + 128, 6, bw, bh));
    vbGoTo = placedControl<QPushButton>(this, "vbGoTo", QRect(bx + 256, 6, bw, bh));
    vbShowYear = placedControl<QPushButton>(this, "vbShowYear", QRect(bx, 38, bw, bh));
    vbEdit = placedControl<QPushButton>(this, "vbEdit", QRect(bx + 128, 38, bw, bh));
    vbRefresh = placedControl<QPushButton>(this, "vbRefresh", QRect(bx + 256, 38, bw, bh));
    vbShowAllEntries = placedControl<QPushButton>(this, "vbShowAllEntries", QRect(bx, 70, 2 * bw + 4, bh));
    Command3 = placedControl<QPushButton>(this, "Command3", QRect(bx + 256, 70, bw, bh));
    Command3->setIcon(printerIcon());
    Command3->setIconSize(QSize(24, 24));
    vbShowAllEntries->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    const QColor blue(0, 0, 192), red(192, 0, 0);

    // Entry information.
    vbInfo = placedControl<QGroupBox>(this, "vbInfo", QRect(8, 116, 434, 104));
    const char *infoNames[4][2] = {
        {"vbTitle", "vbTitleb"}, {"vbArtist", "vbArtistb"}, {"vbComposer", "vbComposerb"}, {"vbLyrics", "vbLyricsb"}};
    // Pointers to the members let one loop make the four label pairs. Title and artist values are
    // blue, composer and lyricist values red.
    QLabel **infoLabels[4] = {&vbTitle, &vbArtist, &vbComposer, &vbLyrics};
    QLabel **infoValues[4] = {&vbTitleb, &vbArtistb, &vbComposerb, &vbLyricsb};
    for (int i = 0; i < 4; ++i) {
        *infoLabels[i] = placedControl<QLabel>(vbInfo, infoNames[i][0], QRect(8, 18 + 21 * i, 84, 20));
        *infoValues[i] = placedControl<QLabel>(vbInfo, infoNames[i][1], QRect(94, 18 + 21 * i, 334, 20),
                                               {.bold = true, .color = i < 2 ? blue : red});
    }

    vbPointsFrame = placedControl<QGroupBox>(this, "vbPointsFrame", QRect(8, 222, 434, 50));
    vbPlace = placedControl<QLabel>(vbPointsFrame, "vbPlace", QRect(8, 22, 60, 20));
    vbPlaceb = placedControl<QLabel>(vbPointsFrame, "vbPlaceb", QRect(70, 22, 100, 20), {.bold = true, .color = red});
    vbPoints = placedControl<QLabel>(vbPointsFrame, "vbPoints", QRect(200, 22, 60, 20));
    vbPointsb =
        placedControl<QLabel>(vbPointsFrame, "vbPointsb", QRect(262, 22, 100, 20), {.bold = true, .color = red});

    static const char *medalTips[3] = {"Country in 1st Place!", "Country in 2nd Place!", "Country in 3rd Place!"};
    for (int i = 0; i < 3; ++i) {
        // The three medals share one place, and showRecord shows at most the one for the entry's
        // place.
        ShowPlace[i] = placedControl<QLabel>(this, "", QRect(448, 136, 40, 40));
        ShowPlace[i]->setObjectName(QStringLiteral("ShowPlace_%1").arg(i + 1));
        ShowPlace[i]->setPixmap(medalPicture(i + 1));
        ShowPlace[i]->setToolTip(QLatin1String(medalTips[i]));
        ShowPlace[i]->hide();
    }

    // Statistics.
    vbStatistics = placedControl<QGroupBox>(this, "vbStatistics", QRect(504, 116, 320, 172));
    const char *statNames[7][2] = {
        {"vbEntries", "vbEntriesb"},      {"vbPresence", "vbPresenceb"}, {"vbWins", "vbWinsb"},
        {"vbWinYears", "vbWinYearsb"},    {"Label4", "vbMiddlePoints"},  {"vbBestPlace", "vbBestPlaceb"},
        {"vbMostPoints", "vbMostPointsb"}};
    // Pointers to the members let one loop make the seven label pairs of the statistics frame,
    // each value in bold black.
    QLabel **statLabels[7] = {&vbEntries, &vbPresence, &vbWins, &vbWinYears, &Label4, &vbBestPlace, &vbMostPoints};
    QLabel **statValues[7] = {&vbEntriesb,     &vbPresenceb,  &vbWinsb,      &vbWinYearsb,
                              &vbMiddlePoints, &vbBestPlaceb, &vbMostPointsb};
    for (int i = 0; i < 7; ++i) {
        *statLabels[i] = placedControl<QLabel>(vbStatistics, statNames[i][0], QRect(8, 20 + 21 * i, 118, 20));
        *statValues[i] = placedControl<QLabel>(vbStatistics, statNames[i][1], QRect(128, 20 + 21 * i, 186, 20),
                                               {.bold = true, .color = Qt::black});
    }

    // Multimedia.
    vbMultimedia = placedControl<QGroupBox>(this, "vbMultimedia", QRect(8, 276, 490, 222));
    // Five picture slots 96 pixels apart, each with a small caption below it. A click passes the
    // slot's index to onPictureClicked.
    for (int k = 0; k < 5; ++k) {
        vbPic[k] = new ClickableLabel(vbMultimedia);
        vbPic[k]->setObjectName(QStringLiteral("vbPic_%1").arg(k));
        vbPic[k]->setGeometry(QRect(QPoint(8 + 96 * k, 20), ThumbSize));
        vbPic[k]->setScaledContents(true);
        vbPic[k]->setFrameShape(QFrame::Box);
        connect(vbPic[k], &ClickableLabel::clicked, this, [this, k] { onPictureClicked(k); });
        vbPicLabel[k] = placedControl<QLabel>(vbMultimedia, "", QRect(8 + 96 * k, 88, 92, 18));
        vbPicLabel[k]->setObjectName(QStringLiteral("vbPicLabel_%1").arg(k));
        vbPicLabel[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont f = vbPicLabel[k]->font();
        f.setPointSize(7);
        vbPicLabel[k]->setFont(f);
    }
    Picture1 = new ClickableLabel(vbMultimedia);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(QRect(QPoint(8, 120), NoMediaSize));
    Picture1->setScaledContents(true);
    // Picture1 plays the sound and Picture2 the video. Their tooltips hold the resolved paths that
    // the click handlers read.
    connect(Picture1, &ClickableLabel::clicked, this, &SeeCountry::onSoundClicked);
    Label1 = placedControl<QLabel>(vbMultimedia, "Label1", QRect(104, 124, 130, 18));
    vbSoundb =
        placedControl<QLabel>(vbMultimedia, "vbSoundb", QRect(104, 144, 140, 50), {.bold = true, .color = Qt::black});
    vbSoundb->setWordWrap(true);
    vbSoundb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture2 = new ClickableLabel(vbMultimedia);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(QRect(QPoint(250, 120), NoMediaSize));
    Picture2->setScaledContents(true);
    connect(Picture2, &ClickableLabel::clicked, this, &SeeCountry::onVideoClicked);
    Label2 = placedControl<QLabel>(vbMultimedia, "Label2", QRect(346, 124, 130, 18));
    vbVideob =
        placedControl<QLabel>(vbMultimedia, "vbVideob", QRect(346, 144, 140, 50), {.bold = true, .color = Qt::black});
    vbVideob->setWordWrap(true);
    vbVideob->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Lyrics.
    vbLyricsFrame = placedControl<QGroupBox>(this, "vbLyricsFrame", QRect(504, 292, 320, 206));
    Label3 = placedControl<QLabel>(vbLyricsFrame, "Label3", QRect(8, 18, 200, 20));
    // The seven size buttons match by index the sizes in onFontSizeClicked. The first, 8 points,
    // matches the box's starting font.
    static const char *sizes[7] = {"8", "10", "12", "14", "16", "18", "20"};
    for (int i = 0; i < 7; ++i) {
        auto *r = new QRadioButton(QLatin1String(sizes[i]), vbLyricsFrame);
        r->setObjectName(QStringLiteral("ChooseFontSize_%1").arg(i));
        r->setGeometry(8 + 42 * i, 38, 42, 20);
        connect(r, &QRadioButton::clicked, this, [this, i] { onFontSizeClicked(i); });
        ChooseFontSize[i] = r;
    }
    ChooseFontSize[0]->setChecked(true);
    // The box lays out only the lines it shows, and no line of its text is
    // long (lyricsForDisplay), so even the largest lyrics file shows at once.
    vbLyricsText = new LyricsView(vbLyricsFrame);
    vbLyricsText->setObjectName(QStringLiteral("vbLyricsText"));
    vbLyricsText->setGeometry(8, 62, 304, 136);
    vbLyricsText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vbLyricsText->setContextMenuPolicy(Qt::NoContextMenu);
    // The filter turns a double click on the lyrics into opening their file in a text editor.
    vbLyricsText->viewport()->installEventFilter(this);
    {
        QFont f = vbLyricsText->font();
        f.setPointSize(8);
        vbLyricsText->setFont(f);
    }
    vbLyricsText->hide();

    // The list of all entries, covering the card below the title block: from
    // the top of the Info and Statistics frames, their captions included.
    vbAllFrame = placedControl<QGroupBox>(this, "vbAllFrame", QRect(8, vbInfo->y(), 816, 498 - vbInfo->y()));
    vbAllFrame->setAutoFillBackground(true);
    vbAllList = new QTreeWidget(vbAllFrame);
    vbAllList->setObjectName(QStringLiteral("vbAllList"));
    vbAllList->setGeometry(8, 20, 800, 350);
    vbAllList->setRootIsDecorated(false);
    vbAllList->setColumnCount(7);
    vbAllList->setSelectionBehavior(QAbstractItemView::SelectRows);
    vbAllList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Year, place and points get 50 pixels each; DisplayAll sizes the four text columns.
    vbAllList->setColumnWidth(0, 50);
    vbAllList->setColumnWidth(5, 50);
    vbAllList->setColumnWidth(6, 50);
    connect(vbAllList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { onAllListDoubleClicked(item); });
    vbAllFrame->hide();

    connect(Command1, &QPushButton::clicked, this, &SeeCountry::onPreviousClicked);
    connect(Command2, &QPushButton::clicked, this, &SeeCountry::onNextClicked);
    connect(vbGoTo, &QPushButton::clicked, this, &SeeCountry::onGoToClicked);
    connect(vbShowYear, &QPushButton::clicked, this, &SeeCountry::onShowYearClicked);
    connect(vbEdit, &QPushButton::clicked, this, &SeeCountry::onEditClicked);
    connect(vbRefresh, &QPushButton::clicked, this, &SeeCountry::onRefreshClicked);
    connect(vbShowAllEntries, &QPushButton::clicked, this, &SeeCountry::onShowAllEntriesClicked);
    connect(Command3, &QPushButton::clicked, this, &SeeCountry::onPrintClicked);
}

void SeeCountry::setOuterSize()
{
    // Inside a frame, the frame gets the outer size and the card takes whatever space the frame
    // leaves inside. Free-standing, the card takes ClientSize, which is 8 and 30 pixels less than
    // the outer size.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->setFixedSize(OuterSize);
        setFixedSize(sub->contentsRect().size());
    } else {
        setFixedSize(ClientSize);
    }
}

void SeeCountry::loadFlag(bool keepOldWhenMissing)
{
    // With keepOldWhenMissing, as refresh uses it, a flag that cannot be loaded leaves the flag
    // already shown; otherwise the box is emptied.
    const QString file = isPlainCountryName(country_) ? largeFlagFile(country_) : QString();
    const QPixmap pm = file.isEmpty() ? QPixmap() : loadPixmap(file);
    if (pm.isNull() && keepOldWhenMissing)
        return;
    FlagImage->setPixmap(pm);
}

void SeeCountry::LanguageText()
{
    const LanguageTexts lang;
    vbInfo->setTitle(lang.text("MainMenu", "MenuInfo"));
    vbTitle->setText(withColon(lang.text("Common", "SongTitle")));
    vbArtist->setText(withColon(lang.text("Common", "Artist")));
    vbComposer->setText(withColon(lang.text("Common", "Composer")));
    vbLyrics->setText(withColon(lang.text("Common", "Lyricist")));
    vbPointsFrame->setTitle(lang.text("CountryCard", "Points"));
    vbPoints->setText(withColon(lang.text("CountryCard", "Points")));
    vbPlace->setText(withColon(lang.text("CountryCard", "Place")));
    vbStatistics->setTitle(lang.text("CountryCard", "Statistics"));
    // Kept for window titles: showEntryTitle builds "<country>: <participation> <year>" from it.
    participation_ = lang.text("CountryCard", "Participation");
    vbEntries->setText(withColon(lang.text("CountryCard", "Entries")));
    vbPresence->setText(withColon(lang.text("CountryCard", "Presence")));
    vbWins->setText(withColon(lang.text("CountryCard", "Wins")));
    vbWinYears->setText(withColon(lang.text("CountryCard", "WinYears")));
    Label4->setText(withColon(lang.text("CountryCard", "AverPoints")));
    vbBestPlace->setText(withColon(lang.text("CountryCard", "BestPlace")));
    vbMostPoints->setText(withColon(lang.text("CountryCard", "MostPoints")));
    vbLyricsFrame->setTitle(lang.text("CountryCard", "Lyrics"));
    Label3->setText(withColon(lang.text("CountryCard", "FontSize")));
    vbMultimedia->setTitle(lang.text("CountryCard", "Multimedia"));
    Label1->setText(lang.text("CountryCard", "Sound"));
    Label2->setText(lang.text("CountryCard", "Video"));
    // The caption follows whether the list of all entries is currently shown.
    vbShowAllEntries->setText(allEntriesShown_ ? lang.text("CountryCard", "HideEntries")
                                               : lang.text("CountryCard", "ShowEntries"));
    vbShowYear->setText(lang.text("CountryCard", "ShowYear"));
    vbEdit->setText(lang.text("CountryCard", "EditEntry"));
    vbRefresh->setText(lang.text("CountryCard", "Refresh"));
    Command1->setText(lang.text("CountryCard", "Previous"));
    Command2->setText(lang.text("CountryCard", "Next"));
    vbGoTo->setText(lang.text("CountryCard", "GoTo") + QStringLiteral("..."));
    Command3->setToolTip(lang.text("Common", "Print"));
    vbAllList->setHeaderLabels({lang.text("Charts", "Year"), lang.text("Common", "SongTitle"),
                                lang.text("Common", "Artist"), lang.text("Common", "Composer"),
                                lang.text("Common", "Lyricist"), lang.text("CountryCard", "Place"),
                                lang.text("CountryCard", "Points")});
}

void SeeCountry::showEntryTitle()
{
    // One wording whether the entry is shown at load, by a step or after the
    // list of all entries is hidden again.
    setWindowTitle(country_ + QStringLiteral(": ") + participation_ + QLatin1Char(' ') + vbYear2->text());
}

void SeeCountry::showStatistics()
{
    const CountryStatistics &s = stats_;
    vbPresenceb->setText(s.presence);
    vbPresenceb->setToolTip(s.presenceTip);
    QString tip;
    // The label shows what shortenedText returns. The tooltip gets what it puts in tip, and
    // printSheet prints the tooltip whenever it is not empty.
    vbWinYearsb->setText(shortenedText(s.winYears, &tip));
    vbWinYearsb->setToolTip(tip);
    vbMiddlePoints->setText(s.averagePoints);
    vbEntriesb->setText(QString::number(s.entryCount));
    vbWinsb->setText(QString::number(s.wins));
    vbMostPointsb->setText(s.mostPoints);
    vbBestPlaceb->setText(s.bestPlace);
}

void SeeCountry::clearEntryArea()
{
    // Resets pictures, medals, media and lyrics before each record, so that showRecord shows again
    // only what the new record has.
    for (int k = 0; k < 5; ++k) {
        vbPic[k]->clear();
        vbPic[k]->setToolTip(QString());
        vbPicLabel[k]->clear();
        vbPicLabel[k]->hide();
    }
    for (QLabel *m : ShowPlace)
        m->hide();
    Label1->hide();
    Label2->hide();
    vbSoundb->clear();
    vbSoundb->hide();
    vbVideob->clear();
    vbVideob->hide();
    vbLyricsText->clear();
    vbLyricsText->hide();
    // lyrics_ is cleared too, so that printSheet cannot print lyrics left over from the last
    // entry.
    lyrics_.clear();
}

void SeeCountry::ReadLarkData(int recordNo)
{
    const QString path = isPlainCountryName(country_) ? songsPath(country_) : QString();
    SongRecord record = path.isEmpty() ? SongRecord() : SongFile::read(path, recordNo);
    // A damaged record is treated as empty, which leads to the nearest entry below.
    if (isDamagedRecord(record))
        record = SongRecord();
    if (record.isEmpty()) {
        // The file changed behind the card, or the number names no entry: find
        // the entry nearest to it from a fresh read of the file.
        const QList<NumberedSong> entries = path.isEmpty() ? QList<NumberedSong>() : SongFile::entries(path);
        // The entry numbers are rebuilt from this read, so the step buttons follow the file as it
        // now stands.
        stats_.entryRecords.clear();
        for (const NumberedSong &n : entries)
            stats_.entryRecords.append(n.number);
        const NumberedSong *pick = nullptr;
        // For example, if record 7 is asked for and the entries are now 3 and 8, record 8 is
        // shown. Asking for 10 shows 8, the last. With no entries, record 0 and an empty card
        // result.
        for (const NumberedSong &n : entries) {
            if (n.number >= recordNo) {
                pick = &n;
                break;
            }
        }
        if (!pick && !entries.isEmpty())
            pick = &entries.last();
        if (pick) {
            recordNo = pick->number;
            record = pick->record;
        } else {
            recordNo = 0;
        }
    }
    showRecord(recordNo, record);
}

void SeeCountry::showRecord(int recordNo, const SongRecord &r)
{
    // The entry's pictures, sound, video and lyrics are names of the country
    // folder, most of them looked up without regard to case: the folder is
    // listed once for all of them.
    const ResolverScope oneListing;
    clearEntryArea();
    // Record 0 or an empty record gives the empty card, whose window title is only the country.
    if (recordNo <= 0 || r.isEmpty()) {
        // A country without entries: the card opens with empty values.
        entryNo_ = 0;
        year_ = 0;
        StoreEntry->setText(QString());
        vbYear->setText(QString());
        vbYear2->setText(QString());
        for (QLabel *l : {vbTitleb, vbArtistb, vbComposerb, vbLyricsb, vbPlaceb, vbPointsb}) {
            l->clear();
            l->setToolTip(QString());
        }
        titleTip_.clear();
        for (int k = 0; k < 5; ++k) {
            vbPic[k]->setEnabled(false);
            vbPic[k]->setPixmap(statusPicture("nopic.gif"));
        }
        Picture1->setEnabled(false);
        Picture1->setPixmap(statusPicture("nosound.gif"));
        Picture2->setEnabled(false);
        Picture2->setPixmap(statusPicture("novideos.gif"));
        setWindowTitle(country_);
        updateStepButtons();
        return;
    }

    entryNo_ = recordNo;
    year_ = r.year();
    // Each shown entry becomes LV's current entry number.
    LV().CurrentEntryNo = recordNo;
    StoreEntry->setText(QString::number(recordNo));
    vbYear->setText(QString::number(year_));
    vbYear2->setText(displayedYear(year_));
    showEntryTitle();

    QString tip;
    vbTitleb->setText(shortenedText(r.title(), &tip));
    vbTitleb->setToolTip(tip);
    titleTip_ = tip;
    vbArtistb->setText(shortenedText(r.artist(), &tip));
    vbArtistb->setToolTip(tip);
    vbComposerb->setText(shortenedText(r.composer(), &tip));
    vbComposerb->setToolTip(tip);
    vbLyricsb->setText(shortenedText(r.lyricist(), &tip));
    vbLyricsb->setToolTip(tip);

    vbPointsb->setText(QString::number(r.points()));
    vbPlaceb->setText(QString::number(r.place()));
    // Places 1 to 3 show their medal; any other place shows none.
    if (r.place() >= 1 && r.place() <= 3)
        ShowPlace[r.place() - 1]->show();

    const bool thumbnails = LV().ShowThumbnails;
    for (int slot = 1; slot <= 5; ++slot) {
        ClickableLabel *pic = vbPic[slot - 1];
        QLabel *caption = vbPicLabel[slot - 1];
        const QString name = mediaName(r.pictureFile(slot));
        // A slot without a picture name falls back to a picture chosen by country, year and slot.
        // A named picture is resolved in the country folder.
        const QString file = name.isEmpty() ? fallbackPicture(country_, year_, slot)
                                            : resolveMediaName(country_, name, MediaNameTest::Drive);
        if (file.isEmpty()) {
            pic->resize(NoMediaSize);
            pic->setPixmap(statusPicture("nopic.gif"));
            pic->setToolTip(QStringLiteral("No picture found"));
            pic->setEnabled(false);
            pic->show();
            continue;
        }
        pic->resize(ThumbSize);
        pic->setToolTip(file);
        pic->setEnabled(true);
        pic->show();
        // With thumbnails off, the slot stays enabled at thumbnail size with no pixmap, since
        // clearEntryArea emptied it. Its tooltip path and caption still show.
        if (thumbnails) {
            // Decoded at about the size of the thumbnail, not whole: the
            // thumbnail stretches it into its box either way.
            QSize natural;
            const QImage img = loadPictureForBox(file, ThumbSize * devicePixelRatio(), &natural);
            // A file that gives no picture leaves the slot enabled, with an empty picture and
            // caption.
            if (img.isNull()) {
                caption->clear();
                caption->show();
                continue;
            }
            // A portrait picture gets the narrower 855-twip box at the same height.
            if (natural.height() > natural.width())
                pic->resize(twips(855), ThumbSize.height());
            pic->setPixmap(QPixmap::fromImage(img));
        }
        caption->setText(mediaName(r.pictureDescription(slot)));
        caption->show();
    }

    struct MediaButton {
        ClickableLabel *button;
        QLabel *label;
        QLabel *description;
        QString name, text;
        const char *yes, *no, *none;
    };
    // One loop handles sound and video. A button is enabled, and its label and description shown,
    // only when the record names a file; its tooltip is the resolved path.
    const MediaButton buttons[2] = {
        {Picture1, Label1, vbSoundb, mediaName(r.soundFile()), r.soundDescription(), "yessound.gif", "nosound.gif",
         "No sound found"},
        {Picture2, Label2, vbVideob, mediaName(r.videoFile()), r.videoDescription(), "yesvideos.gif", "novideos.gif",
         "No video found"},
    };
    for (const MediaButton &b : buttons) {
        b.button->resize(NoMediaSize);
        if (!b.name.isEmpty()) {
            b.button->setPixmap(statusPicture(b.yes));
            b.button->setToolTip(resolveMediaName(country_, b.name, MediaNameTest::Drive));
            b.button->setEnabled(true);
            b.label->show();
            b.description->setText(b.text);
            b.description->show();
        } else {
            b.button->setPixmap(statusPicture(b.no));
            b.button->setToolTip(QLatin1String(b.none));
            b.button->setEnabled(false);
        }
        b.button->show();
    }

    // missing starts true, so a card without a lyrics path keeps the box hidden.
    bool missing = true;
    bool cut = false;
    const QString lyricsFile = lyricsFilePath();
    if (!lyricsFile.isEmpty())
        lyrics_ = readLyricsText(lyricsFile, &missing, &cut);
    // Each line of the box ends with CR LF.
    if (!lyrics_.isEmpty())
        lyrics_ += QStringLiteral("\r\n");
    // The box shows lines ending in LF, while lyrics_ keeps CR LF for printing.
    if (!missing) {
        QString shown = lyrics_;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A file read only in part says so above its lyrics.
        if (cut)
            shown = QStringLiteral("[") + cutLyricsNote() + QStringLiteral("]\n\n") + shown;
        vbLyricsText->setPlainText(lyricsForDisplay(shown));
        vbLyricsText->setToolTip(cut ? cutLyricsNote() : QString());
        vbLyricsText->show();
    } else {
        lyrics_.clear();
    }
    updateStepButtons();
}

QString SeeCountry::lyricsFilePath() const
{
    // With no year shown there is no lyrics file.
    return year_ == 0 ? QString() : lyricsPath(country_, year_);
}

int SeeCountry::neighbourEntry(int direction) const
{
    // The list is searched from the front for the next entry and from the back for the previous
    // one; 0 means there is none. For example, with entries 2, 5 and 9 at 5, +1 gives 9 and -1
    // gives 2.
    const QList<int> &all = stats_.entryRecords;
    if (direction > 0) {
        for (int n : all)
            if (n > entryNo_)
                return n;
    } else {
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (*it < entryNo_)
                return *it;
    }
    return 0;
}

void SeeCountry::updateStepButtons()
{
    // A step button is active only when an entry is shown and has a neighbour in that direction.
    Command1->setEnabled(entryNo_ > 0 && neighbourEntry(-1) != 0);
    Command2->setEnabled(entryNo_ > 0 && neighbourEntry(+1) != 0);
    const bool hasEntry = entryNo_ > 0;
    // Show Year and Edit are off while the list of all entries covers the card.
    vbShowYear->setEnabled(hasEntry && !allEntriesShown_);
    vbEdit->setEnabled(hasEntry && !allEntriesShown_);
}

void SeeCountry::step(int direction)
{
    const int target = neighbourEntry(direction);
    if (target == 0)
        return;
    WaitCursor wait;
    // Each step rereads the target record from the file, so a changed file is noticed there.
    ReadLarkData(target);
}

void SeeCountry::onNextClicked()
{
    step(+1);
}
void SeeCountry::onPreviousClicked()
{
    step(-1);
}

void SeeCountry::writeIdentity(bool withEntry)
{
    LVState &lv = LV();
    lv.CurrentCountry = country_;
    // CurrentYear gets the stored year from vbYear here, while refresh writes the displayed year
    // from vbYear2.
    lv.CurrentYear = vbYear->text();
    if (withEntry)
        lv.CurrentEntryNo = entryNo_;
}

bool SeeCountry::event(QEvent *e)
{
    // Activation of a free-standing card writes the identity with its entry. A framed card learns
    // of activation from its frame's state, set up in showEvent.
    if (e->type() == QEvent::WindowActivate && isWindow())
        writeIdentity(true);
    return QWidget::event(e);
}

void SeeCountry::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Runs once per frame. The first show inside a new frame removes its maximize button, fixes
    // its size and listens for its activation.
    if (sub && subWindow_ != sub) {
        subWindow_ = sub;
        sub->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        setOuterSize();
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                writeIdentity(true);
        });
        // A frame that is already active when first shown sees no change of state, so the identity
        // is written now.
        if (sub->isActiveWindow() && (sub->windowState() & Qt::WindowActive))
            writeIdentity(true);
    }
}

bool SeeCountry::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == vbLyricsText->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        onLyricsDoubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void SeeCountry::closeEvent(QCloseEvent *e)
{
    // Closing the card closes any open year chooser with it.
    if (chooser_)
        chooser_->close();
    QWidget::closeEvent(e);
}

void SeeCountry::onRefreshClicked()
{
    // With no entry shown, refresh starts from record 1.
    refresh(entryNo_ > 0 ? entryNo_ : 1);
}

void SeeCountry::refresh(int recordNo)
{
    setOuterSize();
    LVState &lv = LV();
    lv.CurrentCountry = country_;
    // Here CurrentYear gets the displayed year from vbYear2.
    lv.CurrentYear = vbYear2->text();
    lv.CurrentEntryNo = recordNo;
    // true: a flag that cannot be loaded leaves the one already shown.
    loadFlag(true);
    Country1->setText(country_);
    Country2->setText(country_);
    vbLyricsText->setFontFamily(lv.LyricsFontName);
    ReadLarkData(recordNo);
}

void SeeCountry::onShowYearClicked()
{
    if (entryNo_ == 0)
        return;
    WaitCursor wait;
    // The contest window opens at the displayed form of this entry's year.
    LV().CurrentYear = displayedYear(year_);
    WindowRegistry::OpenContestWindow();
}

void SeeCountry::onEditClicked()
{
    if (entryNo_ == 0)
        return;
    {
        WaitCursor wait;
        LVState &lv = LV();
        lv.CountryAction = CountryAction::Edit;
        lv.EditCountry = country_;
        // Finds the last record whose year is the shown one; the result is 0 when the file no
        // longer holds that year.
        int last = 0;
        for (const NumberedSong &n : SongFile::entries(songsPath(country_)))
            if (n.record.year() == year_)
                last = n.number;
        lv.EditEntryNo = last;
    }
    WindowRegistry::runCommand(RegistryCommand::vbAddASong);
}

void SeeCountry::onGoToClicked()
{
    // GoToYear is reset before the chooser opens. The constructor reads 0 together with View as
    // starting at the first entry.
    LV().GoToYear = 0;
    // Only one chooser at a time: an open one is closed before a new one is made.
    if (chooser_)
        chooser_->close();
    chooser_ = new ChooseYear(this, country_);
    chooser_->show();
}

bool SeeCountry::goToYear(int year)
{
    // A year of 0, a name that is not plain, or a year with no entry changes nothing and returns
    // false.
    if (year == 0 || !isPlainCountryName(country_))
        return false;
    const QList<NumberedSong> entries = SongFile::entries(songsPath(country_));
    for (const NumberedSong &n : entries) {
        if (n.record.year() == year) {
            // The entry numbers are renewed from this read before the first entry of that year is
            // shown.
            stats_.entryRecords.clear();
            for (const NumberedSong &e : entries)
                stats_.entryRecords.append(e.number);
            showRecord(n.number, n.record);
            return true;
        }
    }
    return false;
}

void SeeCountry::onFontSizeClicked(int index)
{
    // Each index matches the order of the seven size buttons, the only callers.
    static const int sizes[7] = {8, 10, 12, 14, 16, 18, 20};
    QFont f = vbLyricsText->font();
    f.setPointSize(sizes[index]);
    vbLyricsText->setFont(f);
}

void SeeCountry::onLyricsDoubleClicked()
{
    const QString file = lyricsFilePath();
    if (file.isEmpty())
        return;
    WaitCursor wait;
    OpenInTextEditor(this, file);
}

void SeeCountry::openFile(const QString &path, bool picture)
{
    const LanguageTexts lang;
    if (!isExistingFile(path)) {
        showMessage(this, lang.text("Messages", "FileNotFound"), MsgIcon::Critical);
        return;
    }
    WaitCursor wait;
    // With the internal viewer on, a picture goes there. Anything else opens with its associated
    // program, and a missing program is reported.
    if (picture && LV().UseInternalViewer) {
        // A file that holds no picture leaves the viewer as it was, unreported.
        ShowPictureInViewer(path);
        return;
    }
    if (OpenWithAssociatedProgram(this, path) == OpenNoProgram)
        showMessage(this, lang.text("Messages", "ProgramNotFound"), MsgIcon::Critical);
}

void SeeCountry::onPictureClicked(int index)
{
    // A disabled slot names no file; its tooltip is a message, not a path.
    if (index < 0 || index > 4 || !vbPic[index]->isEnabled())
        return;
    // The tooltip holds the picture's resolved path.
    openFile(vbPic[index]->toolTip(), true);
}

QString SeeCountry::shownTitle() const
{
    return vbTitleb->text();
}

void SeeCountry::onSoundClicked()
{
    if (!Picture1->isEnabled())
        return;
    MediaRequest req;
    req.kind = MediaKind::Sound;
    req.item.file = Picture1->toolTip();
    // The player title uses the displayed year and the shown title, while the lyrics label uses
    // the stored year.
    req.item.title = playerTitle(country_, vbYear2->text(), shownTitle(), MediaKind::Sound);
    req.item.lyrics = playerLyricsLabel(country_, vbYear->text(), MediaKind::Sound);
    playMediaFile(this, req);
}

void SeeCountry::onVideoClicked()
{
    if (!Picture2->isEnabled())
        return;
    MediaRequest req;
    req.kind = MediaKind::Video;
    req.item.file = Picture2->toolTip();
    req.item.title = playerTitle(country_, vbYear2->text(), shownTitle(), MediaKind::Video);
    req.item.lyrics = noSoundLyrics();
    req.showPlayerForVideo = true;
    req.externalParameters = {QStringLiteral("/add")};
    playMediaFile(this, req);
}

void SeeCountry::DisplayAll(const QString &allParticipations)
{
    vbAllList->clear();
    vbAllFrame->setTitle(allParticipations + QLatin1Char(' ') + country_);
    // Columns 1 to 4 share the viewport width left after 3300 twips are set aside, with at least
    // 40 pixels each.
    const int rest = (vbAllList->viewport()->width() - twips(3300)) / 4;
    for (int c = 1; c <= 4; ++c)
        vbAllList->setColumnWidth(c, std::max(rest, 40));
    QList<QTreeWidgetItem *> rows;
    if (isPlainCountryName(country_)) {
        for (const NumberedSong &n : SongFile::entries(songsPath(country_))) {
            const SongRecord &r = n.record;
            auto *item =
                new QTreeWidgetItem(QStringList{displayedYear(r.year()), r.title(), r.artist(), r.composer(),
                                                r.lyricist(), QString::number(r.place()), QString::number(r.points())});
            // Each row keeps its record number for onAllListDoubleClicked.
            item->setData(0, Qt::UserRole, n.number);
            rows.append(item);
        }
    }
    vbAllList->addTopLevelItems(rows);
}

void SeeCountry::setAllEntriesShown(bool shown)
{
    const LanguageTexts lang;
    allEntriesShown_ = shown;
    // While the list covers the card, the year caption is hidden and Refresh, Show Year and Edit
    // are off.
    if (shown) {
        DisplayAll(lang.text("CountryCard", "AllParticipations"));
        vbAllFrame->show();
        vbAllFrame->raise();
        vbShowAllEntries->setText(lang.text("CountryCard", "HideEntries"));
        vbShowAllEntries->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
        vbYear2->hide();
        setWindowTitle(lang.text("CountryCard", "AllParticipations") + QLatin1Char(' ') + country_);
    } else {
        vbAllFrame->hide();
        vbShowAllEntries->setText(lang.text("CountryCard", "ShowEntries"));
        vbShowAllEntries->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        vbYear2->show();
        showEntryTitle();
    }
    vbRefresh->setEnabled(!shown);
    updateStepButtons();
}

void SeeCountry::onShowAllEntriesClicked()
{
    setAllEntriesShown(!allEntriesShown_);
}

void SeeCountry::onAllListDoubleClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    WaitCursor wait;
    // The row's own record, whatever its position in the list.
    refresh(item->data(0, Qt::UserRole).toInt());
    setAllEntriesShown(false);
}

void SeeCountry::onPrintClicked()
{
    QPrinter printer(QPrinter::HighResolution);
    // A4 is set before the dialog as its starting choice and again after it, so the card always
    // prints on A4 whatever was picked.
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The card prints what it shows, whole: no choice of pages.
    if (!dialogs().setUpPrinter(this, printer, false))
        return;
    printer.setPageSize(QPageSize(QPageSize::A4));
    WaitCursor wait;
    printInto(printer);
}

void SeeCountry::printInto(QPrinter &printer)
{
    // Prints the list of all entries when it is shown, and the card's sheet otherwise.
    if (allEntriesShown_)
        printReport(printer);
    else
        printSheet(printer);
}

void SeeCountry::printReport(QPrinter &printer)
{
    QList<QStringList> rows;
    for (int i = 0; i < vbAllList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = vbAllList->topLevelItem(i);
        QStringList row;
        for (int c = 0; c < 7; ++c)
            row.append(item->text(c));
        rows.append(row);
    }
    printEntriesReport(printer, QStringLiteral("Larkvale: All entries of ") + country_, rows,
                       QDateTime::currentDateTime());
}

void SeeCountry::printSheet(QPrinter &printer)
{
    CardSheetContent c;
    c.flag = FlagImage->pixmap();
    c.country = Country1->text();
    c.year = vbYear2->text();
    // A shortened label's tooltip holds its whole text; a label without a tooltip prints as it is
    // shown.
    auto whole = [](const QLabel *l) { return l->toolTip().isEmpty() ? l->text() : l->toolTip(); };
    c.title = whole(vbTitleb);
    c.artist = whole(vbArtistb);
    c.composer = whole(vbComposerb);
    c.lyricist = whole(vbLyricsb);
    c.place = vbPlaceb->text();
    c.points = vbPointsb->text();
    c.entries = vbEntriesb->text();
    c.wins = vbWinsb->text();
    c.winYears = whole(vbWinYearsb);
    c.averagePoints = vbMiddlePoints->text();
    c.bestPlace = vbBestPlaceb->text();
    c.mostPoints = vbMostPointsb->text();
    // Lyrics print when the box is visible or lyrics_ holds text. showRecord clears lyrics_
    // whenever the file is missing.
    c.lyrics = vbLyricsText->isVisible() || !lyrics_.isEmpty() ? lyrics_ : QString();
    printCardSheet(printer, c);
}

} // namespace lv
