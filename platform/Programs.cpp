/*
 * Starts other programs on a freedesktop desktop and decides which files may be handed to the
 * desktop's handlers. A process-wide Programs object carries the calls. It is created lazily as
 * DesktopPrograms and can be replaced through setPrograms, and the sibling helpers route through
 * it. Each path that hands a file to xdg-open first passes it through dataFileToHandOver, which
 * resolves links and refuses programs, scripts and launchers by content and type. The media player
 * path reads the handler's desktop entry and turns its Exec line into an argument list with
 * desktopExecCommand.
 */
#include "platform/Programs.h"
#include "database/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace lv {
namespace {
// Holds the current implementation. The function-local static is built on first use, so programs()
// and setPrograms() share one slot without depending on initialisation order between files.
std::unique_ptr<Programs> &slot()
{
    static std::unique_ptr<Programs> p;
    return p;
}

// Runs a short helper program and returns its trimmed output.
QString runQuiet(const QString &program, const QStringList &args)
{
    // A missing helper gives an empty string, which callers read as "no answer". A helper still
    // running after 3000 ms gives the same result.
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
    // Two queries are made: first the file's MIME type, then the default handler of that type. An
    // empty answer at either step means the desktop has no handler.
    const QString mime =
        runQuiet(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file});
    if (mime.isEmpty())
        return QString();
    return runQuiet(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
}
}

Programs &programs()
{
    auto &p = slot();
    // Created on the first call when no replacement was installed. A later setPrograms destroys
    // this object, so callers should not keep the returned reference across such a call.
    if (!p)
        p = std::make_unique<DesktopPrograms>();
    return *p;
}

void setPrograms(std::unique_ptr<Programs> p)
{
    // The previous implementation is destroyed here. Passing nullptr makes the next programs()
    // call create a fresh DesktopPrograms.
    slot() = std::move(p);
}

QString siblingProgramPath(const QString &name)
{
    // Joins the folder and the name with '/'; no check that the file exists is made here.
    return ProgramFolder::path() + QLatin1Char('/') + name;
}

bool startSiblingProgram(const QString &name, const QStringList &arguments)
{
    // The call goes through programs(), so a replacement implementation receives it, and the
    // program folder becomes the working folder.
    return programs().startDetached(siblingProgramPath(name), arguments, ProgramFolder::path());
}

namespace {
// Types whose files run code when the desktop opens them: programs and
// libraries, scripts (all of which the database derives from
// application/x-executable), desktop entries and other launchers.
bool isLauncherType(const QMimeType &type)
{
    static const QStringList launchers = {QStringLiteral("application/x-executable"),
                                          QStringLiteral("application/x-sharedlib"),
                                          QStringLiteral("application/x-pie-executable"),
                                          QStringLiteral("application/x-elf"),
                                          QStringLiteral("application/x-mach-binary"),
                                          QStringLiteral("application/x-ms-dos-executable"),
                                          QStringLiteral("application/x-msdownload"),
                                          QStringLiteral("application/x-msi"),
                                          QStringLiteral("application/x-ms-shortcut"),
                                          QStringLiteral("application/x-mswinurl"),
                                          QStringLiteral("application/x-shellscript"),
                                          QStringLiteral("application/x-desktop"),
                                          QStringLiteral("application/x-java"),
                                          QStringLiteral("application/x-java-archive"),
                                          QStringLiteral("application/vnd.appimage"),
                                          QStringLiteral("application/x-executable-script"),
                                          QStringLiteral("text/vbscript"),
                                          QStringLiteral("text/javascript"),
                                          QStringLiteral("application/javascript")};
    // Ancestors catch subtypes that the list does not name. The type's own name and aliases are
    // added so that exact matches count too.
    QStringList names = type.allAncestors();
    names << type.name() << type.aliases();
    for (const QString &name : std::as_const(names))
        if (launchers.contains(name))
            return true;
    return false;
}

// Pictures, sounds, videos and texts, and the few document and media
// containers that the programs hand over under another top-level type.
bool isDataType(const QMimeType &type)
{
    // For these four, only the part before '/' is compared, so image/png or text/plain match by
    // their top-level type.
    static const QStringList kinds = {QStringLiteral("image"), QStringLiteral("audio"), QStringLiteral("video"),
                                      QStringLiteral("text")};
    static const QStringList containers = {QStringLiteral("application/pdf"), QStringLiteral("application/ogg"),
                                           QStringLiteral("application/vnd.ms-asf"),
                                           QStringLiteral("application/vnd.rn-realmedia"),
                                           QStringLiteral("application/x-matroska")};
    // Unlike isLauncherType, ancestors are not consulted: a type counts as data only by its own
    // name or one of its aliases.
    QStringList names = type.aliases();
    names << type.name();
    for (const QString &name : std::as_const(names))
        if (kinds.contains(name.section(QLatin1Char('/'), 0, 0)) || containers.contains(name))
            return true;
    return false;
}
} // namespace

QString dataFileToHandOver(const QString &file)
{
    // The empty string is the refusal signal for every check in this function, starting with an
    // empty path.
    if (file.isEmpty())
        return QString();
    // A link counts for the file it leads to; the permission bits count for
    // nothing (every file of a FAT, NTFS or network drive has them all).
    const QString target = QFileInfo(file).canonicalFilePath();
    if (target.isEmpty())
        return QString();
    const QFileInfo real(target);
    if (!real.isFile()) // folders, devices, pipes and sockets
        return QString();
    QFile f(target);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Four bytes are enough for "#!" and the ELF magic number. Either one is refused whatever the
    // type database says.
    const QByteArray head = f.read(4);
    f.close();
    if (head.startsWith("#!") || head == QByteArray("\x7F"
                                                    "ELF",
                                                    4))
        return QString();
    const QMimeDatabase types;
    // The first check uses content alone, so a launcher given a harmless extension is still
    // refused by what it holds.
    if (isLauncherType(types.mimeTypeForFile(real, QMimeDatabase::MatchContent)))
        return QString();
    // The type from name and content together; an empty file has only its name.
    const QMimeType type =
        types.mimeTypeForFile(real, real.size() == 0 ? QMimeDatabase::MatchExtension : QMimeDatabase::MatchDefault);
    // The combined type is checked for launchers again and must also be a data type.
    // application/zip, for example, passes the first test but fails isDataType and is refused.
    if (isLauncherType(type) || !isDataType(type))
        return QString();
    // The resolved path is returned rather than the given one, so callers hand over exactly the
    // file that was checked.
    return target;
}

bool isSafeDataFile(const QString &file)
{
    // True exactly when dataFileToHandOver returns a path.
    return !dataFileToHandOver(file).isEmpty();
}

bool DesktopPrograms::startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    // Accepts either a path to an executable file or a name found on PATH; anything else returns
    // false without trying to start it.
    if (!QFileInfo(program).isExecutable() && QStandardPaths::findExecutable(program).isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingFolder);
}

int DesktopPrograms::openWithAssociatedProgram(const QString &file, const QStringList &)
{
    // A missing file is reported apart from a refused one, so callers can tell OpenFileMissing
    // from OpenRefused.
    if (!QFileInfo::exists(file))
        return OpenFileMissing;
    // The desktop gets the checked file itself, not a link to it.
    const QString data = dataFileToHandOver(file);
    if (data.isEmpty())
        return OpenRefused;
    // A type with no default handler returns OpenNoProgram without starting xdg-open.
    if (desktopHandlerFor(data).isEmpty())
        return OpenNoProgram;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return OpenNoProgram;
    // The file's own folder becomes the working folder, and a failed start also maps to
    // OpenNoProgram.
    return QProcess::startDetached(opener, {data}, QFileInfo(data).absolutePath()) ? OpenStarted : OpenNoProgram;
}

bool DesktopPrograms::openFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // The folder is not passed through dataFileToHandOver, which refuses every folder; the isDir
    // test above is its only check.
    return !opener.isEmpty() && QProcess::startDetached(opener, {folder});
}

bool DesktopPrograms::openInTextEditor(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return false;
    QStringList candidates;
    const QString visual = qEnvironmentVariable("VISUAL");
    // A VISUAL value holding a space, such as a command with options, is skipped because it would
    // be started as one program name without being split.
    if (!visual.isEmpty() && !visual.contains(QLatin1Char(' ')))
        candidates << visual;
    candidates << QStringLiteral("gnome-text-editor") << QStringLiteral("gedit") << QStringLiteral("kate")
               << QStringLiteral("mousepad") << QStringLiteral("xed") << QStringLiteral("pluma")
               << QStringLiteral("leafpad");
    // The first candidate found on PATH decides the result: if it fails to start, no later
    // candidate and no desktop handler is tried.
    for (const QString &c : candidates) {
        const QString exe = QStandardPaths::findExecutable(c);
        if (!exe.isEmpty())
            return QProcess::startDetached(exe, {file});
    }
    // The desktop's handler of plain text, when it has one; like every file
    // handed to the desktop, only a data file (the handler of a desktop entry
    // or a script may run it).
    const QString data = dataFileToHandOver(file);
    if (!data.isEmpty() && !desktopHandlerFor(data).isEmpty()) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty())
            return QProcess::startDetached(opener, {data});
    }
    return false;
}

QStringList desktopExecCommand(const QString &execLine, const QString &file)
{
    // Split into words: blanks separate, double quotes group, and inside
    // quotes a backslash escapes the next character.
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < execLine.size(); ++i) {
        const QChar c = execLine[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < execLine.size())
                word += execLine[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
        } else if (c == QLatin1Char('"')) {
            // A quote starts or continues a word, so an empty pair "" still yields an empty word.
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote makes the whole line unusable instead of guessing where the word ends.
    if (quoted)
        return {};
    if (inWord)
        words << word;
    if (words.isEmpty())
        return {};

    // Example with file /a.mp3: the Exec line player -q "My Dir/%f" %U splits into [player, -q, My
    // Dir/%f, %U]. It becomes [player, -q, My Dir//a.mp3], and %U is dropped because the file was
    // already given.
    QStringList command;
    bool fileGiven = false;
    for (const QString &w : std::as_const(words)) {
        static const QStringList fileCodes = {QStringLiteral("%f"), QStringLiteral("%F"), QStringLiteral("%u"),
                                              QStringLiteral("%U")};
        // A word that is exactly a file code becomes the file as one whole argument. The file is
        // inserted once; each later file code adds nothing.
        if (fileCodes.contains(w)) {
            if (!fileGiven)
                command << file;
            fileGiven = true;
            continue;
        }
        QString out;
        for (qsizetype i = 0; i < w.size(); ++i) {
            // A '%' at the end of a word is kept as it is.
            if (w[i] != QLatin1Char('%') || i + 1 >= w.size()) {
                out += w[i];
                continue;
            }
            const QChar code = w[++i];
            if (code == QLatin1Char('%')) {
                out += code;
            } else if (QStringLiteral("fFuU").contains(code) && !fileGiven) {
                out += file;
                fileGiven = true;
            }
        }
        // A word that held only dropped codes disappears, while a word that was empty to begin
        // with (from "") stays as an empty argument.
        if (!out.isEmpty() || w.isEmpty())
            command << out;
    }
    // With no file code anywhere, the file goes last; "player --x" gives [player, --x, file].
    if (!fileGiven)
        command << file;
    return command;
}

bool DesktopPrograms::openWithMediaPlayer(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return false;
    // The desktop's program for sound files, from its desktop entry.
    const QString entry = runQuiet(QStringLiteral("xdg-mime"),
                                   {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("audio/mpeg")});
    // An entry id containing '/' is refused, so locate searches only by plain file name within the
    // application folders.
    if (entry.isEmpty() || entry.contains(QLatin1Char('/')))
        return false;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (path.isEmpty())
        return false;
    QFile f(path);
    // A desktop entry larger than 1 MiB is not read.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024)
        return false;
    QString execLine;
    bool inEntry = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Only Exec= lines inside the [Desktop Entry] group count, so action groups are ignored;
        // the last Exec= in that group wins.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            execLine = line.mid(5);
    }
    const QStringList command = desktopExecCommand(execLine, file);
    if (command.isEmpty())
        return false;
    // The first word is resolved through PATH (an absolute path to an executable also resolves).
    // The remaining words are passed as arguments without a shell.
    const QString program = QStandardPaths::findExecutable(command.first());
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, command.mid(1), QFileInfo(file).absolutePath());
}

} // namespace lv
