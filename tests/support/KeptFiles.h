#pragma once
// Pictures and printed pages that tests keep for a person to look at. They go
// into the build folder (a "screenshots" folder beside the test programs, or
// the folder that LV_SCREENSHOT_DIR names), never into the system's shared
// temporary folder, where two runs on one machine would overwrite each other.
#include <QString>

namespace lvtest {

// The full path for a kept file of this name; its folder exists.
QString keptFile(const QString &name);

} // namespace lvtest
