#pragma once
// The internal media player: one modeless top-level window with a play list,
// the video area and the lyrics of the file being played. Files are queued in
// it through PlayerHandOver (PlayerHandOver.h).
#include "larkvale/media/PlayerHandOver.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <deque>

class QKeyEvent;
class QLabel;
class QMenu;
class QAction;
class QPushButton;

namespace lv {

class MediaPlayerControl;
class MediaTransportBar;

class MultimediaPlayer : public QWidget {
    Q_OBJECT
public:
    // The player window, loaded when it is not (which sets PlayerLoaded).
    static MultimediaPlayer *instance();
    // The window while it is loaded, else nullptr.
    static MultimediaPlayer *loaded();

    ~MultimediaPlayer() override;

    // Queues one file (see PlayerHandOver).
    void handOver(const PlayerItem &item);

    // Removes a 0-based row from the three lists unless it is the playing row,
    // which is refused with a message.
    void DeleteLine(int whatLine);
    // Swaps two 0-based rows in the three lists; PlayingIndex follows the
    // playing file.
    void MoveLines(int sourceLine, int targetLine);

    MediaPlayerControl *control() const { return control_; }
    // Hand-overs waiting for the append timer.
    int pendingCount() const { return int(pending_.size()); }

    QWidget *MediaPlayer;
    // The control's transport bar under the video: play/pause, stop, seek,
    // volume and mute.
    MediaTransportBar *TransportBar;
    QListWidget *MultiList;
    QListWidget *FilesList;
    QListWidget *LyricsList;
    QLabel *Label3;
    QPlainTextEdit *StixoiString;
    std::array<QPushButton *, 2> MoveFile{};
    QPushButton *Command1;
    QTimer *Timer1;
    QTimer *StartNext;
    QMenu *vbMenu;
    QAction *vbDelete;
    QAction *vbSep;
    QAction *vbOpenExternal;

    static constexpr const char *DesignCaption = "Larkvale Multimedia Player";
    // Left and Right move the playing file back and on by this many milliseconds.
    static constexpr qint64 SeekStep = 5000;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MultimediaPlayer();

    void onTimer1Tick();
    void onEnded();
    void onFailed(const QString &reason);
    void onStartNextTick();
    void onMediaChange();
    void onMultiListClicked();
    void onMultiListDoubleClicked();
    void onMoveFileClicked(int index);
    void onDeleteSelected();
    void onOpenExternal();
    void selectRow(int row);
    // Space plays and pauses, Left and Right seek: true when the key was one of them.
    bool transportKey(QKeyEvent *event);
    // The playing file's title and lyrics label, from its row or, while the
    // row waits to be appended, from its hand-over.
    bool playingItem(PlayerItem &item) const;

    MediaPlayerControl *control_ = nullptr;
    std::deque<PlayerItem> pending_;
    bool centred_ = false;
};

} // namespace lv
