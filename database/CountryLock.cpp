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
#include <unistd.h>

namespace lv {
namespace {
constexpr int DefaultWaitMs = 5000;
std::atomic<int> waitMs{DefaultWaitMs};

// The locks this process holds, by folder: the open folder, on which this
// process holds the kernel's exclusive flock().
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

// Opens the country folder itself and takes the kernel's flock on it without
// waiting. Returns the open folder, or -1 when another process (or another
// open of this one) holds it. No file is made, written or synced, and the
// kernel drops the flock when its holder closes the folder or stops,
// however it stops: a writer that was killed leaves nothing behind.
int lockFolder(const QString &key)
{
    const int fd = ::open(QFile::encodeName(key).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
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
    const int fd = lockFolder(key);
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
