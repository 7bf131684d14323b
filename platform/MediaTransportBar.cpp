/*
 * Builds the bar's buttons, sliders and time label, then wires the user's actions to the control
 * and the control's signals back to the widgets. When the control's values are shown in the
 * widgets, the widgets' signals are blocked, so showing a value never sends it back to the control
 * as a seek, a volume or a mute. The position slider does not track: a drag only changes the time
 * label, and the seek happens on the slider's valueChanged once the handle is let go. The
 * constructor ends by reading the control's volume, duration and state, so the bar also matches a
 * control that already has a file open.
 */
#include "platform/MediaTransportBar.h"

#include "platform/MediaPlayerControl.h"
#include "platform/PlacedControl.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <climits>

namespace lv {

namespace {
// A click on a slider's groove moves the handle there at once, as in media
// players, instead of stepping a page towards the pointer.
class JumpClickStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Naming the left button here makes a left click on the groove set the value at the
        // pointer at once.
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QToolButton *transportButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &tip)
{
    // An empty QRect means no geometry is set, because the bar's layout places the button; with
    // TabFocus, a click does not take the keyboard focus.
    auto *button = placedControl<QToolButton>(parent, name, QRect(), {.icon = parent->style()->standardIcon(icon)});
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// One for the program: a widget does not own its style, so it must outlive
// every slider that uses it.
QStyle *jumpClickStyle()
{
    // The QPointer turns null when qApp deletes the style, so a later call makes a new one instead
    // of using a deleted object.
    static QPointer<JumpClickStyle> style;
    if (!style) {
        style = new JumpClickStyle;
        style->setParent(qApp);
    }
    return style;
}

QSlider *transportSlider(QWidget *parent, const char *name)
{
    auto *slider = placedControl<QSlider>(parent, name);
    slider->setOrientation(Qt::Horizontal);
    slider->setStyle(jumpClickStyle());
    slider->setFocusPolicy(Qt::TabFocus);
    return slider;
}
} // namespace

MediaTransportBar::MediaTransportBar(MediaPlayerControl *control, QWidget *parent) : QWidget(parent), control_(control)
{
    setObjectName(QStringLiteral("transportBar"));
    // The desktop's own colours, whatever the window around it uses (the
    // player's is black), so the style's icons stand out.
    setAutoFillBackground(true);
    const QPalette desktop = QApplication::palette();
    QPalette own;
    // Setting every brush of every group and role marks each one as set, so none of them is taken
    // from the palette of the window around the bar.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            own.setBrush(g, r, desktop.brush(g, r));
        }
    setPalette(own);

    playPauseButton = transportButton(this, "playPauseButton", QStyle::SP_MediaPlay, QStringLiteral("Play"));
    stopButton = transportButton(this, "stopButton", QStyle::SP_MediaStop, QStringLiteral("Stop"));
    positionSlider = transportSlider(this, "positionSlider");
    positionSlider->setToolTip(QStringLiteral("Seek"));
    // The file is sought when the handle is let go (or moved by a key), not
    // at every step of a drag.
    positionSlider->setTracking(false);
    // The range stays empty until the control reports a duration.
    positionSlider->setRange(0, 0);
    timeLabel = new QLabel(this);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setAlignment(Qt::AlignCenter);
    timeLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 / 00:00:00")) / 2 + 40);
    muteButton = transportButton(this, "muteButton", QStyle::SP_MediaVolume, QStringLiteral("Mute"));
    muteButton->setCheckable(true);
    volumeSlider = transportSlider(this, "volumeSlider");
    volumeSlider->setRange(0, 100);
    volumeSlider->setToolTip(QStringLiteral("Volume"));
    volumeSlider->setFixedWidth(70);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    row->addWidget(playPauseButton);
    row->addWidget(stopButton);
    row->addWidget(positionSlider, 1);
    row->addWidget(timeLabel);
    row->addWidget(muteButton);
    row->addWidget(volumeSlider);

    connect(playPauseButton, &QToolButton::clicked, this, &MediaTransportBar::onPlayPauseClicked);
    connect(stopButton, &QToolButton::clicked, control_, &MediaPlayerControl::stop);
    connect(positionSlider, &QSlider::sliderMoved, this, &MediaTransportBar::onPositionSliderMoved);
    connect(positionSlider, &QSlider::valueChanged, this, &MediaTransportBar::onPositionSliderChanged);
    connect(muteButton, &QToolButton::toggled, control_, &MediaPlayerControl::setMuted);
    // onVolumeChanged blocks this signal while it shows the control's volume, so the value does
    // not go back to the control.
    connect(volumeSlider, &QSlider::valueChanged, control_, &MediaPlayerControl::setVolume);
    connect(control_, &MediaPlayerControl::stateChanged, this, &MediaTransportBar::onStateChanged);
    connect(control_, &MediaPlayerControl::positionChanged, this, &MediaTransportBar::onPositionChanged);
    connect(control_, &MediaPlayerControl::durationChanged, this, &MediaTransportBar::onDurationChanged);
    connect(control_, &MediaPlayerControl::volumeChanged, this, &MediaTransportBar::onVolumeChanged);

    // The bar reads the control's current values, because its signals may have fired before the
    // bar existed.
    onVolumeChanged();
    onDurationChanged(control_->duration());
    onStateChanged();
}

QString MediaTransportBar::formatTime(qint64 milliseconds)
{
    // Negative times show as 0:00. For example, 3725000 ms is 3725 s, which gives h 1, m 2 and s
    // 5, shown as "1:02:05"; 65000 ms shows as "1:05".
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

void MediaTransportBar::onPlayPauseClicked()
{
    // Paused and Stopped both resume or start with play().
    if (control_->state() == PlayState::Playing)
        control_->pause();
    else
        control_->play();
}

void MediaTransportBar::onStateChanged()
{
    const PlayState state = control_->state();
    const bool open = state != PlayState::Closed;
    // The time label is not in this list, so it stays enabled.
    for (QWidget *w :
         std::initializer_list<QWidget *>{playPauseButton, stopButton, positionSlider, muteButton, volumeSlider})
        w->setEnabled(open);
    const bool playing = state == PlayState::Playing;
    playPauseButton->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    playPauseButton->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    // Once the file is closed, the position range drops back to 0..0.
    if (!open)
        onDurationChanged(0);
    onPositionChanged(control_->position());
}

void MediaTransportBar::onDurationChanged(qint64 milliseconds)
{
    // setRange may clamp the current value and emit valueChanged, which would be taken as a seek.
    const QSignalBlocker quiet(positionSlider);
    // The slider holds an int, so a length beyond INT_MAX ms (about 24.8 days) is cut there.
    positionSlider->setRange(0, int(std::clamp<qint64>(milliseconds, 0, INT_MAX)));
    // A page step is a tenth of the length, but at least one second: a 600000 ms file steps by
    // 60000 ms. The arrow keys step by 5 s.
    positionSlider->setPageStep(std::max(1000, positionSlider->maximum() / 10));
    positionSlider->setSingleStep(5000);
    showTime(control_->position());
}

void MediaTransportBar::onPositionChanged(qint64 milliseconds)
{
    // While the user holds the handle, it stays where the user put it.
    if (positionSlider->isSliderDown())
        return;
    const QSignalBlocker quiet(positionSlider);
    positionSlider->setValue(int(std::clamp<qint64>(milliseconds, 0, INT_MAX)));
    showTime(milliseconds);
}

void MediaTransportBar::onPositionSliderMoved(int value)
{
    // With tracking off, a drag only changes the time shown.
    showTime(value);
}

void MediaTransportBar::onPositionSliderChanged(int value)
{
    // valueChanged comes on release, from a key or from a jump click, and each one is a seek.
    control_->setPosition(value);
    showTime(value);
}

void MediaTransportBar::onVolumeChanged()
{
    {
        const QSignalBlocker quiet(volumeSlider);
        volumeSlider->setValue(control_->volume());
    }
    const bool muted = control_->isMuted();
    {
        // The blocker keeps toggled from calling setMuted again with the value just read.
        const QSignalBlocker quiet(muteButton);
        muteButton->setChecked(muted);
    }
    muteButton->setIcon(style()->standardIcon(muted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    muteButton->setToolTip(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

void MediaTransportBar::showTime(qint64 position)
{
    // The total is the slider's maximum, that is the duration after the clamp in
    // onDurationChanged.
    timeLabel->setText(formatTime(position) + QStringLiteral(" / ") + formatTime(positionSlider->maximum()));
}

} // namespace lv
