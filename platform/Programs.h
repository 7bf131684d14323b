#pragma once
// Starting other programs: the sibling programs of the program folder, the
// desktop's handler of a data file, the file manager on a folder and the
// desktop's text editor. Arguments are always passed as a list, never through
// a shell. Tests install one that records the calls
// (tests/support/RecordingPrograms.h).
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace lv {

// Result of openWithAssociatedProgram: 31 means no program is associated
// (the value the callers test), 33 a started program, 2 a missing file and
// 5 a file that is refused (executables, scripts, desktop entries, folders).
enum : int { OpenNoProgram = 31, OpenStarted = 33, OpenFileMissing = 2, OpenRefused = 5 };

class Programs {
public:
    virtual ~Programs() = default;
    // Starts an executable without waiting; false when it could not start.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingFolder = QString()) = 0;
    // Opens a data file with the program the desktop associates with it.
    virtual int openWithAssociatedProgram(const QString &file, const QStringList &parameters = {}) = 0;
    // Opens a folder in the desktop's file manager; false when nothing could.
    virtual bool openFolder(const QString &folder) = 0;
    // Opens a text file in the desktop's text editor; false when none started.
    virtual bool openInTextEditor(const QString &file) = 0;
    // Starts the desktop's media player (the program it opens sound files
    // with) on a file; false when none could be started.
    virtual bool openWithMediaPlayer(const QString & /*file*/) { return false; }
};

Programs &programs();
void setPrograms(std::unique_ptr<Programs> p);

// Starts the sibling program `name` ("Larkmend", "Larkvale", "Larkfetch") of
// the program folder with the given arguments.
bool startSiblingProgram(const QString &name, const QStringList &arguments = {});
// The full path of the sibling program `name`.
QString siblingProgramPath(const QString &name);

// A file that may be handed to the desktop is judged by what it is, not by
// its permission bits: a regular file (a link counts for the file it leads
// to) whose type, from its content and name, is a picture, sound, video or
// text (or a PDF document or media container), and whose content is no
// program, script or launcher (ELF and other binaries, "#!", desktop entries).
// Returns the file's real path, or "" when it is refused.
QString dataFileToHandOver(const QString &file);
bool isSafeDataFile(const QString &file);

class DesktopPrograms : public Programs {
public:
    bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
    int openWithAssociatedProgram(const QString &file, const QStringList &parameters) override;
    bool openFolder(const QString &folder) override;
    bool openInTextEditor(const QString &file) override;
    bool openWithMediaPlayer(const QString &file) override;
};

// The program and arguments of a desktop entry's Exec line for one file: the
// line is split as the desktop entry format quotes it, %f %F %u %U become the
// file (added at the end when there is none), other field codes are dropped
// and %% is a percent sign. Empty when the line is empty or badly quoted.
QStringList desktopExecCommand(const QString &execLine, const QString &file);

} // namespace lv
