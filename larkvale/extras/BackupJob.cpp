/*
 * Runs one backup or restore on a worker thread owned by a BackupJob and hands the results back
 * through queued calls on the job's own thread. start launches the work. The worker writes its
 * outcome to pending_, which is copied to outcome_ only when the thread's finished signal reaches
 * the job, just before finished is emitted. The destructor waits for the worker first.
 */
#include "larkvale/extras/BackupJob.h"

#include "platform/Pacer.h"

#include <QThread>

namespace lv {

BackupJob::BackupJob(QObject *parent) : QObject(parent)
{}

BackupJob::~BackupJob()
{
    wait();
}

void BackupJob::wait()
{
    if (thread_)
        thread_->wait();
}

void BackupJob::post(std::function<void()> emitter)
{
    // Queued on this object, so the emitter runs in the thread the job lives in, not on the
    // worker.
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

void BackupJob::start(std::function<BackupOutcome()> work)
{
    thread_ = QThread::create([this, work = std::move(work)] { pending_ = work(); });
    thread_->setParent(this);
    connect(thread_, &QThread::finished, this, [this] {
        outcome_ = pending_;
        emit finished();
    });
    thread_->start();
}

BackupJob *BackupJob::backup(const BackupChoice &choice, const QString &zipFile, QObject *parent)
{
    auto *job = new BackupJob(parent);
    job->start([job, choice, zipFile] {
        BackupOutcome out;
        Pacer pacer;
        BackupPlan plan;
        // Paths that come while the pacer is not due are not reported at all.
        out.staged = stageBackup(choice, &plan, [job, &pacer](const QString &path) {
            if (pacer.due())
                job->post([job, path] { emit job->copying(path); });
        });
        if (out.staged.error != StageError::None)
            return out;
        job->post([job] { emit job->zipping(); });
        out.zip = zipCompressFiles(plan.folders, plan.files, zipFile, 9);
        removeBackupStaging();
        return out;
    });
    return job;
}

BackupJob *BackupJob::restore(const RestoreSource &source, QObject *parent)
{
    auto *job = new BackupJob(parent);
    job->start([source] {
        BackupOutcome out;
        out.zip = applyRestore(source);
        return out;
    });
    return job;
}

} // namespace lv
