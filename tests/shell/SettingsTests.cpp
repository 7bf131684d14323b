/*
 * Tests how LoadSettings maps settings.ini keys onto the LV() state, how SaveSettings rewrites
 * that file, and how language texts are looked up. Each test writes its files into the fixture's
 * temporary program folder, then calls LoadSettings, SaveSettings or a lookup and checks LV() or
 * the bytes on disk. SetUp clears the state and applies the start-up defaults, so a test sees
 * those defaults until it loads a file. TearDown clears the state again so nothing carries into
 * the next test.
 */
#include "larkvale/shell/LV.h"
#include "larkvale/shell/Settings.h"
#include "tests/support/TempProgramFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace lv;

namespace {
struct SettingsTest : ::testing::Test {
    lvtest::TempProgramFolder pf;
    void SetUp() override
    {
        // resetLV runs before SetDefaultSettings so the defaults land on a cleared state;
        // MissingFileTurnsEveryDefaultIntoEmpty checks two of them before it loads.
        resetLV();
        SetDefaultSettings();
    }
    void TearDown() override { resetLV(); }
};
}

TEST_F(SettingsTest, FlagsFollowTheNumberRule)
{
    // Only a whole nonzero integer, negative included, turns a flag on; words, decimals and
    // trailing characters all count as off.
    struct Case {
        const char *stored;
        bool on;
    } cases[] = {{"1", true},     {"2", true},   {"-1", true},   {"0", false}, {"", false},
                 {"True", false}, {"on", false}, {"0.0", false}, {"1x", false}};
    // All cases share one file, rewritten before each load, so the "0" case after "-1" shows that
    // a load replaces the earlier value rather than keeping it.
    for (const Case &c : cases) {
        pf.write("settings.ini", QByteArray("[Internal]\r\nExecViewer=") + c.stored + "\r\n");
        LoadSettings();
        EXPECT_EQ(LV().UseInternalViewer, c.on) << "ExecViewer=" << c.stored;
    }
}

TEST_F(SettingsTest, LoadsEveryKeyAndReadsShowpicsForShowPics)
{
    // The section is written in lower case here ([general]) yet is still read; Showpics feeds
    // ShowThumbnails, ExecPlayerB feeds ShowPlayerOnSound and ExecPlayerC feeds AppendToPlaylist.
    pf.write("settings.ini",
             "[general]\r\nShowpics=1\r\nTipsAtStartup=0\r\nWhatLang=English\r\n"
             "[Appearance]\r\nLyricsFont=Arial\r\nToolbarSet=3\r\nWallpaper=1\r\nWallFile=/tmp/w.bmp\r\n"
             "[Internal]\r\nExecViewer=0\r\nExecPlayer=1\r\nExecPlayerB=1\r\n");
    LoadSettings();
    const LVState &s = LV();
    EXPECT_TRUE(s.ShowThumbnails);
    EXPECT_FALSE(s.ShowTipsAtStartup);
    EXPECT_EQ(s.LanguageName, "English");
    EXPECT_EQ(s.LyricsFontName, "Arial");
    EXPECT_EQ(toolbarIconSetNumber(s.ToolbarIconSet), 3);
    EXPECT_TRUE(s.UseWallpaper);
    EXPECT_EQ(s.WallpaperFile, "/tmp/w.bmp");
    EXPECT_FALSE(s.UseInternalViewer);
    EXPECT_TRUE(s.UseInternalPlayer);
    EXPECT_TRUE(s.ShowPlayerOnSound);
    EXPECT_FALSE(s.AppendToPlaylist); // ExecPlayerC is missing
}

TEST_F(SettingsTest, MissingFileTurnsEveryDefaultIntoEmpty)
{
    EXPECT_TRUE(LV().ShowThumbnails); // the start-up's defaults
    EXPECT_EQ(LV().LyricsFontName, "MS Sans Serif");
    // No settings.ini has been written, so loading sets every flag to false and every text to
    // empty, overwriting the defaults rather than keeping them.
    LoadSettings();
    const LVState &s = LV();
    EXPECT_FALSE(s.ShowThumbnails || s.ShowTipsAtStartup || s.UseWallpaper || s.UseInternalViewer ||
                 s.UseInternalPlayer || s.ShowPlayerOnSound || s.AppendToPlaylist);
    EXPECT_EQ(s.LanguageName, "");
    EXPECT_EQ(s.LyricsFontName, "");
    // toolbarIconSetNumber falls back to set 1 for an empty value and also for an out-of-range
    // number such as 7.
    EXPECT_EQ(toolbarIconSetNumber(s.ToolbarIconSet), 1);
    EXPECT_EQ(toolbarIconSetNumber("7"), 1);
}

TEST_F(SettingsTest, SaveWritesTheElevenKeysAndKeepsOtherLines)
{
    // Lines the program does not own stay. Showpics is changed in place, missing keys are appended
    // at the end of their section, and absent sections go at the end of the file. The é is stored
    // as the single byte E9, and fields left unset come out as 0 or empty.
    pf.write("settings.ini", "; mine\r\n[General]\r\nShowpics=0\r\nMyOwn=keep\r\n[Other]\r\nA=b\r\n");
    SettingsValues v;
    v.showThumbnails = true;
    v.languageName = "English";
    v.lyricsFontName = "Arial";
    v.toolbarIconSet = "2";
    v.useWallpaper = true;
    v.wallpaperFile = QString::fromUtf8("/home/é/back.gif");
    v.useInternalPlayer = true;
    v.appendToPlaylist = true;
    EXPECT_TRUE(SaveSettings(v));
    EXPECT_EQ(pf.read("settings.ini"),
              QByteArray(
                  "; mine\r\n[General]\r\nShowpics=1\r\nMyOwn=keep\r\nTipsAtStartup=0\r\nWhatLang=English\r\n"
                  "[Other]\r\nA=b\r\n"
                  "[Appearance]\r\nLyricsFont=Arial\r\nToolbarSet=2\r\nWallpaper=1\r\nWallFile=/home/\xE9/back.gif\r\n"
                  "[Internal]\r\nExecViewer=0\r\nExecPlayer=1\r\nExecPlayerB=0\r\nExecPlayerC=1\r\n"));
    // Loading back gives the same path, and ExecPlayerC=1 with ExecPlayerB=0 set the two player
    // flags.
    LoadSettings();
    EXPECT_EQ(CurrentSettings().wallpaperFile, v.wallpaperFile);
    EXPECT_TRUE(LV().AppendToPlaylist);
    EXPECT_FALSE(LV().ShowPlayerOnSound);
}

TEST_F(SettingsTest, FromACdTheFileIsReadButNeverWritten)
{
    const QByteArray content = "[General]\r\nWhatLang=English\r\nShowpics=1\r\n";
    pf.write("settings.ini", content);
    // With RunningFromCd set, loading still works, but SaveSettings returns false and leaves the
    // file unchanged; once the file is removed, it does not create it again.
    LV().RunningFromCd = true;
    LoadSettings();
    EXPECT_EQ(LV().LanguageName, "English");
    EXPECT_FALSE(SaveSettings(SettingsValues{}));
    EXPECT_EQ(pf.read("settings.ini"), content);
    QFile::remove(pf.file("settings.ini"));
    EXPECT_FALSE(SaveSettings(SettingsValues{}));
    EXPECT_FALSE(pf.exists("settings.ini"));
}

TEST_F(SettingsTest, LanguageTextsComeFromTheChosenFileEachTime)
{
    // The language file is Lang/<LanguageName>.ini in the program folder; sections and keys match
    // regardless of case, and an unknown key gives empty text.
    pf.write("Lang/English.ini", "[General]\r\nCreatedBy=Me\r\n[Messages]\r\nRunCD=Read-only drive\r\n");
    LV().LanguageName = "English";
    EXPECT_EQ(LookupLanguageText("messages", "runcd"), "Read-only drive");
    EXPECT_EQ(LookupLanguageText("Messages", "Nothing"), "");
    // A LanguageTexts object reads the file once, when it is built, while LookupLanguageText reads
    // it anew on each call, as the rewrite below shows.
    const LanguageTexts onceForALoad;
    EXPECT_EQ(onceForALoad.text("Messages", "RunCD"), "Read-only drive");
    EXPECT_EQ(onceForALoad.text("General", "CreatedBy"), "Me");
    pf.write("Lang/English.ini", "[Messages]\r\nRunCD=Changed\r\n");
    EXPECT_EQ(LookupLanguageText("Messages", "RunCD"), "Changed"); // never cached

    // An unknown name, an empty name and a name holding a path separator all give empty text, so
    // nothing outside Lang is read.
    LV().LanguageName = "Klingon"; // no such file
    EXPECT_EQ(LookupLanguageText("Messages", "RunCD"), "");
    LV().LanguageName = "";
    EXPECT_EQ(LookupLanguageText("Messages", "RunCD"), "");
    pf.write("x.ini", "[Messages]\r\nRunCD=outside\r\n");
    LV().LanguageName = "..\\x"; // a language name is one file name, not a path
    EXPECT_EQ(LookupLanguageText("Messages", "RunCD"), "");
}
