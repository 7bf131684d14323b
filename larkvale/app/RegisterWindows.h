#pragma once

namespace lv {
// Installs the factories and commands of every window of the main program's
// folders into the window registry.
void registerWindows();
}
