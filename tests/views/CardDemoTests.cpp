// A country card of the shipped demo database, with a picture, a sound file
// and lyrics added to its first entry; the window's picture is saved for a
// look at it (card-demo.png in the build folder).
#include "tests/views/CardTestSupport.h"

#include "larkvale/views/LyricsView.h"
#include "tests/support/KeptFiles.h"

#include "database/RecordFile.h"

#include <QFile>

using namespace lvtest;

namespace {
// Copies a demo file into the test folder under the same relative name. ASSERT_TRUE in a void
// helper returns only from the helper, so the test goes on after a failed copy.
void copyFromDemo(const TempProgramFolder &folder, const QString &relative)
{
    QFile source(QStringLiteral(LV_PROGRAM_FOLDER "/") + relative);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << relative.toStdString();
    folder.write(relative, source.readAll());
}
}

TEST_F(CardTest, DemoCountryShowsFlagPicturesAndLyrics)
{
    const QString country = QStringLiteral("Switzerland");
    // The captions come from the shipped LANG/English.ini, so the card shows its real texts, such
    // as "Song Title:".
    for (const char *name : {"nopic.gif", "yessound.gif", "nosound.gif", "yesvideos.gif", "novideos.gif",
                             "LANG/English.ini", "FLAGS/L/Switzerland.gif", "Switzerland/songs.lv2"})
        copyFromDemo(folder, QLatin1String(name));
    const QString songs = folder.file(country + "/songs.lv2");
    // Record 1 of the demo song file is stored under 1955, while the card's title shows 1956.
    lv::SongRecord first = lv::SongFile::read(songs, 1);
    ASSERT_EQ(first.year(), 1955);
    first.setSoundFile(QStringLiteral("1955.mp3"));
    first.setSoundDescription(QStringLiteral("Studio recording"));
    first.setPictureDescription(1, QStringLiteral("On stage"));
    // The record is written back before openCard, so the card reads the sound file and the
    // descriptions when it fills in.
    ASSERT_TRUE(lv::SongFile::write(songs, 1, first).ok);
    // The files are named after the stored year 1955, not the 1956 that is shown; "a" is the first
    // picture slot, as the tip on vbPic_0 shows.
    writeCountryFile(country, QStringLiteral("1955a.jpg"), jpegBytes(160, 120, QColor(20, 40, 120)));
    writeCountryFile(country, QStringLiteral("1955.mp3"), "ID3");
    // The file has CRLF line ends, and the box must show plain '\n', as the startsWith check below
    // expects.
    writeLyricsBytes(country, 1955, "Das alte Karussell\r\ndreht sich im Kreis\r\n");
    // The settings are set before openCard, so the card finds them when it is built.
    lv::LV().ShowThumbnails = true;
    lv::LV().LyricsFontName = QStringLiteral("DejaVu Serif");

    lv::SeeCountry *card = openCard(country);
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
    card->grab().save(lvtest::keptFile(QStringLiteral("card-demo.png")));

    EXPECT_EQ(card->windowTitle(), "Switzerland: Participation in 1956");
    EXPECT_EQ(text(card, "vbTitleb"), "Das alte Karussell"); // sung first
    EXPECT_EQ(text(card, "vbComposerb"), "Georg Benz Stahl");
    EXPECT_EQ(text(card, "vbTitle"), "Song Title:");
    EXPECT_FALSE(control(card, "FlagImage")->pixmap().isNull());
    EXPECT_FALSE(control(card, "vbPic_0")->pixmap().isNull());
    EXPECT_EQ(tip(card, "vbPic_0"), folder.file("Switzerland/1955a.jpg"));
    EXPECT_EQ(text(card, "vbPicLabel_0"), "On stage");
    // The second slot has no file: its tip says so, yet it still shows a picture, the nopic.gif
    // copied above.
    EXPECT_EQ(tip(card, "vbPic_1"), "No picture found");
    EXPECT_FALSE(control(card, "vbPic_1")->pixmap().isNull()) << "nopic.gif";
    EXPECT_TRUE(enabled(card, "Picture1"));
    EXPECT_EQ(text(card, "vbSoundb"), "Studio recording");
    auto *lyrics = control<lv::LyricsView>(card, "vbLyricsText");
    EXPECT_TRUE(lyrics->isVisible());
    EXPECT_TRUE(lyrics->toPlainText().startsWith("Das alte Karussell\n"));
    // The lyrics show in the chosen font.
    EXPECT_EQ(lyrics->font().family(), "DejaVu Serif");

    card->onShowAllEntriesClicked(); // the list of all entries, kept for a look too
    // Lets the list's changes be laid out before the window is grabbed.
    QApplication::processEvents();
    card->grab().save(lvtest::keptFile(QStringLiteral("card-demo-all-entries.png")));
}
