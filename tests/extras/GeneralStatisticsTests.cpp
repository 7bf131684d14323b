// The general statistics window as the user sees it: the four ranked lists
// with their padded values and order, the database counts, the records of
// the finals, the semi-final figures, the clicks on the lists, and the one
// window that the menu brings forward.
#include "larkvale/extras/GeneralStatistics.h"
#include "larkvale/extras/GeneralStatisticsData.h"
#include "larkvale/extras/RegisterExtras.h"
#include "tests/extras/ExtrasTestSupport.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"

#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>

using namespace lv;
using lvtest::semiSong;
using lvtest::song;

namespace {

// "country value" for every row of a list, top to bottom.
QStringList rowsOf(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
    return out;
}

class Statistics : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        writeLanguage(lvtest::shippedLanguageFile());
        registerExtras();
        useStandInWindows();
    }

    GeneralStatistics *open()
    {
        EXPECT_TRUE(WindowRegistry::runCommand(RegistryCommand::GeneralStatistics));
        return GeneralStatistics::current();
    }

    // A small database: totals on both sides of 9999, averages between 9
    // and 10, an empty record in the middle, the 1956 pair, one of the four
    // countries without semi-finals and one country with semi-finals.
    void writeSmallDatabase()
    {
        lvtest::writeCountries({"Aland", "Borduria", "Cordia", "Dorne", "", "Elbonia", "Spain"});
        lvtest::writeSongs("Aland", {{1, song(2004, "A1", {}, 5000, 1)},
                                     {2, song(2005, "A2", {}, 5000, 2)},
                                     // record 3 stays empty
                                     {4, song(2006, "A3", {}, 1, 3)}});
        lvtest::writeSemiSongs("Aland", {{1, semiSong(2004, "S1", {}, 120, 5)}, {2, semiSong(2005, "S2", {}, 80, 12)}});
        lvtest::writeSongs("Borduria", {{1, song(1957, "B1", {}, 9999, 1)}});
        lvtest::writeSongs("Cordia", {{1, song(1957, "C1", {}, 7, 5)}, {2, song(1958, "C2", {}, 12, 2)}});
        lvtest::write1956Pair("Dorne");
        lvtest::writeSongs("Elbonia", {{1, song(2005, "E1", {}, 40, 9)}});
        lvtest::writeSongs("Spain", {{1, song(2005, "Sp1", {}, 28, 21)}});
    }
};

TEST(StatisticsTexts, ValuesArePaddedSoThatTheyReadInOrder)
{
    const struct {
        qint64 value;
        int digits;
        const char *text;
    } numbers[] = {{7, 4, "0007"}, {45, 4, "0045"}, {999, 4, "0999"}, {1345, 4, "1345"}, {10001, 4, "10001"},
                   {0, 2, "00"},   {9, 2, "09"},    {12, 2, "12"},    {-5, 4, "-5"}};
    for (const auto &n : numbers)
        EXPECT_EQ(paddedNumber(n.value, n.digits), QLatin1String(n.text)) << n.value;
    const struct {
        double value;
        const char *text;
    } averages[] = {{5.25, "005.25"},  {45.5, "045.50"},   {123.4, "123.40"}, {9.5, "009.50"},
                    {9.999, "010.00"}, {99.996, "100.00"}, {0, "000.00"},     {3333.666, "3333.67"}};
    for (const auto &a : averages)
        EXPECT_EQ(paddedAverage(a.value), QLatin1String(a.text)) << a.value;
}

TEST_F(Statistics, ListsShowPaddedValuesInNumberOrder)
{
    writeSmallDatabase();
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Larkvale: General Statistics");
    EXPECT_EQ(w->Title[0]->text(), "VICTORIES");
    EXPECT_EQ(w->Title[3]->text(), "AVERAGE POINTS");
    EXPECT_EQ(w->MostPointsList->headerItem()->text(0), "Country");
    EXPECT_EQ(w->MostPointsList->headerItem()->text(1), "Total points");

    // 10001 stands above 9999; the empty record of Aland is no participation.
    EXPECT_EQ(rowsOf(w->MostPointsList),
              (QStringList{"Aland 10001", "Borduria 9999", "Elbonia 0040", "Spain 0028", "Cordia 0019", "Dorne 0000"}));
    EXPECT_EQ(rowsOf(w->AverageList), (QStringList{"Borduria 9999.00", "Aland 3333.67", "Elbonia 040.00",
                                                   "Spain 028.00", "Cordia 009.50", "Dorne 000.00"}));
    EXPECT_EQ(rowsOf(w->ParticipationList),
              (QStringList{"Aland 03", "Cordia 02", "Dorne 02", "Borduria 01", "Elbonia 01", "Spain 01"}));
    EXPECT_EQ(rowsOf(w->VictoryList),
              (QStringList{"Aland 01", "Borduria 01", "Cordia 00", "Dorne 00", "Elbonia 00", "Spain 00"}));
    // A click on a column's header sorts by it: by name, then by number again.
    QHeaderView *header = w->MostPointsList->header();
    auto clickHeader = [header](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHeader(0);
    EXPECT_EQ(rowsOf(w->MostPointsList).first(), "Aland 10001");
    EXPECT_EQ(rowsOf(w->MostPointsList)[1], "Borduria 9999");
    EXPECT_EQ(rowsOf(w->MostPointsList)[2], "Cordia 0019");
    clickHeader(1);
    clickHeader(1);
    EXPECT_EQ(rowsOf(w->MostPointsList).mid(0, 3), (QStringList{"Aland 10001", "Borduria 9999", "Elbonia 0040"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    w->MostPointsList->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(rowsOf(w->MostPointsList).last(), "Aland 10001");
    w->MostPointsList->sortByColumn(1, Qt::DescendingOrder);
    w->MostPointsList->setCurrentItem(w->MostPointsList->topLevelItem(0));

    // The top row of each list is selected.
    for (QTreeWidget *list : {w->VictoryList, w->ParticipationList, w->MostPointsList, w->AverageList})
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0)) << list->objectName().toStdString();
}

TEST_F(Statistics, FinalsRecordsAndSemiFinalFigures)
{
    writeSmallDatabase();
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->vbMostPoints->text(), "Most points:");
    EXPECT_EQ(w->Label2->text(), "9999 (1957, Borduria)");
    EXPECT_EQ(w->vbLessCountry->text(), "Fewest participations of a country:");
    EXPECT_EQ(w->Label5->text(), "1 (Borduria, Elbonia, Spain)");
    // 2005: Aland, Elbonia, Spain. 1958 and 2006 have one entry each; the
    // first songs of 1956 (stored as 1955) are never a contest of their own.
    EXPECT_EQ(w->Label6->text(), "3 (2005)");
    EXPECT_EQ(w->Label7->text(), "1 (1956, 1958, 2004, 2006)");

    // Spain goes straight to the final and has no semi-final figures;
    // Elbonia took part after 2003 but never in a semi-final.
    EXPECT_EQ(w->Frame3->title(), "Semi-finals");
    EXPECT_EQ(w->Label22->text(), "2 (Aland)");
    EXPECT_EQ(w->Label15->text(), "0 (Elbonia)");
    EXPECT_EQ(w->Label17->text(), "1 (Aland)");
    EXPECT_EQ(w->Label18->text(), "1 (Aland)");
    EXPECT_EQ(w->Label23->text(), "120 (2004, Aland)");
    EXPECT_EQ(w->Label25->text(), "1 (2004, 2005)");
    EXPECT_EQ(w->Label28->text(), "1 (2004, 2005)");
    EXPECT_TRUE(w->Label15->toolTip().isEmpty());
}

TEST_F(Statistics, TheFourCountriesWithoutSemiFinalsAreNeverListedWithNone)
{
    // Spelled otherwise ("spain"), a country is an ordinary one.
    const QStringList names{"France", "Germany", "Spain", "United Kingdom", "Zembla", "spain"};
    lvtest::writeCountries(names);
    for (const QString &c : names)
        lvtest::writeSongs(c, {{1, song(2010, "X", {}, 50, 10)}});
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label15->text(), "0 (Zembla, spain)");
    EXPECT_EQ(w->Label22->text(), "0 (Zembla, spain)");
    EXPECT_EQ(w->Label17->text(), "");
}

TEST_F(Statistics, LongSemiFinalLabelsShowTheirFigureAndTheFullTextAsTip)
{
    QStringList names;
    for (int i = 0; i < 8; ++i)
        names << QStringLiteral("Country number %1").arg(i);
    lvtest::writeCountries(names);
    for (const QString &c : names)
        lvtest::writeSongs(c, {{1, song(2008, "X", {}, 1, 20)}});
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label15->text(), "0 (...)");
    EXPECT_EQ(w->Label15->toolTip(), "0 (" + names.join(", ") + ")");
    EXPECT_EQ(w->Label22->text(), "0 (...)");
    // A finals' label too long for its frame ends in an ellipsis and holds
    // the whole text as its tooltip: no country is out of reach.
    const QString whole = "1 (" + names.join(", ") + ")";
    EXPECT_EQ(w->Label5->toolTip(), whole);
    EXPECT_TRUE(w->Label5->text().endsWith(QChar(0x2026))) << w->Label5->text().toStdString();
    EXPECT_TRUE(whole.startsWith(w->Label5->text().chopped(1))) << w->Label5->text().toStdString();
    // Every figure shown fits its label whole.
    for (QLabel *label : {w->Label2, w->Label5, w->Label6, w->Label7, w->Label15, w->Label17, w->Label18, w->Label22,
                          w->Label23, w->Label25, w->Label28}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        if (label->toolTip().isEmpty()) {
            EXPECT_FALSE(label->text().contains(QChar(0x2026)));
        }
    }
}

TEST_F(Statistics, CountsOfTheDatabaseAreTakenWhenTheWindowComputes)
{
    lvtest::writeCountries({"Aland", "Borduria", ""});
    SongRecord withMedia = song(1999, "M");
    withMedia.setPictureFile(1, "1999a.jpg");
    withMedia.setPictureFile(3, "x.jpg");
    withMedia.setSoundFile("1999.mp3");
    SongRecord blankFirst = song(2000, "N");
    blankFirst.setVideoFile(" late.avi"); // a name after a blank holds no file
    lvtest::writeSongs("Aland", {{1, withMedia}, {2, blankFirst}});
    SemiSongRecord semi = semiSong(2004, "S");
    semi.setPictureFile("2004semi.jpg");
    semi.setVideoFile("2004semi.avi");
    // Only semi-finals: counted for its media, listed nowhere.
    lvtest::writeSemiSongs("Borduria", {{1, semi}});
    folder.write("FLAGS/L/Aland.gif", "GIF");
    folder.write("FLAGS/L/Borduria.gif", "GIF");
    folder.write("FLAGS/L/.hidden.gif", "GIF");
    folder.mkdir("FLAGS/L/sub");
    LV().LastCountryIndex = 0; // counted at start-up, before Borduria came

    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label3->text(), "2");
    EXPECT_EQ(w->Label4->text(), "2");
    EXPECT_EQ(w->Label10->text(), "3");
    EXPECT_EQ(w->Label12->text(), "1");
    EXPECT_EQ(w->Label14->text(), "1");
    EXPECT_EQ(rowsOf(w->ParticipationList), QStringList{"Aland 02"});
    EXPECT_EQ(w->Label1->text(), "Countries in the database:");
}

TEST_F(Statistics, ClickShowsThePositionAndDoubleClickOpensTheCard)
{
    writeSmallDatabase();
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    QTreeWidget *list = w->MostPointsList;
    QTreeWidgetItem *second = list->topLevelItem(1);
    const QRect r = list->visualItemRect(second);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(list->toolTip(), "2nd in this list");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(WindowRegistry::CountryCards().size(), 1);
    EXPECT_EQ(titleOf(WindowRegistry::CountryCards()[0]), "card Borduria");
    EXPECT_EQ(LV().CountryAction, CountryAction::View);
    EXPECT_EQ(GeneralStatistics::current(), w); // the window stays open
}

TEST_F(Statistics, TheMenuBringsTheOpenWindowForwardWithoutComputingAgain)
{
    writeSmallDatabase();
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    lvtest::writeSongs("Borduria", {{1, song(1957, "B1", {}, 20000, 1)}});
    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->Label2->text(), "9999 (1957, Borduria)");

    QPointer<GeneralStatistics> old = w;
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTRY_VERIFY(old.isNull());
    GeneralStatistics *again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Label2->text(), "20000 (1957, Borduria)");
    // Esc closes it too.
    old = again;
    QTest::keyClick(again, Qt::Key_Escape);
    QTRY_VERIFY(old.isNull()); // gone, so the next opening computes anew
}

TEST_F(Statistics, ClosingLeavesTheMainWindowLockToItsOwner)
{
    writeSmallDatabase();
    QMainWindow main;
    setLockableMainWindow(&main);
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(mainWindowLocked()); // opening it locks nothing
    lockMainWindow();                 // another dialog opens meanwhile
    QPointer<GeneralStatistics> old = w;
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTRY_VERIFY(old.isNull());
    EXPECT_TRUE(mainWindowLocked());
    setLockableMainWindow(nullptr);
}

TEST_F(Statistics, AnEmptyDatabaseShowsEmptyListsAndLabels)
{
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->VictoryList->topLevelItemCount(), 0);
    EXPECT_EQ(w->Label3->text(), "0");
    EXPECT_EQ(w->Label2->text(), "");
    EXPECT_EQ(w->Label6->text(), "");
    // A double click on an empty list does nothing.
    QTest::mouseDClick(w->VictoryList->viewport(), Qt::LeftButton);
    EXPECT_TRUE(WindowRegistry::CountryCards().isEmpty());
}

} // namespace

// A year with two semi-finals (places repeat) counts each semi-final on its
// own: never both as one.
TEST_F(Statistics, ParticipantsPerSemiFinalCountEachOfTwoSemiFinals)
{
    QStringList names;
    // 2006: one semi-final of 4. 2011: semi-finals of 3 and 2 (places 1-3
    // and 1-2), 5 entries in all.
    const struct {
        int year, place;
    } entries[] = {{2006, 1}, {2006, 2}, {2006, 3}, {2006, 4}, {2011, 1}, {2011, 2}, {2011, 3}, {2011, 1}, {2011, 2}};
    int i = 0;
    for (const auto &e : entries) {
        const QString name = QStringLiteral("Land%1").arg(++i);
        names << name;
        lvtest::writeSemiSongs(name, {{1, semiSong(e.year, "S", {}, 10, e.place)}});
    }
    lvtest::writeCountries(names);
    GeneralStatistics *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label25->text(), "4 (2006)");
    EXPECT_EQ(w->Label28->text(), "2 (2011)");
}
