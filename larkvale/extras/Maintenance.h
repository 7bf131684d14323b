#pragma once
// Data maintenance of the main program.

namespace lv {
// Converts the version-1 song files of every country (asked for by the marker
// file deleteme.txt at start-up). Returns true when the files were converted,
// so that the marker may go.
bool ConvertVersion1Files();
}
