/*
 * Starts the update program: names it, sets its icon, keeps the arguments after the program path
 * as text in Mendmain, then shows the options window and runs the event loop.
 */
#include "larkmend/LMOptions.h"
#include "larkmend/Mendmain.h"
#include "platform/ProgramIcon.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Larkmend"));
    lv::installProgramIcon(QStringLiteral("Larkmend"));
    lv::Mendmain().UpdateProgramArgument = lv::commandLineText(QCoreApplication::arguments().mid(1));
    auto *options = new lv::LMOptions;
    options->show();
    return app.exec();
}
