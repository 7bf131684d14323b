#pragma once
// Waiting for a condition instead of for a fixed time: the test goes on as
// soon as what it waits for has happened, and a loaded machine only makes it
// wait longer, never fail.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace lvtest {

// Checks done() at once and then about every everyMs milliseconds, handling
// the program's events in between, until it holds (true) or timeoutMs have
// passed (false). A longer everyMs suits checks that cost something, such as
// starting a program or walking the X server's windows.
template <class Done>
bool waitUntil(Done done, int timeoutMs = 5000, int everyMs = 10)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QDeadlineTimer step(qMin<qint64>(everyMs, deadline.remainingTime()));
        do {
            if (QCoreApplication::instance()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, int(step.remainingTime()));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            // The pause between two looks at the events: the only sleep the
            // tests need, always inside this loop.
            if (!step.hasExpired())
                QThread::msleep(qMin<qint64>(5, step.remainingTime()));
        } while (!step.hasExpired());
    }
    return true;
}

// Handles every event already waiting, deleted windows included, so that a
// check that something did NOT happen sees what the last action caused.
inline void handlePendingEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace lvtest
