// The semi-final window's save with texts the entries file cannot hold, and
// with a stop at every step of writing the file.
#include "database/EntryFiles.h"
#include "database/SafeReplace.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/WindowRegistry.h"
#include "larkvale/views/RegisterViews.h"
#include "larkvale/views/SemiDetails.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>
#include <QTextEdit>

using namespace lv;

namespace {
// Each test starts with Aland holding two semi-final entries, 2005 as record 1 and 2006 as record
// 2, and a language file whose only text is Save.
class SemiFinalSave : public lvtest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerViews();
        folder.write("LANG/English.ini", "[New230]\r\nSave=Save\r\n");
        LV().LanguageName = QStringLiteral("English");
        lvtest::writeCountries({"Aland"});
        lvtest::writeSemiSongs("Aland", {{1, lvtest::semiSong(2005, "Song", "Singer", 50, 1)},
                                         {2, lvtest::semiSong(2006, "Other", "Band", 20, 3)}});
    }
    // Opens the 2005 window as the choosers do; the registry gives a 1-based position, and a
    // refused open leaves a null slot, so the cast gives nullptr.
    SemiDetails *open()
    {
        LV().CurrentYear = QStringLiteral("2005");
        const int position = WindowRegistry::OpenSemiFinalWindow();
        return qobject_cast<SemiDetails *>(WindowRegistry::SemiFinalWindows().value(position - 1).data());
    }
    QByteArray semiFile() const { return folder.read("Aland/semisongs.lv2"); }
    // The files in Aland's folder sorted by name; a temporary file left by a stopped save would
    // show up here.
    QStringList folderFiles() const { return QDir(folder.file("Aland")).entryList(QDir::Files, QDir::Name); }
};
} // namespace

TEST_F(SemiFinalSave, TextsTheFileCannotHoldAreRefusedNamingFieldAndLetter)
{
    struct Case {
        const char *box;
        QString text;
        QString start;
    };
    // Each case puts a text the entries file cannot hold into one box: a Greek letter, a control
    // character, a CJK letter; the message must start with the field's name and the letter or the
    // kind of character.
    const Case cases[] = {
        {"vbTitleb", QStringLiteral("\u03A9 song"), QStringLiteral("Title: the letter \"\u03A9\"")},
        {"vbArtistb", QStringLiteral("Sing\u0007er"), QStringLiteral("Artist: the text holds a control character")},
        {"vbPicLabel", QStringLiteral("Stage \u4E2D"), QStringLiteral("Picture description: the letter \"\u4E2D\"")},
    };
    // The file before any save; each refused save must leave it byte for byte.
    const QByteArray before = semiFile();
    for (const Case &c : cases) {
        SemiDetails *w = open();
        ASSERT_NE(w, nullptr);
        QWidget *box = w->findChild<QWidget *>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        // Title and artist are line edits, the picture description a text edit.
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setText(c.text);
        else
            qobject_cast<QTextEdit *>(box)->setPlainText(c.text);
        w->SaveButton->click();
        ASSERT_FALSE(dialogs->messages().empty()) << c.box;
        EXPECT_TRUE(dialogs->lastMessage().text.startsWith(c.start)) << dialogs->lastMessage().text.toStdString();
        EXPECT_EQ(dialogs->lastMessage().icon, MsgIcon::Critical);
        EXPECT_EQ(semiFile(), before) << c.box;
        EXPECT_TRUE(w->SaveButton->isEnabled()) << "the user can correct it and save again";
        // Each case closes its window so the next open builds a new one.
        w->close();
    }
    // Corrected, the same save goes through.
    SemiDetails *w = open();
    // The euro sign can be held by the file, so this title is saved and read back as typed.
    w->vbTitleb->setText(QStringLiteral("Omega song \u20AC"));
    w->SaveButton->click();
    EXPECT_EQ(readSemiSongEntries("Aland")[0].record.title(), QStringLiteral("Omega song \u20AC"));
}

TEST_F(SemiFinalSave, AStopAtAnyStepLeavesTheOldFileOrTheNewOneAndTheNextSaveGoesThrough)
{
    const QByteArray before = semiFile();
    // The file is replaced without a backup: these are all its steps.
    const ReplaceStep steps[] = {ReplaceStep::CreateTemp, ReplaceStep::WriteTemp, ReplaceStep::RenameTemp};
    for (ReplaceStep step : steps) {
        SemiDetails *w = open();
        ASSERT_NE(w, nullptr);
        w->vbTitleb->setText(QStringLiteral("Changed"));
        {
            // The fault holds only within this block, so only this click meets the stop at the
            // given step.
            ScopedReplaceFaults crash(step, InjectedFault::Crash);
            w->SaveButton->click();
        }
        // Stopped before the new file took the name: the old file, whole.
        EXPECT_EQ(semiFile(), before) << int(step);
        w->close();

        // The next start (a new window) saves, and nothing is left behind.
        w = open();
        w->vbTitleb->setText(QStringLiteral("Again"));
        w->SaveButton->click();
        EXPECT_EQ(readSemiSongEntries("Aland")[0].record.title(), QStringLiteral("Again")) << int(step);
        EXPECT_EQ(folderFiles(), QStringList{"semisongs.lv2"}) << int(step);
        w->close();
        // The entries are written back so each step starts from the same file.
        lvtest::writeSemiSongs("Aland", {{1, lvtest::semiSong(2005, "Song", "Singer", 50, 1)},
                                         {2, lvtest::semiSong(2006, "Other", "Band", 20, 3)}});
    }
}
