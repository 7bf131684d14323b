// Writes the large benchmark database into the folder given on the command line.
#include "bench/BenchDatabase.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lv_bench_generate <folder>\n");
        return 2;
    }
    const QStringList names = lvbench::generateDatabase(args[1]);
    std::printf("%lld countries written to %s\n", static_cast<long long>(names.size()), qPrintable(args[1]));
    return 0;
}
