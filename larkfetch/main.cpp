#include "larkfetch/DownloadFiles.h"
#include "platform/ProgramIcon.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Larkfetch"));
    lv::installProgramIcon(QStringLiteral("Larkfetch"));
    // Larkfetch reads no command line; the window is the whole program and
    // the program ends when it closes. The package server is the one that
    // settings.ini names, read once here.
    auto *window = new lv::DownloadFiles(lv::packageListAddress());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
