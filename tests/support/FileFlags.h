#pragma once
// File-system flags for tests of failing writes and deletes.
#include <QString>

namespace lvtest {
// Sets or clears the immutable flag of a file or folder (which binds root
// too: nothing in an immutable folder can be created or removed); false when
// the file system or the user's rights do not allow it.
bool setImmutable(const QString &path, bool on);
}
