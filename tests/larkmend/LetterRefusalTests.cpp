// Larkmend's text boxes and the letters that its files cannot hold: a text
// with a letter outside Windows-1252 is refused with a message naming the
// field and the letter, the letter is selected in its box, nothing is
// written, and the corrected text is then taken.
#include "database/CountryList.h"
#include "database/Cp1252.h"
#include "database/EntryFiles.h"
#include "database/Lyrics.h"
#include "larkmend/CreatorFiles.h"
#include "larkmend/CreatorTable.h"
#include "larkmend/LMAddContest.h"
#include "larkmend/LMAddCountry.h"
#include "larkmend/LMAddEntry.h"
#include "larkmend/LMMultimedia.h"
#include "tests/larkmend/LarkmendWindowFixture.h"
#include "tests/support/FixtureDb.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace lv;

namespace {

// The Greek capital omega lies outside Windows-1252, so each box below must refuse it; the
// messages are expected to quote it with its code point U+03A9.
const QString Omega = QStringLiteral("\u03A9");

// Extends the window fixture with a folder holding one country and one song, plus helpers to click
// named widgets, open a filled entry window, and read or set the text of the three box kinds these
// windows use.
struct LetterRefusals : lvtest::LarkmendWindows {
    void SetUp() override
    {
        LarkmendWindows::SetUp();
        // Malta is written to the country list so the choosers in the entry options and multimedia
        // windows can find it by its text.
        lvtest::writeCountries({"Malta"});
        // Malta starts with one song, numbered 1, for 2004; the cases later compare Malta's song
        // file before and after a refused press.
        lvtest::writeSongs("Malta", {{1, lvtest::song(2004, "On Again")}});
    }
    static void click(QWidget *w, const QString &name)
    {
        // Processing events after the click lets queued slots, and any window the click opens, run
        // before the test inspects the result.
        QTest::mouseClick(child<QWidget>(w, name), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The entry window for Malta and the year with a complete entry typed.
    LMAddEntry *openEntry(const QString &year)
    {
        // The options window picks the country and the year; pressing its Command1 is expected to
        // open an LMAddEntry, which is then found as the visible top-level window of that class.
        auto *options = new LMAddEntryOptions;
        options->show();
        auto *list = child<QComboBox>(options, "List1");
        list->setCurrentIndex(list->findText("Malta"));
        QTest::keyClicks(child<QLineEdit>(options, "Text1"), year);
        click(options, "Command1");
        auto *w = openWindow<LMAddEntry>();
        EXPECT_NE(w, nullptr);
        // Callers get null and stop on their own ASSERT_NE.
        if (!w)
            return nullptr;
        // These boxes are filled so the entry is otherwise complete, and a refusal can only come
        // from the letter typed into the box under test.
        const QMap<int, QString> full = {{1, "Angel"},    {2, "Chiara"}, {3, "Composer"},
                                         {4, "Lyricist"}, {19, "192"},   {20, "2"}};
        for (auto it = full.begin(); it != full.end(); ++it)
            w->entryText(it.key())->setText(it.value());
        return w;
    }
    // What the box shows selected.
    static QString selected(QWidget *box)
    {
        // An editable combo box keeps its text, and so its selection, in its line edit.
        if (auto *combo = qobject_cast<QComboBox *>(box))
            return combo->lineEdit()->selectedText();
        if (auto *line = qobject_cast<QLineEdit *>(box))
            return line->selectedText();
        // A plain text edit has no selectedText of its own, so the selection is read through its
        // text cursor.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            return plain->textCursor().selectedText();
        // Any other widget reads as nothing selected, which fails the comparison with Omega.
        return QString();
    }
    static void setText(QWidget *box, const QString &text)
    {
        // setEditText is used rather than picking an item, so the typed description need not be in
        // the list.
        if (auto *combo = qobject_cast<QComboBox *>(box))
            combo->setEditText(text);
        else if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setText(text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            plain->setPlainText(text);
    }
};

} // namespace

// One script runs over five boxes: type the letter, press, expect one critical message naming the
// field, the letter selected, the window still open and the stored data unchanged; then type Ö and
// expect the data to hold it.
TEST_F(LetterRefusals, EveryBoxRefusesALetterTheFilesCannotHoldSelectsItAndTakesTheCorrection)
{
    // Each case: the window opened, the box the text goes into, the button
    // that stores it, and what the window stores (file bytes or a list row).
    struct Case {
        // Used both as the trace name and as the field name the message must start with.
        QString label;
        std::function<QWidget *()> open;
        // Left empty for the multimedia window, where storing is a call to addFile rather than a
        // button press.
        QString button;
        // Reads what the window writes; equal results before and after the refused press show that
        // nothing was written.
        std::function<QByteArray()> stored;
    };
    // Set by the Description case's opener and read by its press and stored functions, which
    // capture it by reference.
    LMMultimedia *media = nullptr;
    const QString mediaFile = folder.file("mine/stage.jpg");
    // The multimedia case needs a real file to add; its description is the text that gets refused
    // or stored.
    folder.write("mine/stage.jpg", "picture bytes");
    // Makes an opener for one box number and year; each case uses its own year so it never reopens
    // an entry that an earlier case saved.
    auto entryBox = [this](int box, const QString &year) {
        return [this, box, year]() -> QWidget * {
            LMAddEntry *w = openEntry(year);
            return w ? w->entryText(box) : nullptr;
        };
    };
    const std::vector<Case> cases = {
        {"Song Title", entryBox(1, "2005"), "Command1", [this] { return folder.read("Malta/songs.lv2"); }},
        {"description of Picture #1", entryBox(6, "2006"), "Command1",
         [this] { return folder.read("Malta/songs.lv2"); }},
        {"Lyrics",
         [this]() -> QWidget * {
             // The lyrics case reads the year's .lvd file along with songs.lv2, so the check finds
             // the text in either file.
             LMAddEntry *w = openEntry("2007");
             return w ? child<QPlainTextEdit>(w, "LyricsText") : nullptr;
         },
         "Command1", [this] { return folder.read("Malta/songs.lv2") + folder.read("Malta/2007.lvd"); }},
        {"Country",
         []() -> QWidget * {
             // Created without a parent; TearDown closes it along with every other top-level
             // window.
             auto *w = new LMAddCountry;
             w->show();
             return child<QLineEdit>(w, "Text1");
         },
         "Command2", [this] { return folder.read("countries.lvd"); }},
        {"Description",
         [&]() -> QWidget * {
             media = new LMMultimedia;
             media->show();
             auto *countries = child<QComboBox>(media, "Combo1");
             countries->setCurrentIndex(countries->findText("Malta"));
             // Setting the index from code does not emit activated, so the signal is emitted by
             // hand, as a user's pick would emit it.
             emit countries->activated(countries->currentIndex());
             return child<QComboBox>(media, "Text2");
         },
         QString(),
         [&] {
             // Joins every row's description, converted to Windows-1252, with '|' separators, so
             // the same byte checks as for files apply.
             auto *rows = child<QTreeWidget>(media, "ListFiles");
             QByteArray out;
             for (int i = 0; i < rows->topLevelItemCount(); ++i)
                 out += toCp1252(rows->topLevelItem(i)->text(LMMultimedia::ColDescription)) + '|';
             return out;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        QWidget *box = c.open();
        ASSERT_NE(box, nullptr);
        // The window may close and go once the corrected text is saved.
        const QPointer<QWidget> window = box->window();
        auto press = [&] {
            if (c.button.isEmpty())
                media->addFile(mediaFile);
            else
                click(window, c.button);
        };
        // Read before the dialog log is cleared, so the comparison and the message count cover
        // only the refused press.
        const QByteArray before = c.stored();
        dialogs->shown.clear();
        setText(box, QStringLiteral("Sea ") + Omega + QStringLiteral(" land"));
        press();
        // Exactly one message: the refusal, with no further dialog after it.
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(messages()[0].text.startsWith(c.label + QStringLiteral(": the letter \"\u03A9\" (U+03A9) cannot "
                                                                           "be stored")))
            << messages()[0].text.toStdString();
        EXPECT_EQ(selected(box), Omega) << "the letter is selected for the user to replace";
        ASSERT_TRUE(window && window->isVisible());
        EXPECT_EQ(c.stored(), before) << "nothing is written";

        // The user types a letter the files hold: the text is stored with it.
        dialogs->answers = {MsgAnswer::No}; // "add another?" after a save
        // The queued No answers the question a save may ask; Ö, which Windows-1252 holds, then
        // replaces the refused letter.
        setText(box, QStringLiteral("Sea \u00D6 land"));
        press();
        // In Windows-1252, Ö is the single byte 0xD6, so this checks that the corrected text was
        // written in that encoding.
        EXPECT_TRUE(c.stored().contains("Sea \xD6 land")) << c.stored().toStdString();
        // Closed here when still open, so the next case's openWindow finds only its own new
        // window.
        if (window && window->isVisible())
            window->close();
        QApplication::processEvents();
    }
}

TEST_F(LetterRefusals, ContestCreatorBoxesRefuseTheLetterAndKeepWhatTheyHeld)
{
    LMAddContest *c = LMAddContest::open("2005");
    ASSERT_NE(c, nullptr);
    c->show();

    // The contest details asked one by one: the refused answer is asked
    // again, proposed without the letter.
    dialogs->texts = {
        QStringLiteral("Ky") + Omega + QStringLiteral("iv"), "Kyiv", "19 May", "21 May", "Hall", "Hosts", "Act"};
    // Label2 starts asking the details through text dialogs; the scripted texts answer in order,
    // and the first carries the letter, so the city is asked twice and ends as "Kyiv".
    click(c, "Label2");
    EXPECT_EQ(c->city(), QStringLiteral("Kyiv"));
    ASSERT_GE(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("City: the letter \"\u03A9\" (U+03A9)")))
        << messages()[0].text.toStdString();
    // With the first city prompt and the refusal message logged first, the third dialog is the
    // city asked again, proposed as the answer without the letter.
    EXPECT_EQ(dialogs->shown[2].initial, QStringLiteral("Kyiv"));

    // A new country typed in the country chooser.
    dialogs->shown.clear();
    click(c, "ViewCountry_0");
    LMSelectCountry *s = c->selectCountryWindow();
    ASSERT_NE(s, nullptr);
    child<QComboBox>(s, "Combo1")->setCurrentIndex(0);
    auto *name = child<QLineEdit>(s, "Text1");
    name->setText(Omega + QStringLiteral("land"));
    click(s, "Command1");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("Country: the letter \"\u03A9\"")))
        << messages()[0].text.toStdString();
    EXPECT_EQ(name->selectedText(), Omega);
    // The refused name must leave the contest's first country empty until an acceptable one is
    // taken.
    EXPECT_EQ(c->country(0), QString());
    name->setText(QStringLiteral("\u00D6land"));
    click(s, "Command1");
    EXPECT_EQ(c->country(0), QStringLiteral("\u00D6land"));

    // The song's details and lyrics.
    struct Detail {
        int box; // 1 to 4, 5 the lyrics
        QString label;
    };
    // Artist is a line edit and Lyrics the plain text box, so both kinds of box in the details
    // window are checked.
    for (const Detail &d : {Detail{2, "Artist"}, Detail{5, "Lyrics"}}) {
        SCOPED_TRACE(d.label.toStdString());
        dialogs->shown.clear();
        QString selection;
        bool stayedOpen = false;
        // The details window is modal, so clicking WhatSong_0 blocks in its event loop; this timer
        // runs inside that loop, fills and presses the window, and saves what it sees for the
        // checks after the click returns.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<LMWriteDetails *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            const QStringList texts = {"Angel", "Chiara", "C", "L"};
            for (int i = 0; i < 4; ++i)
                w->entryText(i + 1)->setText(texts[i]);
            auto *lyrics = child<QPlainTextEdit>(w, "EntryText_5");
            lyrics->setPlainText("Words");
            // Boxes 1 to 4 come from entryText; the number 5 stands for the lyrics box.
            QWidget *box = d.box == 5 ? static_cast<QWidget *>(lyrics) : w->entryText(d.box);
            setText(box, QStringLiteral("Sea ") + Omega);
            QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
            selection = selected(box);
            stayedOpen = w->isVisible();
            // The refused press must leave the window open; Command2 is pressed next so the modal
            // loop can end and the click can return.
            if (stayedOpen)
                QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
        });
        click(c, "WhatSong_0");
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].text.startsWith(d.label + QStringLiteral(": the letter \"\u03A9\"")))
            << messages()[0].text.toStdString();
        EXPECT_EQ(selection, Omega);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(c->title(0), QString()) << "nothing was taken";
        // A refused Lyrics box must also leave no work lyrics file for the country Öland chosen
        // above.
        EXPECT_FALSE(QFileInfo::exists(workLyricsFile(QStringLiteral("\u00D6land")))) << "no lyrics wait";
    }
}
