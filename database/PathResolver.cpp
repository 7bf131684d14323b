/*
 * Turns a stored name into a real path in two stages: one stat of the name as spelled and, only
 * when that fails, a walk over its components, each taken as given if it exists or else matched
 * without regard to case in its folder's listing. folderEntries keeps listings in a per-thread map
 * only while a ResolverScope lives, so nested scopes share one map.
 */
#include "database/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace lv {
namespace {
// Nesting count of live ResolverScopes on this thread; the listing map exists only while it is
// above zero.
thread_local int scopeDepth = 0;
thread_local QHash<QString, QStringList> *scopeListings = nullptr;

QStringList folderEntries(const QString &path)
{
    auto list = [&path] {
        // An empty path stands for the root, since an absolute stored name leaves path empty
        // before its first component.
        const QDir dir(path.isEmpty() ? QStringLiteral("/") : path);
        return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    if (!scopeListings)
        return list();
    auto it = scopeListings->constFind(path);
    // A listing is kept even when empty (a missing folder), so no folder is listed twice within a
    // scope.
    if (it == scopeListings->constEnd())
        it = scopeListings->insert(path, list());
    return *it;
}
}

ResolverScope::ResolverScope()
{
    if (scopeDepth++ == 0)
        scopeListings = new QHash<QString, QStringList>;
}

ResolverScope::~ResolverScope()
{
    if (--scopeDepth == 0) {
        delete scopeListings;
        scopeListings = nullptr;
    }
}

QStringList splitStoredName(const QString &stored)
{
    QStringList parts;
    QString cur;
    for (QChar c : stored) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/')) {
            if (!cur.isEmpty() && cur != QLatin1String("."))
                parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty() && cur != QLatin1String("."))
        parts << cur;
    return parts;
}

QString resolvePath(const QString &base, const QString &stored)
{
    QString path = stored.startsWith(QLatin1Char('/')) ? QString() : base;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The usual case: the name exists as spelled, checked with one call.
    const QStringList parts = splitStoredName(stored);
    if (!parts.isEmpty()) {
        const QString exact = path + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        struct stat st {};
        if (::stat(QFile::encodeName(exact).constData(), &st) == 0)
            return exact;
    }
    bool exists = true;
    for (const QString &part : parts) {
        const QString exact = path + QLatin1Char('/') + part;
        // Once a component has matched nothing, the rest are appended as given without further
        // lookups; ".." is never matched by case.
        if (!exists || part == QLatin1String("..") || QFileInfo::exists(exact)) {
            path = exact;
            if (exists && !QFileInfo::exists(exact))
                exists = false;
            continue;
        }
        QString found;
        const QStringList entries = folderEntries(path);
        for (const QString &e : entries) {
            // When several entries differ only by case, the first in listing order wins.
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty()) {
            exists = false;
            path = exact;
        } else {
            path += QLatin1Char('/') + found;
        }
    }
    return path.isEmpty() ? QStringLiteral("/") : path;
}
}
