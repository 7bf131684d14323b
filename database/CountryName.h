#pragma once
// A country name becomes a folder name, a flag file name and part of many
// paths. Every place where a name from a file, a package or the user becomes a
// path checks it here, once.
#include <QString>

namespace lv {
// True when the name is one plain path component: not empty, no '\', '/',
// ':', not "." or "..", no control characters, no leading or trailing blank.
bool isPlainCountryName(const QString &name);
// The message shown when a name is refused.
QString refusedCountryNameMessage(const QString &name);
// True when the name is a plain file name (the same rules as a country name);
// used for file names that come from packages and downloads.
bool isPlainFileName(const QString &name);
}
