#pragma once
// INI files as the programs have always read and written them: sections and
// keys without regard to case, a missing file, section or key reads as "",
// values are trimmed and lose one pair of surrounding quotes, lines starting
// with ';' are comments. Writing changes only the line of the key (or adds
// the key or the section) and keeps every other byte of the file. Texts are
// Windows-1252; written lines end with CR LF.
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace lv {

// Every caller of the routines below passes this buffer size.
constexpr int IniBufferSize = 255;

// A file parsed once, for looking up several keys without reading it again.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QByteArray &bytes);
    // Reads the file; a missing or unreadable file gives an empty IniFile.
    static IniFile load(const QString &path);

    // The value of key in section, "" when missing; at most bufferSize - 1
    // characters (nothing for a bufferSize below 1).
    QString value(const QString &section, const QString &key, int bufferSize = IniBufferSize) const;
    // The bytes with key set to value in section (created when missing).
    QByteArray withValue(const QString &section, const QString &key, const QString &value) const;
    const QByteArray &bytes() const { return bytes_; }

    struct Line; // one parsed line

private:
    QByteArray bytes_;
    std::shared_ptr<const std::vector<Line>> lines_;
};

// The path of FileName in Folder: Folder "" is the program folder, one
// trailing '\' of Folder is dropped, and FileName may hold '\' ("LANG\x.ini");
// each component is matched without regard to case.
QString iniFilePath(const QString &fileName, const QString &folder);

QString ReadIniString(const QString &section, const QString &key, const QString &fileName,
                      int bufferSize = IniBufferSize, const QString &folder = QString());

// Writes through a temporary file renamed over the old one, so a crash never
// leaves a half-written file. A line break in value ends the value (a value
// is one line). Returns false when the file could not be written; callers
// that follow the programs' behaviour ignore it.
bool WriteIniString(const QString &section, const QString &key, const QString &value, const QString &fileName,
                    const QString &folder = QString());

// Several keys in one write of the file, in the order given.
struct IniEntry {
    QString section, key, value;
};
bool WriteIniStrings(const QList<IniEntry> &entries, const QString &fileName, const QString &folder = QString());

} // namespace lv
