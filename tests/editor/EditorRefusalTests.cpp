// The entry editor with texts the entries file cannot hold, with another
// writer holding the country, and with a stop at every step of a save.
#include "tests/editor/EditorSupport.h"

#include "database/CountryLock.h"
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <atomic>
#include <chrono>
#include <thread>

using namespace lvtest;

// Each case types one text into one box and saves. It expects a single critical message naming the
// field and the refused character, an unchanged entries file, and the editor still open.
TEST_F(EditorTest, TextsTheFileCannotHoldAreRefusedNamingFieldAndLetterAndCanBeCorrected)
{
    // box is the EntryText index and start is how the message must begin. selectionStart is where
    // the refused character begins: "Ode " and "Bell" are four characters, so it starts at 4,
    // "Stage " gives 6 and "Live " gives 5.
    struct Case {
        int box;
        QString text;
        QString start;
        int selectionStart;
    };
    const Case cases[] = {
        {1, QStringLiteral("Ode \u03A9"), QStringLiteral("Title: the letter \"\u03A9\" (U+03A9)"), 4},
        {2, QStringLiteral("Bell\u0007"), QStringLiteral("Artist: the text holds a control character (U+0007)"), 4},
        {8, QStringLiteral("Stage \u4E2D"), QStringLiteral("Picture description 2: the letter \"\u4E2D\""), 6},
        {16, QStringLiteral("Live \U0001F3A4"), QStringLiteral("Sound description: the letter \"\U0001F3A4\""), 5},
    };
    // Record 1 is complete, so with one box changed every other save check passes and only the
    // character check can refuse the save.
    writeSongs(QStringLiteral("Malta"), {{1, fullSong(1990, "Song")}});
    const QByteArray before = folder.read(QStringLiteral("Malta/songs.lv2"));
    for (const Case &c : cases) {
        lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
        dialogs->shown.clear();
        setBox(e, c.box, c.text);
        // The Yes is queued for the save question, but the refusal comes first, so exactly one
        // message is expected.
        dialogs->answers = {lv::MsgAnswer::Yes};
        e->onCommand1Clicked();
        ASSERT_EQ(messageCount(), 1) << c.box;
        EXPECT_TRUE(lastText().startsWith(c.start)) << lastText().toStdString();
        EXPECT_EQ(dialogs->lastMessage().icon, lv::MsgIcon::Critical);
        EXPECT_EQ(folder.read(QStringLiteral("Malta/songs.lv2")), before) << c.box;
        // The box holds the letter selected, for the user to replace it.
        EXPECT_EQ(e->EntryText[c.box]->selectionStart(), c.selectionStart) << c.box;
        EXPECT_TRUE(e->isVisible()) << "the editor stays open";
        // Closing and settling deletes this editor, so the next openEditor makes a new one instead
        // of bringing this one forward.
        e->close();
        settle();
    }
    // Corrected, the save goes through.
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
    // A character the file can hold, in the same place, saves and reads back as typed.
    setBox(e, 1, QStringLiteral("Ode \u00D6"));
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    EXPECT_EQ(lv::readSongEntries(QStringLiteral("Malta"))[0].record.title(), QStringLiteral("Ode \u00D6"));
}

TEST_F(EditorTest, TheLyricsWindowRefusesALetterTheFileCannotHold)
{
    writeSongs(QStringLiteral("Malta"), {{1, fullSong(1990, "Song")}});
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
    e->onLyricsClicked();
    ASSERT_NE(e->lyricsWindow(), nullptr);
    // The refused character is on the second line, so the check covers more than the first line.
    e->lyricsWindow()->Text1->setPlainText(QStringLiteral("first\n\u03A9 second"));
    e->lyricsWindow()->onCommand1Clicked();
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Lyrics: the letter \"\u03A9\""))) << lastText().toStdString();
    ASSERT_NE(e->lyricsWindow(), nullptr) << "the window stays open for the correction";
    EXPECT_EQ(e->lyricsWindow()->Text1->textCursor().selectedText(), QStringLiteral("\u03A9"));
    // A refused text does not become the editor's pending lyrics.
    EXPECT_EQ(e->pendingLyrics(), QString());
    // Once corrected, the window's text passes to the editor as its pending lyrics.
    e->lyricsWindow()->Text1->setPlainText(QStringLiteral("first\nO second"));
    e->lyricsWindow()->onCommand1Clicked();
    EXPECT_EQ(e->pendingLyrics(), QStringLiteral("first\nO second"));
}

TEST_F(EditorTest, ASaveWhileAnotherWriterHoldsTheCountryIsToldAndChangesNothing)
{
    writeSongs(QStringLiteral("Malta"), {{1, fullSong(1990, "Song")}});
    const QByteArray before = folder.read(QStringLiteral("Malta/songs.lv2"));
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
    setBox(e, 1, QStringLiteral("Changed"));
    {
        // Another thread of this process stands for the other writer.
        std::atomic<bool> held{false}, done{false};
        // The thread takes the country's lock and keeps it until done is set. held tells the main
        // thread that the lock is in place.
        std::thread other([&] {
            lv::CountryLock lock(folder.file(QStringLiteral("Malta")));
            held = lock.isHeld();
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        // Without this wait, the save could run before the other thread took the lock and then go
        // through.
        while (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // While shortWait lives, the save waits at most 200 for the lock, so the refused save
        // returns without waiting on the thread.
        const lv::CountryLock::ScopedWait shortWait(200);
        dialogs->answers = {lv::MsgAnswer::Yes};
        e->onCommand1Clicked();
        // Setting done lets the thread leave its loop and drop the lock. Joining before the checks
        // means the second save below finds the lock free.
        done = true;
        other.join();
    }
    EXPECT_TRUE(lastText().contains(QStringLiteral("being changed by another program"))) << lastText().toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Malta/songs.lv2")), before);
    // Once the other writer is done, the same save goes through.
    dialogs->answers = {lv::MsgAnswer::Yes};
    // The same editor, still holding "Changed", saves again.
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    EXPECT_EQ(lv::readSongEntries(QStringLiteral("Malta"))[0].record.title(), QStringLiteral("Changed"));
}

TEST_F(EditorTest, AStopAtAnyStepOfASaveLeavesOldOrNewEntriesAndTheNextSaveTidiesUp)
{
    // For steps marked linking, the hook answers SwapTarget with Unsupported, so the crash lands
    // on a step reached after that answer.
    struct Step {
        lv::ReplaceStep step;
        bool linking;
    };
    const Step steps[] = {{lv::ReplaceStep::CreateTemp, false},  {lv::ReplaceStep::WriteTemp, false},
                          {lv::ReplaceStep::SwapTarget, false},  {lv::ReplaceStep::MoveBackup, false},
                          {lv::ReplaceStep::RemoveBackup, true}, {lv::ReplaceStep::LinkBackup, true},
                          {lv::ReplaceStep::RenameTemp, true}};
    for (const Step &s : steps) {
        // Each round rewrites the file with two entries, so no round inherits another's result.
        // "Kept" at record 2 is never the saved record.
        writeSongs(QStringLiteral("Malta"), {{1, fullSong(1990, "Old")}, {2, fullSong(1991, "Kept")}});
        lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
        setBox(e, 1, QStringLiteral("New"));
        {
            // The hook is asked at every step with a path and returns Crash at the chosen one. It
            // is installed only inside this block, so the later save runs without faults.
            lv::ScopedReplaceFaults faults([&s](lv::ReplaceStep at, const QString &) {
                if (at == s.step)
                    return lv::InjectedFault::Crash;
                return s.linking && at == lv::ReplaceStep::SwapTarget ? lv::InjectedFault::Unsupported
                                                                      : lv::InjectedFault::None;
            });
            dialogs->answers = {lv::MsgAnswer::Yes};
            e->onCommand1Clicked();
        }
        e->close();
        settle();
        // Old or new, never a mixture; the other entry is always there.
        const QList<lv::SongRecord> now = lv::SongFile::fromBytes(folder.read(QStringLiteral("Malta/songs.lv2")));
        ASSERT_EQ(now.size(), 2) << int(s.step);
        EXPECT_TRUE(now[0].title() == QStringLiteral("Old") || now[0].title() == QStringLiteral("New")) << int(s.step);
        EXPECT_EQ(now[1].title(), QStringLiteral("Kept")) << int(s.step);

        // The next start saves as usual and leaves only the entries, the
        // backup of the previous state and no temporary file.
        e = openEditor(QStringLiteral("Malta"));
        setBox(e, 1, QStringLiteral("Newest"));
        dialogs->answers = {lv::MsgAnswer::Yes};
        e->onCommand1Clicked();
        EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone")) << int(s.step);
        EXPECT_EQ(lv::readSongEntries(QStringLiteral("Malta"))[0].record.title(), QStringLiteral("Newest"));
        // The *.lv* pattern matches the entries file and every .lvd file, so a left-over temporary
        // file would show up in this list.
        QStringList files =
            QDir(folder.file(QStringLiteral("Malta"))).entryList({QStringLiteral("*.lv*")}, QDir::Files);
        files.sort();
        EXPECT_EQ(files, (QStringList{QStringLiteral("backup.lvd"), QStringLiteral("songs.lv2")})) << int(s.step);
        e->close();
        settle();
        // Removing the backup lets the next round start without one, so that round's check sees
        // only what its own save left.
        QFile::remove(folder.file(QStringLiteral("Malta/backup.lvd")));
    }
}
