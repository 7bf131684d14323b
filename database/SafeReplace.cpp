#include "database/SafeReplace.h"
#include "database/PathResolver.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM ||
           err == EXDEV || err == EMLINK;
}

class Replacement {
public:
    Replacement(const QString &folder, const QString &targetName, const QString &tempName,
                const QString &backupName)
        : folder_(folder), targetName_(targetName),
          target_(QFile::encodeName(resolveIn(folder, targetName))),
          temp_(QFile::encodeName(resolveIn(folder, tempName))),
          backup_(backupName.isEmpty() ? QByteArray() : QFile::encodeName(resolveIn(folder, backupName)))
    {
    }

    FileResult run(const QByteArray &content);

private:
    InjectedFault fault(ReplaceStep step) const
    {
        return faultHook() ? faultHook()(step, targetName_) : InjectedFault::None;
    }
    FileResult failed(const QString &what, int err)
    {
        ::unlink(temp_.constData());
        return FileResult::failure(QStringLiteral("Could not save \"%1\": %2 (%3).")
                                       .arg(QFile::decodeName(target_), what, errnoText(err)));
    }
    static FileResult crashed()
    {
        return FileResult::failure(QStringLiteral("The save was stopped."));
    }
    QString name(const QByteArray &path) const { return QFileInfo(QFile::decodeName(path)).fileName(); }
    FileResult finishBySwapping();
    FileResult finishByLinking();
    FileResult renameTempOverTarget();

    QString folder_;
    QString targetName_;
    QByteArray target_;
    QByteArray temp_;
    QByteArray backup_;
};

FileResult Replacement::run(const QByteArray &content)
{
    if (!QFileInfo(folder_).isDir())
        return FileResult::failure(QStringLiteral("Could not save \"%1\": the folder \"%2\" does not exist.")
                                       .arg(targetName_, folder_));

    // The new file takes the permissions of the file it replaces; a file
    // the user made read-only is not replaced at all.
    struct stat old {};
    const bool replacing = ::stat(target_.constData(), &old) == 0;
    if (replacing && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target_.constData(), W_OK) != 0))
        return FileResult::failure(
            QStringLiteral("Could not save \"%1\": the file is read-only. Nothing was changed.")
                .arg(QFile::decodeName(target_)));

    switch (fault(ReplaceStep::CreateTemp)) {
    case InjectedFault::Crash: return crashed();
    case InjectedFault::Fail: return failed(QStringLiteral("creating ") + name(temp_), ENOSPC);
    default: break;
    }
    if (::unlink(temp_.constData()) != 0 && errno != ENOENT)
        return failed(QStringLiteral("removing the old ") + name(temp_), errno);
    const int fd = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const int writeErr = errno;
    if (::close(fd) != 0 || !written)
        return failed(QStringLiteral("writing ") + name(temp_), written ? errno : writeErr);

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
    if (::rename(temp_.constData(), target_.constData()) != 0)
        return failed(QStringLiteral("renaming ") + name(temp_), errno);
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

FileResult replaceFileSafely(const QString &folder, const QString &targetName, const QString &tempName,
                             const QString &backupName, const QByteArray &content)
{
    return Replacement(folder, targetName, tempName, backupName).run(content);
}

ScopedReplaceFaults::ScopedReplaceFaults(Hook hook) : previous_(std::move(faultHook()))
{
    faultHook() = std::move(hook);
}

ScopedReplaceFaults::ScopedReplaceFaults(ReplaceStep step, InjectedFault fault)
    : ScopedReplaceFaults([step, fault](ReplaceStep s, const QString &) {
          return s == step ? fault : InjectedFault::None;
      })
{
}

ScopedReplaceFaults::~ScopedReplaceFaults()
{
    faultHook() = std::move(previous_);
}
} // namespace lv
