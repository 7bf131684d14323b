#pragma once
// A fresh, empty program folder for one test; ProgramFolder points at it for
// the test's lifetime and it is removed afterwards.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lvtest {
// Every file and folder below root (hidden ones included), relative and sorted.
QStringList fileTree(const QString &root);

#ifdef LV_SOURCE_DIR
// The language file the program ships (its real captions), for a test's
// LANG/English.ini; empty when it cannot be read.
inline QByteArray shippedLanguageFile()
{
    QFile f(QStringLiteral(LV_SOURCE_DIR "/resources/LANG/English.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
#endif

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return dir_.path(); }
    // Full path of a relative name inside the folder ('/' separated).
    QString file(const QString &relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    // Writes bytes to a relative name, creating its folders.
    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;
    void mkdir(const QString &relative) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};
}
