#pragma once
// Makes a folder or file impossible to change for the life of a guard, for
// tests of what the user is told when a write fails. The immutable flag binds
// root too (tests run as root in CI); where the file system does not allow it,
// the guard falls back to read-only permissions.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lvtest {

// Sets or clears the immutable flag; false when the file system or the
// user's rights do not allow it.
inline bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

class UnwritableGuard {
public:
    explicit UnwritableGuard(const QString &path) : path_(path), immutable_(setImmutable(path, true))
    {
        if (!immutable_) {
            permissions_ = QFile::permissions(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~UnwritableGuard()
    {
        if (immutable_)
            setImmutable(path_, false);
        else
            QFile::setPermissions(path_, permissions_);
    }
    UnwritableGuard(const UnwritableGuard &) = delete;
    UnwritableGuard &operator=(const UnwritableGuard &) = delete;

private:
    QString path_;
    bool immutable_;
    QFile::Permissions permissions_;
};

} // namespace lvtest
