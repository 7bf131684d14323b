/*
 * Starts the program: names it, sets its icon, registers the window commands, then shows the intro
 * and runs the event loop only if the intro loads.
 */
#include <QApplication>

#include "larkvale/app/Intro.h"
#include "larkvale/app/RegisterWindows.h"
#include "platform/ProgramIcon.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Larkvale"));
    lv::installProgramIcon(QStringLiteral("Larkvale"));
    lv::registerWindows();
    auto *intro = new lv::Intro;
    if (!intro->load())
        return 0;
    return app.exec();
}
