#pragma once
// A backup or a restore as one job on a worker thread: the backup lists the
// files it takes (tempBackup marking the running backup) and zips them, the
// restore extracts its private copy of the archive and moves the files into
// place. What the user sees of the work (the file being taken) is reported on
// the thread that started the job at most about 20 times a second, and the
// end once.
#include "larkvale/extras/BackupFiles.h"
#include "larkvale/extras/BackupRestore.h"
#include "platform/Zip.h"

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

namespace lv {

struct BackupOutcome {
    StageResult staged; // backup: the listing's failure, if any
    ZipResult zip;      // the zip work's result (not run after a failed listing)
    bool ok() const { return staged.error == StageError::None && zip.ok; }
};

class BackupJob : public QObject {
    Q_OBJECT
public:
    // Lists the chosen files, zips them into zipFile at level 9 and removes
    // tempBackup.
    static BackupJob *backup(const BackupChoice &choice, const QString &zipFile, QObject *parent = nullptr);
    // Applies a prepared restore.
    static BackupJob *restore(const RestoreSource &source, QObject *parent = nullptr);
    // Waits for the worker.
    ~BackupJob() override;

    void wait();
    // Valid once finished was emitted.
    const BackupOutcome &outcome() const { return outcome_; }

signals:
    // The file being taken into the backup (paced).
    void copying(const QString &path);
    // The files are listed and the archive is being written.
    void zipping();
    void finished();

private:
    explicit BackupJob(QObject *parent);
    void start(std::function<BackupOutcome()> work);
    void post(std::function<void()> emitter);

    QThread *thread_ = nullptr;
    BackupOutcome outcome_;
    BackupOutcome pending_;
};

} // namespace lv
