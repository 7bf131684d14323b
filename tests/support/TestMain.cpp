// The main of every test program: a QApplication, so that windows are real,
// then GoogleTest. The application name is the program's title in messages.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Larkvale"));
    return RUN_ALL_TESTS();
}
