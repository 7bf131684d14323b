// The card's lyrics box with the largest lyrics files: read up to the bound,
// said to be cut, and shown at once whatever the shape of the text.
#include "tests/views/CardTestSupport.h"
#include "tests/support/RepeatedBytes.h"

#include "larkvale/views/LyricsView.h"

#include "database/Lyrics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <iostream>

using namespace lvtest;

namespace {
struct Shape {
    const char *name;
    QByteArray bytes;
};

} // namespace

TEST_F(CardTest, LargestLyricsOfAnyShapeShowWithinATenthOfASecond)
{
    const qint64 limit = lv::LyricsReadLimit;
    const Shape shapes[] = {
        {"one line of words", repeated("la la lalala ", limit)},
        {"one word", QByteArray(limit, 'a')},
        {"many short lines", repeated("a\r\n", limit)},
        {"many empty lines", repeated("\r\n", limit)},
        {"one line of 20 MB, cut", repeated("lu ", 20 * 1024 * 1024)},
    };
    writeSongs(QStringLiteral("Malta"), {{1, song(2000, QStringLiteral("Song"))}});
    lvtest::writeLyricsBytes(QStringLiteral("Malta"), 2000, "short\r\n");
    lv::SeeCountry *card = openCard(QStringLiteral("Malta"));
    card->show();
    auto *box = control<lv::LyricsView>(card, "vbLyricsText");
    QApplication::processEvents();

    qint64 worst = 0;
    for (const Shape &shape : shapes) {
        lvtest::writeLyricsBytes(QStringLiteral("Malta"), 2000, shape.bytes);
        // The best of three runs, so that a busy machine does not decide.
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            card->ReadLarkData(1); // reads the file and fills the box
            box->grab();           // lays out and paints what shows
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
            box->grab(); // and the end of the text
            best = std::min(best, timer.elapsed());
        }
        std::cout << "[ lyrics  ] " << shape.name << ": " << best << " ms" << std::endl;
        worst = std::max(worst, best);
        // Under the sanitizers every step runs several times slower: the
        // bound there still tells a box that lays out only what shows from
        // one that lays out the whole text (seconds).
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(best, 1000) << shape.name;
#else
        EXPECT_LT(best, 100) << shape.name;
#endif
        EXPECT_TRUE(box->isVisible()) << shape.name;
        const bool cut = shape.bytes.size() > limit;
        EXPECT_EQ(box->toPlainText().startsWith(QLatin1Char('[') + lv::cutLyricsNote()), cut) << shape.name;
        EXPECT_EQ(box->toolTip(), cut ? lv::cutLyricsNote() : QString()) << shape.name;
        EXPECT_LE(box->toPlainText().size(), limit + 1000) << shape.name;
    }
    ::testing::Test::RecordProperty("WorstLyricsLayoutMs", static_cast<int>(worst));
}

TEST_F(CardTest, LyricsOfNormalLengthShowUnchanged)
{
    writeSongs(QStringLiteral("Malta"), {{1, song(2000, QStringLiteral("Song"))}});
    lvtest::writeLyricsBytes(QStringLiteral("Malta"), 2000, "First line\r\n\r\nThird line\r\n");
    lv::SeeCountry *card = openCard(QStringLiteral("Malta"));
    auto *box = control<lv::LyricsView>(card, "vbLyricsText");
    EXPECT_EQ(box->toPlainText(), "First line\n\nThird line\n");
    EXPECT_EQ(box->toolTip(), QString());
    EXPECT_EQ(box->lineCount(), 3);
}
