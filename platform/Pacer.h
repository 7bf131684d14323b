#pragma once
// Paces the visible updates of long work: a progress bar or a text shown at
// every step would cost more than the work itself when steps are thousands of
// small files. due() says whether enough time has passed since the last
// update that was let through (about 20 updates a second by default); the
// first call is always due, so the user sees the work start at once.
#include <QElapsedTimer>

namespace lv {

class Pacer {
public:
    explicit Pacer(int intervalMs = 50) : intervalMs_(intervalMs) {}
    bool due()
    {
        if (!timer_.isValid() || timer_.elapsed() >= intervalMs_) {
            timer_.start();
            return true;
        }
        return false;
    }
    // The next call of due() lets the update through (e.g. at the last step).
    void reset() { timer_.invalidate(); }

private:
    int intervalMs_;
    QElapsedTimer timer_;
};

} // namespace lv
