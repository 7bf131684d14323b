#pragma once
// Sound and video files made by the ffmpeg program at test time: a tone and,
// for a video, a moving test picture, a few seconds long.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace lvtest {

struct MediaFormat {
    const char *file;   // the file name (UTF-8)
    QStringList codecs; // ffmpeg's output options
    bool video;
};

// Writes the file; "" on success, else what went wrong.
inline QString makeMediaFile(const QString &path, const QStringList &codecs, bool video, int seconds)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return QStringLiteral("the ffmpeg program is missing: run scripts/install-deps.sh");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString length = QString::number(seconds);
    QStringList args = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    if (video)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("testsrc=size=160x120:rate=25:duration=") + length;
    args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
         << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=") + length << codecs << path;
    QProcess make;
    make.start(ffmpeg, args);
    if (!make.waitForFinished(60000))
        return QStringLiteral("ffmpeg did not finish");
    if (make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0)
        return QString::fromLocal8Bit(make.readAllStandardError());
    return QString();
}

} // namespace lvtest
