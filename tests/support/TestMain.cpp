// The main of every test program, then GoogleTest. A program whose tests show
// windows (LV_TEST_WINDOWS=1) runs in a QApplication; without a display it
// runs none of its tests and says why (CTest shows them as skipped). The
// others (LV_TEST_WINDOWS=0) need no display and run in a QCoreApplication.
// The application name is the program's title in messages.
//
// Run as "<test program> --hold-country-lock <country folder> <release file>",
// a test program stands for a second writer: it takes the country's lock,
// says "held" on its output, and keeps the lock until the release file
// exists (or it is killed).
#include "database/CountryLock.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <cstring>
#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#ifndef LV_TEST_WINDOWS
#define LV_TEST_WINDOWS 1
#endif

namespace {
// The exit code by which CTest knows that a test was skipped.
constexpr int SkippedExitCode = 77;

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

// True when a QApplication can start: a platform that needs no display
// (QT_QPA_PLATFORM=offscreen, ...) or the display the platform uses.
bool hasDisplay()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform ? platform : "";
    if (name.rfind("xcb", 0) == 0)
        return isSet("DISPLAY");
    if (name.rfind("wayland", 0) == 0)
        return isSet("WAYLAND_DISPLAY");
    return !name.empty() || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}
} // namespace

namespace {
int holdCountryLock(const QString &folder, const QString &releaseFile)
{
    const lv::CountryLock::ScopedWait wait(30000);
    const lv::CountryLock lock(folder);
    if (!lock.isHeld())
        return 2;
    std::printf("held\n");
    std::fflush(stdout);
    const QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(releaseFile) && !deadline.hasExpired())
        QThread::msleep(5);
    return 0;
}
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--hold-country-lock") == 0) {
        QCoreApplication app(argc, argv);
        return holdCountryLock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests shows no window.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    std::unique_ptr<QCoreApplication> app;
    if (LV_TEST_WINDOWS) {
        if (!hasDisplay()) {
            std::printf("SKIPPED: these tests show windows and need a display, and none is set (DISPLAY, "
                        "WAYLAND_DISPLAY). Run them through scripts/test.sh, which starts Xvfb.\n");
            return SkippedExitCode;
        }
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Larkvale"));
    return RUN_ALL_TESTS();
}
