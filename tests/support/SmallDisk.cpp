/*
 * Mounts a size-limited tmpfs over a folder for the object's lifetime and detaches it on
 * destruction, but only when the mount succeeded.
 */
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

namespace lvtest {

SmallDisk::SmallDisk(const QString &folder, int sizeKiB) : folder_(folder)
{
    QDir().mkpath(folder);
    // For example, sizeKiB 64 gives "size=64k,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k,mode=0755";
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

}
