// The editor's lyrics window with the largest lyrics file it edits: shown at
// once whatever the shape of the text, and the text handed back as it was.
#include "tests/editor/EditorSupport.h"
#include "tests/support/RepeatedBytes.h"

#include "larkvale/editor/LyricsForm.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <iostream>
#include <limits>

using namespace lvtest;

TEST_F(EditorTest, LargestLyricsOfAnyShapeOpenForEditingWithinATenthOfASecond)
{
    const qint64 limit = lv::MaxEditedLyricsBytes;
    struct Shape {
        const char *name;
        QByteArray bytes;
    };
    const Shape shapes[] = {
        {"one line of words", repeated("la la lalala ", limit)},
        {"one word", QByteArray(limit, 'a')},
        {"many short lines", repeated("a\r\n", limit)},
    };
    writeSongs(QStringLiteral("Malta"), {{1, fullSong(2000, "Song")}});
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
    ASSERT_NE(e, nullptr);

    qint64 worst = 0;
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        writeLyricsBytes(QStringLiteral("Malta"), 2000, shape.bytes);
        // The best of three runs, so that a busy machine does not decide.
        qint64 best = std::numeric_limits<qint64>::max();
        qint64 opened = 0, shown = 0; // of the best run: where the time went
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            e->onLyricsClicked(); // reads the file and opens the window
            const qint64 open = timer.elapsed();
            lv::LyricsForm *form = e->lyricsWindow();
            ASSERT_NE(form, nullptr);
            form->grab(); // lays out and paints what shows
            const qint64 first = timer.elapsed();
            QScrollBar *bar = form->Text1->verticalScrollBar();
            bar->setValue(bar->maximum());
            form->grab(); // and the end of the text
            if (timer.elapsed() < best) {
                best = timer.elapsed();
                opened = open;
                shown = first - open;
            }
            ASSERT_TRUE(form->isVisible());
            if (run == 2) {
                // The text comes back whole and unchanged, without line
                // breaks the file does not hold.
                QByteArray expected = shape.bytes;
                expected.replace("\r\n", "\n");
                if (expected.endsWith('\n'))
                    expected.chop(1);
                EXPECT_EQ(form->text(), QString::fromLatin1(expected));
            }
            form->close();
            settle();
        }
        std::cout << "[ lyrics  ] editor, " << shape.name << ": " << best << " ms (open " << opened << ", first page "
                  << shown << ", last page " << best - opened - shown << ")" << std::endl;
        worst = std::max(worst, best);
        // Under the sanitizers every step runs several times slower: the
        // bound there still tells a box that lays out only what shows from
        // one that lays out the whole text (seconds).
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(best, 1000);
#else
        EXPECT_LT(best, 100);
#endif
    }
    ::testing::Test::RecordProperty("WorstEditorLyricsLayoutMs", static_cast<int>(worst));
}

TEST_F(EditorTest, LongLinesAreEditedWithTheirLineBreaksWhereTheUserTypesThem)
{
    // A line of 400 numbered words (2,399 characters), longer than the box
    // keeps in one piece, between two short lines.
    QStringList words;
    for (int i = 1; i <= 400; ++i)
        words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    const QString longLine = words.join(QLatin1Char(' '));
    const QString original = QStringLiteral("first\n") + longLine + QStringLiteral("\nlast");
    writeSongs(QStringLiteral("Malta"), {{1, fullSong(2000, "Song")}});
    writeLyricsBytes(QStringLiteral("Malta"), 2000, "first\r\n" + longLine.toLatin1() + "\r\nlast\r\n");
    lv::vbAddASong *e = openEditor(QStringLiteral("Malta"));
    e->onLyricsClicked();
    lv::LyricsForm *form = e->lyricsWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(), original);

    // Where the cursor is put: in the middle of the line, and at each of
    // the places where the box holds the line in separate pieces.
    const char *places[] = {"w0300", "w0086", "w0171", "w0256"};
    for (const char *place : places) {
        SCOPED_TRACE(place);
        const QString at = QLatin1String(place);
        QTextCursor c = form->Text1->document()->find(at);
        ASSERT_FALSE(c.isNull());
        c.setPosition(c.selectionStart());
        form->Text1->setTextCursor(c);
        QString broken = original;
        broken.insert(original.indexOf(at), QLatin1Char('\n'));
        QTest::keyClick(form->Text1, Qt::Key_Return);
        EXPECT_EQ(form->text(), broken);
        QTest::keyClick(form->Text1, Qt::Key_Backspace);
        EXPECT_EQ(form->text(), original);
        QString typed = original;
        typed.insert(original.indexOf(at), QStringLiteral("xy"));
        QTest::keyClicks(form->Text1, QStringLiteral("xy"));
        EXPECT_EQ(form->text(), typed);
        QTest::keyClick(form->Text1, Qt::Key_Backspace);
        QTest::keyClick(form->Text1, Qt::Key_Backspace);
        EXPECT_EQ(form->text(), original);
    }

    // A letter the file cannot hold, far into the line and where a piece
    // begins: OK refuses it and selects that very letter.
    for (const char *place : {"w0350", "w0256"}) {
        SCOPED_TRACE(place);
        QTextCursor c = form->Text1->document()->find(QLatin1String(place));
        ASSERT_FALSE(c.isNull());
        c.insertText(QStringLiteral("\u03A9"));
        form->Text1->setTextCursor(c);
        form->onCommand1Clicked();
        EXPECT_TRUE(lastText().startsWith(QStringLiteral("Lyrics: the letter \"\u03A9\""))) << lastText().toStdString();
        ASSERT_EQ(e->lyricsWindow(), form);
        EXPECT_EQ(form->Text1->textCursor().selectedText(), QStringLiteral("\u03A9"));
        form->Text1->textCursor().insertText(QLatin1String(place));
        EXPECT_EQ(form->text(), original);
    }

    // OK hands the line back whole; saved, the file holds it as it was.
    form->onCommand1Clicked();
    settle();
    EXPECT_EQ(e->pendingLyrics(), original);
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    EXPECT_EQ(folder.read(QStringLiteral("Malta/2000.lvd")), "first\r\n" + longLine.toLatin1() + "\r\nlast\r\n");
}
