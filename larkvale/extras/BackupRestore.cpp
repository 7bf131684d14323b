#include "larkvale/extras/BackupRestore.h"

#include "database/ProgramFolder.h"
#include "larkvale/extras/BackupFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {

namespace {
const QString StagingName = QStringLiteral(".lvrestore");
const QString CopyName = QStringLiteral("archive.zip");
const QString FilesName = QStringLiteral("files");
const QString CompleteName = QStringLiteral("complete");
// The database's files that the restore replaced keep a second name here
// until the staging folder goes.
const QString ReplacedName = QStringLiteral("replaced");
// A finished restore's staging folder takes this name and the process id
// and a count while a thread of its own removes it.
const QString DoneStem = QStringLiteral(".lvrestore-done-");

ScopedRestoreFaults::Hook &faultHook()
{
    static ScopedRestoreFaults::Hook hook;
    return hook;
}

InjectedFault faultAt(RestoreStep step, const QString &relative = QString())
{
    const ScopedRestoreFaults::Hook &hook = faultHook();
    return hook ? hook(step, relative) : InjectedFault::None;
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

ZipResult failed(const QString &error)
{
    ZipResult r;
    r.message = error;
    return r;
}

ZipResult stopped()
{
    return failed(QStringLiteral("The restore was stopped."));
}

QString stagingFile(const QString &name)
{
    return restoreStagingPath() + QLatin1Char('/') + name;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Every file written to the drive of the staging folder reaches the disk:
// one call for the whole staged tree instead of one per file.
bool syncStagedFiles(QString *error)
{
    const int fd = ::open(encoded(restoreStagingPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        *error = QStringLiteral("The restored files could not be written to the disk: %1.").arg(errnoText(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool sameStamp(const struct stat &st, const RestoreSource &s)
{
    return quint64(st.st_dev) == s.device && quint64(st.st_ino) == s.inode && qint64(st.st_size) == s.size &&
           qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec == s.modifiedNs &&
           qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec == s.changedNs;
}

void takeStamp(const struct stat &st, RestoreSource *s)
{
    s->device = quint64(st.st_dev);
    s->inode = quint64(st.st_ino);
    s->size = qint64(st.st_size);
    s->modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s->changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

// Copies the archive from one open descriptor, so that what is copied is the
// file whose stamp was taken; a file that changes during the copy is refused.
QString copyArchive(const QString &archive, const QString &copy, RestoreSource *source)
{
    const int in = ::open(encoded(archive).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return QStringLiteral("it could not be opened: %1").arg(errnoText(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeIn{in};
    struct stat before {};
    if (::fstat(in, &before) != 0 || !S_ISREG(before.st_mode))
        return QStringLiteral("it is not a plain file");
    takeStamp(before, source);
    const int out = ::open(encoded(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0)
        return QStringLiteral("it could not be copied: %1").arg(errnoText(errno));
    Closer closeOut{out};
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return QStringLiteral("it could not be read: %1").arg(errnoText(errno));
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.constData() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return QStringLiteral("it could not be copied: %1").arg(errnoText(w < 0 ? errno : ENOSPC));
            done += w;
        }
    }
    struct stat after {};
    if (::fstat(in, &after) != 0 || !sameStamp(after, *source))
        return QStringLiteral("it changed while it was read");
    return QString();
}

// Moves a staged tree into the program folder. Names are matched without
// regard to case against what a folder holds; a staged folder that is new
// there moves whole, every file replaces its namesake with one rename.
class PlaceMover {
public:
    bool crashed = false;
    QString error;

    bool merge(const QString &from, const QString &to, const QString &relative)
    {
        const QStringList names =
            QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QSet<QString> exact;
        QHash<QString, QString> folded; // lower case -> a real name
        for (const QString &n :
             QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            exact.insert(n);
            folded.insert(n.toLower(), n);
        }
        for (const QString &name : names) {
            const QString source = from + QLatin1Char('/') + name;
            const QString rel = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
            const QString present = exact.contains(name) ? name : folded.value(name.toLower(), name);
            const QString target = to + QLatin1Char('/') + present;
            struct stat fromStat {
            }, toStat{};
            if (::lstat(encoded(source).constData(), &fromStat) != 0)
                return fail(QStringLiteral("The file %1 could not be read.").arg(QDir::toNativeSeparators(source)));
            const bool targetExists = ::lstat(encoded(target).constData(), &toStat) == 0;
            if (S_ISDIR(fromStat.st_mode) && targetExists) {
                if (!S_ISDIR(toStat.st_mode))
                    return fail(QStringLiteral("The folder %1 could not be created: a file of that name is in the way.")
                                    .arg(QDir::toNativeSeparators(target)));
                if (!merge(source, target, rel))
                    return false;
                continue;
            }
            if (targetExists && S_ISDIR(toStat.st_mode))
                return fail(QStringLiteral("The file %1 could not be written: a folder of that name is in the way.")
                                .arg(QDir::toNativeSeparators(target)));
            const InjectedFault fault = faultAt(RestoreStep::MoveFile, rel);
            if (fault == InjectedFault::Crash) {
                crashed = true;
                return false;
            }
            if (targetExists && fault == InjectedFault::None)
                keepReplaced(target);
            if (fault == InjectedFault::Fail ||
                std::rename(encoded(source).constData(), encoded(target).constData()) != 0)
                return fail(QStringLiteral("The file %1 could not be written: %2.")
                                .arg(QDir::toNativeSeparators(target),
                                     errnoText(fault == InjectedFault::Fail ? ENOSPC : errno)));
        }
        return true;
    }

private:
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }

    // Gives the file about to be replaced a second name in the staging
    // folder, so that the rename over it does not free its disk space now
    // (which the file system does, and on some drives discards, one file at
    // a time): that happens when the staging folder is removed, after the
    // restore is done. Where no second name can be made the rename frees
    // it, as it would anyway.
    void keepReplaced(const QString &target)
    {
        if (keptFolder_ == KeptFolder::Unusable)
            return;
        const QByteArray folder = encoded(stagingFile(ReplacedName));
        if (keptFolder_ == KeptFolder::NotMade) {
            const bool made = ::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST;
            keptFolder_ = made ? KeptFolder::Made : KeptFolder::Unusable;
            if (!made)
                return;
        }
        // A restore finished after a stop finds the names of the first run.
        const QByteArray name = folder + '/' + QByteArray::number(++kept_);
        if (::link(encoded(target).constData(), name.constData()) != 0 && errno != EEXIST)
            keptFolder_ = KeptFolder::Unusable;
    }

    enum class KeptFolder { NotMade, Made, Unusable };
    KeptFolder keptFolder_ = KeptFolder::NotMade;
    int kept_ = 0;
};

QThreadPool &cleaner()
{
    // Never destroyed: a removal cut short by the end of the process is
    // finished at the next start.
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// Removes the staging folder of a finished restore on a thread of its own:
// it holds the files the restore replaced, and giving their disk space back
// can take longer than the restore itself. The folder first takes a name of
// its own, so a new restore can start at once.
void discardFinishedRestore()
{
    static std::atomic<int> count{0};
    const QString staging = restoreStagingPath();
    const QString done =
        ProgramFolder::file(DoneStem + QString::number(::getpid()) + QLatin1Char('-') + QString::number(++count));
    if (QFileInfo(staging).isSymLink() || ::rename(encoded(staging).constData(), encoded(done).constData()) != 0) {
        discardRestore();
        return;
    }
    cleaner().start([done] { QDir(done).removeRecursively(); });
}

// Removes the folders of finished restores that a process which has ended
// left behind (it stopped before its removal was done).
void removeLeftOverFinishedRestores()
{
    const QDir root(ProgramFolder::path());
    const qint64 self = ::getpid();
    for (const QString &name :
         root.entryList({DoneStem + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const qint64 pid = name.mid(DoneStem.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        if (pid != self && !processIsAlive(pid) && !QFileInfo(root.filePath(name)).isSymLink())
            QDir(root.filePath(name)).removeRecursively();
    }
}

// Moves every staged file into place and removes the staging folder.
ZipResult finishStaged(const QStringList &written)
{
    PlaceMover mover;
    if (!mover.merge(stagingFile(FilesName), QFileInfo(ProgramFolder::path()).absoluteFilePath(), QString())) {
        if (mover.crashed)
            return stopped();
        return failed(mover.error + QStringLiteral(" The files not yet restored are put in place at the next start."));
    }
    syncFolder(ProgramFolder::path());
    if (faultAt(RestoreStep::RemoveStaging) == InjectedFault::Crash)
        return stopped();
    discardFinishedRestore();
    ZipResult r;
    r.ok = true;
    r.written = written;
    return r;
}
} // namespace

QString restoreStagingPath()
{
    return ProgramFolder::file(StagingName);
}

void discardRestore()
{
    const QString staging = restoreStagingPath();
    if (QFileInfo(staging).isSymLink())
        QFile::remove(staging);
    else
        QDir(staging).removeRecursively();
}

void waitForRestoreCleanup()
{
    cleaner().waitForDone();
}

RestoreRecovery recoverInterruptedRestore()
{
    removeLeftOverFinishedRestores();
    const QFileInfo staging(restoreStagingPath());
    if (!staging.exists() && !staging.isSymLink())
        return RestoreRecovery::Nothing;
    if (!staging.isSymLink() && staging.isDir() && QFileInfo::exists(stagingFile(CompleteName))) {
        if (!finishStaged({}).ok)
            return RestoreRecovery::Failed;
        return RestoreRecovery::Finished;
    }
    discardRestore();
    return QFileInfo(restoreStagingPath()).exists() ? RestoreRecovery::Failed : RestoreRecovery::Discarded;
}

QString prepareRestore(const QString &archive, RestoreSource *source)
{
    *source = RestoreSource{};
    source->original = archive;
    if (recoverInterruptedRestore() == RestoreRecovery::Failed)
        return QStringLiteral("the folder %1 of an earlier restore is in the way")
            .arg(QDir::toNativeSeparators(restoreStagingPath()));
    const QString staging = restoreStagingPath();
    if (::mkdir(encoded(staging).constData(), 0700) != 0)
        return QStringLiteral("the folder %1 could not be created: %2")
            .arg(QDir::toNativeSeparators(staging), errnoText(errno));
    const InjectedFault fault = faultAt(RestoreStep::CopyArchive);
    if (fault == InjectedFault::Crash)
        return QStringLiteral("the restore was stopped");
    source->copy = stagingFile(CopyName);
    QString refusal = fault == InjectedFault::Fail ? QStringLiteral("it could not be copied: %1").arg(errnoText(ENOSPC))
                                                   : copyArchive(archive, source->copy, source);
    if (refusal.isEmpty()) {
        ZipResult listing;
        const int listed = listBackupArchive(source->copy, &listing);
        if (listed == 2)
            refusal = QStringLiteral("it is too small to be a zip archive");
        else if (listed != 0)
            refusal = QStringLiteral("it is not a zip archive");
        else
            refusal = backupArchiveRefusal(source->copy);
    }
    if (!refusal.isEmpty())
        discardRestore();
    return refusal;
}

bool restoreSourceUnchanged(const RestoreSource &source)
{
    struct stat st {};
    return ::stat(encoded(source.original).constData(), &st) == 0 && sameStamp(st, source);
}

ZipResult applyRestore(const RestoreSource &source, const ZipProgress &progress, const std::atomic<bool> *cancel)
{
    const InjectedFault extractFault = faultAt(RestoreStep::ExtractFiles);
    if (extractFault == InjectedFault::Crash)
        return stopped();
    ZipResult extracted =
        extractFault == InjectedFault::Fail
            ? failed(QStringLiteral("The restored files could not be written: %1.").arg(errnoText(ENOSPC)))
            : zipExtractAll(source.copy, stagingFile(FilesName), progress, cancel);
    if (!extracted.ok) {
        discardRestore();
        return extracted;
    }

    // Every file is staged: once they are on the disk, the mark says that the
    // restore goes on from here whatever happens.
    const InjectedFault markFault = faultAt(RestoreStep::MarkComplete);
    if (markFault == InjectedFault::Crash)
        return stopped();
    QString error;
    if (markFault == InjectedFault::Fail)
        error = QStringLiteral("The restored files could not be written to the disk: %1.").arg(errnoText(ENOSPC));
    if (error.isEmpty() && syncStagedFiles(&error)) {
        const int fd = ::open(encoded(stagingFile(CompleteName)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            error = QStringLiteral("The restore could not be marked complete: %1.").arg(errnoText(errno));
        else
            ::close(fd);
    }
    if (!error.isEmpty()) {
        discardRestore();
        return failed(error);
    }
    syncFolder(restoreStagingPath());
    return finishStaged(extracted.written);
}

ScopedRestoreFaults::ScopedRestoreFaults(Hook hook) : previous_(std::move(faultHook()))
{
    faultHook() = std::move(hook);
}

ScopedRestoreFaults::~ScopedRestoreFaults()
{
    faultHook() = std::move(previous_);
}

} // namespace lv
