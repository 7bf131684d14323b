// One database, many windows: after a save, a delete, a recovery, a restore
// or a change made by another program, every open window that shows the
// country or the year shows the new data at once, without Refresh; and a
// semi-final window never saves over what another window saved.
#include "database/EntryFiles.h"
#include "larkvale/app/Main.h"
#include "larkvale/app/RegisterWindows.h"
#include "larkvale/editor/vbAddASong.h"
#include "larkvale/extras/GeneralStatistics.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/SeeCountry.h"
#include "larkvale/views/SemiDetails.h"
#include "larkvale/views/ShowYear.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace lv;

namespace {

SongRecord fullSong(int year, const QString &title, int points = 10, int place = 5)
{
    SongRecord r = lvtest::song(year, title, QStringLiteral("Artist ") + title, points, place);
    r.setComposer(QStringLiteral("Composer ") + title);
    r.setLyricist(QStringLiteral("Lyricist ") + title);
    return r;
}

class WindowsFollowTheDatabase : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        useShippedEnglish();
        registerWindows();
        area = new QMdiArea;
        area->resize(1400, 1000);
        area->show();
        WindowRegistry::setMdiArea(area);
    }

    SeeCountry *openCard(const QString &country)
    {
        LV().CurrentCountry = country;
        LV().CountryAction = lv::CountryAction::View;
        LV().CurrentEntryNo = 0;
        const int n = WindowRegistry::OpenCountryCard();
        return qobject_cast<SeeCountry *>(WindowRegistry::CountryCards().value(n - 1).data());
    }
    ShowYear *openContest(int year)
    {
        LV().CurrentYear = QString::number(year);
        const int n = WindowRegistry::OpenContestWindow();
        return qobject_cast<ShowYear *>(WindowRegistry::ContestWindows().value(n - 1).data());
    }
    SemiDetails *openSemi(int year)
    {
        LV().CurrentYear = QString::number(year);
        const int n = WindowRegistry::OpenSemiFinalWindow();
        return qobject_cast<SemiDetails *>(WindowRegistry::SemiFinalWindows().value(n - 1).data());
    }
    vbAddASong *openEditor(const QString &country, CountryAction mode, int entryNo)
    {
        LV().CountryAction = mode;
        LV().EditCountry = country;
        LV().EditEntryNo = entryNo;
        EXPECT_TRUE(WindowRegistry::runCommand(RegistryCommand::vbAddASong));
        return vbAddASong::current();
    }
    static QString shown(QWidget *w, const char *name)
    {
        auto *l = w->findChild<QLabel *>(QLatin1String(name));
        EXPECT_NE(l, nullptr) << name;
        return l ? l->text() : QString();
    }
    // The contest window's rows as "country|title".
    static QStringList contestRows(const ShowYear *w)
    {
        QStringList out;
        for (size_t r = 0; r < w->ViewCountry.size(); ++r)
            if (!w->ViewCountry[r]->text().isEmpty())
                out << w->ViewCountry[r]->text() + QLatin1Char('|') + w->WhatSong[r]->text();
        return out;
    }
    static QStringList listRows(const QTreeWidget *list, int columns)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QString participations(const QString &country)
    {
        GeneralStatistics *s = GeneralStatistics::current();
        if (!s)
            return QStringLiteral("no window");
        for (int i = 0; i < s->ParticipationList->topLevelItemCount(); ++i)
            if (s->ParticipationList->topLevelItem(i)->text(0) == country)
                return QString::number(s->ParticipationList->topLevelItem(i)->text(1).trimmed().toInt());
        return QStringLiteral("not listed");
    }

    QMdiArea *area = nullptr; // deleted by the fixture with the other windows
};

TEST_F(WindowsFollowTheDatabase, EditorSaveAndDeleteReachTheCardTheContestAndTheStatistics)
{
    lvtest::writeCountries({"Spain", "Norway"});
    lvtest::writeSongs("Spain", {{1, fullSong(1961, "Old Title", 20, 2)}, {2, fullSong(1962, "Second", 8, 9)}});
    lvtest::writeSongs("Norway", {{1, fullSong(1961, "Fjord", 30, 1)}});
    SeeCountry *card = openCard("Spain");
    ShowYear *contest1961 = openContest(1961);
    ShowYear *contest1962 = openContest(1962);
    ASSERT_TRUE(card && contest1961 && contest1962);
    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::GeneralStatistics));
    card->onShowAllEntriesClicked(); // the all-entries list is open too
    auto *allList = card->findChild<QTreeWidget *>(QStringLiteral("vbAllList"));
    ASSERT_NE(allList, nullptr);
    EXPECT_EQ(listRows(allList, 2), QStringList({"1961|Old Title", "1962|Second"}));
    EXPECT_EQ(participations("Spain"), "2");

    // A save in the editor: the new title everywhere at once.
    vbAddASong *editor = openEditor("Spain", CountryAction::Edit, 1);
    ASSERT_NE(editor, nullptr);
    editor->EntryText[1]->setText(QStringLiteral("New Title"));
    dialogs->answers = {MsgAnswer::Yes};
    editor->onCommand1Clicked();
    EXPECT_EQ(dialogs->lastMessage().text, "The entry was saved.");
    EXPECT_EQ(listRows(allList, 2), QStringList({"1961|New Title", "1962|Second"}));
    card->onShowAllEntriesClicked(); // back to the entry
    EXPECT_EQ(shown(card, "vbTitleb"), "New Title");
    EXPECT_EQ(contestRows(contest1961), QStringList({"Norway|Fjord", "Spain|New Title"}));
    EXPECT_EQ(contestRows(contest1962), QStringList({"Spain|Second"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A delete of the year the card shows: the card moves to the other
    // entry, its statistics count one entry, the contest loses the row.
    card->onNextClicked();
    ASSERT_EQ(shown(card, "vbYear2"), "1962");
    editor = openEditor("Spain", CountryAction::Delete, 2);
    ASSERT_NE(editor, nullptr);
    dialogs->answers = {MsgAnswer::Yes};
    editor->onCommand1Clicked();
    EXPECT_EQ(dialogs->lastMessage().text, "The entry was deleted.");
    EXPECT_EQ(shown(card, "vbYear2"), "1961");
    EXPECT_EQ(shown(card, "vbTitleb"), "New Title");
    EXPECT_EQ(shown(card, "vbEntriesb"), "1");
    EXPECT_EQ(contestRows(contest1962), QStringList());
    EXPECT_EQ(contestRows(contest1961), QStringList({"Norway|Fjord", "Spain|New Title"}));
    EXPECT_EQ(participations("Spain"), "1");
}

TEST_F(WindowsFollowTheDatabase, SemiFinalWindowsOfOneYearNeverSaveOverEachOther)
{
    lvtest::writeCountries({"Aland", "Brava"});
    SemiSongRecord a = lvtest::semiSong(2005, "Alpha", "Singer A", 50, 1);
    lvtest::writeSemiSongs("Aland", {{1, a}});
    lvtest::writeSemiSongs("Brava", {{1, lvtest::semiSong(2005, "Beta", "Singer B", 40, 2)}});
    SemiDetails *older = openSemi(2005);
    SemiDetails *newer = openSemi(2005);
    SemiDetails *idle = openSemi(2005);
    ASSERT_TRUE(older && newer && idle);

    // The user changes the artist in the older window and does not save yet.
    older->vbArtistb->setText(QStringLiteral("Singer A and Band"));
    ASSERT_TRUE(older->SaveButton->isEnabled());
    // The newer window saves a new title and caption for the same entry.
    newer->vbTitleb->setText(QStringLiteral("Alpha Prime"));
    newer->vbComposerb->setText(QStringLiteral("New Composer"));
    newer->SaveButton->click();
    const QByteArray saved = folder.read("Aland/semisongs.lv2");
    EXPECT_EQ(SemiSongFile::read(folder.file("Aland/semisongs.lv2"), 1).title(), "Alpha Prime");

    // A window without changes shows the new entry at once; the older one
    // lists the new title and keeps what the user typed.
    EXPECT_EQ(idle->SongList->topLevelItem(0)->text(2), "Alpha Prime");
    EXPECT_EQ(idle->vbTitleb->text(), "Alpha Prime");
    EXPECT_EQ(idle->vbComposerb->text(), "New Composer");
    EXPECT_EQ(older->SongList->topLevelItem(0)->text(2), "Alpha Prime");
    EXPECT_EQ(older->vbArtistb->text(), "Singer A and Band");
    EXPECT_EQ(older->vbTitleb->text(), "Alpha");

    // Its save is refused: the other window's save stays as it was.
    dialogs->answers = {MsgAnswer::No};
    older->SaveButton->click();
    EXPECT_EQ(folder.read("Aland/semisongs.lv2"), saved);
    const MessageRequest refused = dialogs->lastMessage();
    EXPECT_EQ(refused.title, "Entry Changed");
    EXPECT_EQ(refused.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(refused.text.contains("Aland")) << refused.text.toStdString();
    EXPECT_TRUE(refused.text.contains("Nothing was saved")) << refused.text.toStdString();
    EXPECT_EQ(older->vbArtistb->text(), "Singer A and Band"); // No: the typing stays

    // Yes shows the entry as it is now; a change saved then keeps both.
    dialogs->answers = {MsgAnswer::Yes};
    older->SaveButton->click();
    EXPECT_EQ(folder.read("Aland/semisongs.lv2"), saved);
    EXPECT_EQ(older->vbTitleb->text(), "Alpha Prime");
    EXPECT_EQ(older->vbArtistb->text(), "Singer A");
    older->vbArtistb->setText(QStringLiteral("Singer A and Band"));
    older->SaveButton->click();
    const SemiSongRecord both = SemiSongFile::read(folder.file("Aland/semisongs.lv2"), 1);
    EXPECT_EQ(both.title(), "Alpha Prime");
    EXPECT_EQ(both.artist(), "Singer A and Band");
    EXPECT_EQ(both.composer(), "New Composer");
    EXPECT_EQ(newer->vbArtistb->text(), "Singer A and Band");
}

TEST_F(WindowsFollowTheDatabase, RecoveryAndAnotherProgramsInstallReachTheOpenWindows)
{
    lvtest::writeCountries({"Spain", "Norway"});
    lvtest::writeSongs("Spain", {{1, fullSong(1961, "Current", 20, 2)}});
    lvtest::writeSongs("Norway", {{1, fullSong(1961, "Fjord", 30, 1)}});
    auto *main = new Main; // deleted by the fixture with the other windows
    main->resize(1400, 1000);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    SeeCountry *card = openCard("Spain");
    ShowYear *contest = openContest(1961);
    ASSERT_TRUE(card && contest);

    // Data recovery of the country puts its previous entries back.
    QByteArray previous;
    {
        const QList<SongRecord> records{fullSong(1961, "Previous", 20, 2), fullSong(1963, "Later", 1, 16)};
        previous = SongFile::toBytes(records);
    }
    folder.write("Spain/backup.lvd", previous);
    LV().CurrentCountry = "Spain";
    dialogs->answers = {MsgAnswer::Yes};
    ASSERT_TRUE(WindowRegistry::runCommand(RegistryCommand::RecoverCountry));
    EXPECT_EQ(shown(card, "vbTitleb"), "Previous");
    EXPECT_EQ(shown(card, "vbEntriesb"), "2");
    EXPECT_EQ(contestRows(contest), QStringList({"Norway|Fjord", "Spain|Previous"}));

    // Another program (the update program) writes the files while this one
    // runs: coming back to the main window shows its changes.
    lvtest::writeSongs("Norway", {{1, fullSong(1961, "Installed", 30, 1)}});
    lvtest::writeCountries({"Spain", "Norway", "Malta"});
    lvtest::writeSongs("Malta", {{1, fullSong(1961, "Island", 1, 3)}});
    SeeCountry *norway = openCard("Norway");
    ASSERT_NE(norway, nullptr);
    lvtest::writeSongs("Norway", {{1, fullSong(1961, "Installed Again", 30, 1)}});
    QWidget other; // the update program's window, as far as this program sees
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isActiveWindow(); }, 3000));
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isActiveWindow(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(norway, "vbTitleb") == "Installed Again"; }, 3000));
    EXPECT_EQ(contestRows(contest), QStringList({"Norway|Installed Again", "Spain|Previous", "Malta|Island"}));
}

} // namespace
