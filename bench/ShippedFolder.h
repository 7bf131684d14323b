#pragma once
// A program folder as a user has it, for the cases that time what the user
// waits for: the built program folder's shipped files (the Larkvale program,
// language files, pictures, default settings), without its demo database,
// holding the large generated database instead, and pictures for every entry
// of its first country. Made once per run in a temporary folder.
#include <QString>
#include <QStringList>

namespace lvbench {

struct ShippedFolder {
    QString path;
    QStringList countries;
};

const ShippedFolder &shippedFolder();

// Prints one line of a case's result: its figure, its goal and "FAIL" when
// the figure misses the goal.
void printVerdict(const char *name, double figureMs, double goalMs);

} // namespace lvbench
