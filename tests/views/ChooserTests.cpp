/*
 * Tests the two picture choosers, one for contest years and one for countries, against fixture
 * files written into a temporary program folder. Each test writes host, country or picture files,
 * opens a chooser through its static choose call, and then checks captions, scroll range and
 * icons. It also checks what a button click opens in the window registry or reports through the
 * recorded dialogs. ChooserTest builds on ShellFixture and writes a small language file before
 * each test, so titles and messages come from those lines.
 */
#include "larkvale/views/Countries.h"
#include "larkvale/views/Years.h"
#include "platform/Images.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/KeptFiles.h"
#include "tests/support/ShellFixture.h"

#include <QApplication>
#include <QImage>
#include <QScreen>

using namespace lv;

namespace {
class ChooserTest : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs before anything here, since the language file and the test bodies
        // use the folder and dialogs it provides.
        ShellFixture::SetUp();
        useStandInWindows();
        // The language file holds only the keys these tests read: the title "Choose a Contest"
        // comes from ChooseAYear, and "No data." from NoData.
        writeLanguage("[Messages]\r\nNoData=No data.\r\n[New230]\r\nNoEntries=No entries for\r\n"
                      "SemiFinal=Semi-final\r\nFinal=Final\r\n[Common]\r\nChooseAYear=Choose a Contest\r\n");
    }
    // Reads the text of every button in order, empty captions of unused buttons included, so one
    // comparison covers the whole page of ten.
    static QStringList captions(const PictureChooser *c)
    {
        QStringList out;
        for (QToolButton *b : c->Buttons)
            out << b->text();
        return out;
    }
    // Inclusive range of years as text: years(1999, 2008) gives the ten captions 1999 through
    // 2008.
    static QStringList years(int from, int to)
    {
        QStringList out;
        for (int y = from; y <= to; ++y)
            out << QString::number(y);
        return out;
    }
    // Writes a 30 by 20 picture of one colour in the given format, whatever the extension of the
    // name says, creating its folder first, since QImage::save fails on a missing folder.
    void writePicture(const QString &name, const char *format, Qt::GlobalColor colour)
    {
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(colour);
        folder.mkdir(QFileInfo(name).path());
        img.save(folder.file(name), format);
    }
    // Samples one pixel of the icon drawn at the picture's own 30 by 20 size, so a one-colour
    // picture gives its colour back.
    static QColor iconColour(QToolButton *b) { return b->icon().pixmap(30, 20).toImage().pixelColor(5, 5); }
};

TEST_F(ChooserTest, YearsOpensOnTheLastTenFinalsAndSwitchesToSemiFinals)
{
    QList<HostRecord> hosts;
    for (int y = 1990; y <= 2008; ++y)
        hosts << lvtest::host(y);
    lvtest::writeHosts(hosts);
    Years *c = Years::choose();
    EXPECT_EQ(c->windowTitle(), "Choose a Contest");
    EXPECT_TRUE(c->isModal());
    EXPECT_TRUE(c->OptionsSemi[1]->isChecked());
    // Nineteen years (1990 to 2008) and ten buttons a page give a scroll range of 19 - 9 = 10; a
    // value v starts the page at index v - 1, so the maximum shows 1999 to 2008.
    EXPECT_EQ(c->VScroll1->maximum(), 19 - 9);
    EXPECT_EQ(c->VScroll1->value(), c->VScroll1->maximum());
    EXPECT_EQ(captions(c), years(1999, 2008));

    c->OptionsSemi[0]->click(); // 2004 to 2008: five years, one page
    EXPECT_FALSE(c->VScroll1->isEnabled());
    // The page keeps ten captions: five years, then five empty ones, and the empty buttons stay
    // enabled so a click still reaches the chooser.
    EXPECT_EQ(captions(c), years(2004, 2008) + QStringList(5, QString()));
    for (QToolButton *b : c->Buttons)
        EXPECT_TRUE(b->isEnabled());

    // A button past the end holds no year: the user is told so, and the
    // chooser stays open without opening any window.
    for (int k : {5, 7, 9}) {
        // Cleared on each pass so the message checked belongs to this pass's click and not to one
        // left from the pass before.
        dialogs->shown.clear();
        c->Buttons[k]->click();
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(dialogs->lastMessage().text,
                  "This button shows no contest year. Choose one of the years shown, or scroll to see the others.");
        EXPECT_EQ(dialogs->lastMessage().title, "No Entries");
        EXPECT_TRUE(WindowRegistry::SemiFinalWindows().isEmpty());
    }
}

TEST_F(ChooserTest, YearsAreShownInOrderWhateverTheFilesOrder)
{
    // contests installed over the years: new lines were appended
    lvtest::writeHosts(
        {lvtest::host(2004), lvtest::host(2005), lvtest::host(1956), lvtest::host(1957), lvtest::host(2008)});
    Years *c = Years::choose();
    // The host lines are sorted by year, so 1956 and 1957, which sit after 2005 in the file, come
    // first.
    EXPECT_EQ(captions(c), QStringList({"1956", "1957", "2004", "2005", "2008", "", "", "", "", ""}));
    c->OptionsSemi[0]->click();
    // The semi-final list keeps only 2004 and later from the same sorted years.
    EXPECT_EQ(captions(c), QStringList({"2004", "2005", "2008", "", "", "", "", "", "", ""}));
}

TEST_F(ChooserTest, YearClickOpensItsWindowAndTheChooserKeepsItsPage)
{
    QList<HostRecord> hosts;
    for (int y = 1956; y <= 1975; ++y)
        hosts << lvtest::host(y);
    lvtest::writeHosts(hosts);
    Years *c = Years::choose();
    // Value 3 starts the page at index 2, that is 1956 + 2 = 1958.
    c->VScroll1->setValue(3);
    EXPECT_EQ(captions(c), years(1958, 1967));
    c->Buttons[0]->click();
    ASSERT_EQ(WindowRegistry::ContestWindows().size(), 1);
    EXPECT_EQ(titleOf(WindowRegistry::ContestWindows()[0]), "contest 1958");
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(Years::choose(), c); // hidden, not closed: the same page again
    EXPECT_EQ(c->VScroll1->value(), 3);

    c->OptionsSemi[0]->click();
    c->Buttons[0]->click(); // no semi-finals before 2004: an empty list
    EXPECT_TRUE(WindowRegistry::SemiFinalWindows().isEmpty());
    // An empty semi-final list for 1958 is reported under the same No Entries title as an empty
    // button.
    EXPECT_EQ(dialogs->lastMessage().title, "No Entries");
}

TEST_F(ChooserTest, CountriesPagesThroughTheListAndEmptyLinesReportNoData)
{
    QStringList lines;
    for (int i = 0; i < 14; ++i)
        lines << QStringLiteral("Country %1").arg(i, 2, 10, QLatin1Char('0'));
    lines.insert(2, QString());
    lvtest::writeCountries(lines); // 15 lines, the third one empty
    lvtest::writeCountryWithGap("Country 13");
    LV().CountryAction = lv::CountryAction::View;
    Countries *c = Countries::choose(true);
    EXPECT_TRUE(c->isModal());
    // 15 lines less 9 gives a scroll range of 6, and the last page starts at index 5.
    EXPECT_EQ(c->VScroll1->maximum(), 15 - 9);
    EXPECT_EQ(captions(c), lines.mid(0, 10));
    EXPECT_EQ(c->Buttons[2]->text(), "");
    // An empty line gets neither caption nor icon, yet its button can still be clicked.
    EXPECT_TRUE(c->Buttons[2]->icon().isNull());
    c->Buttons[2]->click();
    EXPECT_EQ(dialogs->lastMessage().text, "No data.");
    EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
    EXPECT_TRUE(WindowRegistry::CountryCards().isEmpty());

    c->VScroll1->setValue(c->VScroll1->maximum());
    EXPECT_EQ(captions(c), lines.mid(5, 10));
    c->Buttons[9]->click();
    ASSERT_EQ(WindowRegistry::CountryCards().size(), 1);
    EXPECT_EQ(titleOf(WindowRegistry::CountryCards()[0]), "card Country 13");
    // The click stores the chosen country in the shared state, which is where the card reads it.
    EXPECT_EQ(LV().CurrentCountry, "Country 13");
}

TEST_F(ChooserTest, ShortCountryListHasNothingToPageThrough)
{
    lvtest::writeCountries({"Austria", "Belgium"});
    // choose(false) gives a chooser that is not modal, while choose(true) in the other tests gives
    // a modal one.
    Countries *c = Countries::choose(false);
    EXPECT_FALSE(c->isModal());
    EXPECT_FALSE(c->VScroll1->isEnabled());
    // With only two lines the bar stays at its lowest value, 1, and is disabled.
    EXPECT_EQ(c->VScroll1->value(), 1);
    EXPECT_EQ(captions(c), QStringList({"Austria", "Belgium"}) + QStringList(8, QString()));
    // The distance between the window's centre and the screen's centre; two pixels allow for
    // rounding.
    const QPoint offCentre = c->geometry().center() - c->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2); // centred on the screen
}

TEST_F(ChooserTest, LongCountryNamesShowWholeOnEveryPage)
{
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("Land %1").arg(i);
    lines << QStringLiteral("Bosnia and Herzegovina") << QStringLiteral("Serbia & Montenegro")
          << QString(255, QLatin1Char('W')); // no real name: kept to a sane width
    lvtest::writeCountries(lines);
    Countries *c = Countries::choose(false);
    // Pending events are processed so that the buttons have their laid-out widths before they are
    // measured.
    QApplication::processEvents();
    const int width = c->Buttons[0]->width();
    // Page 1 is the first page and 4 the last, since 13 lines less 9 gives a maximum of 4.
    for (int page : {1, 4}) {
        c->VScroll1->setValue(page);
        for (QToolButton *b : c->Buttons) {
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_EQ(b->width(), width) << "one width on every page";
            // Captions under 100 characters must fit their button; the 255-character line is only
            // held to the screen width checked below.
            if (b->text().size() < 100) {
                EXPECT_LE(b->sizeHint().width(), b->width()) << "the caption needs more room than it has";
            }
        }
    }
    EXPECT_EQ(c->Buttons[7]->text(), "Bosnia and Herzegovina");
    // An ampersand in a caption is doubled, so the button shows it instead of taking it as a
    // shortcut mark.
    EXPECT_EQ(c->Buttons[8]->text(), "Serbia && Montenegro");
    // The tooltip holds the full line, even where the caption cannot show it whole.
    EXPECT_EQ(c->Buttons[9]->toolTip(), lines.last());
    EXPECT_LE(c->width(), c->screen()->availableGeometry().width());
    // The chooser's picture is kept in a file for looking at; no check depends on it.
    c->grab().save(lvtest::keptFile(QStringLiteral("countries-chooser.png")));
}

TEST_F(ChooserTest, GifFlagBeforeBmpAndJpgLogoBeforeBmp)
{
    lvtest::writeCountries({"Austria", "Belgium"});
    writePicture("FLAGS/S/Austria.gif", "PNG", Qt::red); // picture content decides, not the name
    writePicture("FLAGS/S/Austria.bmp", "BMP", Qt::blue);
    writePicture("FLAGS/S/Belgium.bmp", "BMP", Qt::blue);
    Countries *c = Countries::choose(true);
    // The .gif flag is taken over the .bmp of the same country, even though its content is PNG.
    EXPECT_EQ(iconColour(c->Buttons[0]), QColor(Qt::red));
    EXPECT_EQ(iconColour(c->Buttons[1]), QColor(Qt::blue));

    lvtest::writeHosts({lvtest::host(1956), lvtest::host(1957)});
    // For the year chooser, a .jpg logo in LOGOS-S is taken over the .bmp of the same year.
    writePicture("LOGOS-S/1956.jpg", "JPG", Qt::white);
    writePicture("LOGOS-S/1956.bmp", "BMP", Qt::blue);
    Years *y = Years::choose();
    // JPEG compression can shift white slightly, so the test checks a lightness above 240 and not
    // an exact colour.
    EXPECT_GT(iconColour(y->Buttons[0]).lightness(), 240);
    // 1957 has no logo file at all, so its button has no icon.
    EXPECT_TRUE(y->Buttons[1]->icon().isNull());
}

TEST_F(ChooserTest, EditHandsTheCountryToTheEditorAndClosesAndCancelUnlocks)
{
    lvtest::writeCountries({"Belgium"});
    lvtest::writeCountryWithGap("Belgium");
    int editorShown = 0;
    // Counts the runs of the vbAddASong command, so the test sees the editor being called without
    // opening it.
    WindowRegistry::setCommand(RegistryCommand::vbAddASong, [&editorShown] {
        ++editorShown;
        return true;
    });
    LV().CountryAction = lv::CountryAction::Edit;
    // A QPointer turns null once the chooser is deleted, which is how the test tells closing from
    // hiding.
    QPointer<Countries> c = Countries::choose(false);
    c->Buttons[0]->click();
    EXPECT_EQ(editorShown, 1);
    EXPECT_EQ(LV().EditCountry, "Belgium");
    // The entry number handed on with the country is 1.
    EXPECT_EQ(LV().EditEntryNo, 1);
    EXPECT_TRUE(QTest::qWaitFor([&c] { return c.isNull(); }, 2000)); // closed, not only hidden

    // The main window is locked as if the chooser came from it; Escape must cancel, unlock it and
    // delete the chooser.
    lockMainWindow();
    c = Countries::choose(false);
    QTest::keyClick(c, Qt::Key_Escape);
    EXPECT_FALSE(mainWindowLocked());
    EXPECT_TRUE(QTest::qWaitFor([&c] { return c.isNull(); }, 2000));
}
}
