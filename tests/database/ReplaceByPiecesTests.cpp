// A file replaced with content handed over piece by piece while it is made.
#include "database/SafeReplace.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lv;
using lvtest::TempProgramFolder;

namespace {
// Pieces of different sizes and bytes, together larger than a megabyte, so
// the disk is told several times to start writing.
QList<QByteArray> pieces()
{
    QList<QByteArray> out;
    for (int i = 0; i < 12; ++i)
        out << QByteArray(1 + i * 37 + (i % 3) * 150000, char('a' + i));
    out << QByteArray("\0end\r\n", 6);
    return out;
}

// Hands the pieces over in order; stops after `stopAfter` of them.
FileResult replaceWith(const QString &path, const QList<QByteArray> &parts, qsizetype stopAfter = -1)
{
    return replaceFileByPieces(path, [&](const ContentPut &put) {
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i == stopAfter)
                return false;
            if (!put(parts[i].constData(), parts[i].size()))
                return false;
        }
        return true;
    });
}
} // namespace

TEST(ReplaceByPieces, TheFileHoldsThePiecesInOrderAndNoTemporaryFileStays)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("out/page.htm"), "old page");
    ASSERT_TRUE(
        QFile::setPermissions(folder.file(QStringLiteral("out/page.htm")), QFile::ReadOwner | QFile::WriteOwner));
    const FileResult r = replaceWith(folder.file(QStringLiteral("out/page.htm")), pieces());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("out/page.htm")), pieces().join());
    EXPECT_EQ(QFile::permissions(folder.file(QStringLiteral("out/page.htm"))) & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner)
        << "the new file keeps the permissions of the one it replaced";
    EXPECT_EQ(lvtest::fileTree(folder.file(QStringLiteral("out"))), QStringList{QStringLiteral("page.htm")});

    // A new file is made as well; nothing at all is a file too.
    ASSERT_TRUE(replaceWith(folder.file(QStringLiteral("out/new.htm")), pieces()));
    EXPECT_EQ(folder.read(QStringLiteral("out/new.htm")), pieces().join());
    ASSERT_TRUE(replaceWith(folder.file(QStringLiteral("out/empty.htm")), {}));
    EXPECT_TRUE(folder.exists(QStringLiteral("out/empty.htm")));
    EXPECT_EQ(folder.read(QStringLiteral("out/empty.htm")), QByteArray());
}

TEST(ReplaceByPieces, AStopOrAFaultLeavesTheOldFileWholeAndNoTemporaryFile)
{
    struct Case {
        const char *what;
        qsizetype stopAfter;
        ReplaceStep step;
        InjectedFault fault;
    };
    const Case cases[] = {
        {"stopped after some pieces", 5, ReplaceStep::CreateTemp, InjectedFault::None},
        {"stopped before any piece", 0, ReplaceStep::CreateTemp, InjectedFault::None},
        {"temp not created", -1, ReplaceStep::CreateTemp, InjectedFault::Fail},
        {"temp not written", -1, ReplaceStep::WriteTemp, InjectedFault::Fail},
        {"not renamed", -1, ReplaceStep::RenameTemp, InjectedFault::Fail},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder folder;
        folder.write(QStringLiteral("out/page.htm"), "old page");
        const ScopedReplaceFaults faults(c.step, c.fault);
        const FileResult r = replaceWith(folder.file(QStringLiteral("out/page.htm")), pieces(), c.stopAfter);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QStringLiteral("page.htm"))) << r.message.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("out/page.htm")), QByteArray("old page"));
        EXPECT_EQ(lvtest::fileTree(folder.file(QStringLiteral("out"))), QStringList{QStringLiteral("page.htm")});
    }
}

TEST(ReplaceByPieces, AFolderThatCannotBeWrittenIsReported)
{
    TempProgramFolder folder;
    const FileResult r = replaceWith(folder.file(QStringLiteral("missing/page.htm")), pieces());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("does not exist"))) << r.message.toStdString();
    EXPECT_FALSE(folder.exists(QStringLiteral("missing")));
}

// The old file under the name is opened before it is replaced (its space is
// given back afterwards): a link is replaced, not followed, and a FIFO
// under the name neither stops the call nor is read.
TEST(ReplaceByPieces, ALinkOrAFifoUnderTheNameIsReplacedNotFollowed)
{
    TempProgramFolder folder;
    folder.write(QStringLiteral("out/elsewhere.htm"), "not mine");
    ASSERT_TRUE(
        QFile::link(folder.file(QStringLiteral("out/elsewhere.htm")), folder.file(QStringLiteral("out/link.htm"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("out/fifo.htm"))).constData(), 0600), 0);

    for (const QString &name : {QStringLiteral("out/link.htm"), QStringLiteral("out/fifo.htm")}) {
        SCOPED_TRACE(name.toStdString());
        const FileResult r = replaceWith(folder.file(name), pieces());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const QFileInfo info(folder.file(name));
        EXPECT_TRUE(info.isFile() && !info.isSymLink());
        EXPECT_EQ(folder.read(name), pieces().join());
    }
    EXPECT_EQ(folder.read(QStringLiteral("out/elsewhere.htm")), "not mine");
    EXPECT_EQ(lvtest::fileTree(folder.file(QStringLiteral("out"))),
              (QStringList{QStringLiteral("elsewhere.htm"), QStringLiteral("fifo.htm"), QStringLiteral("link.htm")}));
}
