#pragma once
// The document windows of this folder are made by the window registry of
// larkvale/shell through factories; the program installs them at start.

namespace lv {
// Installs the factories of the country card and the contest window.
void registerViews();
}
