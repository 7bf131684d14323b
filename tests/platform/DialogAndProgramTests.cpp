/*
 * Tests how the dialog layer turns filter strings, line breaks and titles into what Qt shows, and
 * how the program layer decides which files go to the desktop and builds command lines. Dialog
 * tests install a host through ScopedScriptedDialogs, or through setDialogHost by hand, so that
 * showMessage and dialogs() reach a host that records each request and hands back answers the test
 * has queued. Program tests create their files in a TempProgramFolder and run with
 * ScopedRecordingPrograms, so programs() is the recording one and its calls list can be read. A
 * host installed by hand is cleared with setDialogHost(nullptr) before its test ends, so later
 * tests do not reach it.
 */
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lv;

TEST(DialogHost, FilterStringsBecomeQtFilters)
{
    // The input alternates description and pattern between bars; semicolons inside a pattern
    // become blanks, each pair becomes "description (patterns)", and pairs are joined by ";;".
    EXPECT_EQ(toQtFilter("Pictures|*.jpg;*.gif|All files|*.*"), "Pictures (*.jpg *.gif);;All files (*.*)");
    // A lone CR and a CRLF both become one LF, so "\r\r" gives two breaks and the empty line
    // between them is kept.
    EXPECT_EQ(normaliseLineBreaks("a\rb\r\rc\r\nd"), "a\nb\n\nc\nd");
}

TEST(DialogHost, FilterPatternsNamedInTheDescriptionShowOnce)
{
    // Patterns are added in brackets only when the description does not already list them. When
    // its brackets list the same patterns, even with commas or another case as in the third case,
    // one bracket built from the patterns takes their place.
    const std::pair<const char *, const char *> cases[] = {
        {"Playlists (*.m3u)|*.m3u", "Playlists (*.m3u)"},
        {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*", "Text Files (*.txt);;All Files (*.*)"},
        {"Pictures (*.bmp,*.dib,*.GIF,*.jpg)|*.bmp;*.dib;*.gif;*.jpg", "Pictures (*.bmp *.dib *.gif *.jpg)"},
        {"Sounds|*.wav;*.mp3|CD Track|*.cda", "Sounds (*.wav *.mp3);;CD Track (*.cda)"},
        // Brackets that name other patterns are part of the description.
        {"Old lists (*.lst)|*.m3u", "Old lists (*.lst) (*.m3u)"},
        {"Playlists (all)|*.m3u", "Playlists (all) (*.m3u)"},
    };
    for (const auto &[filter, shown] : cases)
        EXPECT_EQ(toQtFilter(QString::fromLatin1(filter)), QString::fromLatin1(shown)) << filter;
}

TEST(DialogHost, ScriptedHostRecordsMessagesAndAnswers)
{
    ScopedScriptedDialogs d;
    // Answers are taken from the front of this queue, one per message.
    d->answers.push_back(MsgAnswer::No);
    EXPECT_EQ(showMessage(nullptr, "Delete?", MsgIcon::Question, MsgButtons::YesNo, "Confirm"), MsgAnswer::No);
    // No scripted answer left: the default button answers.
    EXPECT_EQ(showMessage(nullptr, "Again?", MsgIcon::Question, MsgButtons::YesNo, QString(), 1), MsgAnswer::No);
    // The second message is recorded even though no answer was queued; with YesNo its default
    // index 1 gives No.
    ASSERT_EQ(d->messages().size(), 2u);
    EXPECT_EQ(d->messages()[0].title, "Confirm");
    EXPECT_EQ(d->lastMessage().title, "Larkvale"); // the program's title when none is given
}

TEST(DialogHost, AskTextTellsCancelFromAnEmptyAnswer)
{
    ScopedScriptedDialogs d;
    // An empty string and a null QString differ: the empty one stands for OK with nothing typed
    // and comes back as an empty optional, the null one stands for Cancel and comes back as
    // nullopt.
    d->texts = {QStringLiteral(""), QString(), QStringLiteral("name")};
    EXPECT_EQ(d->askText(nullptr, "Name?", "Rename", QString()), std::optional<QString>(QString()));
    EXPECT_EQ(d->askText(nullptr, "Name?", "Rename", QString()), std::nullopt);
    EXPECT_EQ(d->askText(nullptr, "Name?", "Rename", QString()), std::optional<QString>("name"));
    EXPECT_EQ(d->askText(nullptr, "Name?", "Rename", QString()), std::nullopt); // none left: Cancel
    // Every call is recorded in shown, including the fourth, which found nothing queued.
    ASSERT_EQ(d->shown.size(), 4u);
    EXPECT_EQ(d->shown[0].title, "Rename");
}

// Records whether a busy pointer was on screen when each dialog appeared.
class PointerWatchingHost : public ScriptedDialogHost {
public:
    // One entry per dialog, in call order: true when an override cursor was set at the moment the
    // dialog was asked for.
    std::vector<bool> busy;
    void look() { busy.push_back(QApplication::overrideCursor() != nullptr); }
    // Each override looks before handing on to the base class, so the recorded state is the one
    // the dialog met.
    MsgAnswer message(QWidget *p, const MessageRequest &r) override
    {
        look();
        return ScriptedDialogHost::message(p, r);
    }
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
    // The raw pointer is kept before ownership moves into setDialogHost, so busy can still be
    // read; it is read only before setDialogHost(nullptr) replaces the host.
    auto owned = std::make_unique<PointerWatchingHost>();
    PointerWatchingHost *host = owned.get();
    setDialogHost(std::move(owned));
    // Two override cursors are stacked; the dialog layer has to take both off while a dialog is up
    // and put both back afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::BusyCursor); // nested long operations

    showMessage(nullptr, "File not found", MsgIcon::Critical);
    dialogs().inputBox(nullptr, "Year?", "Add", "2005");
    dialogs().openFile(nullptr, "Open", "All|*.*", QString());
    QPrinter printer;
    dialogs().setUpPrinter(nullptr, printer);
    // All four false: none of the four kinds of dialog appeared with an override cursor on.
    EXPECT_EQ(host->busy, (std::vector<bool>{false, false, false, false}));

    // Both pointers are back, in their order, for the work that goes on.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QApplication::restoreOverrideCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    // After two restores the stack is empty, so the dialogs put back exactly the two cursors and
    // no extra one.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    setDialogHost(nullptr);
}

// Files handed to the desktop are judged by what they are. Every file here
// has all permission bits, as on a FAT, NTFS or network drive.
TEST(Programs, FilesAreHandedToTheDesktopByContentAndType)
{
    lvtest::TempProgramFolder pf;
    // Its first four bytes read "\x7F" followed by ELF, the start of an ELF executable.
    const QByteArray elf("\x7F"
                         "ELF\x02\x01\x01",
                         7);
    struct Case {
        const char *name;
        QByteArray content; // a file with this content, unless link or special says otherwise
        // Whether isSafeDataFile accepts the file and the open is expected to start.
        bool handed;
        const char *link = nullptr;    // the name is a link to this file of the folder
        const char *special = nullptr; // "folder" or "pipe"
    };
    // Names and contents disagree on purpose: an ELF named .mp3 or desktop-entry text named .txt
    // is refused, while an empty .txt is accepted. Links are judged by their targets, and folders
    // and pipes are refused. Contents holding a zero byte give their length, since a C string
    // would end there.
    const Case cases[] = {
        {"song.mp3", "ID3\x03\x00", true},
        {"picture.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), true},
        {"flag.gif", "GIF89a", true},
        {"clip.wmv", QByteArray("\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8), true},
        {"1999.lvd", "Lyrics of the song\r\n", true},
        {"notes.txt", "", true},
        {"Larkvale Playlist.m3u", "/music/a.mp3\r\n", true},
        {"translate.pdf", "%PDF-1.4\n", true},
        {"page.html", "<html><body>Results</body></html>", true},
        {"linked.wmv", {}, true, "clip.wmv"},
        {"elf.mp3", elf, false},
        {"script.jpg", "#!/bin/sh\nrm -rf ~\n", false},
        {"dos.jpg", QByteArray("MZ\x90\x00\x03\x00", 6), false},
        {"run.sh", "echo hello\n", false},
        {"tool.py", "print('x')\n", false},
        {"app.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n", false},
        {"readme.txt", "[Desktop Entry]\nType=Application\nExec=xterm\n", false},
        {"site.url", "[InternetShortcut]\nURL=http://example.com\n", false},
        {"setup.exe", QByteArray("MZ\x90\x00", 4), false},
        {"unknown.xyz", QByteArray("\x00\x01\x02\x03\xFE", 5), false},
        {"program.mp3", {}, false, "elf.mp3"},
        {"dangling.mp3", {}, false, "gone.mp3"},
        {"folder.mp3", {}, false, nullptr, "folder"},
        {"pipe.mp3", {}, false, nullptr, "pipe"},
    };
    // Execute bits for owner, group and others are set on each plain file, so the permission bits
    // alone cannot tell data from programs.
    const auto allBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                         QFile::ReadOther | QFile::ExeOther;
    // Everything is created before any check; each link is listed after its target, and
    // dangling.mp3 points at a file that is never made.
    for (const Case &c : cases) {
        const QString path = pf.file(QString::fromUtf8(c.name));
        if (c.link) {
            ASSERT_TRUE(QFile::link(pf.file(QString::fromUtf8(c.link)), path)) << c.name;
        } else if (c.special && QByteArray(c.special) == "folder") {
            ASSERT_TRUE(QDir().mkpath(path));
        } else if (c.special) {
            // A named pipe, with all permission bits asked for.
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0777), 0) << c.name;
        } else {
            pf.write(QString::fromUtf8(c.name), c.content);
            ASSERT_TRUE(QFile(path).setPermissions(allBits));
        }
    }
    ScopedRecordingPrograms p;
    for (const Case &c : cases) {
        const QString path = pf.file(QString::fromUtf8(c.name));
        EXPECT_EQ(isSafeDataFile(path), c.handed) << c.name;
        // isSafeDataFile and the launcher are checked on the same path, and a refused file must
        // give a result other than OpenStarted.
        const int result = programs().openWithAssociatedProgram(path);
        if (c.handed)
            EXPECT_EQ(result, OpenStarted) << c.name;
        else
            EXPECT_NE(result, OpenStarted) << c.name;
    }
    // A link is handed over as the file it leads to.
    EXPECT_EQ(dataFileToHandOver(pf.file("linked.wmv")), pf.file("clip.wmv"));
    // An empty path gives an empty path back.
    EXPECT_EQ(dataFileToHandOver(QString()), QString());
    // A path that does not exist is not accepted.
    EXPECT_FALSE(isSafeDataFile(pf.file("missing.mp3")));
}

TEST(Programs, SiblingStartPassesWordsAsSeparateArguments)
{
    lvtest::TempProgramFolder pf;
    ScopedRecordingPrograms p;
    // The failed start is still recorded: the size check below counts two calls.
    EXPECT_FALSE(startSiblingProgram("Larkmend", {"update"})); // not there: a failed start
    pf.write("Larkmend", "x");
    // Read and execute for the owner only.
    QFile(pf.file("Larkmend")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(startSiblingProgram("Larkmend", {"update"}));
    ASSERT_EQ(p->calls.size(), 2u);
    // The program is the file of that name in the program folder, and the word list reaches it
    // unchanged, as one argument.
    EXPECT_EQ(p->calls[1].program, pf.file("Larkmend"));
    EXPECT_EQ(p->calls[1].arguments, QStringList{"update"});
}

// The desktop's media player is started from its desktop entry's Exec line,
// with the file as one argument of its own.
TEST(Programs, DesktopEntryExecLinesBecomeAProgramAndItsArguments)
{
    // The blank, semicolon and tilde in this name must stay inside one argument.
    const QString file = QStringLiteral("/music/My List; rm -rf ~.m3u");
    // %U, %u, %F and %f take the file, also inside a word; with no field code the file is
    // appended. A repeated %f gives the file once, %i, %c and %k are dropped, %% gives %. A blank
    // line or an unclosed quote gives an empty list.
    const std::pair<const char *, QStringList> cases[] = {
        {"vlc --started-from-file %U", {"vlc", "--started-from-file", file}},
        {"rhythmbox-client --select-uri=%u", {"rhythmbox-client", "--select-uri=" + file}},
        {"totem %F", {"totem", file}},
        {"audacious", {"audacious", file}},
        {"\"/opt/My Player/play\" --enqueue %f %f", {"/opt/My Player/play", "--enqueue", file}},
        {"\"/opt/a\\\"b\" %i %c --name=%% %k %f", {"/opt/a\"b", "--name=%", file}},
        {"  ", {}},
        {"\"unclosed %f", {}},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(desktopExecCommand(QString::fromLatin1(line), file), expected) << line;
}

TEST(DialogHost, MessageTitleIsOneLineCutToAReadableLength)
{
    ScopedScriptedDialogs d;
    // 4000 characters plus " Update" is cut to MaxTitleLength - 3 characters and "...", so the
    // title is MaxTitleLength long.
    const QString longName = QString(4000, QLatin1Char('N'));
    showMessage(nullptr, "Text", MsgIcon::Critical, MsgButtons::Ok, longName + QStringLiteral(" Update"));
    // Only the first line is kept, with its CRLF and what follows dropped; a tab inside the kept
    // line becomes a blank, as the third message shows.
    showMessage(nullptr, "Text", MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("First line\r\nSecond\tline"));
    showMessage(nullptr, "Text", MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("No\tTab"));
    ASSERT_EQ(d->messages().size(), 3u);
    EXPECT_EQ(d->messages()[0].title, QString(MaxTitleLength - 3, QLatin1Char('N')) + QStringLiteral("..."));
    EXPECT_EQ(d->messages()[1].title, QStringLiteral("First line"));
    EXPECT_EQ(d->messages()[2].title, QStringLiteral("No Tab"));
}
