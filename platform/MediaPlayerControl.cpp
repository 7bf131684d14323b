#include "platform/MediaPlayerControl.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

namespace lv {

namespace {
MediaPlayerFactory &factoryRef()
{
    static MediaPlayerFactory f;
    return f;
}
} // namespace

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
};

QtMediaPlayerControl::QtMediaPlayerControl(QWidget *parent)
    : MediaPlayerControl(parent), d(std::make_unique<Impl>())
{
    d->player.setAudioOutput(&d->audio);
    d->video = new QVideoWidget(parent);
    d->player.setVideoOutput(d->video.data());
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
    // file only when, a moment later, that file is still the one set and the
    // player holds it for invalid.
    connect(&d->player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) {
                if (url_.isEmpty() || d->player.error() == QMediaPlayer::NoError)
                    return;
                const QString file = url_;
                QTimer::singleShot(300, this, [this, file, text] {
                    if (url_ == file && d->player.mediaStatus() == QMediaPlayer::InvalidMedia)
                        emit failed(text);
                });
            },
            Qt::QueuedConnection);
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
    d->player.setSource(QUrl::fromLocalFile(file));
    d->player.play();
    QMetaObject::invokeMethod(this, &MediaPlayerControl::mediaChanged, Qt::QueuedConnection);
}

void QtMediaPlayerControl::close()
{
    url_.clear();
    d->player.stop();
    d->player.setSource(QUrl());
}

bool QtMediaPlayerControl::isPlaying() const
{
    return d->player.playbackState() == QMediaPlayer::PlayingState;
}

QWidget *QtMediaPlayerControl::videoWidget()
{
    return d->video.data();
}

void ScriptedMediaPlayer::setUrl(const QString &file)
{
    if (file.isEmpty()) {
        close();
        return;
    }
    url_ = file;
    playing_ = true;
    calls << QStringLiteral("open ") + file;
    QMetaObject::invokeMethod(this, &MediaPlayerControl::mediaChanged, Qt::QueuedConnection);
}

void ScriptedMediaPlayer::close()
{
    url_.clear();
    playing_ = false;
    calls << QStringLiteral("close");
}

void ScriptedMediaPlayer::finish()
{
    if (!playing_)
        return;
    playing_ = false;
    QMetaObject::invokeMethod(this, &MediaPlayerControl::ended, Qt::QueuedConnection);
}

void ScriptedMediaPlayer::fail(const QString &reason)
{
    if (!playing_)
        return;
    playing_ = false;
    QMetaObject::invokeMethod(this, [this, reason] { emit failed(reason); }, Qt::QueuedConnection);
}

struct ScopedScriptedMediaPlayer::State {
    QPointer<ScriptedMediaPlayer> last;
};

ScopedScriptedMediaPlayer::ScopedScriptedMediaPlayer() : state_(std::make_shared<State>())
{
    auto state = state_;
    setMediaPlayerFactory([state](QWidget *parent) {
        auto *p = new ScriptedMediaPlayer(parent);
        state->last = p;
        return p;
    });
}

ScopedScriptedMediaPlayer::~ScopedScriptedMediaPlayer()
{
    setMediaPlayerFactory({});
}

ScriptedMediaPlayer *ScopedScriptedMediaPlayer::current() const
{
    return state_->last.data();
}

} // namespace lv
