// The country card's entry display and statistics.
#include "tests/views/CardTestSupport.h"

#include "larkvale/views/LyricsView.h"

#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"

#include <QDate>

using namespace lvtest;

TEST_F(CardTest, FirstEntryStoredAs1955ShowsAs1956ButReadsFilesOf1955)
{
    write1956Pair(QStringLiteral("Norway"));
    // Lyrics exist for both 1955 and 1956. Only the 1955 text may show, which proves the card
    // reads files by the stored year.
    writeLyricsBytes(QStringLiteral("Norway"), 1955, "First line\r\nSecond line\r\n");
    writeLyricsBytes(QStringLiteral("Norway"), 1956, "Wrong lyrics\r\n");
    // Only the "b" picture exists, so slot 1 is filled and slot 0 is empty and disabled.
    writeCountryFile(QStringLiteral("Norway"), QStringLiteral("1955b.jpg"), jpegBytes(40, 30));

    lv::SeeCountry *card = openCard(QStringLiteral("Norway"));
    EXPECT_EQ(text(card, "vbYear2"), "1956");
    EXPECT_EQ(card->windowTitle(), "Norway: Participation in 1956");
    // Both ends are counted: in the year 2000 this would give 2000 - 1956 + 1 = 45 years.
    const int years = QDate::currentDate().year() - 1956 + 1;
    EXPECT_EQ(text(card, "vbPresenceb"), QStringLiteral("%1 years").arg(years));
    EXPECT_EQ(tip(card, "vbPresenceb"), "Norway in Eurovision from 1956");

    auto *lyrics = control<lv::LyricsView>(card, "vbLyricsText");
    EXPECT_FALSE(lyrics->isHidden());
    EXPECT_EQ(lyrics->toPlainText(), "First line\nSecond line\n");

    // The empty second picture slot shows the file named after the stored year.
    EXPECT_EQ(tip(card, "vbPic_1"), folder.file("Norway/1955b.jpg"));
    EXPECT_TRUE(enabled(card, "vbPic_1"));
    EXPECT_EQ(tip(card, "vbPic_0"), "No picture found");
    EXPECT_FALSE(enabled(card, "vbPic_0"));

    // Show Year opens the contest of 1956.
    QString yearAsked;
    // The factory records LV().CurrentYear at the moment the card asks for a contest window, and
    // it reports entries so that the card goes on.
    lv::WindowRegistry::setContestWindowFactory([&](bool &hasEntries) {
        yearAsked = lv::LV().CurrentYear;
        hasEntries = true;
        return new QWidget;
    });
    control<QAbstractButton>(card, "vbShowYear")->click();
    // The lambda holds a reference to the local yearAsked, so the factory is removed before the
    // test ends.
    lv::WindowRegistry::reset();
    EXPECT_EQ(yearAsked, "1956");
}

TEST_F(CardTest, LongTextsAreCutAndStatisticsKeepTheEarlierYearOnTies)
{
    // A title of 22 characters shows whole with no tip; the 23-character one is cut to 22 plus
    // "..." and shows in full as the tip.
    const QString title22(22, QLatin1Char('A'));
    const QString title23 = QStringLiteral("Twenty-three characters");
    ASSERT_EQ(title23.size(), 23);
    // Arguments after the artist are points and place. 1961 and 1962 tie on 30 points and 1st
    // place, so the best and most-points statistics must name 1961. Total points 10+30+30+5+2 =
    // 77.
    writeSongs(QStringLiteral("Sweden"), {{1, song(1960, title22, QStringLiteral("Artist"), 10, 3)},
                                          {2, song(1961, title23, QStringLiteral("Artist"), 30, 1)},
                                          {3, song(1962, QStringLiteral("Third"), {}, 30, 1)},
                                          {4, song(1963, QStringLiteral("Fourth"), {}, 5, 0)},
                                          {5, song(1964, QStringLiteral("Fifth"), {}, 2, 99)}});
    lv::SeeCountry *card = openCard(QStringLiteral("Sweden"));

    EXPECT_EQ(text(card, "vbTitleb"), title22);
    EXPECT_EQ(tip(card, "vbTitleb"), "");
    // Place 3 shows only the third medal.
    EXPECT_TRUE(control(card, "ShowPlace_1")->isHidden());
    EXPECT_FALSE(control(card, "ShowPlace_3")->isHidden());

    EXPECT_EQ(text(card, "vbEntriesb"), "5");
    EXPECT_EQ(text(card, "vbWinsb"), "2");
    EXPECT_EQ(text(card, "vbWinYearsb"), "1961, 1962");
    EXPECT_EQ(text(card, "vbMiddlePoints"), "15"); // 77 / 5 rounded down
    EXPECT_EQ(text(card, "vbBestPlaceb"), "1st (1961)");
    EXPECT_EQ(text(card, "vbMostPointsb"), "30 (1961)");

    card->onNextClicked();
    EXPECT_EQ(text(card, "vbTitleb"), title23.left(22) + "...");
    EXPECT_EQ(tip(card, "vbTitleb"), title23);
    // Place 1 shows the first medal and hides the third.
    EXPECT_FALSE(control(card, "ShowPlace_1")->isHidden());
    EXPECT_TRUE(control(card, "ShowPlace_3")->isHidden());

    // Two more steps reach the 1963 entry with place 0. It shows as "0" and lights no medal.
    card->onNextClicked();
    card->onNextClicked();
    EXPECT_EQ(text(card, "vbPlaceb"), "0");
    for (const char *medal : {"ShowPlace_1", "ShowPlace_2", "ShowPlace_3"})
        EXPECT_TRUE(control(card, medal)->isHidden()) << medal;
}

TEST_F(CardTest, WinningYearsAreCutFromTheFifthWin)
{
    QMap<int, lv::SongRecord> four, five;
    // Both countries get the same first four winning records; only Five has the 1974 win.
    for (int i = 0; i < 5; ++i) {
        five.insert(i + 1, song(1970 + i, QStringLiteral("Win"), {}, 100, 1));
        if (i < 4)
            four.insert(i + 1, song(1970 + i, QStringLiteral("Win"), {}, 100, 1));
    }
    writeSongs(QStringLiteral("Four"), four);
    writeSongs(QStringLiteral("Five"), five);
    lv::SeeCountry *a = openCard(QStringLiteral("Four"));
    lv::SeeCountry *b = openCard(QStringLiteral("Five"));
    EXPECT_EQ(text(a, "vbWinYearsb"), "1970, 1971, 1972, 1973");
    EXPECT_EQ(tip(a, "vbWinYearsb"), "");
    // From the fifth win on, the list keeps four years plus "...", and the tip holds the full
    // list.
    EXPECT_EQ(text(b, "vbWinYearsb"), "1970, 1971, 1972, 1973...");
    EXPECT_EQ(tip(b, "vbWinYearsb"), "1970, 1971, 1972, 1973, 1974");
}

TEST_F(CardTest, CountryWithoutEntriesOpensWithEmptyValues)
{
    writeSongs(QStringLiteral("Empty"), {});
    writeSongs(QStringLiteral("Blank"), {{2, lv::SongRecord()}}); // two all-zero records
    // An empty song file and a file of blank records must both open as a country with no entries.
    for (const QString &country : {QStringLiteral("Empty"), QStringLiteral("Blank")}) {
        lv::SeeCountry *card = openCard(country);
        EXPECT_EQ(text(card, "vbEntriesb"), "0") << country.toStdString();
        // The win list reads "0", while the other statistics stay empty.
        EXPECT_EQ(text(card, "vbWinYearsb"), "0");
        EXPECT_EQ(text(card, "vbMiddlePoints"), "");
        EXPECT_EQ(text(card, "vbBestPlaceb"), "");
        EXPECT_EQ(text(card, "vbMostPointsb"), "");
        EXPECT_EQ(text(card, "vbPresenceb"), "");
        EXPECT_EQ(text(card, "vbTitleb"), "");
        EXPECT_EQ(text(card, "vbYear2"), "");
        // With no entry, the title is the bare country name, without the "Participation in" part.
        EXPECT_EQ(card->windowTitle(), country);
        // Each of the four controls checked here is disabled when there is no entry.
        EXPECT_FALSE(enabled(card, "Command1"));
        EXPECT_FALSE(enabled(card, "Command2"));
        EXPECT_FALSE(enabled(card, "vbShowYear"));
        EXPECT_FALSE(enabled(card, "vbEdit"));
    }
}

TEST_F(CardTest, BestPlaceCountsOnlyPlacedEntries)
{
    // Place 0 and place 99 both count as unplaced, so Unplaced has no best place, yet its points
    // still count for the most-points value.
    writeSongs(QStringLiteral("Unplaced"), {{1, song(1990, QStringLiteral("Not yet"), {}, 12, 0)},
                                            {2, song(1991, QStringLiteral("Out"), {}, 3, 99)}});
    // Here only 1991 has a real place, 24, so the best place is "24th (1991)". All points are 0,
    // and the tie goes to the earliest year, 1990.
    writeSongs(QStringLiteral("Placed"), {{1, song(1990, QStringLiteral("Not yet"), {}, 0, 0)},
                                          {2, song(1991, QStringLiteral("Late"), {}, 0, 24)},
                                          {3, song(1992, QStringLiteral("Out"), {}, 0, 99)}});
    lv::SeeCountry *unplaced = openCard(QStringLiteral("Unplaced"));
    EXPECT_EQ(text(unplaced, "vbBestPlaceb"), "");
    EXPECT_EQ(text(unplaced, "vbMostPointsb"), "12 (1990)");
    lv::SeeCountry *placed = openCard(QStringLiteral("Placed"));
    EXPECT_EQ(text(placed, "vbBestPlaceb"), "24th (1991)");
    EXPECT_EQ(text(placed, "vbMostPointsb"), "0 (1990)");
}

TEST_F(CardTest, LyricsMarkIsDroppedAndFontSizeFollowsTheChoice)
{
    writeSongs(QStringLiteral("Malta"), {{1, song(2000, QStringLiteral("Song"))}});
    // The mark written with the lines must not show; only the two lines do, with '\n' ends.
    writeLyricsWithMark(QStringLiteral("Malta"), 2000, {QStringLiteral("Hello"), QStringLiteral("World")});
    lv::SeeCountry *card = openCard(QStringLiteral("Malta"));
    auto *lyrics = control<lv::LyricsView>(card, "vbLyricsText");
    EXPECT_EQ(lyrics->toPlainText(), "Hello\nWorld\n");
    // The box starts at 8 points; clicking ChooseFontSize_3 changes it to 14 at once.
    EXPECT_EQ(lyrics->font().pointSize(), 8);
    control<QAbstractButton>(card, "ChooseFontSize_3")->click();
    EXPECT_EQ(lyrics->font().pointSize(), 14);
}
