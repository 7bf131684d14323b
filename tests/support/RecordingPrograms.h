#pragma once
// The programs of the tests: every start of another program is recorded with
// its arguments instead of made.
#include "platform/Programs.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lv {

// Records every call instead of starting anything.
class RecordingPrograms : public Programs {
public:
    struct Call {
        QString kind; // "start", "open", "folder", "editor", "player"
        QString program;
        QStringList arguments;
    };
    std::vector<Call> calls;
    bool startResult = true;
    int openResult = OpenStarted; // returned for safe existing files
    bool folderResult = true;
    bool editorResult = true;
    bool playerResult = true;

    bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
    int openWithAssociatedProgram(const QString &file, const QStringList &parameters) override;
    bool openFolder(const QString &folder) override;
    bool openInTextEditor(const QString &file) override;
    bool openWithMediaPlayer(const QString &file) override;
};

class ScopedRecordingPrograms {
public:
    ScopedRecordingPrograms();
    ~ScopedRecordingPrograms();
    RecordingPrograms *operator->() { return p_; }
    RecordingPrograms &operator*() { return *p_; }

private:
    RecordingPrograms *p_;
};

} // namespace lv
