#pragma once
// The advisory lock on the entry files of a country folder. Every writer that
// rewrites a country's files (Larkvale's editor, semi-final window and
// conversion, Larkmend's installer and additions) holds it from reading the
// records it changes until the new file is in place, so that two writers
// never interleave: the second one waits, and is told when the first does
// not finish in time.
//
// The lock is the kernel's flock() on the country folder itself: nothing is
// written for it, and it goes with the process that holds it, so a writer
// that stopped or was killed never leaves it held nor leaves a file behind.
// Within one process the lock may be taken again by the thread that holds
// it; another thread of the process waits as another process does.
#include <QString>

namespace lv {

class CountryLock {
public:
    // Waits for the lock of a country folder (a real path) up to the wait
    // in force (setWait); isHeld tells whether it was had.
    explicit CountryLock(const QString &folder);
    ~CountryLock();
    CountryLock(const CountryLock &) = delete;
    CountryLock &operator=(const CountryLock &) = delete;

    bool isHeld() const { return held_; }
    // Why the lock could not be had, for the user; empty when it is held.
    QString refusal() const;

    // How long a writer waits for a lock held elsewhere (milliseconds).
    static int wait();
    // While alive, writers wait this long instead (a short wait for tests).
    class ScopedWait {
    public:
        explicit ScopedWait(int ms);
        ~ScopedWait();
        ScopedWait(const ScopedWait &) = delete;
        ScopedWait &operator=(const ScopedWait &) = delete;

    private:
        int previous_;
    };

private:
    QString key_;
    QString folder_;
    bool held_ = false;
};

} // namespace lv
