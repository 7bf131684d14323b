/*
 * Shows the final of one contest year as a table: a header panel with the logo, then one row per
 * entry with place, flag, country, title and points, plus sound and video buttons. The constructor
 * takes the year from LV().CurrentYear and keeps it. buildTable scans the countries' files through
 * finalOfYear, and createRows then makes one set of row widgets for each table row, making the
 * window longer when there are more than ContestRowCount rows. A database notice for the year
 * deletes the row widgets and builds them again. One event filter moves the hover highlight and
 * sends clicks on the header, logo, country or title to their handlers.
 */
#include "larkvale/views/ShowYear.h"

#include "larkvale/model/CountryRecords.h"
#include "platform/PlacedControl.h"
#include "platform/Twips.h"

#include "database/CountryList.h"
#include "database/EntryFiles.h"
#include "database/MediaNames.h"
#include "database/ProgramFolder.h"
#include "larkvale/media/PictureViewer.h"
#include "larkvale/media/PlayerHandOver.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "platform/Images.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace lv {
namespace {

// Used with 15 twips per screen pixel to scale the printed image. At 600 dpi, 600 / 1440 × 15
// gives 6.25 printer dots per pixel.
constexpr int TwipsPerInch = 1440;
// Positions are in twips. The first row's top is at 1320, and each row is 240 below the one
// before.
constexpr int RowTop = 1320;
constexpr int RowHeight = 240;

// A dynamic property on each row widget that holds its row index; eventFilter reads it to know
// which row was hovered or clicked.
const char *const RowProperty = "contestRow";

QFont rowFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    return f;
}

// Builds the object names of the row widgets, for example ("ViewFlag", 3) gives "ViewFlag_3".
QString indexed(const char *name, int i)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(i);
}

// Row r's top in twips, for example row 2 is 1320 + 2 × 240 = 1800.
int rowTop(int r)
{
    return RowTop + RowHeight * r;
}

} // namespace

ShowYear::ShowYear(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShowYear"));
    setFixedSize(twips(9945), twips(7680));
    createControls();

    const LanguageTexts texts;
    // The window's own year: CurrentYear changes with every other opening.
    year_ = LV().CurrentYear;
    Label1->setText(year_);
    setWindowTitle(QStringLiteral("Larkvale: ") + texts.text("LVCard", "Title") + QLatin1Char(' ') + year());
    loadTexts(texts);
    // The header, logo and table all read year(), so year_ must be set before these calls.
    loadHostData();
    loadLogo();
    buildTable(texts);
    // Each later change to the database reaches onDatabaseChanged, which filters the notices by
    // year.
    connect(WindowRegistry::notices(), &DatabaseNotices::databaseChanged, this, &ShowYear::onDatabaseChanged);
}

void ShowYear::onDatabaseChanged(const QString &country, int changedYear)
{
    Q_UNUSED(country);
    if (!DatabaseNotices::concernsYear(changedYear, year().toInt()))
        return;
    const LanguageTexts texts;
    // The rows are made again: the new table may hold more or fewer of them.
    for (auto *v : {&ViewNumber, &ViewFlag, &ViewCountry, &WhatSong, &ViewPoints})
        for (QLabel *l : *v)
            delete l;
    for (auto *v : {&vbHearMusic, &vbPlayVideo})
        for (QToolButton *b : *v)
            delete b;
    loadHostData();
    loadLogo();
    buildTable(texts);
    // The window fixed its own size again in createRows, so the sub-window frame is refitted to
    // it, longer or shorter with the new row count.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && minimumSize() == maximumSize())
        sub->setFixedSize(sub->sizeHint());
}

QString ShowYear::year() const
{
    return year_;
}

// Widgets made later lie above those made earlier, so the order here sets the stacking order.
void ShowYear::createControls()
{
    const QFont font = rowFont();

    // Bands and the table's border lie behind everything else.
    Shape3 = placedControl<QFrame>(this, "Shape3", twipsRect(0, 0, 9945, 975), {.background = QColor(0, 192, 0)});
    Shape2 = placedControl<QFrame>(this, "Shape2", twipsRect(120, RowTop, 9015, RowHeight),
                                   {.background = QColor(0, 255, 255)});
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(twips(120), twips(1200), twips(9015), twips(6255));
    Highlight = placedControl<QFrame>(this, "Highlight", twipsRect(9240, 1800, 9735, 255),
                                      {.background = QColor(128, 255, 128)});
    // The x positions, in twips, of the four column rules between place, flag, country, title and
    // points; each rule runs from 1200 down to 7440.
    const int ruleX[4] = {720, 1560, 4200, 8400};
    for (int i = 0; i < 4; ++i) {
        Lines[i] = new QFrame(this);
        Lines[i]->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        Lines[i]->setFrameShape(QFrame::VLine);
        Lines[i]->setGeometry(twips(ruleX[i]), twips(1200), 1, twips(7440 - 1200));
    }

    // A hidden label that only holds the year text.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();

    header_ = ContestHeader::create(this, QRect(1800, 0, 7575, 2295), QRect(120, 0, 1515, 975), QColor(0, 192, 0),
                                    QColor(255, 255, 0));
    Frame1 = header_.Frame1;
    Label2 = header_.Label2;
    vbHeader = header_.vbHeader;
    ListDetails = header_.ListDetails;
    Image1 = header_.Image1;
    // The header widgets send their mouse events to eventFilter, which folds the panel or opens
    // the logo.
    for (QWidget *w : std::initializer_list<QWidget *>{Image1, Frame1, Label2, vbHeader})
        w->installEventFilter(this);

    Command3 = new QToolButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(twips(9480), 0, twips(495), twips(495));
    Command3->setIcon(printerIcon());
    connect(Command3, &QToolButton::clicked, this, &ShowYear::onCommand3Clicked);

    vbFlag = placedControl<QLabel>(this, QStringLiteral("vbFlag"), twipsRect(720, 960, 855, 240),
                                   {.alignment = Qt::AlignCenter});
    vbCountry = placedControl<QLabel>(this, QStringLiteral("vbCountry"), twipsRect(1560, 960, 2655, 240),
                                      {.alignment = Qt::AlignCenter});
    vbTitle = placedControl<QLabel>(this, QStringLiteral("vbTitle"), twipsRect(4200, 960, 4215, 240),
                                    {.alignment = Qt::AlignCenter});
    vbPoints = placedControl<QLabel>(this, QStringLiteral("vbPoints"), twipsRect(8400, 960, 735, 240),
                                     {.alignment = Qt::AlignCenter});
    for (QLabel *l : {vbFlag, vbCountry, vbTitle, vbPoints})
        l->setFont(font);
}

// For example, 28 rows give extra = 240 × 3 = 720 twips. The window becomes 8400 twips high, and
// the border and rules grow by the same amount; 25 rows or fewer add nothing.
void ShowYear::createRows(int count, const LanguageTexts &texts)
{
    const QFont font = rowFont();
    // A table of more than 25 rows makes the window, its border and its
    // column rules longer by the extra rows.
    const int extra = RowHeight * std::max(0, count - ContestRowCount);
    setFixedSize(twips(9945), twips(7680 + extra));
    Shape1->resize(Shape1->width(), twips(6255 + extra));
    for (QFrame *line : Lines)
        line->resize(line->width(), twips(7440 - 1200 + extra));
    // The vectors take exactly count slots, and the loop below fills each slot with a new widget.
    for (auto *v : {&ViewNumber, &ViewFlag, &ViewCountry, &WhatSong, &ViewPoints})
        v->resize(size_t(count));
    vbHearMusic.resize(size_t(count));
    vbPlayVideo.resize(size_t(count));
    // Drawn pictures with a disabled look of their own: a row without a file
    // shows plainly that its button does nothing.
    const QIcon soundIcon = soundButtonIcon();
    const QIcon videoIcon = videoButtonIcon();
    for (int r = 0; r < count; ++r) {
        const int top = rowTop(r);
        // Right-aligned at 630 like the design; wider to the left so that
        // "25)" fits in the fonts of this desktop.
        ViewNumber[r] = placedControl<QLabel>(this, indexed("ViewNumber", r), twipsRect(135, top, 495, RowHeight),
                                              {.alignment = Qt::AlignRight | Qt::AlignVCenter});
        ViewNumber[r]->setText(QString::number(r + 1) + QLatin1Char(')'));
        // The flag box is 270 high, a little taller than the 240 row, and its picture is scaled to
        // fill the box.
        ViewFlag[r] = placedControl<QLabel>(this, indexed("ViewFlag", r), twipsRect(960, top, 405, 270),
                                            {.alignment = Qt::AlignLeft | Qt::AlignVCenter});
        ViewFlag[r]->setScaledContents(true);
        ViewCountry[r] = placedControl<QLabel>(this, indexed("ViewCountry", r), twipsRect(1800, top, 2295, RowHeight),
                                               {.alignment = Qt::AlignLeft | Qt::AlignVCenter});
        WhatSong[r] = placedControl<QLabel>(this, indexed("WhatSong", r), twipsRect(4440, top, 3615, RowHeight),
                                            {.alignment = Qt::AlignLeft | Qt::AlignVCenter});
        ViewPoints[r] = placedControl<QLabel>(this, indexed("ViewPoints", r), twipsRect(8520, top, 555, RowHeight),
                                              {.alignment = Qt::AlignRight | Qt::AlignVCenter});
        for (QLabel *l : {ViewNumber[r], ViewCountry[r], WhatSong[r], ViewPoints[r]})
            l->setFont(font);
        ViewCountry[r]->setCursor(Qt::PointingHandCursor);
        WhatSong[r]->setCursor(Qt::PointingHandCursor);

        // 2. The play buttons: beside the row, disabled until an entry with a
        //    file fills it.
        vbHearMusic[r] = new QToolButton(this);
        vbHearMusic[r]->setObjectName(indexed("vbHearMusic", r));
        vbHearMusic[r]->setIcon(soundIcon);
        vbPlayVideo[r] = new QToolButton(this);
        vbPlayVideo[r]->setObjectName(indexed("vbPlayVideo", r));
        vbPlayVideo[r]->setIcon(videoIcon);
        vbHearMusic[r]->setGeometry(twips(9240), twips(top), twips(255), twips(250));
        vbPlayVideo[r]->setGeometry(twips(9600), twips(top), twips(255), twips(250));
        connect(vbHearMusic[r], &QToolButton::clicked, this, [this, r] { onHearMusicClicked(r); });
        connect(vbPlayVideo[r], &QToolButton::clicked, this, [this, r] { onPlayVideoClicked(r); });

        // The play buttons are given the row property as well, so hovering over them moves the
        // highlight to their row too.
        for (QWidget *w : std::initializer_list<QWidget *>{ViewFlag[r], ViewCountry[r], WhatSong[r], ViewPoints[r],
                                                           vbHearMusic[r], vbPlayVideo[r]}) {
            w->setProperty(RowProperty, r);
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }
    loadRowTexts(texts);
    // The unfolded header panel lies over the top of the table.
    Frame1->raise();
    Command3->raise();
}

// Every button starts disabled; showRow later enables only those whose row has a file.
void ShowYear::loadRowTexts(const LanguageTexts &texts)
{
    const QString sound = texts.text("LVCard", "Sound");
    const QString video = texts.text("LVCard", "Video");
    for (size_t r = 0; r < vbHearMusic.size(); ++r) {
        vbHearMusic[r]->setToolTip(sound);
        vbPlayVideo[r]->setToolTip(video);
        vbHearMusic[r]->setEnabled(false);
        vbPlayVideo[r]->setEnabled(false);
    }
}

void ShowYear::loadTexts(const LanguageTexts &texts)
{
    vbFlag->setText(texts.text("LVCard", "FlagName"));
    vbCountry->setText(texts.text("LVCard", "Country"));
    vbTitle->setText(texts.text("Common", "SongTitle"));
    vbPoints->setText(texts.text("CountryCard", "Points"));
    Command3->setToolTip(texts.text("Common", "Print"));

    header_.setUpHostRows(texts);
}

void ShowYear::loadHostData()
{
    header_.fillHostData(year(), QStringLiteral(" Eurovision Song Contest: Final Round"));
}

void ShowYear::loadLogo()
{
    header_.loadLogo(year());
}

void ShowYear::buildTable(const LanguageTexts &texts)
{
    // The progress box is scoped so that it closes when the scan ends, before any damaged-file
    // message appears or the rows are built; it steps once for each callback.
    ContestScan scan;
    {
        ProgressBox progress(texts.text("Common", "Wait2"), 36);
        scan = finalOfYear(year().toInt(), readCountryLines(), [&progress] { progress.step(); });
    }
    table_ = std::move(scan.table);
    // Entry files that could not be read during the scan are reported to the user here.
    tellDamagedEntryFiles(this, scan.damaged);
    const int count = static_cast<int>(table_.rows.size());
    createRows(count, texts);
    // The four cells are hidden first because showRow returns early for a free row, which leaves
    // that row blank.
    for (int r = 0; r < count; ++r) {
        for (QWidget *w : std::initializer_list<QWidget *>{ViewFlag[r], ViewCountry[r], WhatSong[r], ViewPoints[r]})
            w->hide();
        showRow(r);
    }
    fitNumberColumns();
}

// For example, a label at x 9 with width 33 has right edge 41. If it needs 40, it becomes x 2 with
// width 40. The min() keeps it from reaching past the window's left edge.
void ShowYear::fitNumberColumns()
{
    // The place and points columns show their widest value whole: a column
    // whose text needs more than its design width grows to the left, its
    // right edge (where the numbers align) staying put.
    for (std::vector<QLabel *> *column : {&ViewNumber, &ViewPoints}) {
        int needed = 0;
        for (QLabel *l : *column)
            needed = std::max(needed, l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + 2);
        for (QLabel *l : *column) {
            if (l->width() >= needed)
                continue;
            const int right = l->geometry().right();
            l->setGeometry(std::max(0, right + 1 - needed), l->y(), std::min(needed, right + 1), l->height());
        }
    }
}

void ShowYear::showRow(int r)
{
    // labelShown decides whether the place number and both play buttons are visible, and this
    // holds for free rows too.
    const ContestRow &row = table_.rows[r];
    ViewNumber[r]->setText(placeLabel(row, PlaceStyle::Closed));
    ViewNumber[r]->setVisible(row.labelShown);
    vbHearMusic[r]->setVisible(row.labelShown);
    vbPlayVideo[r]->setVisible(row.labelShown);
    if (row.isFree())
        return;
    const QString flag = smallFlagFile(row.country);
    ViewFlag[r]->setPixmap(flag.isEmpty() ? QPixmap() : loadPixmap(flag));
    ViewFlag[r]->show();
    ViewCountry[r]->setText(row.country);
    WhatSong[r]->setText(row.title);
    ViewPoints[r]->setText(QString::number(row.points));
    ViewCountry[r]->show();
    WhatSong[r]->show();
    ViewPoints[r]->show();
    // A button is enabled only when the row holds a stored sound or video name.
    vbHearMusic[r]->setEnabled(!row.soundFile.isEmpty());
    vbPlayVideo[r]->setEnabled(!row.videoFile.isEmpty());
}

void ShowYear::onViewCountryClicked(int row)
{
    const WaitCursor busy;
    LV().CountryAction = CountryAction::View;
    LV().CurrentCountry = ViewCountry[row]->text();
    WindowRegistry::OpenCountryCard();
}

void ShowYear::onWhatSongClicked(int row)
{
    const WaitCursor busy;
    // The card is told this window's year, because CurrentYear may have been changed by another
    // window.
    LV().CurrentYear = year();
    const ContestRow &entry = table_.rows[row];
    // The card opens at the row's own record; when the file was changed since
    // the table was built, at the first record of the row's stored year.
    const CountrySongs file = CountrySongs::read(entry.country);
    if (!file.exists())
        return;
    // A record belongs to the row only when its year is not zero, equals the row's stored year,
    // and the file reports that record as valid.
    const auto isEntryOfYear = [&](qsizetype i) {
        return file.yearAt(i) != 0 && file.yearAt(i) == entry.storedYear && file.isValid(i);
    };
    int entryNo = 0;
    // recordNo counts from 1; if it is out of range or now points at another year, the first
    // matching record is used instead. If no record matches, no card opens.
    if (entry.recordNo >= 1 && entry.recordNo <= file.count() && isEntryOfYear(entry.recordNo - 1)) {
        entryNo = entry.recordNo;
    } else {
        for (qsizetype i = 0; i < file.count() && entryNo == 0; ++i)
            if (isEntryOfYear(i))
                entryNo = static_cast<int>(i + 1);
    }
    if (entryNo == 0)
        return;
    LV().CurrentCountry = entry.country;
    LV().CountryAction = CountryAction::OpenAtEntry;
    LV().CurrentEntryNo = entryNo;
    WindowRegistry::OpenCountryCard();
}

void ShowYear::onHearMusicClicked(int row)
{
    playRow(row, false);
}

void ShowYear::onPlayVideoClicked(int row)
{
    playRow(row, true);
}

void ShowYear::playRow(int row, bool video)
{
    const ContestRow &entry = table_.rows[row];
    const QString stored = video ? entry.videoFile : entry.soundFile;
    if (entry.isFree() || stored.isEmpty())
        return;
    const MediaKind kind = video ? MediaKind::Video : MediaKind::Sound;
    MediaRequest request;
    request.kind = kind;
    // The stored name is resolved for the row's country under the Drive test before it is handed
    // to the player.
    request.item.file = resolveMediaName(entry.country, stored, MediaNameTest::Drive);
    request.item.title = playerTitle(entry.country, year(), entry.title, kind);
    // The lyrics file is named after the stored year, so the first song of
    // 1956 (stored as 1955) brings its own lyrics.
    request.item.lyrics = playerLyricsLabel(entry.country, QString::number(entry.storedYear), kind);
    playMediaFile(this, request);
}

void ShowYear::onImage1Clicked()
{
    header_.openLogo(this);
}

void ShowYear::onHeaderClicked()
{
    header_.toggle();
}

void ShowYear::onCommand3Clicked()
{
    QPrinter printer(QPrinter::HighResolution);
    printWindow(printer);
}

void ShowYear::printWindow(QPrinter &printer)
{
    if (!dialogs().setUpPrinter(this, printer))
        return;
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The copy count is clamped to 1..255 and then set to 1 on the printer, so that the loop below
    // can draw each copy itself.
    const int copies = qBound(1, printer.copyCount(), 255);
    // The copies are printed here, each on its own page.
    printer.setCopyCount(1);

    // The print button and the green band are left out of the picture and
    // come back whatever happens.
    struct Restore {
        ShowYear *w;
        ~Restore()
        {
            w->Command3->show();
            w->Shape3->show();
        }
    } restore{this};
    Command3->hide();
    Shape3->hide();
    const QPixmap image = grab();

    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The window keeps its size on paper, centred across the page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // First the height is fitted to the page, then the width; if the width check shrinks the image
    // again, the height stays within the page.
    double scale = double(printer.resolution()) / TwipsPerInch * 15;
    const double w = image.width() / image.devicePixelRatio();
    const double h = image.height() / image.devicePixelRatio();
    // A table grown past its 25 rows may be longer than the page: then the
    // whole window is made smaller to fit, so that no row is cut off.
    if (h * scale > page.height())
        scale = page.height() / h;
    if (w * scale > page.width())
        scale = page.width() / w;
    const QSize size(qRound(w * scale), qRound(h * scale));
    // The image is centred across the page and printed at the page's top, never left of its
    // margin.
    const int left = qMax(0, (page.width() - size.width()) / 2);
    for (int c = 0; c < copies; ++c) {
        // When a new page cannot be started, the remaining copies are dropped.
        if (c > 0 && !printer.newPage())
            break;
        painter.drawPixmap(QRect(QPoint(left, 0), size), image);
    }
    painter.end();
}

void ShowYear::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window has a fixed size: its frame in the main window offers no
    // maximise button.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (sub->windowFlags() & Qt::WindowMaximizeButtonHint)
            sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
}

bool ShowYear::eventFilter(QObject *watched, QEvent *event)
{
    // Any widget carrying the row property moves the highlight when the mouse moves over it;
    // widgets without it are left alone.
    if (event->type() == QEvent::MouseMove) {
        const QVariant row = watched->property(RowProperty);
        if (row.isValid())
            moveHighlightTo(row.toInt());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // A click counts only for the left button released inside the widget, so a press that is
        // dragged off the widget and released elsewhere does nothing.
        if (me->button() != Qt::LeftButton || !w || !w->rect().contains(me->position().toPoint()))
            return QWidget::eventFilter(watched, event);
        // A handled click is not passed on: the header's labels lie in
        // Frame1, which would fold the panel back.
        if (watched == Frame1 || watched == Label2 || watched == vbHeader) {
            onHeaderClicked();
            return true;
        }
        if (watched == Image1) {
            onImage1Clicked();
            return true;
        }
        const QVariant row = watched->property(RowProperty);
        // The property only gives the row; comparing the widget with that row's country or title
        // label decides which handler runs.
        if (row.isValid() && watched == ViewCountry[row.toInt()]) {
            onViewCountryClicked(row.toInt());
            return true;
        }
        if (row.isValid() && watched == WhatSong[row.toInt()]) {
            onWhatSongClicked(row.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShowYear::moveHighlightTo(int row)
{
    // The band keeps its x of 120 twips and moves only vertically, to the top of the row's title
    // label.
    Highlight->move(twips(120), WhatSong[row]->y());
}

} // namespace lv
