/*
 * Names the application, prints the program folder's path to standard output and returns without
 * running the event loop.
 */
#include <QApplication>
#include <QTextStream>

#include "database/ProgramFolder.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Larkvale"));
    QTextStream(stdout) << "Program folder: " << lv::ProgramFolder::path() << Qt::endl;
    return 0;
}
