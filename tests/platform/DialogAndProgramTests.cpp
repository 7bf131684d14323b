#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lv;

TEST(DialogHost, FilterStringsBecomeQtFilters)
{
    EXPECT_EQ(toQtFilter("Pictures|*.jpg;*.gif|All files|*.*"), "Pictures (*.jpg *.gif);;All files (*.*)");
    EXPECT_EQ(normaliseLineBreaks("a\rb\r\rc\r\nd"), "a\nb\n\nc\nd");
}

TEST(DialogHost, ScriptedHostRecordsMessagesAndAnswers)
{
    ScopedScriptedDialogs d;
    d->answers.push_back(MsgAnswer::No);
    EXPECT_EQ(showMessage(nullptr, "Delete?", MsgIcon::Question, MsgButtons::YesNo, "Confirm"), MsgAnswer::No);
    // No scripted answer left: the default button answers.
    EXPECT_EQ(showMessage(nullptr, "Again?", MsgIcon::Question, MsgButtons::YesNo, QString(), 1), MsgAnswer::No);
    ASSERT_EQ(d->messages().size(), 2u);
    EXPECT_EQ(d->messages()[0].title, "Confirm");
    EXPECT_EQ(d->lastMessage().title, "Larkvale"); // the program's title when none is given
}

TEST(Programs, OnlyRegularDataFilesAreHandedOn)
{
    lvtest::TempProgramFolder pf;
    pf.write("song.mp3", "ID3");
    pf.write("run.sh", "echo");
    pf.write("noext", "#!/bin/sh\n");
    pf.write("app.desktop", "[Desktop Entry]");
    pf.write("bin.dat", QByteArray("\x7F" "ELF", 4));
    pf.write("exec.dat", "x");
    QFile(pf.file("exec.dat")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(isSafeDataFile(pf.file("song.mp3")));
    for (const char *bad : {"run.sh", "noext", "app.desktop", "bin.dat", "exec.dat", "missing.mp3", ""})
        EXPECT_FALSE(isSafeDataFile(pf.file(bad))) << bad;

    ScopedRecordingPrograms p;
    EXPECT_EQ(programs().openWithAssociatedProgram(pf.file("run.sh")), OpenRefused);
    EXPECT_EQ(programs().openWithAssociatedProgram(pf.file("song.mp3")), OpenStarted);
}

TEST(Programs, SiblingStartPassesWordsAsSeparateArguments)
{
    lvtest::TempProgramFolder pf;
    ScopedRecordingPrograms p;
    EXPECT_FALSE(startSiblingProgram("Larkmend", {"update"})); // not there: a failed start
    pf.write("Larkmend", "x");
    QFile(pf.file("Larkmend")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(startSiblingProgram("Larkmend", {"update"}));
    ASSERT_EQ(p->calls.size(), 2u);
    EXPECT_EQ(p->calls[1].program, pf.file("Larkmend"));
    EXPECT_EQ(p->calls[1].arguments, QStringList{"update"});
}

TEST(DialogHost, MessageTitleIsOneLineCutToAReadableLength)
{
    ScopedScriptedDialogs d;
    const QString longName = QString(4000, QLatin1Char('N'));
    showMessage(nullptr, "Text", MsgIcon::Critical, MsgButtons::Ok, longName + QStringLiteral(" Update"));
    showMessage(nullptr, "Text", MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("First line\r\nSecond\tline"));
    showMessage(nullptr, "Text", MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("No\tTab"));
    ASSERT_EQ(d->messages().size(), 3u);
    EXPECT_EQ(d->messages()[0].title, QString(MaxTitleLength - 3, QLatin1Char('N')) + QStringLiteral("..."));
    EXPECT_EQ(d->messages()[1].title, QStringLiteral("First line"));
    EXPECT_EQ(d->messages()[2].title, QStringLiteral("No Tab"));
}
