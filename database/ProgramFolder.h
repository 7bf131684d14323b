#pragma once
// The one place that knows where the program folder is. Nothing uses the
// current folder implicitly: every file of the system is found from here.
#include <QString>

namespace lv {
class ProgramFolder {
public:
    // The folder set last, else the folder of the running executable.
    static QString path();
    static void set(const QString &folder);
    // The real path of a name stored relative to the program folder
    // (components split on '\' and '/', matched without regard to case).
    static QString file(const QString &storedName);
};
}
