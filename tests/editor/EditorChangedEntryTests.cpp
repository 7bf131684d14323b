// The entry editor when another window or program writes the country's
// entries between the moment the editor shows an entry and its save or
// delete: nothing is written over the other writer's entry, and the user can
// take the entry as it is now.
#include "tests/editor/EditorSupport.h"

#include "database/EntryFiles.h"

using namespace lvtest;

namespace {

const QString Malta = QStringLiteral("Malta");

// Another program's change of the shown entry (record 2, 1991): a new title
// in place, or the entry moved down to record 1 by a delete before it.
enum class OtherWrite { NewTitle, EntryMoved };

void otherProgramWrites(OtherWrite what)
{
    if (what == OtherWrite::NewTitle)
        writeSongs(Malta, {{1, fullSong(1990, "First")}, {2, fullSong(1991, "Theirs")}});
    else
        writeSongs(Malta, {{1, fullSong(1991, "Second")}});
}

} // namespace

TEST_F(EditorTest, ASaveOrDeleteOverAnEntryChangedSinceItWasShownIsRefusedAndCanShowTheStoredEntry)
{
    struct Case {
        lv::CountryAction mode;
        OtherWrite what;
        bool duringQuestion; // the other write lands while "Replace?"/"Delete?" is open
        QString storedTitle; // what the editor shows after Yes
        QString refusal;
    };
    const Case cases[] = {
        {lv::CountryAction::Edit, OtherWrite::NewTitle, false, QStringLiteral("Theirs"),
         QStringLiteral("Nothing was saved")},
        {lv::CountryAction::Edit, OtherWrite::NewTitle, true, QStringLiteral("Theirs"),
         QStringLiteral("Nothing was saved")},
        {lv::CountryAction::Edit, OtherWrite::EntryMoved, true, QStringLiteral("Second"),
         QStringLiteral("Nothing was saved")},
        {lv::CountryAction::Delete, OtherWrite::NewTitle, false, QStringLiteral("Theirs"),
         QStringLiteral("Nothing was deleted")},
        {lv::CountryAction::Delete, OtherWrite::EntryMoved, true, QStringLiteral("Second"),
         QStringLiteral("Nothing was deleted")},
    };
    for (const Case &c : cases) {
        const std::string label = std::string(c.mode == lv::CountryAction::Edit ? "edit" : "delete") +
                                  (c.what == OtherWrite::NewTitle ? " title" : " moved") +
                                  (c.duringQuestion ? " during" : " before");
        writeSongs(Malta, {{1, fullSong(1990, "First")}, {2, fullSong(1991, "Second")}});
        lv::vbAddASong *e = openEditor(Malta, c.mode, 2);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(boxText(e, 1), "Second") << label;
        setBox(e, 2, QStringLiteral("My Artist"));
        dialogs->shown.clear();
        QByteArray theirs; // the file as the other program left it
        if (c.duringQuestion) {
            dialogs->onMessage = [&](const lv::MessageRequest &) {
                if (theirs.isEmpty()) {
                    otherProgramWrites(c.what);
                    theirs = songsBytes(Malta);
                }
            };
            dialogs->answers = {lv::MsgAnswer::Yes, lv::MsgAnswer::No};
        } else {
            otherProgramWrites(c.what);
            theirs = songsBytes(Malta);
            dialogs->answers = {lv::MsgAnswer::No};
        }
        e->onCommand1Clicked();
        dialogs->onMessage = nullptr;
        const lv::MessageRequest refused = dialogs->lastMessage();
        EXPECT_EQ(refused.title, "Entry Changed") << label;
        EXPECT_EQ(refused.buttons, lv::MsgButtons::YesNo) << label;
        EXPECT_TRUE(refused.text.startsWith("The entry of Malta for 1991 was changed in another window or by "
                                            "another program"))
            << refused.text.toStdString();
        EXPECT_TRUE(refused.text.contains(c.refusal)) << refused.text.toStdString();
        // The other program's file stays as it wrote it.
        const QList<lv::SongRecord> stored = recordsOf(songsBytes(Malta));
        EXPECT_EQ(songsBytes(Malta), theirs) << label;
        ASSERT_EQ(stored.size(), c.what == OtherWrite::NewTitle ? 2 : 1) << label;
        EXPECT_EQ(stored.last().title(), c.storedTitle) << label;
        EXPECT_EQ(stored.last().artist(), "Artist " + c.storedTitle) << label;
        // No keeps what the user typed; Yes shows the entry as stored now.
        EXPECT_EQ(boxText(e, 2), "My Artist") << label;
        dialogs->answers = {lv::MsgAnswer::Yes};
        e->onCommand1Clicked();
        EXPECT_EQ(dialogs->lastMessage().title, "Entry Changed") << label;
        EXPECT_EQ(boxText(e, 0), "1991") << label;
        EXPECT_EQ(boxText(e, 1), c.storedTitle) << label;
        EXPECT_EQ(boxText(e, 2), "Artist " + c.storedTitle) << label;
        EXPECT_EQ(e->shownRecord(), stored.size()) << label;
        EXPECT_TRUE(e->isVisible()) << label;
        e->close();
        settle();
    }
}

TEST_F(EditorTest, AfterShowingTheStoredEntryTheSaveAndTheDeleteGoThroughOnIt)
{
    writeSongs(Malta, {{1, fullSong(1990, "First")}, {2, fullSong(1991, "Second")}});
    lv::vbAddASong *e = openEditor(Malta, lv::CountryAction::Edit, 2);
    ASSERT_NE(e, nullptr);
    setBox(e, 2, QStringLiteral("My Artist"));
    otherProgramWrites(OtherWrite::NewTitle);
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    ASSERT_EQ(dialogs->lastMessage().title, "Entry Changed");
    ASSERT_EQ(boxText(e, 1), "Theirs");

    // The user types the change again; both writers' changes are kept.
    setBox(e, 2, QStringLiteral("My Artist"));
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "ReplaceDone"));
    QList<lv::SongRecord> stored = recordsOf(songsBytes(Malta));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].title(), "Theirs");
    EXPECT_EQ(stored[1].artist(), "My Artist");
    EXPECT_EQ(stored[0].title(), "First");
    settle();

    // A delete of the entry as it is now removes it.
    e = openEditor(Malta, lv::CountryAction::Delete, 1);
    ASSERT_NE(e, nullptr);
    writeSongs(Malta, {{1, fullSong(1990, "Renamed")}, {2, stored[1]}});
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    ASSERT_EQ(dialogs->lastMessage().title, "Entry Changed");
    ASSERT_EQ(boxText(e, 1), "Renamed");
    dialogs->answers = {lv::MsgAnswer::Yes};
    e->onCommand1Clicked();
    EXPECT_EQ(lastText(), lang("Messages", "DeleteDone"));
    stored = recordsOf(songsBytes(Malta));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].title(), "Theirs");
}
