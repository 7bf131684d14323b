#pragma once
// Another test program standing for a second writer of a country: it takes
// the country's lock (see TestMain.cpp, "--hold-country-lock") and keeps it
// until letGo is called or the object goes (then it is killed).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>

namespace lvtest {

struct OtherWriter {
    QProcess process;
    QString release;
    // Returns once the other program holds the lock (or after 20 s).
    OtherWriter(const QString &countryFolder, const QString &releaseFile) : release(releaseFile)
    {
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--hold-country-lock"), countryFolder, releaseFile});
        const QDeadlineTimer deadline(20000);
        while (!process.readAllStandardOutput().contains("held") && !deadline.hasExpired())
            process.waitForReadyRead(50);
    }
    ~OtherWriter()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;
    // The other program lets the lock go and ends.
    void letGo()
    {
        QFile f(release);
        f.open(QIODevice::WriteOnly);
    }
};

} // namespace lvtest
