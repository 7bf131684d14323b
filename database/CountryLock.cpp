#include "database/CountryLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <map>
#include <QLockFile>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <memory>

namespace lv {
namespace {
constexpr int DefaultWaitMs = 5000;
std::atomic<int> waitMs{DefaultWaitMs};

// The locks this process holds, by folder.
struct Held {
    std::unique_ptr<QLockFile> file;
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

// One attempt: true when this thread now holds the lock (once more).
bool tryTake(const QString &key)
{
    const QMutexLocker guard(&heldMutex());
    Held &h = heldLocks()[key];
    if (h.count > 0) {
        if (h.thread != QThread::currentThreadId())
            return false;
        ++h.count;
        return true;
    }
    if (!h.file) {
        h.file = std::make_unique<QLockFile>(QDir(key).filePath(CountryLockFileName));
        // Only a holder that no longer runs loses its lock, however long it
        // has held it.
        h.file->setStaleLockTime(0);
    }
    if (!h.file->tryLock(0)) {
        heldLocks().erase(key);
        return false;
    }
    h.thread = QThread::currentThreadId();
    h.count = 1;
    return true;
}

void release(const QString &key)
{
    const QMutexLocker guard(&heldMutex());
    auto it = heldLocks().find(key);
    if (it == heldLocks().end() || --it->second.count > 0)
        return;
    it->second.file->unlock();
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
