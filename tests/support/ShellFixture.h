#pragma once
// A fixture for tests of the main program's windows: a fresh program folder,
// fresh shared state and window registry, scripted dialogs, recorded program
// starts, and a program ender that only counts. Header only: tests that use
// it link the main program's libraries.
#include "larkvale/shell/LV.h"
#include "larkvale/shell/SharedServices.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace lvtest {

// A document window standing in for the real ones: it remembers the shared
// selection it was opened with and counts how often it was closed.
class StandInWindow : public QWidget {
public:
    explicit StandInWindow(const QString &title)
    {
        setWindowTitle(title);
        resize(300, 200);
    }
    static inline int closes = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++closes;
        e->accept();
    }
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::resetLV();
        lv::WindowRegistry::reset();
        StandInWindow::closes = 0;
        dialogs->shown.clear();
        dialogs->answers.clear();
        programs->calls.clear();
        programEnded = 0;
        lv::setProgramEnder([this] { ++programEnded; });
    }

    void TearDown() override
    {
        lv::WindowRegistry::reset();
        lv::setProgramEnder(nullptr);
        QList<QPointer<QWidget>> tops;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                tops << w;
        for (const QPointer<QWidget> &w : tops)
            delete w.data();
        QApplication::restoreOverrideCursor();
        lv::resetLV();
    }

    // The shipped English texts; LanguageName names them.
    void useShippedEnglish()
    {
        const QByteArray english = shippedLanguageFile();
        ASSERT_FALSE(english.isEmpty());
        folder.write(QStringLiteral("LANG/English.ini"), english);
        lv::LV().LanguageName = QStringLiteral("English");
    }

    // A language file "Test" with these lines; LanguageName names it.
    void writeLanguage(const QByteArray &ini)
    {
        folder.write(QStringLiteral("LANG/Test.ini"), ini);
        lv::LV().LanguageName = QStringLiteral("Test");
    }

    // An executable stand-in for a sibling program of the program folder.
    void writeProgram(const QString &name)
    {
        folder.write(name, "#!/bin/sh\n");
        QFile::setPermissions(folder.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Country cards, contest and semi-final windows made as stand-ins,
    // titled after the selection they were opened with. contestHasEntries
    // decides whether a contest or semi-final year counts as having entries.
    void useStandInWindows(bool contestHasEntries = true)
    {
        lv::WindowRegistry::setCountryCardFactory(
            [](bool &) { return new StandInWindow(QStringLiteral("card ") + lv::LV().CurrentCountry); });
        lv::WindowRegistry::setContestWindowFactory([contestHasEntries](bool &has) {
            has = contestHasEntries;
            return new StandInWindow(QStringLiteral("contest ") + lv::LV().CurrentYear);
        });
        lv::WindowRegistry::setSemiFinalWindowFactory([contestHasEntries](bool &has) {
            has = contestHasEntries;
            return new StandInWindow(QStringLiteral("semi ") + lv::LV().CurrentYear);
        });
    }

    static QString titleOf(const QPointer<QWidget> &w) { return w ? w->windowTitle() : QString(); }

    TempProgramFolder folder;
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;
    int programEnded = 0;
};

} // namespace lvtest
