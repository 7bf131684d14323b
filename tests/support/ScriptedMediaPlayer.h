#pragma once
// The media player of the tests: plays nothing, records what it was asked
// and reports the events of a player through the event loop.
#include "platform/MediaPlayerControl.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace lv {

// For tests: plays nothing. Records "open <file>" and "close" in calls, and
// the transport's "play", "pause", "stop" and "seek <ms>"; each setUrl reports
// mediaChanged through the event loop; finish() ends the file as if it had
// played to its end and fail() as if it could not be played (the events again
// come through the loop). A file is `scriptedDuration` long; advance() moves
// the playing position as time passing would.
class ScriptedMediaPlayer : public MediaPlayerControl {
    Q_OBJECT
public:
    using MediaPlayerControl::MediaPlayerControl;
    void setUrl(const QString &file) override;
    QString url() const override { return url_; }
    void close() override;
    bool isPlaying() const override { return state_ == PlayState::Playing; }
    PlayState state() const override { return state_; }
    void play() override;
    void pause() override;
    void stop() override;
    qint64 position() const override { return position_; }
    qint64 duration() const override { return state_ == PlayState::Closed ? 0 : scriptedDuration; }
    void setPosition(qint64 milliseconds) override;
    int volume() const override { return volume_; }
    void setVolume(int volume) override;
    bool isMuted() const override { return muted_; }
    void setMuted(bool muted) override;
    // Ends the current file (no effect when nothing plays).
    void finish();
    // Reports that the current file cannot be played (no effect when nothing plays).
    void fail(const QString &reason);
    // Moves the position of a playing file on by that many milliseconds.
    void advance(qint64 milliseconds);

    QStringList calls;
    qint64 scriptedDuration = 185000;

private:
    void setState(PlayState state);
    void movePosition(qint64 milliseconds);

    QString url_;
    PlayState state_ = PlayState::Closed;
    qint64 position_ = 0;
    int volume_ = 100;
    bool muted_ = false;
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
