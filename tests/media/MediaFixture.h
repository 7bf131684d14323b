#pragma once
// A program folder with an English language file holding the texts of the
// player and the viewer, scripted dialogs and programs, and a fresh LV.
#include "larkvale/shell/LV.h"
#include "platform/DialogHost.h"
#include "platform/Programs.h"
#include "tests/support/RecordingPrograms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempProgramFolder.h"

#include <QTest>
#include <gtest/gtest.h>

namespace lvtest {

inline const QByteArray MediaLanguageFile =
    "[Multimedia]\r\nHide=Hide the player\r\nPlaying=Now playing\r\n"
    "[MainMenu]\r\nSubMenuDelete=Delete\r\n"
    "[New230]\r\nOpenExternal=Open in external application\r\n"
    "PlayingMessage=You cannot delete the file that is playing.\r\n"
    "[CountryCard]\r\nLyrics=Lyrics\r\n"
    "[Messages]\r\nFileNotFound=The file was not found.\r\nNotSupported=The internal player cannot play this file.\r\n"
    "ProgramNotFound=No program is associated with this file.\r\n"
    "[Common]\r\nZoomIn=Zoom In\r\nZoomOut=Zoom Out\r\nExit=Exit\r\n";

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::resetLV();
        folder.write(QStringLiteral("LANG/English.ini"), MediaLanguageFile);
        lv::LV().LanguageName = QStringLiteral("English");
    }
    void TearDown() override { lv::resetLV(); }

    TempProgramFolder folder;
    lv::ScopedScriptedDialogs dialogs;
    lv::ScopedRecordingPrograms programs;
};

} // namespace lvtest
