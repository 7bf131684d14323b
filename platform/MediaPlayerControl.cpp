#include "platform/MediaPlayerControl.h"

#include <QAudio>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QMediaPlayer>
#include <QPalette>
#include <QTimer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

#include <algorithm>
#include <cmath>

namespace lv {

namespace {
MediaPlayerFactory &factoryRef()
{
    static MediaPlayerFactory f;
    return f;
}
} // namespace

void chooseMediaBackend()
{
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    if (!qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        return;
    // Qt takes the backend named here when it makes its first player; a name
    // whose plug-in is missing would leave it with no backend at all.
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QDir plugins(folder + QStringLiteral("/multimedia"));
        if (!plugins.entryList({QStringLiteral("*ffmpegmediaplugin*")}, QDir::Files).isEmpty()) {
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
            return;
        }
    }
}

MediaPlayerControl *createMediaPlayerControl(QWidget *parent)
{
    if (factoryRef())
        return factoryRef()(parent);
    return new QtMediaPlayerControl(parent);
}

void setMediaPlayerFactory(MediaPlayerFactory factory)
{
    factoryRef() = std::move(factory);
}

struct QtMediaPlayerControl::Impl {
    QMediaPlayer player;
    QAudioOutput audio;
    QPointer<QVideoWidget> video;
    bool opening = false; // inside setUrl's open and start of a file
};

QtMediaPlayerControl::QtMediaPlayerControl(QWidget *parent)
    : MediaPlayerControl(parent), d((chooseMediaBackend(), std::make_unique<Impl>()))
{
    d->player.setAudioOutput(&d->audio);
    d->video = new QVideoWidget(parent);
    // The video area is black from the start, as it is between files.
    d->video->setAutoFillBackground(true);
    QPalette black = d->video->palette();
    black.setColor(QPalette::Window, Qt::black);
    d->video->setPalette(black);
    d->player.setVideoOutput(d->video.data());
    connect(&d->player, &QMediaPlayer::playbackStateChanged, this, &MediaPlayerControl::stateChanged);
    connect(&d->player, &QMediaPlayer::positionChanged, this, &MediaPlayerControl::positionChanged);
    connect(&d->player, &QMediaPlayer::durationChanged, this, &MediaPlayerControl::durationChanged);
    connect(&d->audio, &QAudioOutput::volumeChanged, this, &MediaPlayerControl::volumeChanged);
    connect(&d->audio, &QAudioOutput::mutedChanged, this, &MediaPlayerControl::volumeChanged);
    // Every event goes through the event loop (queued), so a handler that
    // sets a file has returned before the events of that file arrive.
    connect(&d->player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    emit ended();
                else if (status == QMediaPlayer::LoadedMedia)
                    emit mediaChanged();
            },
            Qt::QueuedConnection);
    connect(&d->player, &QMediaPlayer::metaDataChanged, this, &MediaPlayerControl::mediaChanged,
            Qt::QueuedConnection);
    // The backend may still deliver an error of the file that was playing
    // before, after the next one was set. An error counts for the current
    // file when it was raised while that file was being opened (the FFmpeg
    // backend opens the file at once and reports a failure only by the
    // error), or when, a moment later, that file is still the one set and the
    // player holds it for invalid (the GStreamer backend finds out later).
    connect(&d->player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        if (url_.isEmpty())
            return;
        const QString file = url_;
        const bool whileOpening = d->opening;
        QTimer::singleShot(300, this, [this, file, text, whileOpening] {
            if (url_ == file && (whileOpening || d->player.mediaStatus() == QMediaPlayer::InvalidMedia))
                emit failed(text);
        });
    });
}

QtMediaPlayerControl::~QtMediaPlayerControl()
{
    d->player.stop();
}

void QtMediaPlayerControl::setUrl(const QString &file)
{
    if (file.isEmpty()) {
        close();
        return;
    }
    url_ = file;
    d->player.stop();
    d->opening = true;
    d->player.setSource(QUrl::fromLocalFile(file));
    d->player.play();
    d->opening = false;
    QMetaObject::invokeMethod(this, &MediaPlayerControl::mediaChanged, Qt::QueuedConnection);
}

void QtMediaPlayerControl::close()
{
    url_.clear();
    d->player.stop();
    d->player.setSource(QUrl());
    emit stateChanged();
}

PlayState QtMediaPlayerControl::state() const
{
    if (url_.isEmpty())
        return PlayState::Closed;
    switch (d->player.playbackState()) {
    case QMediaPlayer::PlayingState:
        return PlayState::Playing;
    case QMediaPlayer::PausedState:
        return PlayState::Paused;
    default:
        return PlayState::Stopped;
    }
}

void QtMediaPlayerControl::play()
{
    if (!url_.isEmpty())
        d->player.play();
}

void QtMediaPlayerControl::pause()
{
    if (!url_.isEmpty())
        d->player.pause();
}

void QtMediaPlayerControl::stop()
{
    if (!url_.isEmpty())
        d->player.stop();
}

qint64 QtMediaPlayerControl::position() const
{
    return url_.isEmpty() ? 0 : d->player.position();
}

qint64 QtMediaPlayerControl::duration() const
{
    return url_.isEmpty() ? 0 : d->player.duration();
}

void QtMediaPlayerControl::setPosition(qint64 milliseconds)
{
    if (!url_.isEmpty() && d->player.isSeekable())
        d->player.setPosition(std::clamp<qint64>(milliseconds, 0, std::max<qint64>(0, d->player.duration())));
}

// The slider's 0..100 is the volume as heard; the output takes a linear factor.
int QtMediaPlayerControl::volume() const
{
    const float heard = QAudio::convertVolume(d->audio.volume(), QAudio::LinearVolumeScale,
                                              QAudio::LogarithmicVolumeScale);
    return int(std::lround(heard * 100));
}

void QtMediaPlayerControl::setVolume(int volume)
{
    const float heard = float(std::clamp(volume, 0, 100)) / 100.0f;
    d->audio.setVolume(QAudio::convertVolume(heard, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale));
}

bool QtMediaPlayerControl::isMuted() const
{
    return d->audio.isMuted();
}

void QtMediaPlayerControl::setMuted(bool muted)
{
    d->audio.setMuted(muted);
}

bool QtMediaPlayerControl::isPlaying() const
{
    return d->player.playbackState() == QMediaPlayer::PlayingState;
}

QWidget *QtMediaPlayerControl::videoWidget()
{
    return d->video.data();
}

} // namespace lv
