#pragma once
// Turns names stored with '\' (or '/') into real paths. Each component is
// taken as it is when it exists, else matched without regard to case among the
// entries of its folder, so "flags\s\Spain.GIF" finds "FLAGS/S/Spain.gif".
// A component that matches nothing keeps the spelling given, which is also how
// a file to be created is named (inside the existing folders' real case).
#include <QString>
#include <QStringList>

namespace lv {
// Splits a stored name on '\' and '/', dropping empty and "." components.
QStringList splitStoredName(const QString &stored);
// base: a real folder path; stored: a relative name. An absolute stored name
// (starting with '/') is resolved from the root instead.
QString resolvePath(const QString &base, const QString &stored);
// While one lives on a thread, the resolver there lists each folder at most
// once, so an event that resolves many names of one folder (a card's
// pictures, sound, video and lyrics, most of them missing) reads the folder
// once. The listings are forgotten when the outermost scope ends: a later
// event sees the folder as it is then.
class ResolverScope {
public:
    ResolverScope();
    ~ResolverScope();
    ResolverScope(const ResolverScope &) = delete;
    ResolverScope &operator=(const ResolverScope &) = delete;
};
// Joins a folder and a relative stored name and resolves it.
inline QString resolveIn(const QString &folder, const QString &stored)
{
    return resolvePath(folder, stored);
}
}
