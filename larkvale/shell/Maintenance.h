#pragma once
// Data maintenance of the main program.

namespace lv {
// Converts the version-1 song files of every country (asked for by the marker
// file deleteme.txt at start-up).
void ConvertVersion1Files();
}
