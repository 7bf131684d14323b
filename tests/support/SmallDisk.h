#pragma once
// A small file system of its own (tmpfs) mounted on a folder for one test, so
// that writes run into a real full disk. Mounting needs the right to mount
// (root in the test container); without it, available() is false and the
// test skips.
#include <QString>

namespace lvtest {
class SmallDisk {
public:
    // Mounts a tmpfs of sizeKiB on the folder (created when missing).
    SmallDisk(const QString &folder, int sizeKiB);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool available() const { return mounted_; }

private:
    QString folder_;
    bool mounted_ = false;
};
}
