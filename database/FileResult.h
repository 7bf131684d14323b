#pragma once
// The result of an operation that can fail with a reason for the user: a
// write, a copy, an archive, a check of an address. It is ok, or not ok with
// the reason in message (a sentence or a system's error text). Every such
// operation returns it, or a type built on it that adds what the operation
// found (ZipResult adds the entries and the files written); none hands its
// reason back through a `QString *error` beside a bool. A lookup that can
// only find nothing, with no reason to tell, returns std::optional instead.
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
