#pragma once
// The outcome of a write: success, or a failure with a message for the user.
#include <QString>

namespace lv {
struct FileResult {
    bool ok = true;
    QString message; // empty on success

    static FileResult success() { return {}; }
    static FileResult failure(const QString &message) { return {false, message}; }
    explicit operator bool() const { return ok; }
};
}
