/*
 * Holds the play state, position, volume and mute in fields. State and position change only
 * through setState and movePosition, which emit only on a real change. Opening, ending and failing
 * post their last signal through the event loop, so a test sees it only after returning to the
 * loop. Transport calls on a closed player are ignored and not recorded. The scoped factory keeps
 * the last player in a QPointer, so current() is null once that player is deleted.
 */
#include "tests/support/ScriptedMediaPlayer.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace lv {

void ScriptedMediaPlayer::setUrl(const QString &file)
{
    // An empty file closes the player instead of opening.
    if (file.isEmpty()) {
        close();
        return;
    }
    url_ = file;
    calls << QStringLiteral("open ") + file;
    // Opening the same file again still emits durationChanged and mediaChanged, but not
    // stateChanged, because the state is already Playing.
    movePosition(0);
    setState(PlayState::Playing);
    emit durationChanged(scriptedDuration);
    QMetaObject::invokeMethod(this, &MediaPlayerControl::mediaChanged, Qt::QueuedConnection);
}

void ScriptedMediaPlayer::close()
{
    url_.clear();
    calls << QStringLiteral("close");
    movePosition(0);
    setState(PlayState::Closed);
    emit durationChanged(0);
}

void ScriptedMediaPlayer::setState(PlayState state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

void ScriptedMediaPlayer::movePosition(qint64 milliseconds)
{
    if (position_ == milliseconds)
        return;
    position_ = milliseconds;
    emit positionChanged(position_);
}

void ScriptedMediaPlayer::play()
{
    if (state_ == PlayState::Closed)
        return;
    calls << QStringLiteral("play");
    setState(PlayState::Playing);
}

void ScriptedMediaPlayer::pause()
{
    if (state_ == PlayState::Closed)
        return;
    calls << QStringLiteral("pause");
    setState(PlayState::Paused);
}

void ScriptedMediaPlayer::stop()
{
    if (state_ == PlayState::Closed)
        return;
    calls << QStringLiteral("stop");
    movePosition(0);
    setState(PlayState::Stopped);
}

void ScriptedMediaPlayer::setPosition(qint64 milliseconds)
{
    if (state_ == PlayState::Closed)
        return;
    // Clamped to the file's length: 200000 with the default 185000 records "seek 185000", and
    // negative values become 0.
    const qint64 to = std::clamp<qint64>(milliseconds, 0, scriptedDuration);
    calls << QStringLiteral("seek %1").arg(to);
    movePosition(to);
}

void ScriptedMediaPlayer::setVolume(int volume)
{
    // Clamped to 0..100; a value that clamps to the current volume emits nothing.
    volume = std::clamp(volume, 0, 100);
    if (volume_ == volume)
        return;
    volume_ = volume;
    emit volumeChanged();
}

void ScriptedMediaPlayer::setMuted(bool muted)
{
    if (muted_ == muted)
        return;
    muted_ = muted;
    emit volumeChanged();
}

void ScriptedMediaPlayer::advance(qint64 milliseconds)
{
    // Stops at the end without ending the file; only finish() does that.
    if (state_ == PlayState::Playing)
        movePosition(std::min(position_ + milliseconds, scriptedDuration));
}

void ScriptedMediaPlayer::finish()
{
    if (state_ != PlayState::Playing)
        return;
    movePosition(scriptedDuration);
    setState(PlayState::Stopped);
    QMetaObject::invokeMethod(this, &MediaPlayerControl::ended, Qt::QueuedConnection);
}

void ScriptedMediaPlayer::fail(const QString &reason)
{
    if (state_ != PlayState::Playing)
        return;
    // Unlike finish(), this leaves the position where it was.
    setState(PlayState::Stopped);
    QMetaObject::invokeMethod(
        this, [this, reason] { emit failed(reason); }, Qt::QueuedConnection);
}

struct ScopedScriptedMediaPlayer::State {
    QPointer<ScriptedMediaPlayer> last;
};

// The factory lambda holds its own share of the state, so the state stays valid as long as the
// factory is kept.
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
    // An empty factory is installed when this object goes.
    setMediaPlayerFactory({});
}

ScriptedMediaPlayer *ScopedScriptedMediaPlayer::current() const
{
    return state_->last.data();
}

} // namespace lv
