/*
 * Drives the Larkmend addition windows through their widgets and checks what they write into a
 * temporary program folder. The windows covered are adding a country with an optional flag, and
 * adding a song entry, where a country-and-year window opens the entry form. The fixture helpers
 * find widgets by object name, click or type, then run processEvents so closes and follow-up
 * windows settle before a test reads files. They also queue file choices and message answers in
 * `dialogs` and read back every message shown. An entry must be started with chooseEntry, because
 * only that window's OK opens the LMAddEntry that fillEntry fills.
 */
#include "database/CountryName.h"
#include "database/EntryFiles.h"
#include "database/Lyrics.h"
#include "larkmend/LMAddCountry.h"
#include "larkmend/LMAddEntry.h"
#include "larkmend/LMOptions.h"
#include "tests/larkmend/LarkmendWindowFixture.h"
#include "tests/support/FixtureDb.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace lv;

namespace {

// Each helper creates and shows a fresh window, so a test can open the same kind of window more
// than once.
struct DirectAdditions : lvtest::LarkmendWindows {
    // Types the name (and chooses the flag file) and presses OK.
    void addCountry(const QString &name, const QString &flagFile = {})
    {
        auto *w = new LMAddCountry;
        w->show();
        if (!flagFile.isEmpty()) {
            // The file is queued before Command1 is clicked, so the file chooser that button opens
            // picks it up. With no flag file, Command1 is never clicked and no flag is stored.
            dialogs->files.push_back(flagFile);
            QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        }
        child<QLineEdit>(w, "Text1")->setText(name);
        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
        // Lets the window's close and any follow-up window happen before the caller inspects files
        // or open windows.
        QApplication::processEvents();
    }
    // The country and year window with the country chosen and the year typed; OK pressed.
    void chooseEntry(const QString &country, const QString &year)
    {
        auto *options = new LMAddEntryOptions;
        options->show();
        auto *list = child<QComboBox>(options, "List1");
        // findText gives -1 for an unknown country, which leaves the list with no selection.
        list->setCurrentIndex(list->findText(country));
        // Types the year key by key, as a user would, instead of setting the text in one step.
        QTest::keyClicks(child<QLineEdit>(options, "Text1"), year);
        QTest::mouseClick(child<QPushButton>(options, "Command1"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Fills the entry window's texts by box index and presses OK.
    void fillEntry(LMAddEntry *w, const QMap<int, QString> &boxes, const QString &lyrics = {})
    {
        // Only the boxes named in the map are set; every other box keeps what the window started
        // with.
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            w->entryText(it.key())->setText(it.value());
        // Lyrics are always set, to empty by default, so entries without lyrics write no lyrics
        // file.
        child<QPlainTextEdit>(w, "LyricsText")->setPlainText(lyrics);
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The smallest entry accepted in these tests. Box 1 becomes the title, 2 the artist, 19 the
    // points and 20 the place, as checked against the written record below.
    static QMap<int, QString> fullEntry()
    {
        return {{1, "Could It Be"}, {2, "Chiara"}, {3, "Composer"}, {4, "Lyricist"}, {19, "192"}, {20, "2"}};
    }
};

} // namespace

TEST_F(DirectAdditions, NewCountryLandsInOrderAndCaseTwinsAreRefused)
{
    struct Case {
        QString name;
        QByteArray list; // countries.lvd afterwards
        QString message; // the one message shown
    };
    // Each case starts from Greece, Malta and Spain. Albania, Turkey and Latvia land first, last
    // and in the middle, so the sorted insert is checked at all three positions, with CRLF after
    // each line. An exact duplicate and a case twin get different messages; the twin's message
    // names the spelling already stored.
    const std::vector<Case> cases = {
        {"Albania", "Albania\r\nGreece\r\nMalta\r\nSpain\r\n", "Country added successfully"},
        {"Turkey", "Greece\r\nMalta\r\nSpain\r\nTurkey\r\n", "Country added successfully"},
        {"Latvia", "Greece\r\nLatvia\r\nMalta\r\nSpain\r\n", "Country added successfully"},
        {"Spain", "Greece\r\nMalta\r\nSpain\r\n", "This Country already exists!"},
        {"spain", "Greece\r\nMalta\r\nSpain\r\n", "This Country already exists as \"Spain\"!"},
        {"", "Greece\r\nMalta\r\nSpain\r\n", "Please write the Name of the Country"},
        {"..", "Greece\r\nMalta\r\nSpain\r\n", refusedCountryNameMessage("..")},
        {"A/B", "Greece\r\nMalta\r\nSpain\r\n", refusedCountryNameMessage("A/B")},
        {"Lang", "Greece\r\nMalta\r\nSpain\r\n",
         "\"Lang\" is the name of one of Larkvale's own folders and cannot be a country."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A new folder for every case keeps one case's added country out of the next case's list.
        lvtest::TempProgramFolder fresh;
        dialogs->shown.clear();
        lvtest::writeCountries({"Greece", "Malta", "Spain"});
        addCountry(c.name);
        EXPECT_EQ(fresh.read("countries.lvd"), c.list);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, c.message) << messages()[0].text.toStdString();
        EXPECT_EQ(messages()[0].title, QStringLiteral("Larkmend"));
        const bool added = c.message == QLatin1String("Country added successfully");
        EXPECT_EQ(messages()[0].icon, added ? MsgIcon::Information : MsgIcon::Critical);
        // The folder check leaves out the empty name and "..", since exists on those would find a
        // folder whether or not anything was added.
        EXPECT_EQ(fresh.exists(c.name) && !c.name.isEmpty() && c.name != "..", added);
        EXPECT_EQ(openWindow<LMAddCountry>() == nullptr, added) << "a refused name leaves the window open";
        // Closing every top-level window means the next case's openWindow finds only windows it
        // opened itself.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
    }
}

TEST_F(DirectAdditions, FlagIsStoredLargeAndAs27By18Bitmap)
{
    // A 60 by 40 source gives a large copy of the same size and a small copy of 27 by 18, the same
    // 3:2 shape.
    QImage flag(60, 40, QImage::Format_RGB32);
    flag.fill(Qt::red);
    const QString source = folder.file("chosen.jpg");
    ASSERT_TRUE(flag.save(source, "JPG"));
    lvtest::writeCountries({"Greece"});
    addCountry("Andorra", source);

    const QImage large(folder.file("FLAGS/L/Andorra.bmp"), "BMP");
    const QImage small(folder.file("FLAGS/S/Andorra.bmp"), "BMP");
    EXPECT_EQ(large.size(), QSize(60, 40));
    EXPECT_EQ(small.size(), QSize(27, 18));
    // The "BM" header shows the small flag is written as a real bitmap, not the chosen JPEG copied
    // under a .bmp name.
    EXPECT_EQ(folder.read("FLAGS/S/Andorra.bmp").left(2), QByteArray("BM"));
    EXPECT_TRUE(folder.exists("Andorra"));

    // Without a flag: the folder and the line, no flag files.
    addCountry("Zambia");
    EXPECT_TRUE(folder.exists("Zambia"));
    EXPECT_FALSE(folder.exists("FLAGS/L/Zambia.bmp"));
    EXPECT_FALSE(folder.exists("FLAGS/S/Zambia.bmp"));
    EXPECT_EQ(folder.read("countries.lvd"), QByteArray("Andorra\r\nGreece\r\nZambia\r\n"));
}

TEST_F(DirectAdditions, OlderEntryBecomesRecordOneAndTheOldFileTheBackup)
{
    lvtest::writeCountries({"Greece", "Malta"});
    // 1991 is older than both stored years, so the new record must go in front of them.
    lvtest::writeSongs("Malta", {{1, lvtest::song(2004, "On Again")}, {2, lvtest::song(2005, "Angel")}});
    const QByteArray old = folder.read("Malta/songs.lv2");

    chooseEntry("Malta", "1991");
    auto *entry = openWindow<LMAddEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(openWindow<LMAddEntryOptions>(), nullptr);
    EXPECT_EQ(child<QLabel>(entry, "Label1")->text(), QStringLiteral("Malta"));
    EXPECT_EQ(entry->entryText(0)->text(), QStringLiteral("1991"));
    EXPECT_FALSE(entry->entryText(0)->isEnabled());
    // Answering No to "add another" means no options window opens again afterwards.
    dialogs->answers = {MsgAnswer::No};
    QMap<int, QString> boxes = fullEntry();
    // A picture inside the country folder is stored relative to it with a backslash, while the
    // sound file outside it is stored as typed.
    boxes[5] = folder.file("Malta/pics/1991a.jpg");
    boxes[6] = "On stage";
    boxes[15] = "/music/1991.mp3";
    fillEntry(entry, boxes, "First line\nSecond line");

    const QByteArray now = folder.read("Malta/songs.lv2");
    // Each record is 2485 bytes, so three records are the new one plus the two old ones.
    ASSERT_EQ(now.size(), 3 * 2485);
    // The new record goes first, so the old records follow byte for byte, starting one record
    // length in.
    EXPECT_TRUE(now.mid(2485) == old) << "the old records follow, one number up";
    EXPECT_TRUE(folder.read("Malta/backup.lvd") == old);
    const SongRecord r = SongFile::fromRaw(now.constData());
    EXPECT_EQ(r.year(), 1991);
    EXPECT_EQ(r.title(), QStringLiteral("Could It Be"));
    EXPECT_EQ(r.points(), 192);
    EXPECT_EQ(r.place(), 2);
    EXPECT_EQ(r.pictureFile(1), QStringLiteral("pics\\1991a.jpg")) << "inside the country folder: relative";
    EXPECT_EQ(r.pictureDescription(1), QStringLiteral("On stage"));
    EXPECT_EQ(r.soundFile(), QStringLiteral("/music/1991.mp3"));
    // The 250-byte field at offset 662 comes from a box left empty in this entry, and is filled
    // with spaces.
    EXPECT_EQ(now.mid(412 + 250, 250), QByteArray(250, ' ')) << "an empty box gives a blank field";
    // The lyrics file is named after the year; its LF line breaks become CRLF, with one after the
    // last line too.
    EXPECT_EQ(folder.read("Malta/1991.lvd"), QByteArray("First line\r\nSecond line\r\n"));
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back().text, QStringLiteral("Entry added successfully! Do you want to Add another Entry?"));
    EXPECT_EQ(messages().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(openWindow<LMAddEntry>(), nullptr);
    EXPECT_EQ(openWindow<LMAddEntryOptions>(), nullptr);
}

TEST_F(DirectAdditions, FirstEntryMakesAOneRecordFileAndYesAsksForAnother)
{
    lvtest::writeCountries({"Andorra", "Malta"});
    lvtest::writeCountryFile("Malta", "backup.lvd", "older");
    chooseEntry("Malta", "2005");
    dialogs->answers = {MsgAnswer::Yes};
    fillEntry(openWindow<LMAddEntry>(), fullEntry());

    // With no songs file to begin with, the result holds exactly one record, and the existing
    // backup.lvd is left untouched.
    EXPECT_EQ(folder.read("Malta/songs.lv2").size(), 2485);
    EXPECT_EQ(folder.read("Malta/backup.lvd"), QByteArray("older"));
    EXPECT_FALSE(folder.exists("Malta/2005.lvd")) << "no lyrics, no lyrics file";
    // Answering Yes reopens the options window reset: the first country is chosen and the year box
    // is empty.
    auto *again = openWindow<LMAddEntryOptions>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(child<QComboBox>(again, "List1")->currentText(), QStringLiteral("Andorra"));
    EXPECT_TRUE(child<QLineEdit>(again, "Text1")->text().isEmpty());
}

TEST_F(DirectAdditions, YearAndEntryChecksOfTheOptionsWindow)
{
    lvtest::writeCountries({"Switzerland"});
    lvtest::write1956Pair("Switzerland");
    lvtest::writeSongs("Switzerland", {{1, lvtest::song(1955, "Das alte Karussell")},
                                       {2, lvtest::song(1956, "Refrain")},
                                       {3, lvtest::song(2004, "Celebrate")}});
    struct Case {
        QString year;
        QString message; // "" = accepted
    };
    const QString exists = "An entry for this country already exists! If you want to edit this entry please run "
                           "''Larkvale''";
    // 1955 has a stored record yet still gets "Wrong Year!", so the year range is checked before
    // the duplicate check. 1956 and 2004 are refused as existing, and 1957 is accepted.
    const std::vector<Case> cases = {
        {"", "Wrong Year!"},
        {"1955", "Wrong Year!"},
        {"20a5", "Wrong Year!"},
        {"-200", "Wrong Year!"},
        {"2004", exists},
        {"1956", exists},
        {"1957", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year.toStdString());
        dialogs->shown.clear();
        chooseEntry("Switzerland", c.year);
        // An accepted year shows no message and opens the entry window. A refused one shows a
        // single error and keeps the options window open.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages().empty());
            EXPECT_NE(openWindow<LMAddEntry>(), nullptr);
        } else {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].text, c.message) << messages()[0].text.toStdString();
            EXPECT_EQ(messages()[0].icon, MsgIcon::Critical);
            EXPECT_NE(openWindow<LMAddEntryOptions>(), nullptr);
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
    }
}

TEST_F(DirectAdditions, EntryWindowRefusesMissingOrBadFieldsAndWritesNothing)
{
    lvtest::writeCountries({"Malta"});
    lvtest::writeSongs("Malta", {{1, lvtest::song(2004, "On Again")}});
    const QByteArray old = folder.read("Malta/songs.lv2");
    struct Case {
        QMap<int, QString> change;
        QString message;
    };
    // Each case changes one box of fullEntry: a missing required box, non-numeric points, place 0
    // outside 1 to 99, a 261-character path over the 250 limit, and control characters. For
    // control characters the message names the box's label and the code point.
    const std::vector<Case> cases = {
        {{{3, ""}}, "You missed important information!"},
        {{{20, ""}}, "You didn't write the Total Points or the Place of this song. This information is required"},
        {{{19, "12a"}}, "The Total Points must be a whole number."},
        {{{20, "0"}}, "The Place must be a whole number from 1 to 99."},
        {{{5, "/" + QString(260, 'x')}},
         "The file name is longer than 250 characters. Please choose a file with a shorter path."},
        // texts that Larkvale would read as a damaged record
        {{{2, "Chi\x1b"
              "ara"}},
         "Artist: the text holds a control character (U+001B), which cannot be stored. Please remove it."},
        {{{10, "On stage\x1b"}},
         "Description of Picture #3: the text holds a control character (U+001B), which cannot be stored. Please "
         "remove it."},
        {{{15, "/music/\x02.mp3"}},
         "Sound File: the text holds a control character (U+0002), which cannot be stored. Please remove it."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dialogs->shown.clear();
        chooseEntry("Malta", "2005");
        auto *entry = openWindow<LMAddEntry>();
        ASSERT_NE(entry, nullptr);
        QMap<int, QString> boxes = fullEntry();
        for (auto it = c.change.begin(); it != c.change.end(); ++it)
            boxes[it.key()] = it.value();
        fillEntry(entry, boxes);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, c.message) << messages()[0].text.toStdString();
        EXPECT_NE(openWindow<LMAddEntry>(), nullptr);
        // A refused entry leaves the songs file byte-for-byte unchanged.
        EXPECT_TRUE(folder.read("Malta/songs.lv2") == old);
        entry->close();
        QApplication::processEvents();
    }
}

TEST_F(DirectAdditions, WizardOpensTheAdditionsBesideItself)
{
    lvtest::writeCountries({"Malta"});
    // With this argument set, the wizard's OK opens the add-country window.
    Mendmain().UpdateProgramArgument = "AddCountry";
    auto *options = new LMOptions;
    options->show();
    QTest::mouseClick(child<QPushButton>(options, "Command1"), Qt::LeftButton);
    QApplication::processEvents();
    auto *country = openWindow<LMAddCountry>();
    ASSERT_NE(country, nullptr);
    // The wizard stays visible next to the window it opened instead of closing.
    EXPECT_TRUE(options->isVisible());
    keepPicture(country, "LMAddCountry");

    // With this choice, the same OK button now opens the country-and-year window.
    Mendmain().WizardChoice = 2;
    QTest::mouseClick(child<QPushButton>(options, "Command1"), Qt::LeftButton);
    QApplication::processEvents();
    auto *entryOptions = openWindow<LMAddEntryOptions>();
    ASSERT_NE(entryOptions, nullptr);
    keepPicture(entryOptions, "LMAddEntryOptions");
    // No country is picked here, so the list's starting choice, Malta, is used.
    QTest::keyClicks(child<QLineEdit>(entryOptions, "Text1"), "2006");
    QTest::mouseClick(child<QPushButton>(entryOptions, "Command1"), Qt::LeftButton);
    QApplication::processEvents();
    auto *entry = openWindow<LMAddEntry>();
    ASSERT_NE(entry, nullptr);
    // Only two boxes are filled and OK is never pressed, so nothing is written.
    for (auto [box, text] : std::initializer_list<std::pair<int, QString>>{{1, "Vertigo"}, {2, "Olivia Lewis"}})
        entry->entryText(box)->setText(text);
    keepPicture(entry, "LMAddEntry");
}

TEST_F(DirectAdditions, AnEntryOfTheYearAddedWhileTheWindowIsOpenIsNotDoubled)
{
    lvtest::writeCountries({"Malta"});
    lvtest::writeSongs("Malta", {{1, lvtest::song(2004, "On Again")}});
    chooseEntry("Malta", "2005");
    auto *entry = openWindow<LMAddEntry>();
    ASSERT_NE(entry, nullptr);
    // Meanwhile another program adds Malta's 2005 entry.
    lvtest::writeSongs("Malta", {{1, lvtest::song(2004, "On Again")}, {2, lvtest::song(2005, "Theirs")}});
    const QByteArray theirs = folder.read("Malta/songs.lv2");
    // Cleared so that only the message from pressing OK is counted.
    dialogs->shown.clear();

    fillEntry(entry, fullEntry());

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              "An entry for this country already exists! If you want to edit this entry please run ''Larkvale''");
    // Pressing OK checks the year against the file again and refuses, so the other program's
    // version is kept as written.
    EXPECT_TRUE(folder.read("Malta/songs.lv2") == theirs);
    entry->close();
    QApplication::processEvents();
}
