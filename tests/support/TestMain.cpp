// The main of every test program: a QApplication, so that windows are real,
// then GoogleTest. The application name is the program's title in messages.
//
// Run as "<test program> --hold-country-lock <country folder> <release file>",
// a test program stands for a second writer: it takes the country's lock,
// says "held" on its output, and keeps the lock until the release file
// exists (or it is killed).
#include "database/CountryLock.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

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
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Larkvale"));
    return RUN_ALL_TESTS();
}
