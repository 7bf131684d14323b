#include "platform/Programs.h"
#include "database/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace lv {
namespace {
std::unique_ptr<Programs> &slot()
{
    static std::unique_ptr<Programs> p;
    return p;
}

// Runs a short helper program and returns its trimmed output.
QString runQuiet(const QString &program, const QStringList &args)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(3000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The desktop's handler for a file: the .desktop name that xdg-mime names.
QString desktopHandlerFor(const QString &file)
{
    const QString mime = runQuiet(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file});
    if (mime.isEmpty())
        return QString();
    return runQuiet(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
}
}

Programs &programs()
{
    auto &p = slot();
    if (!p)
        p = std::make_unique<DesktopPrograms>();
    return *p;
}

void setPrograms(std::unique_ptr<Programs> p)
{
    slot() = std::move(p);
}

QString siblingProgramPath(const QString &name)
{
    return ProgramFolder::path() + QLatin1Char('/') + name;
}

bool startSiblingProgram(const QString &name, const QStringList &arguments)
{
    return programs().startDetached(siblingProgramPath(name), arguments, ProgramFolder::path());
}

bool isSafeDataFile(const QString &file)
{
    const QFileInfo fi(file);
    if (!fi.exists() || !fi.isFile() || fi.isSymLink() || fi.isExecutable())
        return false;
    static const QStringList refused = {
        QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("csh"),
        QStringLiteral("zsh"), QStringLiteral("py"), QStringLiteral("pl"), QStringLiteral("rb"),
        QStringLiteral("jar"), QStringLiteral("exe"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("com"), QStringLiteral("vbs"), QStringLiteral("js"), QStringLiteral("run"),
        QStringLiteral("bin"), QStringLiteral("appimage"), QStringLiteral("deb"), QStringLiteral("msi"),
        QStringLiteral("lnk"), QStringLiteral("scr"), QStringLiteral("pif")};
    if (refused.contains(fi.suffix().toLower()))
        return false;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray head = f.read(4);
        if (head.startsWith("#!") || head == QByteArray("\x7F" "ELF", 4))
            return false;
    }
    return true;
}

bool DesktopPrograms::startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    if (!QFileInfo(program).isExecutable() && QStandardPaths::findExecutable(program).isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingFolder);
}

int DesktopPrograms::openWithAssociatedProgram(const QString &file, const QStringList &)
{
    if (!QFileInfo::exists(file))
        return OpenFileMissing;
    if (!isSafeDataFile(file))
        return OpenRefused;
    if (desktopHandlerFor(file).isEmpty())
        return OpenNoProgram;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return OpenNoProgram;
    return QProcess::startDetached(opener, {file}, QFileInfo(file).absolutePath()) ? OpenStarted : OpenNoProgram;
}

bool DesktopPrograms::openFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !opener.isEmpty() && QProcess::startDetached(opener, {folder});
}

bool DesktopPrograms::openInTextEditor(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return false;
    QStringList candidates;
    const QString visual = qEnvironmentVariable("VISUAL");
    if (!visual.isEmpty() && !visual.contains(QLatin1Char(' ')))
        candidates << visual;
    candidates << QStringLiteral("gnome-text-editor") << QStringLiteral("gedit") << QStringLiteral("kate")
               << QStringLiteral("mousepad") << QStringLiteral("xed") << QStringLiteral("pluma")
               << QStringLiteral("leafpad");
    for (const QString &c : candidates) {
        const QString exe = QStandardPaths::findExecutable(c);
        if (!exe.isEmpty())
            return QProcess::startDetached(exe, {file});
    }
    // The desktop's handler of plain text, when it has one; like every file
    // handed to the desktop, only a data file (the handler of a desktop entry
    // or a script may run it).
    if (isSafeDataFile(file) && !desktopHandlerFor(file).isEmpty()) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty())
            return QProcess::startDetached(opener, {file});
    }
    return false;
}

bool RecordingPrograms::startDetached(const QString &program, const QStringList &arguments, const QString &)
{
    calls.push_back({QStringLiteral("start"), program, arguments});
    return startResult && QFileInfo(program).isExecutable();
}

int RecordingPrograms::openWithAssociatedProgram(const QString &file, const QStringList &parameters)
{
    calls.push_back({QStringLiteral("open"), file, parameters});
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
