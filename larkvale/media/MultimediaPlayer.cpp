/*
 * Runs the internal player window: each hand-over waits in pending_ until a 500 ms single-shot
 * timer appends it to three row-aligned lists (titles shown in MultiList, paths in the hidden
 * FilesList, lyrics labels in the hidden LyricsList), while the control plays one path at a time.
 * LV().PlayingIndex holds the 1-based row being played, and moving or deleting rows keeps it on
 * the same file. When the control reports an end or a failure, StartNext waits 500 ms, appends any
 * waiting hand-overs, then plays the next row or closes the control after the last one. Each media
 * change retitles the window and shows the lyrics when they can be read. Because the window
 * filters the whole application's key events, Space, Left and Right drive the transport from any
 * widget inside it.
 */
#include "larkvale/media/MultimediaPlayer.h"

#include "database/Lyrics.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/SingleWindow.h"
#include "platform/DialogHost.h"
#include "platform/Twips.h"
#include "platform/MediaPlayerControl.h"
#include "platform/MediaTransportBar.h"
#include "platform/Programs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace lv {

namespace {
const char *const listStyle = "QListWidget { background: black; color: #00ff00; }";
} // namespace

MultimediaPlayer *MultimediaPlayer::instance()
{
    return singleWindowOrMake<MultimediaPlayer>([] { return new MultimediaPlayer(); });
}

MultimediaPlayer *MultimediaPlayer::loaded()
{
    return singleWindow<MultimediaPlayer>();
}

MultimediaPlayer::MultimediaPlayer()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MultimediaPlayer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(DesignCaption));
    setFixedSize(twips(12240), twips(6870));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    // Left: the player's video area with its transport bar below, black
    // before the first file as between files.
    MediaPlayer = new QWidget(this);
    MediaPlayer->setObjectName(QStringLiteral("MediaPlayer"));
    MediaPlayer->setGeometry(0, 0, twips(7680), height());
    MediaPlayer->setAutoFillBackground(true);
    auto *videoLayout = new QVBoxLayout(MediaPlayer);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    videoLayout->setSpacing(0);
    // The control may have no video widget; a stretch then takes its place so the transport bar
    // stays at the bottom of the left area.
    control_ = createMediaPlayerControl(MediaPlayer);
    if (QWidget *video = control_->videoWidget())
        videoLayout->addWidget(video, 1);
    else
        videoLayout->addStretch(1);
    TransportBar = new MediaTransportBar(control_, MediaPlayer);
    videoLayout->addWidget(TransportBar);

    // Right: the play list with its move buttons, the lyrics and Hide.
    const int right = twips(7800);
    MultiList = new QListWidget(this);
    MultiList->setObjectName(QStringLiteral("MultiList"));
    MultiList->setStyleSheet(QString::fromLatin1(listStyle));
    MultiList->setGeometry(right, twips(120), twips(3720), twips(2160));
    // The list itself is filtered for the Delete key, its viewport for the mouse presses and
    // releases of the right-click menu.
    MultiList->installEventFilter(this);
    MultiList->viewport()->installEventFilter(this);

    // Row i of FilesList and LyricsList belongs to row i of MultiList; every insert, swap and
    // delete touches all three lists together.
    FilesList = new QListWidget(this);
    FilesList->setObjectName(QStringLiteral("FilesList"));
    FilesList->hide();
    LyricsList = new QListWidget(this);
    LyricsList->setObjectName(QStringLiteral("LyricsList"));
    LyricsList->hide();

    // Button 0 moves the selected row up and button 1 moves it down; both stay disabled until a
    // row is selected.
    const QStyle::StandardPixmap arrows[2] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    for (int i = 0; i < 2; ++i) {
        MoveFile[i] = new QPushButton(this);
        MoveFile[i]->setObjectName(QStringLiteral("MoveFile_%1").arg(i));
        MoveFile[i]->setIcon(style()->standardIcon(arrows[i]));
        MoveFile[i]->setGeometry(right + twips(3780), twips(120) + i * twips(540), twips(480), twips(480));
        MoveFile[i]->setEnabled(false);
        connect(MoveFile[i], &QPushButton::clicked, this, [this, i] { onMoveFileClicked(i); });
    }

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    QFont headingFont = Label3->font();
    headingFont.setPointSizeF(13.5);
    headingFont.setUnderline(true);
    Label3->setFont(headingFont);
    Label3->setStyleSheet(QStringLiteral("color: #e0e0e0; background: black;"));
    Label3->setGeometry(right, twips(2400), twips(4260), twips(420));
    Label3->hide();

    StixoiString = new QPlainTextEdit(this);
    StixoiString->setObjectName(QStringLiteral("StixoiString"));
    StixoiString->setReadOnly(true);
    StixoiString->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StixoiString->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: #00ff00; }"));
    StixoiString->setGeometry(right, twips(2880), twips(4260), twips(3060));
    StixoiString->hide();

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
    Command1->setGeometry(right + twips(3780), twips(6000), twips(480), twips(420));
    // Hiding rather than closing keeps the play list, the playback and the window itself.
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);

    // Timer1 delays appending hand-overs and StartNext delays the step to the next file; both fire
    // once per start, 500 ms later.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &MultimediaPlayer::onTimer1Tick);
    StartNext = new QTimer(this);
    StartNext->setObjectName(QStringLiteral("StartNext"));
    StartNext->setSingleShot(true);
    StartNext->setInterval(500);
    connect(StartNext, &QTimer::timeout, this, &MultimediaPlayer::onStartNextTick);

    vbMenu = new QMenu(this);
    vbMenu->setObjectName(QStringLiteral("vbMenu"));
    vbDelete = vbMenu->addAction(QString());
    vbDelete->setObjectName(QStringLiteral("vbDelete"));
    vbSep = vbMenu->addSeparator();
    vbSep->setObjectName(QStringLiteral("vbSep"));
    vbOpenExternal = vbMenu->addAction(QString());
    vbOpenExternal->setObjectName(QStringLiteral("vbOpenExternal"));
    connect(vbDelete, &QAction::triggered, this, &MultimediaPlayer::onDeleteSelected);
    connect(vbOpenExternal, &QAction::triggered, this, &MultimediaPlayer::onOpenExternal);

    // Row changes from the keyboard as well as clicks refresh the move buttons.
    connect(MultiList, &QListWidget::currentRowChanged, this, &MultimediaPlayer::onMultiListClicked);
    connect(MultiList, &QListWidget::itemClicked, this, &MultimediaPlayer::onMultiListClicked);
    connect(MultiList, &QListWidget::itemDoubleClicked, this, &MultimediaPlayer::onMultiListDoubleClicked);
    connect(control_, &MediaPlayerControl::ended, this, &MultimediaPlayer::onEnded);
    connect(control_, &MediaPlayerControl::mediaChanged, this, &MultimediaPlayer::onMediaChange);
    connect(control_, &MediaPlayerControl::failed, this, &MultimediaPlayer::onFailed);

    // Load: the texts of the language, the lyrics font, and the shared flag.
    const LanguageTexts language;
    Command1->setToolTip(language.text(QStringLiteral("Multimedia"), QStringLiteral("Hide")));
    vbDelete->setText(language.text(QStringLiteral("MainMenu"), QStringLiteral("SubMenuDelete")));
    vbOpenExternal->setText(language.text(QStringLiteral("New230"), QStringLiteral("OpenExternal")));
    Label3->setText(language.text(QStringLiteral("CountryCard"), QStringLiteral("Lyrics")));
    QFont lyricsFont = StixoiString->font();
    lyricsFont.setFamily(LV().LyricsFontName);
    StixoiString->setFont(lyricsFont);
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    StixoiString->document()->setDefaultTextOption(centred);
    StixoiString->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Other code reads PlayerLoaded to know a player window exists; closeEvent and the destructor
    // clear it.
    LV().PlayerLoaded = true;
    // The transport keys act wherever the focus is inside the window.
    qApp->installEventFilter(this);
}

MultimediaPlayer::~MultimediaPlayer()
{
    LV().PlayerLoaded = false;
}

// The window is centred on the primary screen on its first show only, so later shows keep the
// place it was moved to.
void MultimediaPlayer::showEvent(QShowEvent *event)
{
    if (!centred_) {
        centred_ = true;
        if (QScreen *screen = QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

// Stopping both timers keeps a pending append or next-file step from running on a window that is
// about to be deleted.
void MultimediaPlayer::closeEvent(QCloseEvent *event)
{
    // Unload: the play list goes with the window.
    LV().PlayerLoaded = false;
    control_->close();
    Timer1->stop();
    StartNext->stop();
    // The window is deleted later; a hand-over from now on makes a new one.
    forgetSingleWindow(this);
    QWidget::closeEvent(event);
}

// With AppendToPlaylist off, each hand-over empties all three lists and the queue first. Handing
// over A then B within 500 ms: A clears, queues and starts; B clears again, leaving the queue as
// [B], so B starts too and the tick appends B alone. With appending on, the queue becomes [A, B],
// only A starts, and the tick appends both rows.
void MultimediaPlayer::handOver(const PlayerItem &item)
{
    if (!LV().AppendToPlaylist) {
        MultiList->clear();
        FilesList->clear();
        LyricsList->clear();
        pending_.clear();
    }
    pending_.push_back(item);
    // Nothing queued before this file: it starts at once.
    if (MultiList->count() == 0 && pending_.size() == 1) {
        // A file started here replaces one that has just ended: the step to
        // the next file of the old list is not taken.
        StartNext->stop();
        // PlayingIndex is set to 1 because this file will be the first row once the tick appends
        // it.
        control_->setUrl(item.file);
        MoveFile[0]->setEnabled(false);
        MoveFile[1]->setEnabled(false);
        LV().PlayingIndex = 1;
    }
    // Every waiting hand-over is appended at the tick, in order; a later
    // hand-over does not push the tick further away.
    if (!Timer1->isActive())
        Timer1->start();
}

// Appends the waiting hand-overs in order so the three lists stay aligned. Row 0 is selected only
// when the list was empty before, which highlights the file that handOver started and refreshes
// the move buttons.
void MultimediaPlayer::onTimer1Tick()
{
    Timer1->stop();
    const bool wasEmpty = MultiList->count() == 0;
    for (const PlayerItem &item : pending_) {
        MultiList->addItem(item.title);
        FilesList->addItem(item.file);
        LyricsList->addItem(item.lyrics);
    }
    pending_.clear();
    if (LV().ShowPlayerOnSound)
        show();
    if (wasEmpty && MultiList->count() > 0)
        selectRow(0);
}

// Only schedules the step; onStartNextTick decides whether there is a next row.
void MultimediaPlayer::onEnded()
{
    if (MultiList->count() >= 1)
        StartNext->start();
}

void MultimediaPlayer::onFailed(const QString &reason)
{
    // The user is told which file cannot be played, and the list goes on with
    // the next file as after a file that has ended. A file fails at once, so
    // its row (and those handed over with it) may still wait to be appended:
    // they count as rows of the list.
    const QString file = control_->url();
    // An empty url means nothing was being played, so there is no message and no step.
    if (file.isEmpty())
        return;
    showMessage(this,
                QStringLiteral("This file cannot be played:\n") + file +
                    (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
                MsgIcon::Critical);
    if (MultiList->count() >= 1 || !pending_.empty())
        StartNext->start();
}

// Waiting hand-overs are appended first so that their rows count. With 3 rows and PlayingIndex 3,
// 3 < 4 and the control is closed; with PlayingIndex 2, the index becomes 3 and row 2's path is
// played and selected.
void MultimediaPlayer::onStartNextTick()
{
    StartNext->stop();
    if (!pending_.empty())
        onTimer1Tick();
    int &playing = LV().PlayingIndex;
    if (MultiList->count() < playing + 1) {
        control_->close();
        return;
    }
    ++playing;
    control_->setUrl(FilesList->item(playing - 1)->text());
    selectRow(playing - 1);
}

// The 1-based index becomes a 0-based row; past the appended rows, the remainder indexes the
// queue, whose items will follow those rows. With 2 rows, 1 waiting and PlayingIndex 3: row 2,
// waiting 0, so pending_[0] is returned.
bool MultimediaPlayer::playingItem(PlayerItem &item) const
{
    const int row = LV().PlayingIndex - 1;
    if (row >= 0 && row < MultiList->count()) {
        item = {FilesList->item(row)->text(), MultiList->item(row)->text(), LyricsList->item(row)->text()};
        return true;
    }
    const int waiting = row - MultiList->count();
    if (waiting >= 0 && waiting < int(pending_.size())) {
        item = pending_[waiting];
        return true;
    }
    return false;
}

// The lyrics area is hidden and cleared before anything else so an earlier file's text does not
// stay. It shows again only when the item is known, its label differs from noSoundLyrics() and
// readLyricsText does not report it missing.
void MultimediaPlayer::onMediaChange()
{
    PlayerItem item;
    const bool known = playingItem(item);
    setWindowTitle(QString::fromLatin1(DesignCaption) + QStringLiteral(" - ") +
                   LookupLanguageText(QStringLiteral("Multimedia"), QStringLiteral("Playing")) + QStringLiteral(": ") +
                   item.title);
    Label3->hide();
    StixoiString->hide();
    StixoiString->clear();
    if (!known || item.lyrics == noSoundLyrics())
        return;
    bool missing = false;
    const QString text = readLyricsText(item.lyrics, &missing);
    if (missing)
        return;
    StixoiString->setPlainText(normaliseLineBreaks(text));
    Label3->show();
    StixoiString->show();
}

// Setting the same row again emits no currentRowChanged, so the button refresh is called here
// directly as well.
void MultimediaPlayer::selectRow(int row)
{
    MultiList->setCurrentRow(row);
    onMultiListClicked();
}

// Both buttons are enabled, then Up is disabled on the first row and Down on the last; a single
// row disables both.
void MultimediaPlayer::onMultiListClicked()
{
    MoveFile[0]->setEnabled(true);
    MoveFile[1]->setEnabled(true);
    const int row = MultiList->currentRow();
    if (row == 0)
        MoveFile[0]->setEnabled(false);
    if (row == MultiList->count() - 1)
        MoveFile[1]->setEnabled(false);
}

// Stopping StartNext keeps a step already scheduled after an ended file from replacing the file
// chosen here.
void MultimediaPlayer::onMultiListDoubleClicked()
{
    const int row = MultiList->currentRow();
    if (MultiList->count() == 0 || row < 0)
        return;
    StartNext->stop();
    control_->setUrl(FilesList->item(row)->text());
    LV().PlayingIndex = row + 1;
}

// Moves past either end of the list are ignored.
void MultimediaPlayer::onMoveFileClicked(int index)
{
    const int row = MultiList->currentRow();
    if (row < 0)
        return;
    const int target = index == 0 ? row - 1 : row + 1;
    if (target < 0 || target >= MultiList->count())
        return;
    MoveLines(row, target);
}

// Texts are swapped rather than items, row by row in all three lists, so the rows stay aligned.
// Swapping rows 1 and 2 while PlayingIndex is 2 (row 1) sets it to 3, following the playing file.
void MultimediaPlayer::MoveLines(int sourceLine, int targetLine)
{
    for (QListWidget *list : {MultiList, FilesList, LyricsList}) {
        const QString kept = list->item(targetLine)->text();
        list->item(targetLine)->setText(list->item(sourceLine)->text());
        list->item(sourceLine)->setText(kept);
    }
    int &playing = LV().PlayingIndex;
    if (playing == sourceLine + 1)
        playing = targetLine + 1;
    else if (playing == targetLine + 1)
        playing = sourceLine + 1;
    selectRow(targetLine);
}

// Deleting a row above the playing one shifts the index down: with PlayingIndex 4, deleting row 1
// makes it 3. Rows below leave it unchanged.
void MultimediaPlayer::DeleteLine(int whatLine)
{
    int &playing = LV().PlayingIndex;
    if (whatLine == playing - 1) {
        showMessage(this, LookupLanguageText(QStringLiteral("New230"), QStringLiteral("PlayingMessage")),
                    MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Playing"));
        return;
    }
    delete FilesList->takeItem(whatLine);
    delete MultiList->takeItem(whatLine);
    delete LyricsList->takeItem(whatLine);
    if (whatLine < playing - 1)
        --playing;
}

void MultimediaPlayer::onDeleteSelected()
{
    const int row = MultiList->currentRow();
    if (MultiList->count() == 0 || row < 0)
        return;
    DeleteLine(row);
}

// The wait cursor lives in an optional so it is removed before any message box appears. The
// internal playback is closed whatever the opening returned.
void MultimediaPlayer::onOpenExternal()
{
    const int row = MultiList->currentRow();
    if (row < 0 || row >= FilesList->count())
        return;
    std::optional<WaitCursor> busy(std::in_place);
    const int result = OpenWithAssociatedProgram(this, FilesList->item(row)->text());
    busy.reset();
    if (result == OpenNoProgram)
        showMessage(this, LookupLanguageText(QStringLiteral("Messages"), QStringLiteral("ProgramNotFound")),
                    MsgIcon::Critical);
    control_->close();
}

// The keypad modifier is masked out so keypad arrows count; any other modifier leaves the key to
// the focused widget.
bool MultimediaPlayer::transportKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers != Qt::NoModifier || (key != Qt::Key_Space && key != Qt::Key_Left && key != Qt::Key_Right))
        return false;
    // The release of a key taken here is taken too: a button with the focus
    // that saw no press does not click (Space never hides the player).
    if (event->type() == QEvent::KeyRelease)
        return true;
    if (key == Qt::Key_Space) {
        if (control_->state() == PlayState::Playing)
            control_->pause();
        else
            control_->play();
    } else {
        const qint64 step = key == Qt::Key_Left ? -SeekStep : SeekStep;
        // Seeking back stops at 0: from 3000 ms, Left gives -2000 and so 0.
        control_->setPosition(std::max<qint64>(0, control_->position() + step));
    }
    return true;
}

// The application-wide filter sees every object's key events, so only those of widgets inside this
// window are taken.
bool MultimediaPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && transportKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    // Delete acts on release and removes the selected row, which DeleteLine refuses for the
    // playing row.
    if (watched == MultiList && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        onDeleteSelected();
        return true;
    }
    if (watched == MultiList->viewport()) {
        // The menu acts on the selected row: a right press does not select.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Both menu entries are enabled only while the list has rows; a left release passes on
            // to the list.
            const bool hasRows = MultiList->count() > 0;
            vbDelete->setEnabled(hasRows);
            vbOpenExternal->setEnabled(hasRows);
            if (mouse->button() == Qt::RightButton) {
                vbMenu->popup(mouse->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MultimediaPlayer::keyPressEvent(QKeyEvent *event)
{
    // Escape hides like the Hide button, keeping the list and playback.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace lv
