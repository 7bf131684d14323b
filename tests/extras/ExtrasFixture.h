#pragma once
// Set-up of the tests of the browser and the playlist: a fresh program folder
// with the shipped English language file, fresh shared state and registry,
// scripted dialogs, recorded program starts and a scripted player.
#include "larkvale/shell/LV.h"
#include "larkvale/shell/WindowRegistry.h"
#include "platform/DialogHost.h"
#include "platform/MediaPlayerControl.h"
#include "platform/Programs.h"
#include "tests/support/FixtureDb.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMediaPlayer.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace lvtest {

class ExtrasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::resetLV();
        lv::WindowRegistry::reset();
        folder.write(QStringLiteral("LANG/English.ini"), shippedLanguageFile());
        lv::LV().LanguageName = QStringLiteral("English");
    }
    void TearDown() override
    {
        lv::WindowRegistry::reset();
        lv::resetLV();
    }

    // The texts of every row of a list, columns joined by '|'.
    static QStringList rows(const QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // A picture of a window kept in the build folder for a look.
    static bool keepScreenshot(QWidget *w, const QString &name)
    {
        const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(shots);
        return w->grab().save(shots + QLatin1Char('/') + name);
    }

    TempProgramFolder folder;
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;
    lv::ScopedScriptedMediaPlayer player;
};

} // namespace lvtest
