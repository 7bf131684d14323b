#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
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

// Records whether a busy pointer was on screen when each dialog appeared.
class PointerWatchingHost : public ScriptedDialogHost {
public:
    std::vector<bool> busy;
    void look() { busy.push_back(QApplication::overrideCursor() != nullptr); }
    MsgAnswer message(QWidget *p, const MessageRequest &r) override { look(); return ScriptedDialogHost::message(p, r); }
    QString inputBox(QWidget *p, const QString &a, const QString &b, const QString &c) override
    {
        look();
        return ScriptedDialogHost::inputBox(p, a, b, c);
    }
    QString openFile(QWidget *p, const QString &a, const QString &b, const QString &c) override
    {
        look();
        return ScriptedDialogHost::openFile(p, a, b, c);
    }
    bool setUpPrinter(QWidget *p, QPrinter &printer, bool pages) override
    {
        look();
        return ScriptedDialogHost::setUpPrinter(p, printer, pages);
    }
};

TEST(DialogHost, DialogsAppearWithTheNormalPointerAndTheBusyOneComesBack)
{
    auto owned = std::make_unique<PointerWatchingHost>();
    PointerWatchingHost *host = owned.get();
    setDialogHost(std::move(owned));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::BusyCursor); // nested long operations

    showMessage(nullptr, "File not found", MsgIcon::Critical);
    dialogs().inputBox(nullptr, "Year?", "Add", "2005");
    dialogs().openFile(nullptr, "Open", "All|*.*", QString());
    QPrinter printer;
    dialogs().setUpPrinter(nullptr, printer);
    EXPECT_EQ(host->busy, (std::vector<bool>{false, false, false, false}));

    // Both pointers are back, in their order, for the work that goes on.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QApplication::restoreOverrideCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    setDialogHost(nullptr);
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
