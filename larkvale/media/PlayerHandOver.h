#pragma once
// Queuing a sound or video file in the internal player, and the sequence that
// every window follows when the user asks to play a file: a missing file is
// reported, the kinds the internal player cannot play go to the desktop's
// program, the rest is handed to the internal player (or, with the internal
// player off, everything goes to the desktop's program).
#include <QString>
#include <QStringList>

class QWidget;

namespace lv {

enum class MediaKind { Sound, Video };

// The lyrics label of a video: the player shows no lyrics for it.
inline const QString &noSoundLyrics()
{
    static const QString text = QStringLiteral("No Sound");
    return text;
}

// One file queued in the player.
struct PlayerItem {
    QString file;   // full path of the file; a name that differs from the file on
                    // disk only in case is matched to it, and kept in that case
    QString title;  // display title: play list row and window caption
    QString lyrics; // full path of the entry's lyrics file, or noSoundLyrics()
};

// "<country> <year> (<title without surrounding blanks>) Song", or "... Video".
// Callers that shorten the title pass the shortened text.
QString playerTitle(const QString &country, const QString &year, const QString &songTitle, MediaKind kind);
// For a sound the lyrics file of the entry, <program folder>\<country>\<year>.lvd
// resolved to a real path (noSoundLyrics() when the country is no plain name);
// for a video noSoundLyrics().
QString playerLyricsLabel(const QString &country, const QString &storedYear, MediaKind kind);

// True for the kinds the internal player refuses: a path whose last three
// characters are "mod", "amr", "mov" or "3gp", or last two "rm", in any case.
bool isRefusedByInternalPlayer(const QString &path);

// Queues the item in the player window, loading the window when needed. With
// AppendToPlaylist off the list is cleared first; when the list is then empty
// the file starts at once and PlayingIndex becomes 1. The row is appended 500 ms
// later; hand-overs made before that are all appended, in order.
void PlayerHandOver(const PlayerItem &item);

// Shows the player window (main window's command; only while PlayerLoaded).
void ShowMultimediaPlayer();

struct MediaRequest {
    PlayerItem item;
    MediaKind kind = MediaKind::Sound;
    // Video hand-overs show the player at once; the multimedia browser does not.
    bool showPlayerForVideo = true;
    // Hourglass pointer while the request runs (the semi-final video box: off).
    bool hourglass = true;
    // Parameters for the desktop's program when the internal player is off
    // (the video buttons of the country card and semi-final window: "/add").
    QStringList externalParameters;
};

enum class MediaResult {
    FileMissing,      // FileNotFound shown, nothing else done
    HandedOver,       // queued in the internal player
    RefusedKind,      // NotSupported shown, given to the desktop's program
    OpenedExternally, // internal player off, given to the desktop's program
    NoProgram         // the desktop has no program for it; ProgramNotFound shown
};

// The calling sequence: FileNotFound for a missing file; with UseInternalPlayer
// on, NotSupported (title "Not Supported") and the desktop's program for a
// refused kind, else PlayerHandOver (and the player shown for a video when
// asked); with it off, the desktop's program with externalParameters. A
// desktop without a program for the file gives ProgramNotFound.
MediaResult playMediaFile(QWidget *owner, const MediaRequest &request);

} // namespace lv
