#include "database/SafeReplace.h"
#include "database/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {
namespace {
ScopedReplaceFaults::Hook &faultHook()
{
    static ScopedReplaceFaults::Hook hook;
    return hook;
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool existsNoFollow(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, const QByteArray &content)
{
    const char *p = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Copies a file to a new name and syncs it; used where hard links are not
// supported. A partial copy is removed.
bool copyFileSynced(const QByteArray &from, const QByteArray &to, int *err)
{
    QFile in(QFile::decodeName(from));
    if (!in.open(QIODevice::ReadOnly)) {
        *err = EIO;
        return false;
    }
    const QByteArray content = in.readAll();
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    const bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    *err = errno;
    ::close(fd);
    if (!ok)
        ::unlink(to.constData());
    return ok;
}

bool exchangeNames(const QByteArray &a, const QByteArray &b)
{
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
}

bool isUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM || err == EXDEV ||
           err == EMLINK;
}

// The temporary files this process is writing now (full paths).
QMutex &activeMutex()
{
    static QMutex m;
    return m;
}
QSet<QByteArray> &activeTemps()
{
    static QSet<QByteArray> set;
    return set;
}

// "temp.lvd" gives the stem "temp" and the suffix ".lvd"; a name without a
// point gets no suffix.
void splitTempName(const QString &tempName, QString *stem, QString *suffix)
{
    const qsizetype dot = tempName.lastIndexOf(QLatin1Char('.'));
    *stem = dot > 0 ? tempName.left(dot) : tempName;
    *suffix = dot > 0 ? tempName.mid(dot) : QString();
}

QString uniqueTempName(const QString &tempName)
{
    static std::atomic<int> counter{0};
    QString stem, suffix;
    splitTempName(tempName, &stem, &suffix);
    return QStringLiteral("%1-%2-%3%4").arg(stem).arg(::getpid()).arg(++counter).arg(suffix);
}

// The process id in a unique temp name made from stem and suffix
// ("<stem>-<pid>-<n><suffix>", without regard to case), or -1.
qint64 uniqueTempOwner(const QString &name, const QString &stem, const QString &suffix)
{
    if (name.size() < stem.size() + suffix.size() + 4 || !name.startsWith(stem, Qt::CaseInsensitive) ||
        !name.endsWith(suffix, Qt::CaseInsensitive))
        return -1;
    const QStringView middle = QStringView(name).mid(stem.size(), name.size() - stem.size() - suffix.size());
    // "-<digits>-<digits>"
    const qsizetype second = middle.indexOf(QLatin1Char('-'), 1);
    const auto digits = [](QStringView v) {
        return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (middle.front() != u'-' || second < 0 || !digits(middle.mid(1, second - 1)) || !digits(middle.mid(second + 1)))
        return -1;
    bool ok = false;
    const qint64 pid = middle.mid(1, second - 1).toLongLong(&ok);
    return ok ? pid : -1;
}

// Removes what earlier replacements through this temp name left in the
// folder: the plain name of older builds, and unique names of processes
// that have stopped or, for this process, that no replacement is writing.
// Runs before every replacement, so the folder is read once, name by name.
void removeLeftOverTemps(const QString &folder, const QString &tempName)
{
    QString stem, suffix;
    splitTempName(tempName, &stem, &suffix);
    const QDir qdir(folder);
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const qint64 self = ::getpid();
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_type == DT_DIR)
            continue;
        const QString name = QFile::decodeName(e->d_name);
        const bool plain = name.compare(tempName, Qt::CaseInsensitive) == 0;
        const qint64 pid = plain ? -1 : uniqueTempOwner(name, stem, suffix);
        if (!plain && pid < 0)
            continue;
        // Named as the replacement names its temporary file (activeTemps).
        const QByteArray path = QFile::encodeName(qdir.filePath(name));
        struct stat st {};
        if (e->d_type != DT_REG && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            continue; // a folder, or a link to one
        bool stale = plain || !processIsAlive(pid);
        if (pid == self) {
            const QMutexLocker lock(&activeMutex());
            stale = !activeTemps().contains(path);
        }
        if (stale)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

// Marks a temporary file as being written by this process while alive.
class ActiveTemp {
public:
    explicit ActiveTemp(const QByteArray &path) : path_(path)
    {
        const QMutexLocker lock(&activeMutex());
        activeTemps().insert(path_);
    }
    ~ActiveTemp()
    {
        const QMutexLocker lock(&activeMutex());
        activeTemps().remove(path_);
    }
    ActiveTemp(const ActiveTemp &) = delete;
    ActiveTemp &operator=(const ActiveTemp &) = delete;

private:
    QByteArray path_;
};

// Writes the new content into an open file: the bytes given, or a copy of a
// source file read block by block.
using ContentWriter = std::function<bool(int fd, int *err)>;

ContentWriter bytesWriter(const QByteArray &content)
{
    return [content](int fd, int *err) {
        const bool ok = writeAll(fd, content);
        *err = errno;
        return ok;
    };
}

ContentWriter fileWriter(const QString &source)
{
    return [source](int fd, int *err) {
        const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            *err = errno;
            return false;
        }
        QByteArray block(1 << 20, Qt::Uninitialized);
        bool ok = true;
        for (;;) {
            const ssize_t n = ::read(in, block.data(), static_cast<size_t>(block.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *err = errno;
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (!writeAll(fd, QByteArray::fromRawData(block.constData(), n))) {
                *err = errno;
                ok = false;
                break;
            }
        }
        ::close(in);
        return ok;
    };
}

// Syncs a folder and then closes a handle (if any) on a thread that serves
// every such request of the process in turn (started once: starting a
// thread costs about as much as the sync); where it could not be started,
// here.
void syncFolderAndCloseInBackground(const QString &folder, int fd)
{
    struct Finisher {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::pair<QString, int>> work;
        bool running = false;

        Finisher()
        {
            try {
                std::thread([this] { serve(); }).detach();
                running = true;
            } catch (const std::system_error &) {
            }
        }
        [[noreturn]] void serve()
        {
            for (;;) {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !work.empty(); });
                const auto [folder, fd] = work.front();
                work.pop_front();
                lock.unlock();
                finish(folder, fd);
            }
        }
        static void finish(const QString &folder, int fd)
        {
            syncFolder(folder);
            if (fd >= 0)
                ::close(fd);
        }
    };
    // Never destroyed: its thread serves to the end of the process.
    static Finisher *const finisher = new Finisher;
    if (!finisher->running) {
        Finisher::finish(folder, fd);
        return;
    }
    {
        const std::lock_guard lock(finisher->mutex);
        finisher->work.emplace_back(folder, fd);
    }
    finisher->wake.notify_one();
}

// Runs work(0) to work(n - 1) on up to eight threads at once and returns
// when all are done. Disk syncs issued together share the device's cache
// flushes, where one after the other each waits for a flush of its own.
void atOnce(size_t n, const std::function<void(size_t)> &work)
{
    std::atomic<size_t> next{0};
    const auto run = [&] {
        for (size_t i = next++; i < n; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < std::min<size_t>(8, n); ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error &) {
            break; // the threads there are do the rest
        }
    }
    run();
    for (std::thread &t : helpers)
        t.join();
}

// Writes the pieces that produce hands over as they come; after each
// quarter megabyte the disk is told to start writing it out.
ContentWriter piecesWriter(const std::function<bool(const ContentPut &)> &produce)
{
    return [&produce](int fd, int *err) {
        constexpr off_t WriteOutEvery = 1 << 18;
        off_t started = 0;
        off_t written = 0;
        int putErr = 0;
        const ContentPut put = [&](const char *data, qsizetype size) {
            if (!writeAll(fd, QByteArray::fromRawData(data, size))) {
                putErr = errno;
                return false;
            }
            written += size;
            if (written - started >= WriteOutEvery) {
                ::sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
                started = written;
            }
            return true;
        };
        const bool ok = produce(put);
        *err = ok ? 0 : (putErr != 0 ? putErr : ECANCELED);
        return ok;
    };
}

class Replacement {
public:
    Replacement(const QString &folder, const QString &targetName, const QString &tempName, const QString &backupName)
        : folder_(folder), targetName_(targetName), target_(QFile::encodeName(resolveIn(folder, targetName))),
          tempName_(tempName), temp_(QFile::encodeName(QDir(folder).filePath(uniqueTempName(tempName)))),
          backup_(backupName.isEmpty() ? QByteArray() : QFile::encodeName(resolveIn(folder, backupName)))
    {}

    FileResult run(const ContentWriter &write);
    // The two halves of run: the new content written to the temporary file
    // (and synced, unless syncLater), then the names changed (and the folder
    // synced, unless syncFolderLater).
    FileResult prepare(const ContentWriter &write, bool syncLater = false);
    FileResult syncTemp();
    FileResult finish(bool syncFolderLater = false);
    void abandon() { ::unlink(temp_.constData()); }
    // The last two steps of a new name happen after the call returns, on a
    // thread of their own: the folder is synced (the new content itself is
    // synced before it takes the name, so the name shows the old or the new
    // file whole at any moment) and the old content's disk space is given
    // back (the file system frees, and mounted so discards, a large file's
    // blocks when its last name and handle go).
    void finishInBackground() { finishInBackground_ = true; }
    const QString &folder() const { return folder_; }

private:
    InjectedFault fault(ReplaceStep step) const
    {
        return faultHook() ? faultHook()(step, targetName_) : InjectedFault::None;
    }
    FileResult failed(const QString &what, int err)
    {
        ::unlink(temp_.constData());
        return FileResult::failure(
            QStringLiteral("Could not save \"%1\": %2 (%3).").arg(QFile::decodeName(target_), what, errnoText(err)));
    }
    static FileResult crashed() { return FileResult::failure(QStringLiteral("The save was stopped.")); }
    QString name(const QByteArray &path) const { return QFileInfo(QFile::decodeName(path)).fileName(); }
    FileResult finishBySwapping();
    FileResult finishByLinking();
    FileResult renameTempOverTarget();

    bool syncFolderLater_ = false;
    bool finishInBackground_ = false;
    // Marks the temporary file as this process's own until the end.
    std::optional<ActiveTemp> active_;
    QString folder_;
    QString targetName_;
    QByteArray target_;
    QString tempName_;
    QByteArray temp_;
    QByteArray backup_;
};

FileResult Replacement::run(const ContentWriter &write)
{
    if (FileResult prepared = prepare(write); !prepared)
        return prepared;
    return finish();
}

FileResult Replacement::prepare(const ContentWriter &write, bool syncLater)
{
    if (!QFileInfo(folder_).isDir())
        return FileResult::failure(
            QStringLiteral("Could not save \"%1\": the folder \"%2\" does not exist.").arg(targetName_, folder_));

    // The new file takes the permissions of the file it replaces; a file
    // the user made read-only is not replaced at all.
    struct stat old {};
    const bool replacing = ::stat(target_.constData(), &old) == 0;
    if (replacing && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target_.constData(), W_OK) != 0))
        return FileResult::failure(QStringLiteral("Could not save \"%1\": the file is read-only. Nothing was changed.")
                                       .arg(QFile::decodeName(target_)));

    switch (fault(ReplaceStep::CreateTemp)) {
    case InjectedFault::Crash: return crashed();
    case InjectedFault::Fail: return failed(QStringLiteral("creating ") + name(temp_), ENOSPC);
    default: break;
    }
    removeLeftOverTemps(folder_, tempName_);
    active_.emplace(temp_);
    const int fd = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(QStringLiteral("creating ") + name(temp_), errno);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int err = errno;
        ::close(fd);
        return failed(QStringLiteral("creating ") + name(temp_), err);
    }

    switch (fault(ReplaceStep::WriteTemp)) {
    case InjectedFault::Crash: ::close(fd); return crashed();
    case InjectedFault::Fail: ::close(fd); return failed(QStringLiteral("writing ") + name(temp_), ENOSPC);
    default: break;
    }
    int writeErr = 0;
    bool written = write(fd, &writeErr);
    if (written && syncLater) {
        // Start writing the data out now, so that the sync that follows the
        // other files' writes finds it (mostly) on disk already.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    } else if (written && ::fsync(fd) != 0) {
        writeErr = errno;
        written = false;
    }
    if (::close(fd) != 0 || !written)
        return failed(QStringLiteral("writing ") + name(temp_), written ? errno : writeErr);
    return FileResult::success();
}

FileResult Replacement::syncTemp()
{
    const int fd = ::open(temp_.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(QStringLiteral("writing ") + name(temp_), errno);
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced)
        return failed(QStringLiteral("writing ") + name(temp_), err);
    return FileResult::success();
}

FileResult Replacement::finish(bool syncFolderLater)
{
    syncFolderLater_ = syncFolderLater;
    if (!existsNoFollow(target_) || backup_.isEmpty())
        return renameTempOverTarget();
    return finishBySwapping();
}

FileResult Replacement::renameTempOverTarget()
{
    switch (fault(ReplaceStep::RenameTemp)) {
    case InjectedFault::Crash: return crashed();
    case InjectedFault::Fail: return failed(QStringLiteral("renaming ") + name(temp_), ENOSPC);
    default: break;
    }
    // A handle on the old file keeps its blocks until it is closed.
    // (O_NONBLOCK: a FIFO under the target's name must not stop the open;
    // O_NOFOLLOW: a link is replaced, not what it points to.)
    const int old =
        finishInBackground_ ? ::open(target_.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        const int err = errno;
        if (old >= 0)
            ::close(old);
        return failed(QStringLiteral("renaming ") + name(temp_), err);
    }
    if (finishInBackground_)
        syncFolderAndCloseInBackground(folder_, old);
    else if (!syncFolderLater_)
        syncFolder(folder_);
    return FileResult::success();
}

FileResult Replacement::finishBySwapping()
{
    switch (fault(ReplaceStep::SwapTarget)) {
    case InjectedFault::Crash: return crashed();
    case InjectedFault::Fail: return failed(QStringLiteral("renaming ") + name(temp_), ENOSPC);
    case InjectedFault::Unsupported: return finishByLinking();
    default: break;
    }
    if (!exchangeNames(temp_, target_)) {
        const int err = errno;
        if (isUnsupported(err))
            return finishByLinking();
        return failed(QStringLiteral("renaming ") + name(temp_), err);
    }
    // The target now holds the new content and the temp name the old one.
    const InjectedFault f = fault(ReplaceStep::MoveBackup);
    if (f == InjectedFault::Crash)
        return crashed();
    if (f == InjectedFault::Fail || ::rename(temp_.constData(), backup_.constData()) != 0) {
        const int err = f == InjectedFault::Fail ? ENOSPC : errno;
        exchangeNames(temp_, target_); // put the old content back under the target's name
        return failed(QStringLiteral("renaming to ") + name(backup_), err);
    }
    // When the backup already was a link of the old file (left so by a
    // replacement that stopped after linking), renaming one link onto the
    // other does nothing: the temp name goes by itself.
    if (existsNoFollow(temp_))
        ::unlink(temp_.constData());
    if (!syncFolderLater_)
        syncFolder(folder_);
    return FileResult::success();
}

FileResult Replacement::finishByLinking()
{
    switch (fault(ReplaceStep::RemoveBackup)) {
    case InjectedFault::Crash: return crashed();
    case InjectedFault::Fail: return failed(QStringLiteral("removing ") + name(backup_), EACCES);
    default: break;
    }
    if (::unlink(backup_.constData()) != 0 && errno != ENOENT)
        return failed(QStringLiteral("removing ") + name(backup_), errno);

    const InjectedFault f = fault(ReplaceStep::LinkBackup);
    if (f == InjectedFault::Crash)
        return crashed();
    if (f == InjectedFault::Fail)
        return failed(QStringLiteral("creating ") + name(backup_), ENOSPC);
    if (f == InjectedFault::Unsupported || ::link(target_.constData(), backup_.constData()) != 0) {
        int err = f == InjectedFault::Unsupported ? EPERM : errno;
        if (!isUnsupported(err) || !copyFileSynced(target_, backup_, &err))
            return failed(QStringLiteral("creating ") + name(backup_), err);
    }
    return renameTempOverTarget();
}
} // namespace

bool processIsAlive(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

FileResult replaceFileSafely(const QString &folder, const QString &targetName, const QString &tempName,
                             const QString &backupName, const QByteArray &content)
{
    return Replacement(folder, targetName, tempName, backupName).run(bytesWriter(content));
}

FileResult replaceFilesSafely(const std::vector<FileReplacement> &files, qsizetype *failedAt)
{
    std::vector<std::unique_ptr<Replacement>> steps;
    steps.reserve(files.size());
    for (const FileReplacement &f : files)
        steps.push_back(std::make_unique<Replacement>(f.folder, f.targetName, f.tempName, f.backupName));
    // Each file that did not take its new content loses its temporary file;
    // the ones before it keep theirs.
    const auto stop = [&](size_t at, FileResult result) {
        for (size_t i = at + 1; i < steps.size(); ++i)
            steps[i]->abandon();
        if (failedAt)
            *failedAt = qsizetype(at);
        return result;
    };
    // Every temporary file written first, then all synced at once: the syncs
    // find their data written already and share the drive's flushes,
    // instead of one whole round to the disk per file.
    for (size_t i = 0; i < steps.size(); ++i)
        if (FileResult r = steps[i]->prepare(bytesWriter(files[i].content), true); !r) {
            for (size_t j = 0; j < i; ++j)
                steps[j]->abandon();
            return stop(i, r);
        }
    std::vector<FileResult> synced(steps.size());
    atOnce(steps.size(), [&](size_t i) { synced[i] = steps[i]->syncTemp(); });
    for (size_t i = 0; i < steps.size(); ++i)
        if (!synced[i]) {
            for (size_t j = 0; j < i; ++j)
                steps[j]->abandon();
            return stop(i, synced[i]);
        }
    // Only whole, synced files take their names; the folders are synced
    // once each at the end.
    QStringList folders;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (FileResult r = steps[i]->finish(true); !r) {
            for (const QString &folder : folders)
                syncFolder(folder);
            return stop(i, r);
        }
        if (!folders.contains(steps[i]->folder()))
            folders << steps[i]->folder();
    }
    atOnce(size_t(folders.size()), [&](size_t i) { syncFolder(folders.at(qsizetype(i))); });
    return FileResult::success();
}

FileResult replaceFile(const QString &path, const QByteArray &content)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return FileResult::failure(QStringLiteral("Could not save: no file name was given."));
    return Replacement(info.absolutePath(), info.fileName(), info.fileName() + QStringLiteral(".tmp"), QString())
        .run(bytesWriter(content));
}

FileResult replaceFileByPieces(const QString &path, const std::function<bool(const ContentPut &put)> &produce)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return FileResult::failure(QStringLiteral("Could not save: no file name was given."));
    Replacement replacement(info.absolutePath(), info.fileName(), info.fileName() + QStringLiteral(".tmp"), QString());
    replacement.finishInBackground();
    return replacement.run(piecesWriter(produce));
}

FileResult replaceFileWithFile(const QString &path, const QString &source)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return FileResult::failure(QStringLiteral("Could not save: no file name was given."));
    struct stat st {};
    if (::stat(QFile::encodeName(source).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileResult::failure(
            QStringLiteral("Could not copy \"%1\": it is not a readable file.").arg(QDir::toNativeSeparators(source)));
    return Replacement(info.absolutePath(), info.fileName(), info.fileName() + QStringLiteral(".tmp"), QString())
        .run(fileWriter(source));
}

ScopedReplaceFaults::ScopedReplaceFaults(Hook hook) : previous_(std::move(faultHook()))
{
    faultHook() = std::move(hook);
}

ScopedReplaceFaults::ScopedReplaceFaults(ReplaceStep step, InjectedFault fault)
    : ScopedReplaceFaults(
          [step, fault](ReplaceStep s, const QString &) { return s == step ? fault : InjectedFault::None; })
{}

ScopedReplaceFaults::~ScopedReplaceFaults()
{
    faultHook() = std::move(previous_);
}
} // namespace lv
