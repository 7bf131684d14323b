/*
 * Each program start is stubbed by appending a Call with a kind tag and returning the scripted
 * result. Some calls also check the file, so a test still sees a missing or unusable file fail.
 */
#include "tests/support/RecordingPrograms.h"

#include <QFileInfo>

#include <memory>

namespace lv {

bool RecordingPrograms::openWithMediaPlayer(const QString &file)
{
    calls.push_back({QStringLiteral("player"), file, {}});
    return playerResult && QFileInfo(file).isFile();
}

bool RecordingPrograms::startDetached(const QString &program, const QStringList &arguments, const QString &)
{
    calls.push_back({QStringLiteral("start"), program, arguments});
    return startResult && QFileInfo(program).isExecutable();
}

int RecordingPrograms::openWithAssociatedProgram(const QString &file, const QStringList &parameters)
{
    calls.push_back({QStringLiteral("open"), file, parameters});
    // Checks for a missing file first, then for an unsafe one, so openResult is returned only for
    // an existing file that isSafeDataFile accepts.
    if (!QFileInfo::exists(file))
        return OpenFileMissing;
    if (!isSafeDataFile(file))
        return OpenRefused;
    return openResult;
}

bool RecordingPrograms::openFolder(const QString &folder)
{
    calls.push_back({QStringLiteral("folder"), folder, {}});
    return folderResult;
}

bool RecordingPrograms::openInTextEditor(const QString &file)
{
    calls.push_back({QStringLiteral("editor"), file, {}});
    return editorResult;
}

// Keeps a raw pointer for the test while the unique_ptr is handed to setPrograms; the destructor
// passes nullptr.
ScopedRecordingPrograms::ScopedRecordingPrograms()
{
    auto p = std::make_unique<RecordingPrograms>();
    p_ = p.get();
    setPrograms(std::move(p));
}

ScopedRecordingPrograms::~ScopedRecordingPrograms()
{
    setPrograms(nullptr);
}
} // namespace lv
