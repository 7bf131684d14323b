#include <QApplication>

#include "larkvale/app/Intro.h"
#include "larkvale/views/RegisterViews.h"
#include "larkvale/shell/WindowRegistry.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Larkvale"));
    lv::registerViews();
    auto *intro = new lv::Intro;
    if (!intro->load())
        return 0;
    return app.exec();
}
