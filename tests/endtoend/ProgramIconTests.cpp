// Each real program shows its own icon on its window (the desktop reads it
// from the window), not the toolkit's default.
#include "platform/ProgramIcon.h"
#include "tests/support/ForeignWindows.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

// For each program, a copy in its own temporary folder is started there, the icon of its window is
// read, and the process is killed before any check is made. The shown icon must equal the
// program's own icon drawn at the same size.
TEST(ProgramIcon, EveryProgramShowsItsOwnIcon)
{
    const struct {
        const char *program, *title;
    } cases[] = {{"Larkmend", "Larkvale Add Wizard"},
                 {"Larkfetch", "Larkfetch: Download Updates & Multimedia Packages"},
                 {"Larkvale", "Larkvale: Eurovision Song Contest Database"}};
    QList<QImage> icons;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        lvtest::TempProgramFolder pf;
        const QString built = QStringLiteral(LV_PROGRAM_FOLDER "/") + QLatin1String(c.program);
        ASSERT_TRUE(QFileInfo(built).isExecutable()) << "build the programs first";
        ASSERT_TRUE(QFile::copy(built, pf.file(QLatin1String(c.program))));
        QFile::setPermissions(pf.file(QLatin1String(c.program)), QFile::permissions(built));

        QProcess run;
        run.setWorkingDirectory(pf.path());
        run.start(pf.file(QLatin1String(c.program)), {});
        ASSERT_TRUE(run.waitForStarted());
        const QImage shown = lvtest::foreignWindowIcon(QLatin1String(c.title), pf.file(QLatin1String(c.program)));
        run.kill();
        run.waitForFinished();

        ASSERT_FALSE(shown.isNull()) << "the window has no icon of its own";
        // QImage equality also depends on the pixel format, so the drawn icon is converted to
        // ARGB32 before the comparison.
        const QImage drawn = lv::programIcon(QLatin1String(c.program))
                                 .pixmap(shown.size())
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, drawn);
        icons << shown;
        shown.save(lvtest::keptFile(QStringLiteral("icon-%1.png").arg(QLatin1String(c.program))));
    }
    // The first icon is compared with the second, and the second with the third.
    EXPECT_NE(icons[0], icons[1]) << "each program has an icon of its own";
    EXPECT_NE(icons[1], icons[2]);
}
