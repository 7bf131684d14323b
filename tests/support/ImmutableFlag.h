#pragma once
// The immutable flag of a file or folder: nothing may change it while set,
// not even root (the tests run as root on CI, where read-only permissions do
// not stop a write).
#include <QString>

namespace lvtest {

// Sets or clears the flag; false when the file system or the user's rights
// do not allow it.
bool setImmutable(const QString &path, bool on);

} // namespace lvtest
