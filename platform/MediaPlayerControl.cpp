#include "platform/MediaPlayerControl.h"

#include <QAudio>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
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

namespace {
QLoggingCategory::CategoryFilter previousLogFilter = nullptr;

// The multimedia backend and the engine under it write their own debug and
// info lines (pipelines, codecs, devices, hardware decoders): useful to their
// developers, noise on a user's terminal. The backend's categories lose their
// debug and info lines, and plain debug lines go too: the programs write none
// of their own, and a backend that writes without a category (the FFmpeg one
// reports its hardware probing so) would reach the terminal otherwise.
// Warnings stay. Everything stays on when the user asks for logging through
// QT_LOGGING_RULES or a logging configuration file.
void quietMultimediaLogs(QLoggingCategory *category)
{
    if (previousLogFilter)
        previousLogFilter(category);
    if (qstrncmp(category->categoryName(), "qt.multimedia", 13) == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
    } else if (qstrcmp(category->categoryName(), "default") == 0) {
        category->setEnabled(QtDebugMsg, false);
    }
}
} // namespace

void chooseMediaBackend()
{
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES") && qEnvironmentVariableIsEmpty("QT_LOGGING_CONF"))
        previousLogFilter = QLoggingCategory::installFilter(quietMultimediaLogs);
    if (!qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        return;
    // Qt takes the backend named here when it makes its first player; a name
    // whose plug-in is missing would leave it with no backend at all.
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QDir plugins(folder + QStringLiteral("/multimedia"));
        if (!plugins.entryList({QStringLiteral("*gstreamermediaplugin*")}, QDir::Files).isEmpty()) {
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
            return;
        }
    }
}

QString noSoundOutputReason()
{
    return QStringLiteral("There is no sound output: no sound device or sound server was found.");
}

QUrl localFileUrl(const QString &file)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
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
    // The open file, where the player reads it through a device; declared
    // first, so that it outlives the player that reads it.
    std::unique_ptr<QFile> source;
    // Each file gets a player of its own: a backend may still deliver an
    // event or error of the file before after the next one was set, and
    // the player of that file is gone by then, so nothing of it reaches
    // the control.
    std::unique_ptr<QMediaPlayer> player;
    // Counts the players made: an event queued by a player that is gone
    // names an earlier one (its address may be taken again by a later player).
    quint64 playerNumber = 0;
    QAudioOutput audio;
    QPointer<QVideoWidget> video;
    // Whether the open file has a sound output to play to; without one a
    // file with no picture is reported once, when its streams are known.
    bool soundOutput = true;
    bool noSoundReported = false;
    bool failureReported = false;
};

namespace {
// Qt's FFmpeg backend hands FFmpeg the percent-encoded form of a local-file
// URL as the path, so a name with letters beyond ASCII is not found; that
// backend gets such files as an open device instead.
bool backendMissesEncodedNames()
{
    return qgetenv("QT_MEDIA_BACKEND") == "ffmpeg";
}
} // namespace

QtMediaPlayerControl::QtMediaPlayerControl(QWidget *parent)
    : MediaPlayerControl(parent), d((chooseMediaBackend(), std::make_unique<Impl>()))
{
    d->video = new QVideoWidget(parent);
    // The video area is black from the start, as it is between files.
    d->video->setAutoFillBackground(true);
    QPalette black = d->video->palette();
    black.setColor(QPalette::Window, Qt::black);
    d->video->setPalette(black);
    connect(&d->audio, &QAudioOutput::volumeChanged, this, &MediaPlayerControl::volumeChanged);
    connect(&d->audio, &QAudioOutput::mutedChanged, this, &MediaPlayerControl::volumeChanged);
    newPlayer(true);
}

void QtMediaPlayerControl::newPlayer(bool withSound)
{
    if (d->player) {
        d->player->disconnect(this);
        d->player->setAudioOutput(nullptr);
        d->player->setVideoOutput(nullptr);
        d->player.reset();
    }
    d->player = std::make_unique<QMediaPlayer>();
    const quint64 number = ++d->playerNumber;
    QMediaPlayer *player = d->player.get();
    // With no sound output the player gets no audio output at all: a backend
    // may fail (or crash) opening a sound device that is not there, while the
    // picture of a video plays on.
    player->setAudioOutput(withSound ? &d->audio : nullptr);
    player->setVideoOutput(d->video.data());
    connect(player, &QMediaPlayer::playbackStateChanged, this, &MediaPlayerControl::stateChanged);
    connect(player, &QMediaPlayer::positionChanged, this, &MediaPlayerControl::positionChanged);
    connect(player, &QMediaPlayer::durationChanged, this, &MediaPlayerControl::durationChanged);
    // Every event goes through the event loop (queued), so a handler that
    // sets a file has returned before the events of that file arrive; an
    // event still queued when the next file was set is dropped with it.
    const auto ofThisFile = [this, number] { return d->playerNumber == number; };
    connect(
        player, &QMediaPlayer::mediaStatusChanged, this,
        [this, ofThisFile](QMediaPlayer::MediaStatus status) {
            if (!ofThisFile())
                return;
            if (status == QMediaPlayer::EndOfMedia)
                emit ended();
            else if (status == QMediaPlayer::LoadedMedia)
                emit mediaChanged();
            if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
                status == QMediaPlayer::EndOfMedia)
                reportMissingSoundOutput();
        },
        Qt::QueuedConnection);
    connect(
        player, &QMediaPlayer::metaDataChanged, this,
        [this, ofThisFile] {
            if (ofThisFile())
                emit mediaChanged();
        },
        Qt::QueuedConnection);
    // A backend may raise several errors for one file: the user hears of
    // the file once.
    connect(
        player, &QMediaPlayer::errorOccurred, this,
        [this, ofThisFile](QMediaPlayer::Error, const QString &text) {
            if (!ofThisFile() || url_.isEmpty() || d->failureReported)
                return;
            d->failureReported = true;
            emit failed(text);
        },
        Qt::QueuedConnection);
}

QtMediaPlayerControl::~QtMediaPlayerControl()
{
    d->player->disconnect(this);
    d->player->stop();
}

void QtMediaPlayerControl::setUrl(const QString &file)
{
    if (file.isEmpty()) {
        close();
        return;
    }
    url_ = file;
    d->soundOutput = !QMediaDevices::defaultAudioOutput().isNull();
    d->noSoundReported = false;
    d->failureReported = false;
    // The device of the file before stays open until its player is gone.
    const std::unique_ptr<QFile> previous = std::move(d->source);
    newPlayer(d->soundOutput);
    // An empty file holds nothing to play: it is reported at once, without
    // the time a backend takes to find that out.
    if (QFileInfo(file).size() == 0) {
        d->failureReported = true;
        failLater(QStringLiteral("The file is empty."));
        return;
    }
    const QUrl url = localFileUrl(file);
    if (backendMissesEncodedNames() &&
        url.toEncoded(QUrl::PreferLocalFile) != QFile::encodeName(QFileInfo(file).absoluteFilePath())) {
        d->source = std::make_unique<QFile>(file);
        if (d->source->open(QIODevice::ReadOnly))
            d->player->setSourceDevice(d->source.get(), url);
        else
            d->player->setSource(url);
    } else {
        d->player->setSource(url);
    }
    d->player->play();
    QMetaObject::invokeMethod(this, &MediaPlayerControl::mediaChanged, Qt::QueuedConnection);
}

void QtMediaPlayerControl::reportMissingSoundOutput()
{
    if (d->soundOutput || d->noSoundReported || d->failureReported || url_.isEmpty() || d->player->hasVideo())
        return;
    d->noSoundReported = true;
    d->failureReported = true;
    d->player->stop();
    failLater(noSoundOutputReason());
}

void QtMediaPlayerControl::failLater(const QString &reason)
{
    QMetaObject::invokeMethod(
        this,
        [this, reason, number = d->playerNumber] {
            if (d->playerNumber == number)
                emit failed(reason);
        },
        Qt::QueuedConnection);
}

void QtMediaPlayerControl::close()
{
    url_.clear();
    d->player->stop();
    d->player->setSource(QUrl());
    d->source.reset();
    emit stateChanged();
}

PlayState QtMediaPlayerControl::state() const
{
    if (url_.isEmpty())
        return PlayState::Closed;
    switch (d->player->playbackState()) {
    case QMediaPlayer::PlayingState: return PlayState::Playing;
    case QMediaPlayer::PausedState: return PlayState::Paused;
    default: return PlayState::Stopped;
    }
}

void QtMediaPlayerControl::play()
{
    if (!url_.isEmpty())
        d->player->play();
}

void QtMediaPlayerControl::pause()
{
    if (!url_.isEmpty())
        d->player->pause();
}

void QtMediaPlayerControl::stop()
{
    if (!url_.isEmpty())
        d->player->stop();
}

qint64 QtMediaPlayerControl::position() const
{
    return url_.isEmpty() ? 0 : d->player->position();
}

qint64 QtMediaPlayerControl::duration() const
{
    return url_.isEmpty() ? 0 : d->player->duration();
}

void QtMediaPlayerControl::setPosition(qint64 milliseconds)
{
    if (!url_.isEmpty() && d->player->isSeekable())
        d->player->setPosition(std::clamp<qint64>(milliseconds, 0, std::max<qint64>(0, d->player->duration())));
}

// The slider's 0..100 is the volume as heard; the output takes a linear factor.
int QtMediaPlayerControl::volume() const
{
    const float heard =
        QAudio::convertVolume(d->audio.volume(), QAudio::LinearVolumeScale, QAudio::LogarithmicVolumeScale);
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
    return d->player->playbackState() == QMediaPlayer::PlayingState;
}

QWidget *QtMediaPlayerControl::videoWidget()
{
    return d->video.data();
}

} // namespace lv
