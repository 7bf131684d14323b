#pragma once
// Counts how often files are opened (by anyone) while the counter lives,
// through inotify: a test shows that an event reads a file once. Closes are
// watched too, since the kernel merges two equal events in a row.
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace lvtest {

class FileOpenCounter {
public:
    // Watches the files, which must exist.
    explicit FileOpenCounter(const QStringList &files) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &f : files) {
            const QString path = QFileInfo(f).canonicalFilePath();
            const int wd = fd_ < 0 || path.isEmpty()
                               ? -1
                               : inotify_add_watch(fd_, path.toLocal8Bit().constData(), IN_OPEN | IN_CLOSE);
            if (wd >= 0)
                watches_.insert(wd, f);
        }
    }
    ~FileOpenCounter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileOpenCounter(const FileOpenCounter &) = delete;
    FileOpenCounter &operator=(const FileOpenCounter &) = delete;

    // True when every file is watched.
    bool watching(int files) const { return watches_.size() == files; }

    // Opens of the file since the last call for it; -1 when it is not watched.
    int take(const QString &file)
    {
        drain();
        if (!counts_.contains(file) && !watches_.values().contains(file))
            return -1;
        return counts_.take(file);
    }

    // Reads the events waiting so far (the kernel keeps only a limited
    // number): a long run calls it now and then.
    void poll() { drain(); }

private:
    void drain()
    {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t off = 0; off < n;) {
                const auto *ev = reinterpret_cast<const inotify_event *>(buf + off);
                if (ev->mask & IN_OPEN)
                    ++counts_[watches_.value(ev->wd)];
                off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
        }
    }

    int fd_;
    QHash<int, QString> watches_;
    QHash<QString, int> counts_;
};

} // namespace lvtest
