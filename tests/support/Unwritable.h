#pragma once
// Makes a folder or file impossible to change for the life of a guard, for
// tests of what the user is told when a write fails. The immutable flag binds
// root too (tests run as root in CI); where the file system does not allow it,
// the guard falls back to read-only permissions.
#include "tests/support/FileFlags.h"

#include <QFile>
#include <QString>

namespace lvtest {

class UnwritableGuard {
public:
    explicit UnwritableGuard(const QString &path) : path_(path), immutable_(setImmutable(path, true))
    {
        if (!immutable_) {
            permissions_ = QFile::permissions(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~UnwritableGuard()
    {
        if (immutable_)
            setImmutable(path_, false);
        else
            QFile::setPermissions(path_, permissions_);
    }
    UnwritableGuard(const UnwritableGuard &) = delete;
    UnwritableGuard &operator=(const UnwritableGuard &) = delete;

private:
    QString path_;
    bool immutable_;
    QFile::Permissions permissions_;
};

} // namespace lvtest
