#pragma once
// The media player control of the internal player: set a file (which opens and
// starts it), close it, and two events: the file has played to its end, and
// the current media changed (or its data became known). Both events are
// delivered through the event loop, so they never arrive inside the handler
// that set the file. Like a desktop player it can also pause, stop, seek and
// change the volume (its transport bar, MediaTransportBar.h, drives these).
// The real control plays through Qt Multimedia; tests install a scripted one
// that records the calls and ends files on request.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace lv {

// Closed: no file open. Stopped: a file is open at its start (or has ended).
enum class PlayState { Closed, Stopped, Playing, Paused };

class MediaPlayerControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaPlayerControl() override = default;

    // Opens the file and starts it; an empty name closes.
    virtual void setUrl(const QString &file) = 0;
    // The file set last ("" after close).
    virtual QString url() const = 0;
    // Closes the current file; playback stops.
    virtual void close() = 0;
    // True while a file is open and playing.
    virtual bool isPlaying() const = 0;
    // The widget that shows video (and stays black for sound), or nullptr.
    virtual QWidget *videoWidget() { return nullptr; }

    // The transport: play (or resume) the open file, pause it, stop it (back
    // to its start; a stop is not the end of the file and reports no ended()).
    virtual PlayState state() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Position and length of the open file in milliseconds (0 when unknown).
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    // Volume 0..100 as heard (a slider's scale) and mute; both outlive a file.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;
    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;

signals:
    // The file has played to its end.
    void ended();
    // The current media item changed or its data became known.
    void mediaChanged();
    // The file could not be opened or played.
    void failed(const QString &reason);
    // state(), position(), duration(), volume() or isMuted() changed.
    void stateChanged();
    void positionChanged(qint64 milliseconds);
    void durationChanged(qint64 milliseconds);
    void volumeChanged();
};

// Chooses Qt Multimedia's GStreamer backend, which plays the formats that
// entries come in (with the libav, bad and ugly plug-in sets installed), unless
// the environment names a backend (QT_MEDIA_BACKEND) or the backend is not
// installed. Also keeps the backend's debug and info lines off standard error
// unless QT_LOGGING_RULES or QT_LOGGING_CONF asks for logging. Runs before the
// first player is made.
void chooseMediaBackend();

// The reason given when a sound cannot be played because the computer has no
// sound output (no sound device, no sound server).
QString noSoundOutputReason();

// The local-file URL of a file name: every letter, blank, '#', '%' and '?'
// stays part of the name.
QUrl localFileUrl(const QString &file);

// Makes the control for a player window (the widget becomes the video's parent).
using MediaPlayerFactory = std::function<MediaPlayerControl *(QWidget *parent)>;
MediaPlayerControl *createMediaPlayerControl(QWidget *parent);
// Installs a factory; an empty one restores the real control.
void setMediaPlayerFactory(MediaPlayerFactory factory);

// Qt Multimedia: QMediaPlayer with a QAudioOutput and a QVideoWidget.
class QtMediaPlayerControl : public MediaPlayerControl {
    Q_OBJECT
public:
    explicit QtMediaPlayerControl(QWidget *parent);
    ~QtMediaPlayerControl() override;
    void setUrl(const QString &file) override;
    QString url() const override { return url_; }
    void close() override;
    bool isPlaying() const override;
    QWidget *videoWidget() override;
    PlayState state() const override;
    void play() override;
    void pause() override;
    void stop() override;
    qint64 position() const override;
    qint64 duration() const override;
    void setPosition(qint64 milliseconds) override;
    int volume() const override;
    void setVolume(int volume) override;
    bool isMuted() const override;
    void setMuted(bool muted) override;

private:
    // Lets go of the player of the file before (if any) and makes the one
    // of the next file, with or without the sound output.
    void newPlayer(bool withSound);
    // A file with no picture cannot be heard without a sound output: it is
    // stopped and reported as failed with noSoundOutputReason().
    void reportMissingSoundOutput();
    // Reports the file as failed once the caller has returned, unless
    // another file was set by then.
    void failLater(const QString &reason);

    struct Impl;
    std::unique_ptr<Impl> d;
    QString url_;
};

} // namespace lv
