#pragma once
// The icon of each of the three programs, drawn here so that every window of
// a program (main window, dialogs, message boxes) shows it in its title bar
// and task bar instead of the toolkit's default.
#include <QIcon>
#include <QString>

namespace lv {

// The icon of "Larkvale", "Larkmend" or "Larkfetch" (another name gets the
// main program's colours), in the usual sizes from 16 to 128 pixels.
QIcon programIcon(const QString &program);

// Makes the program's icon the icon of every window of the application.
void installProgramIcon(const QString &program);

} // namespace lv
