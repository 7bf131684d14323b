/*
 * Gives each test a fresh, empty program folder. The constructor saves the current ProgramFolder
 * path and points it at a QTemporaryDir. The destructor body restores the saved path before the
 * directory member is destroyed and removed. The file helpers take '/'-separated names relative to
 * that folder and resolve them through file().
 */
#include "tests/support/TempProgramFolder.h"
#include "database/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace lvtest {
QStringList fileTree(const QString &root)
{
    QStringList out;
    // Hidden and System entries are listed too, so dotfiles appear, and the sort gives one fixed
    // order for comparing whole trees.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(root).relativeFilePath(it.next()));
    out.sort();
    return out;
}

TempProgramFolder::TempProgramFolder()
{
    previous_ = lv::ProgramFolder::path();
    lv::ProgramFolder::set(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    lv::ProgramFolder::set(previous_);
}

void TempProgramFolder::write(const QString &relative, const QByteArray &bytes) const
{
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // A failed open writes nothing and reports nothing.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TempProgramFolder::read(const QString &relative) const
{
    QFile f(file(relative));
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TempProgramFolder::exists(const QString &relative) const
{
    return QFileInfo::exists(file(relative));
}

void TempProgramFolder::mkdir(const QString &relative) const
{
    QDir().mkpath(file(relative));
}
}
