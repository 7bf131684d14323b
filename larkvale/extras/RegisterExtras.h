#pragma once
// The windows of this folder are opened from the main window and from the
// document windows through the window registry's commands; the program
// installs them at start.

namespace lv {
// Installs the commands of the multimedia browser, playlist, statistics, charts, export, backup, options, tips, credits
// and maintenance windows.
void registerExtras();
}
