#pragma once
// Replacing a file with new content so that a crash or a full disk at any
// moment loses nothing: the target file exists at every moment and holds
// either its old or its new content. This is the one way a file of the
// program folder is written whole.
//
// The new content is written to a temporary file of the target's folder and
// synced to disk. Each replacement uses a name of its own, made from the temp
// name given, this process and a count ("temp.lvd" becomes "temp-<pid>-<n>.lvd"),
// so two writers never share a temporary file; one left behind by a process
// that stopped (or by an older build, under the plain temp name) is removed by
// the next replacement in that folder. Then, where
// the file system allows it, the temp file and the target swap names in one
// step and the temp name (now the old content) becomes the backup; without a
// backup the temp file simply takes the target's name. Where swapping is not
// supported, the old backup is removed, the backup becomes a hard link (or a
// copy) of the target and the temp file takes the target's name.
// End state: target = new content, backup = previous content, no temp file.
// The new target keeps the permissions of the file it replaced; a target
// without write permission (read-only) is not replaced: the call fails with
// a message and changes nothing.
// A failed step removes the temp file, leaves the target and the backup as
// they were, and is reported with a message. (Only without swapping, a
// failure after the old backup was removed loses that older backup; the
// target is never lost.)
#include "database/FileResult.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace lv {

// Whether a process of this id is running: what an ended process left
// behind (a temporary file, a folder) may be removed.
bool processIsAlive(qint64 pid);

// Replaces the file at path with content, without a backup.
FileResult replaceFile(const QString &path, const QByteArray &content);
// Replaces (or creates) the file at path with a copy of the file source,
// read block by block; a source that is not a regular file is refused.
FileResult replaceFileWithFile(const QString &path, const QString &source);

// Receives the new content of a file piece by piece, in order; false when
// the piece could not be written.
using ContentPut = std::function<bool(const char *data, qsizetype size)>;
// Replaces the file at path, without a backup, as replaceFile does, with the
// content that produce hands to put piece by piece while it makes it: the
// disk starts writing each large piece while the next is being made, so the
// sync at the end finds most of the file written. produce returns false when
// it stopped (a put failed): the target stays as it was.
FileResult replaceFileByPieces(const QString &path, const std::function<bool(const ContentPut &put)> &produce);

// Replaces folder/targetName with content through a temporary file named
// after tempName (above). The names
// are found without regard to case in the folder (an existing "Songs.LV2" is
// the target "songs.lv2"). backupName empty: no backup is kept. When the
// target does not exist yet, an existing backup is left alone.
FileResult replaceFileSafely(const QString &folder, const QString &targetName, const QString &tempName,
                             const QString &backupName, const QByteArray &content);

// One file of replaceFilesSafely: the arguments of replaceFileSafely.
struct FileReplacement {
    QString folder;
    QString targetName;
    QString tempName;
    QString backupName;
    QByteArray content;
};

// Replaces several files, each as replaceFileSafely does (each file is whole
// at every moment, old or new, and its backup holds its old content), with
// the syncing shared: every new content is written first, then synced, then
// each file takes its new content in list order. On a failure, it and the
// files after it are unchanged, the ones before it hold their old or (once
// every file is synced) their new content, *failedAt (when given) is its
// index and the message names it.
FileResult replaceFilesSafely(const std::vector<FileReplacement> &files, qsizetype *failedAt = nullptr);

// The steps of a replacement, for failure injection in tests.
enum class ReplaceStep {
    CreateTemp,   // remove a left-over temp file, create the temp file
    WriteTemp,    // write and sync the new content
    SwapTarget,   // target and temp swap names (temp now holds the old content)
    MoveBackup,   // temp (old content) takes the backup's name
    RemoveBackup, // without swapping: remove the old backup
    LinkBackup,   // without swapping: the backup becomes a link or copy of the target
    RenameTemp,   // temp takes the target's name
};

enum class InjectedFault {
    None,
    Fail,        // the step fails as a full disk would: the failure is handled and reported
    Crash,       // the process stops right before the step: nothing is cleaned up
    Unsupported, // SwapTarget / LinkBackup only: the file system lacks the feature
};

// While alive, asks the hook before each step of every replacement; the hook
// gets the step and the target's name.
class ScopedReplaceFaults {
public:
    using Hook = std::function<InjectedFault(ReplaceStep, const QString &targetName)>;
    explicit ScopedReplaceFaults(Hook hook);
    // Injects the fault at the given step of every replacement.
    ScopedReplaceFaults(ReplaceStep step, InjectedFault fault);
    ~ScopedReplaceFaults();
    ScopedReplaceFaults(const ScopedReplaceFaults &) = delete;
    ScopedReplaceFaults &operator=(const ScopedReplaceFaults &) = delete;

private:
    Hook previous_;
};

} // namespace lv
