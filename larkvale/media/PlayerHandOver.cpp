/*
 * Sends a sound or video file to a player. Names are first matched to a file on disk by
 * existingPath through resolvePath. playMediaFile then checks that the file exists and picks the
 * desktop's program or the internal player, using LV().UseInternalPlayer and
 * isRefusedByInternalPlayer. PlayerHandOver queues the item in MultimediaPlayer::instance(). A
 * WaitCursor held in a std::optional shows the hourglass, and it is reset before every message
 * box.
 */
#include "larkvale/media/PlayerHandOver.h"

#include "database/Lyrics.h"
#include "database/PathResolver.h"
#include "larkvale/media/MultimediaPlayer.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/SharedServices.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"

#include <QFileInfo>

#include <optional>

namespace lv {

namespace {
// The path of an existing file, also when the name differs from it in case or
// uses '\' between its folders; other names are returned unchanged.
QString existingPath(const QString &path)
{
    // Empty names, names that already find a file and relative names are returned as given; only
    // an absolute path not found as written is resolved.
    if (path.isEmpty() || QFileInfo(path).isFile() || !path.startsWith(QLatin1Char('/')))
        return path;
    const QString resolved = resolvePath(QString(), path);
    // If the resolved name finds no file either, the caller gets the name it passed.
    return QFileInfo(resolved).isFile() ? resolved : path;
}

// The desktop's program for the file; ProgramNotFound when there is none.
bool openExternally(QWidget *owner, const QString &file, const QStringList &parameters, std::optional<WaitCursor> &busy)
{
    const int result = OpenWithAssociatedProgram(owner, file, parameters);
    // Every result other than OpenNoProgram is reported as opened.
    if (result != OpenNoProgram)
        return true;
    // The hourglass is dropped first so the pointer is normal while the message waits.
    busy.reset();
    showMessage(owner, LookupLanguageText("Messages", "ProgramNotFound"), MsgIcon::Critical);
    return false;
}
} // namespace

QString playerTitle(const QString &country, const QString &year, const QString &songTitle, MediaKind kind)
{
    // Only the title is trimmed: "Norway", "1985", " Title ", Sound gives "Norway 1985 (Title)
    // Song".
    return country + QLatin1Char(' ') + year + QStringLiteral(" (") + songTitle.trimmed() +
           (kind == MediaKind::Sound ? QStringLiteral(") Song") : QStringLiteral(") Video"));
}

QString playerLyricsLabel(const QString &country, const QString &storedYear, MediaKind kind)
{
    if (kind == MediaKind::Video)
        return noSoundLyrics();
    // The stored year is trimmed before toInt; text that is not a number gives 0.
    const QString path = lyricsPath(country, storedYear.trimmed().toInt());
    return path.isEmpty() ? noSoundLyrics() : path;
}

bool isRefusedByInternalPlayer(const QString &path)
{
    const QString lower = path.toLower();
    static const QStringList threes = {QStringLiteral("mod"), QStringLiteral("amr"), QStringLiteral("mov"),
                                       QStringLiteral("3gp")};
    // "clip.MOV" lowers to "clip.mov", whose last three characters "mov" are listed; any path
    // ending in "rm" is refused too.
    return threes.contains(lower.right(3)) || lower.endsWith(QStringLiteral("rm"));
}

void PlayerHandOver(const PlayerItem &item)
{
    PlayerItem queued = item;
    // Only the queued copy carries the resolved path; the caller's item is unchanged.
    queued.file = existingPath(item.file);
    MultimediaPlayer::instance()->handOver(queued);
}

void ShowMultimediaPlayer()
{
    // Nothing happens while the player is not loaded.
    if (MultimediaPlayer *player = MultimediaPlayer::loaded()) {
        player->show();
        player->raise();
        player->activateWindow();
    }
}

MediaResult playMediaFile(QWidget *owner, const MediaRequest &request)
{
    // Only a full path names a file here: a relative name would be looked up
    // in the current folder, which means nothing to the program.
    const QString file = existingPath(request.item.file);
    if (!file.startsWith(QLatin1Char('/')) || !QFileInfo(file).isFile()) {
        showMessage(owner, LookupLanguageText("Messages", "FileNotFound"), MsgIcon::Critical);
        return MediaResult::FileMissing;
    }
    std::optional<WaitCursor> busy;
    if (request.hourglass)
        busy.emplace();
    if (!LV().UseInternalPlayer)
        return openExternally(owner, file, request.externalParameters, busy) ? MediaResult::OpenedExternally
                                                                             : MediaResult::NoProgram;
    if (isRefusedByInternalPlayer(file)) {
        busy.reset();
        showMessage(owner, LookupLanguageText("Messages", "NotSupported"), MsgIcon::Critical, MsgButtons::Ok,
                    QStringLiteral("Not Supported"));
        // The hourglass comes back after the message, so the desktop hand-over runs under it as
        // the normal path does.
        if (request.hourglass)
            busy.emplace();
        // The desktop's program gets no parameters here, unlike the internal-player-off path.
        return openExternally(owner, file, {}, busy) ? MediaResult::RefusedKind : MediaResult::NoProgram;
    }
    PlayerItem item = request.item;
    item.file = file;
    PlayerHandOver(item);
    if (request.kind == MediaKind::Video && request.showPlayerForVideo)
        ShowMultimediaPlayer();
    return MediaResult::HandedOver;
}

} // namespace lv
