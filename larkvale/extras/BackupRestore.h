#pragma once
// Restoring a backup over the program folder, without windows.
//
// The chosen archive is copied into a private staging folder of the program
// folder (".lvrestore") and only that copy is judged and extracted, so a file
// that is swapped or rewritten after it was judged cannot reach the database.
// The copy is extracted into the staging folder, the staged files are synced
// and marked complete, and only then is each file moved into place with one
// rename. A restore stopped at any moment therefore leaves every file of the
// database either as it was or as the backup holds it, and the next start
// finishes it (all files were staged) or removes the staging folder (they
// were not). The files the restore replaced are removed with the staging
// folder after the restore is done, on a thread of their own.
#include "database/SafeReplace.h"
#include "platform/Zip.h"

#include <QString>

#include <atomic>
#include <functional>

namespace lv {

// The private staging folder of a restore.
QString restoreStagingPath();

// The chosen archive, its private copy and what the archive file was when it
// was copied.
struct RestoreSource {
    QString original;
    QString copy;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
};

// Copies the archive into the staging folder (a restore left unfinished is
// finished first) and judges the copy as a backup. "" when it may be
// restored; else why not (and the staging folder is removed again).
QString prepareRestore(const QString &archive, RestoreSource *source);
// True when the chosen file is still the very file that was copied.
bool restoreSourceUnchanged(const RestoreSource &source);
// Extracts the copy, marks the staged files complete, moves them into place
// and removes the staging folder. Safe on a worker thread. On a failure
// before the files were complete nothing of the database changed and the
// staging folder is removed; after it, the next start finishes the restore.
ZipResult applyRestore(const RestoreSource &source, const ZipProgress &progress = {},
                       const std::atomic<bool> *cancel = nullptr);
// Removes the staging folder of a restore that will not go on.
void discardRestore();

// Waits until the staging folders of finished restores are removed.
void waitForRestoreCleanup();

enum class RestoreRecovery { Nothing, Finished, Discarded, Failed };
// Run at start-up: finishes a restore whose files were all staged, removes
// the staging folder of one whose files were not, and removes what finished
// restores of ended processes left.
RestoreRecovery recoverInterruptedRestore();

// The steps of a restore, for failure injection in tests.
enum class RestoreStep {
    CopyArchive,   // copy the chosen archive into the staging folder
    ExtractFiles,  // extract the copy into the staging folder
    MarkComplete,  // sync the staged files and mark them complete
    MoveFile,      // one staged file (or new folder) takes its place
    RemoveStaging, // remove the staging folder
};

// While alive, asks the hook before each step; the hook gets the step and,
// for MoveFile, the path relative to the program folder. Crash stops the
// restore right there with nothing cleaned up; Fail makes the step fail.
class ScopedRestoreFaults {
public:
    using Hook = std::function<InjectedFault(RestoreStep, const QString &relative)>;
    explicit ScopedRestoreFaults(Hook hook);
    ~ScopedRestoreFaults();
    ScopedRestoreFaults(const ScopedRestoreFaults &) = delete;
    ScopedRestoreFaults &operator=(const ScopedRestoreFaults &) = delete;

private:
    Hook previous_;
};

} // namespace lv
