// A restore that stopped midway is dealt with at the next start: finished
// when every file had been staged, else its staging is removed.
#include "larkvale/app/Intro.h"
#include "larkvale/app/Main.h"
#include "larkvale/extras/BackupRestore.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/ZipFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace lv;

namespace {
class StartupAfterRestore : public lvtest::ShellFixture {};
} // namespace

TEST_F(StartupAfterRestore, TheNextStartFinishesAStagedRestoreOrRemovesAnUnfinishedOne)
{
    QTemporaryDir archives;
    const QString archive = archives.filePath("backup.zip");
    ASSERT_TRUE(lvtest::writeZip(archive, {{"countries.lvd", "Malta\r\nSpain\r\n"},
                                           {"Malta/songs.lv2", "Malta from the backup"},
                                           {"Spain/songs.lv2", "Spain from the backup"}}));
    const struct {
        RestoreStep stopAt;
        const char *countries, *malta, *spain;
    } cases[] = {
        {RestoreStep::ExtractFiles, "Spain\r\n", "", "old Spain"},
        {RestoreStep::MarkComplete, "Spain\r\n", "", "old Spain"},
        {RestoreStep::MoveFile, "Malta\r\nSpain\r\n", "Malta from the backup", "Spain from the backup"},
    };
    for (const auto &c : cases) {
        TearDown();
        SetUp();
        lvtest::TempProgramFolder fresh;
        fresh.write("countries.lvd", "Spain\r\n");
        fresh.write("Spain/songs.lv2", "old Spain");
        {
            ScopedRestoreFaults crash([&](RestoreStep step, const QString &) {
                return step == c.stopAt ? InjectedFault::Crash : InjectedFault::None;
            });
            RestoreSource source;
            ASSERT_EQ(prepareRestore(archive, &source), "");
            EXPECT_FALSE(applyRestore(source).ok);
        }
        ASSERT_TRUE(QFileInfo::exists(restoreStagingPath()));

        auto *intro = new Intro;
        ASSERT_TRUE(intro->load());
        EXPECT_TRUE(QTest::qWaitFor([] { return lockableMainWindow() && lockableMainWindow()->isVisible(); }, 5000));
        EXPECT_FALSE(QFileInfo::exists(restoreStagingPath()));
        EXPECT_EQ(fresh.read("countries.lvd"), c.countries);
        EXPECT_EQ(fresh.exists("Malta/songs.lv2") ? fresh.read("Malta/songs.lv2") : QByteArray(), c.malta);
        EXPECT_EQ(fresh.read("Spain/songs.lv2"), c.spain);
        EXPECT_EQ(LV().LastCountryIndex, QByteArray(c.countries).count('\n') - 1)
            << "the start counts the list it left";
    }
}
