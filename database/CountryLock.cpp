#include "database/CountryLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lv {
namespace {
constexpr int DefaultWaitMs = 5000;
std::atomic<int> waitMs{DefaultWaitMs};

// The locks this process holds, by folder: the open lock file, on which
// this process holds the kernel's exclusive flock().
struct Held {
    int fd = -1;
    Qt::HANDLE thread = nullptr;
    int count = 0;
};
QMutex &heldMutex()
{
    static QMutex m;
    return m;
}
std::map<QString, Held> &heldLocks()
{
    static std::map<QString, Held> locks;
    return locks;
}

QString keyOf(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

QByteArray lockPath(const QString &key)
{
    return QFile::encodeName(QDir(key).filePath(CountryLockFileName));
}

// Opens the folder's lock file (made when missing; a link in its place is
// not followed) and takes its flock without waiting. Returns the open file,
// or -1 when another process or another open of this one holds it. The
// kernel drops the flock when its holder closes the file or stops, however
// it stops, so nothing is written into the file and nothing is synced; a
// file left by a writer that was killed is simply locked by the next one.
int lockFile(const QString &key)
{
    const QByteArray path = lockPath(key);
    // The holder removes the file before it lets the lock go, so a flock
    // won on a file that no longer bears the name is a lock on nothing:
    // open the name again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

// One attempt: true when this thread now holds the lock (once more).
bool tryTake(const QString &key)
{
    const QMutexLocker guard(&heldMutex());
    auto it = heldLocks().find(key);
    if (it != heldLocks().end()) {
        if (it->second.thread != QThread::currentThreadId())
            return false;
        ++it->second.count;
        return true;
    }
    const int fd = lockFile(key);
    if (fd < 0)
        return false;
    heldLocks()[key] = Held{fd, QThread::currentThreadId(), 1};
    return true;
}

void release(const QString &key)
{
    const QMutexLocker guard(&heldMutex());
    auto it = heldLocks().find(key);
    if (it == heldLocks().end() || --it->second.count > 0)
        return;
    // Removed while still held, so that no writer locks it afterwards.
    ::unlink(lockPath(key).constData());
    ::close(it->second.fd); // drops the flock
    heldLocks().erase(it);
}
} // namespace

CountryLock::CountryLock(const QString &folder) : key_(keyOf(folder)), folder_(folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QDeadlineTimer deadline(wait());
    for (;;) {
        if (tryTake(key_)) {
            held_ = true;
            return;
        }
        if (deadline.hasExpired())
            return;
        QThread::msleep(
            static_cast<unsigned long>(std::min<qint64>(25, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

CountryLock::~CountryLock()
{
    if (held_)
        release(key_);
}

QString CountryLock::refusal() const
{
    if (held_)
        return QString();
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir())
        return QStringLiteral("The folder \"%1\" does not exist. Nothing was saved.")
            .arg(QDir::toNativeSeparators(folder_));
    return QStringLiteral("The entries of %1 are being changed by another program or window (Larkmend, or "
                          "Larkvale's editor). Nothing was saved; please try again when it has finished.")
        .arg(QFileInfo(folder_).fileName());
}

int CountryLock::wait()
{
    return waitMs.load();
}

CountryLock::ScopedWait::ScopedWait(int ms) : previous_(waitMs.exchange(ms))
{}

CountryLock::ScopedWait::~ScopedWait()
{
    waitMs.store(previous_);
}

} // namespace lv
