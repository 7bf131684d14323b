#pragma once
// The transport bar of the media player control, as desktop players show it
// under the video: play/pause, stop, a position bar that seeks with the
// elapsed and total time beside it, mute and volume. It drives any
// MediaPlayerControl and is enabled while a file is open.
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace lv {

class MediaPlayerControl;

class MediaTransportBar : public QWidget {
    Q_OBJECT
public:
    MediaTransportBar(MediaPlayerControl *control, QWidget *parent = nullptr);

    QToolButton *playPauseButton;
    QToolButton *stopButton;
    QSlider *positionSlider;
    QLabel *timeLabel;
    QToolButton *muteButton;
    QSlider *volumeSlider;

    // "m:ss", or "h:mm:ss" from one hour on.
    static QString formatTime(qint64 milliseconds);

private:
    void onPlayPauseClicked();
    void onStateChanged();
    void onPositionChanged(qint64 milliseconds);
    void onDurationChanged(qint64 milliseconds);
    void onPositionSliderMoved(int value);
    void onPositionSliderChanged(int value);
    void onVolumeChanged();
    void showTime(qint64 position);

    MediaPlayerControl *control_;
};

} // namespace lv
