// Stepping through a country's entries, going to a year, the list of all
// entries, and the card's identity in the shared selection.
#include "tests/views/CardTestSupport.h"

#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/ChooseYear.h"
#include "tests/support/FileOpenCounter.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

using namespace lvtest;

namespace {
// Opens the year chooser through the card's Go To handler and finds it as the card's child named
// "ChooseYear". A missing chooser is recorded as a failure and null is returned.
lv::ChooseYear *openChooser(lv::SeeCountry *card)
{
    card->onGoToClicked();
    auto *chooser = card->findChild<lv::ChooseYear *>(QStringLiteral("ChooseYear"));
    EXPECT_NE(chooser, nullptr);
    return chooser;
}

// Returns the chooser's rows in display order, read from its List1 list.
QStringList listed(lv::ChooseYear *chooser)
{
    QStringList out;
    auto *list = chooser->findChild<QListWidget *>(QStringLiteral("List1"));
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selects the row first and then passes that same item to chooseItem, so the current row and the
// chosen item agree.
void choose(lv::ChooseYear *chooser, int row)
{
    auto *list = chooser->findChild<QListWidget *>(QStringLiteral("List1"));
    list->setCurrentRow(row);
    chooser->chooseItem(list->item(row));
}
}

TEST_F(CardTest, NextAndPreviousStepOverEmptyRecords)
{
    // Gap has entries in records 1 (1990) and 3 (1992) only, leaving record 2 empty.
    writeCountryWithGap(QStringLiteral("Gap"));
    lv::SeeCountry *card = openCard(QStringLiteral("Gap"));
    EXPECT_EQ(text(card, "vbYear2"), "1990");
    // Command1 steps back and Command2 steps forward. On the first entry only forward is enabled.
    EXPECT_FALSE(enabled(card, "Command1"));
    EXPECT_TRUE(enabled(card, "Command2"));

    // One step forward skips the empty record 2 and lands on record 3. That number is also written
    // to the shared CurrentEntryNo.
    control<QAbstractButton>(card, "Command2")->click();
    EXPECT_EQ(text(card, "vbYear2"), "1992");
    EXPECT_EQ(text(card, "vbTitleb"), "Song 1992");
    EXPECT_EQ(text(card, "StoreEntry"), "3");
    EXPECT_EQ(lv::LV().CurrentEntryNo, 3);
    // Record 3 is the last entry, so forward is disabled there.
    EXPECT_FALSE(enabled(card, "Command2"));

    control<QAbstractButton>(card, "Command1")->click();
    EXPECT_EQ(text(card, "vbTitleb"), "Song 1990");
    EXPECT_EQ(text(card, "StoreEntry"), "1");
}

TEST_F(CardTest, OpensOnTheFirstEntryOrTheCallersRecord)
{
    // Record 1 is empty: the card shows the entry of record 2 and counts
    // presence from it.
    writeSongs(QStringLiteral("Late"),
               {{2, song(1994, QStringLiteral("First"))}, {4, song(1996, QStringLiteral("Second"))}});
    lv::SeeCountry *card = openCard(QStringLiteral("Late"));
    EXPECT_EQ(text(card, "StoreEntry"), "2");
    EXPECT_EQ(tip(card, "vbPresenceb"), "Late in Eurovision from 1994");

    // OpenAtEntry with 4 opens record 4 directly. As the last entry, it leaves only the back
    // button enabled.
    lv::SeeCountry *atRecord = openCard(QStringLiteral("Late"), lv::CountryAction::OpenAtEntry, 4);
    EXPECT_EQ(text(atRecord, "vbTitleb"), "Second");
    EXPECT_FALSE(enabled(atRecord, "Command2"));
    EXPECT_TRUE(enabled(atRecord, "Command1"));
}

TEST_F(CardTest, GoToShowsTheChosenYearInTheSameCard)
{
    QMap<int, lv::SongRecord> songs;
    // Ten records, where record i holds the year 1980 + i and the title "Song i".
    for (int i = 1; i <= 10; ++i)
        songs.insert(i, song(1980 + i, QStringLiteral("Song %1").arg(i)));
    writeSongs(QStringLiteral("Spain"), songs);
    // The card is opened at the last record, so the chooser has to move it backward.
    lv::SeeCountry *card = openCard(QStringLiteral("Spain"), lv::CountryAction::OpenAtEntry, 10);
    EXPECT_EQ(text(card, "vbTitleb"), "Song 10");

    lv::ChooseYear *chooser = openChooser(card);
    EXPECT_EQ(listed(chooser).size(), 10);
    EXPECT_EQ(chooser->windowTitle(), "Choose a year...");
    // Row 2 is the third year in the list, 1983, which is record 3 (Song 3).
    choose(chooser, 2);
    // Lets the chooser's choice reach the card before its labels are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(text(card, "vbTitleb"), "Song 3");
    EXPECT_EQ(text(card, "vbYear2"), "1983");
    // The shared GoToYear is expected to be back at 0 once the jump is done.
    EXPECT_EQ(lv::LV().GoToYear, 0);
    // Stepping continues from the chosen record, from 3 to 4.
    card->onNextClicked();
    EXPECT_EQ(text(card, "vbTitleb"), "Song 4");

    // Cancel changes nothing.
    lv::ChooseYear *again = openChooser(card);
    // The chooser's Command1 is its Cancel button.
    again->findChild<QAbstractButton *>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(text(card, "vbTitleb"), "Song 4");
}

TEST_F(CardTest, GoToChoosesWithEnterAndCancelsWithEscape)
{
    writeSongs(QStringLiteral("Spain"), {{1, song(1981, QStringLiteral("Song 1"))},
                                         {2, song(1982, QStringLiteral("Song 2"))},
                                         {3, song(1983, QStringLiteral("Song 3"))}});
    lv::SeeCountry *card = openCard(QStringLiteral("Spain"));
    // Escape discards the move to row 2 and leaves Song 1. Return takes row 2 and shows Song 3.
    const struct {
        int key;
        const char *title;
    } cases[] = {{Qt::Key_Escape, "Song 1"}, {Qt::Key_Return, "Song 3"}};
    for (const auto &c : cases) {
        // A QPointer is used because the chooser may be deleted when it closes. The check below
        // accepts either deleted or hidden.
        QPointer<lv::ChooseYear> chooser = openChooser(card);
        // Waits until the chooser is on screen, so the key click reaches a live list.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser));
        auto *list = chooser->findChild<QListWidget *>(QStringLiteral("List1"));
        EXPECT_EQ(list->currentRow(), 0);
        list->setFocus();
        // The list moves to the third row before the key, so Escape and Return lead to different
        // titles.
        list->setCurrentRow(2);
        QTest::keyClick(list, static_cast<Qt::Key>(c.key));
        QCoreApplication::processEvents();
        EXPECT_TRUE(chooser.isNull() || !chooser->isVisible()) << c.key;
        EXPECT_EQ(text(card, "vbTitleb"), QLatin1String(c.title)) << c.key;
        EXPECT_EQ(lv::LV().GoToYear, 0);
    }
}

TEST_F(CardTest, GoToListsTheYearsInOrderWhateverTheRecordsOrder)
{
    // The records are out of year order: record 1 is 2005, record 2 is 1999 and record 3 is 2003.
    writeSongs(QStringLiteral("Spain"), {{1, song(2005, QStringLiteral("Brujeria"))},
                                         {2, song(1999, QStringLiteral("No quiero escuchar"))},
                                         {3, song(2003, QStringLiteral("Dime"))}});
    lv::SeeCountry *card = openCard(QStringLiteral("Spain"), lv::CountryAction::OpenAtEntry, 3);
    lv::ChooseYear *chooser = openChooser(card);
    EXPECT_EQ(listed(chooser), QStringList({"1999", "2003", "2005"}));
    // Row 1 is 2003, so the card shows Dime from record 3, not the file's second record.
    choose(chooser, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(text(card, "vbTitleb"), "Dime");
}

TEST_F(CardTest, GoToListsTheStoredYearsAndStaysWithItsCard)
{
    write1956Pair(QStringLiteral("Norway"));
    writeCountryWithGap(QStringLiteral("Gap"));
    lv::SeeCountry *norway = openCard(QStringLiteral("Norway"));
    lv::SeeCountry *gap = openCard(QStringLiteral("Gap"));

    lv::ChooseYear *chooser = openChooser(norway);
    EXPECT_EQ(listed(chooser), QStringList({"1955", "1956"}));
    // Another card becomes current before the year is chosen.
    lv::LV().CurrentCountry = QStringLiteral("Gap");
    // The choice goes to the Norway card that opened the chooser, not to the card named by
    // CurrentCountry. Gap keeps its own entry.
    choose(chooser, 1);
    EXPECT_EQ(text(norway, "vbTitleb"), "Second Song");
    EXPECT_EQ(text(gap, "vbTitleb"), "Song 1990");

    // A chooser whose card closes goes with it.
    QPointer<lv::ChooseYear> orphan = openChooser(gap);
    // Closing the card must take its open chooser along with it.
    gap->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(orphan.isNull() || !orphan->isVisible());
}

TEST_F(CardTest, ActivatedCardsWriteTheirOwnIdentity)
{
    write1956Pair(QStringLiteral("Norway"));
    writeCountryWithGap(QStringLiteral("Gap"));
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    // Each new card takes its country and position from these shared settings, so they are set
    // just before each card is created.
    lv::LV().CurrentCountry = QStringLiteral("Norway");
    lv::LV().CountryAction = lv::CountryAction::View;
    QMdiSubWindow *first = area.addSubWindow(new lv::SeeCountry);
    first->show();
    lv::LV().CurrentCountry = QStringLiteral("Gap");
    lv::LV().CountryAction = lv::CountryAction::OpenAtEntry;
    lv::LV().CurrentEntryNo = 3;
    QMdiSubWindow *second = area.addSubWindow(new lv::SeeCountry);
    second->show();
    QApplication::setActiveWindow(&area);

    // Activating a sub window makes its card write its country, year and record back into the
    // shared settings.
    area.setActiveSubWindow(first);
    EXPECT_EQ(lv::LV().CurrentCountry, "Norway");
    EXPECT_EQ(lv::LV().CurrentYear, "1955");
    EXPECT_EQ(lv::LV().CurrentEntryNo, 1);
    area.setActiveSubWindow(second);
    EXPECT_EQ(lv::LV().CurrentCountry, "Gap");
    EXPECT_EQ(lv::LV().CurrentYear, "1992");
    EXPECT_EQ(lv::LV().CurrentEntryNo, 3);
    area.setActiveSubWindow(first);
    EXPECT_EQ(lv::LV().CurrentCountry, "Norway");
    EXPECT_EQ(first->size(), QSize(840, 534));
    // Both sub windows stay visible and offer minimise but not maximise.
    for (QMdiSubWindow *sub : {first, second}) {
        EXPECT_TRUE(sub->isVisible());
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    }
}

TEST_F(CardTest, AllEntriesListOpensTheRowsOwnRecord)
{
    // Record 3 is missing, so the list's third row belongs to record 4.
    writeSongs(QStringLiteral("Gap"), {{1, song(1955, QStringLiteral("First"), QStringLiteral("A"), 4, 2)},
                                       {2, song(1956, QStringLiteral("Second"), QStringLiteral("B"), 7, 1)},
                                       {4, song(1958, QStringLiteral("Third"), QStringLiteral("C"), 9, 5)}});
    lv::SeeCountry *card = openCard(QStringLiteral("Gap"));
    // vbShowAllEntries switches between the list and the single entry. Its text and the window
    // title change with it.
    auto *toggle = control<QAbstractButton>(card, "vbShowAllEntries");
    EXPECT_EQ(toggle->text(), "All Entries");
    EXPECT_EQ(card->windowTitle(), "Gap: Participation in 1956");
    toggle->click();

    auto *list = control<QTreeWidget>(card, "vbAllList");
    auto *frame = control<QWidget>(card, "vbAllFrame");
    EXPECT_FALSE(frame->isHidden());
    // The list covers the Info and Statistics frames whole, their captions too.
    for (const char *covered : {"vbInfo", "vbStatistics", "vbMultimedia", "vbLyricsFrame"})
        EXPECT_TRUE(frame->geometry().contains(control<QWidget>(card, covered)->geometry())) << covered;
    EXPECT_EQ(toggle->text(), "Hide Entries");
    EXPECT_EQ(card->windowTitle(), "All participations of Gap");
    // While the list is shown, the year and refresh buttons are disabled.
    EXPECT_FALSE(enabled(card, "vbShowYear"));
    EXPECT_FALSE(enabled(card, "vbRefresh"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList first;
    // Reads the first seven columns of the first row. For song(1955, "First", "A", 4, 2) the
    // expected row is 1956, the title, the artist, two empty columns, then 2 and 4 in that order.
    for (int c = 0; c < 7; ++c)
        first << list->topLevelItem(0)->text(c);
    EXPECT_EQ(first, QStringList({"1956", "First", "A", "", "", "2", "4"}));
    EXPECT_EQ(list->topLevelItem(2)->text(0), "1958");
    toggle->click(); // hidden again: the same wording as before
    EXPECT_EQ(card->windowTitle(), "Gap: Participation in 1956");
    toggle->click();

    // The third row is record 4; the card becomes the shared selection again.
    lv::LV().CurrentCountry = QStringLiteral("Other");
    // The double click opens the row's own record and closes the list. It also makes the card the
    // shared selection again, overwriting "Other".
    card->onAllListDoubleClicked(list->topLevelItem(2));
    EXPECT_EQ(lv::LV().CurrentCountry, "Gap");
    EXPECT_EQ(lv::LV().CurrentEntryNo, 4);
    EXPECT_EQ(text(card, "StoreEntry"), "4");
    EXPECT_EQ(text(card, "vbTitleb"), "Third");
    EXPECT_TRUE(control<QWidget>(card, "vbAllFrame")->isHidden());
    EXPECT_EQ(card->windowTitle(), "Gap: Participation in 1958");
    EXPECT_TRUE(enabled(card, "vbRefresh"));
    // Stepping back from record 4 skips the missing record 3 and reaches record 2.
    card->onPreviousClicked();
    EXPECT_EQ(text(card, "vbTitleb"), "Second");
}

TEST_F(CardTest, EditHandsTheEntryToTheEditorAndRefreshRereadsIt)
{
    writeCountryWithGap(QStringLiteral("Gap"));
    lv::SeeCountry *card = openCard(QStringLiteral("Gap"));
    // Moves to record 3, so the editor must receive entry 3 rather than the first one.
    card->onNextClicked();

    QString country;
    int entry = 0;
    lv::CountryAction action = lv::CountryAction::OpenAtEntry;
    // Replaces the registry's vbAddASong command with a lambda. The lambda captures the shared
    // edit settings at the moment the card calls it and reports success.
    lv::WindowRegistry::setCommand(lv::RegistryCommand::vbAddASong, [&] {
        country = lv::LV().EditCountry;
        entry = lv::LV().EditEntryNo;
        action = lv::LV().CountryAction;
        return true;
    });
    control<QAbstractButton>(card, "vbEdit")->click();
    // Restores the registry so the stubbed command does not leak into later tests.
    lv::WindowRegistry::reset();
    EXPECT_EQ(country, "Gap");
    EXPECT_EQ(entry, 3);
    EXPECT_EQ(action, lv::CountryAction::Edit);

    // The editor rewrote the file: the entry moved to record 2 with a new
    // title. Refresh shows it; the statistics stay as counted at load.
    writeSongs(QStringLiteral("Gap"),
               {{1, song(1990, QStringLiteral("Song 1990"))}, {2, song(1992, QStringLiteral("New title"))}});
    // Refresh rereads the file and follows the entry to record 2. With record 2 now last, only the
    // back button stays enabled.
    control<QAbstractButton>(card, "vbRefresh")->click();
    EXPECT_EQ(text(card, "vbTitleb"), "New title");
    EXPECT_EQ(text(card, "StoreEntry"), "2");
    EXPECT_EQ(lv::LV().CurrentCountry, "Gap");
    EXPECT_EQ(text(card, "vbEntriesb"), "2");
    EXPECT_TRUE(enabled(card, "Command1"));
    EXPECT_FALSE(enabled(card, "Command2"));
}

TEST_F(CardTest, OpeningReadsTheEntriesFileOnceAndAStepOnlyOnce)
{
    writeCountryWithGap(QStringLiteral("Gap"));
    const QString songs = folder.file("Gap/songs.lv2"), language = folder.file("LANG/English.ini");
    FileOpenCounter opens({songs, language});
    // watching(2) confirms that both paths are watched before anything is counted.
    ASSERT_TRUE(opens.watching(2));

    lv::SeeCountry *card = openCard(QStringLiteral("Gap"));
    EXPECT_EQ(text(card, "vbEntriesb"), "2");
    // Opening reads the entries file and the language file once each.
    EXPECT_EQ(opens.take(songs), 1);
    EXPECT_EQ(opens.take(language), 1);

    card->onNextClicked();
    EXPECT_EQ(text(card, "StoreEntry"), "3");
    // A step rereads the entries file once and leaves the language file alone.
    EXPECT_EQ(opens.take(songs), 1);
    EXPECT_EQ(opens.take(language), 0);

    card->onShowAllEntriesClicked();
    // Showing all entries reads both files once more.
    EXPECT_EQ(opens.take(songs), 1);
    EXPECT_EQ(opens.take(language), 1);
}
