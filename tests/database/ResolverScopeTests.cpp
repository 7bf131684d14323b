// Names resolved inside one event: each folder is listed once, the results
// are those of a resolution without the scope, and a later event sees the
// folder as it is then.
#include "database/PathResolver.h"
#include "tests/support/FileOpenCounter.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace lv;
using lvtest::TempProgramFolder;

namespace {
struct Name {
    const char *stored;
    const char *resolved; // relative to the program folder
};
const Name Names[] = {
    {"Malta\\photo.jpg", "Malta/Photo.JPG"}, {"malta\\PHOTO.jpg", "Malta/Photo.JPG"},
    {"Malta\\1990.MP3", "Malta/1990.mp3"},   {"Malta\\missing.mpg", "Malta/missing.mpg"},
    {"Malta\\1990.lvd", "Malta/1990.lvd"},
};

// Resolves every name; the opens of the country folder that took.
int resolveAll(const TempProgramFolder &folder)
{
    lvtest::FileOpenCounter opens({folder.file(QStringLiteral("Malta"))});
    for (const Name &n : Names)
        EXPECT_EQ(resolvePath(folder.path(), QLatin1String(n.stored)), folder.file(QLatin1String(n.resolved)))
            << n.stored;
    return opens.take(folder.file(QStringLiteral("Malta")));
}
} // namespace

TEST(ResolverScope, AnEventListsAFolderOnceAndALaterEventSeesItAnew)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("Malta/Photo.JPG"), "JPG");
    folder.write(QStringLiteral("Malta/1990.mp3"), "MP3");
    folder.write(QStringLiteral("Malta/1990.lvd"), "Lyrics");

    const int without = resolveAll(folder);
    EXPECT_GE(without, 3); // each name not spelled as it lies lists the folder
    {
        ResolverScope event;
        EXPECT_EQ(resolveAll(folder), 1);
        ResolverScope inner; // a scope inside another shares its listings
        EXPECT_EQ(resolveAll(folder), 0);
    }

    // A file that came after the event is found by the next one.
    folder.write(QStringLiteral("Malta/Late.GIF"), "GIF");
    ResolverScope next;
    EXPECT_EQ(resolvePath(folder.path(), QStringLiteral("malta\\late.gif")),
              folder.file(QStringLiteral("Malta/Late.GIF")));
}
