#pragma once
// Shared set-up of the entry editor tests: a fresh program folder with the
// shipped English language file, scripted dialogs, the editor's command
// installed, and helpers that open the editor as its callers do.
#include "database/RecordFile.h"
#include "larkvale/editor/RegisterEditor.h"
#include "larkvale/editor/vbAddASong.h"
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/ShellFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace lvtest {

// A complete entry: every box the save requires is filled.
inline lv::SongRecord fullSong(int year, const QString &title, int points = 10, int place = 5)
{
    lv::SongRecord r = song(year, title, QStringLiteral("Artist ") + title, points, place);
    r.setComposer(QStringLiteral("Composer ") + title);
    r.setLyricist(QStringLiteral("Lyricist ") + title);
    return r;
}

class EditorTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        useShippedEnglish();
        lv::registerEditor();
    }

    // Opens the editor as the chooser does (to edit or to delete).
    lv::vbAddASong *openEditor(const QString &country, lv::CountryAction mode = lv::CountryAction::Edit,
                               int entryNo = 1)
    {
        lv::LV().CountryAction = mode;
        lv::LV().EditCountry = country;
        lv::LV().EditEntryNo = entryNo;
        EXPECT_TRUE(lv::WindowRegistry::runCommand(lv::RegistryCommand::vbAddASong));
        return lv::vbAddASong::current();
    }

    static QLineEdit *box(lv::vbAddASong *e, int index) { return e->EntryText[index]; }
    static QString boxText(lv::vbAddASong *e, int index) { return e->EntryText[index]->text(); }
    template <class T = QAbstractButton>
    static T *control(QWidget *w, const QString &name)
    {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static void setBox(lv::vbAddASong *e, int index, const QString &text) { e->EntryText[index]->setText(text); }

    QString lastText() { return dialogs->lastMessage().text; }
    int messageCount() { return static_cast<int>(dialogs->messages().size()); }
    static QString lang(const char *section, const char *key)
    {
        return lv::LookupLanguageText(QLatin1String(section), QLatin1String(key));
    }
    QByteArray songsBytes(const QString &country) const { return folder.read(country + QStringLiteral("/songs.lv2")); }
    static QList<lv::SongRecord> recordsOf(const QByteArray &bytes) { return lv::SongFile::fromBytes(bytes); }
    // Lets a closed window go (its deletion is deferred).
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace lvtest
