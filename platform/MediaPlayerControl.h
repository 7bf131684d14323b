#pragma once
// The media player control of the internal player: set a file (which opens and
// starts it), close it, and two events: the file has played to its end, and
// the current media changed (or its data became known). Both events are
// delivered through the event loop, so they never arrive inside the handler
// that set the file. The real control plays through Qt Multimedia; tests
// install a scripted one that records the calls and ends files on request.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace lv {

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

signals:
    // The file has played to its end.
    void ended();
    // The current media item changed or its data became known.
    void mediaChanged();
    // The file could not be opened or played.
    void failed(const QString &reason);
};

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

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString url_;
};

// For tests: plays nothing. Records "open <file>" and "close" in calls; each
// setUrl reports mediaChanged through the event loop; finish() ends the file
// as if it had played to its end and fail() as if it could not be played
// (the events again come through the loop).
class ScriptedMediaPlayer : public MediaPlayerControl {
    Q_OBJECT
public:
    using MediaPlayerControl::MediaPlayerControl;
    void setUrl(const QString &file) override;
    QString url() const override { return url_; }
    void close() override;
    bool isPlaying() const override { return playing_; }
    // Ends the current file (no effect when nothing plays).
    void finish();
    // Reports that the current file cannot be played (no effect when nothing plays).
    void fail(const QString &reason);

    QStringList calls;

private:
    QString url_;
    bool playing_ = false;
};

// Installs a factory that makes ScriptedMediaPlayers for the lifetime of the
// object; current() is the one made last.
class ScopedScriptedMediaPlayer {
public:
    ScopedScriptedMediaPlayer();
    ~ScopedScriptedMediaPlayer();
    ScriptedMediaPlayer *current() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace lv
